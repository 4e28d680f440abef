// A watched edit through the survey window against setting the same editor texts
// directly, same run: the form's recalculation and binding around the text updates must
// stay small. One watched edit changes a draught reading; the survey is recalculated and
// every editor shows its new value. The competitor sets every editor of the form to the
// very values the watched edit showed, nothing else.
#include "BenchRatio.h"

#include "kelvara/core/DataModule.h"
#include "kelvara/ui/FormBase.h"
#include "kelvara/ui/KelvaraProgram.h"
#include "shell/core/Folders.h"
#include "shell/ui/NumberEdit.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kEdits = 200;

void WriteShip(const std::string& path)
{
    kelvara::TDM dm;
    dm.tblParticulars.push_back({1, "Bench Carrier", 200, 15000});
    for (int i = 1; i <= 200; ++i) {
        double d = 0.1 * i; // 0.1 m to 20 m
        dm.tblHydrostatic.push_back({i, d, 4000 * d + 20 * d * d, 40 + 0.2 * d, 300 + 5 * d, 2 - 0.1 * d, -1, 2, 0});
    }
    for (int i = 1; i <= 12; ++i)
        dm.tblballast.push_back({i, "Tank " + std::to_string(i), 100.0 + i});
    dm.tblOptions.push_back({1, 1.025, 0, 0, 1});
    dm.SaveAllTables(path);
}

void Type(QWidget* form, const QString& editor, double value)
{
    form->findChild<shell::TNumberEdit*>(editor)->setValue(value);
}

// What every editor of the form shows now: numbers by value, texts by text.
struct TShown {
    std::vector<std::pair<shell::TNumberEdit*, double>> Numbers;
    std::vector<std::pair<QLineEdit*, QString>> Texts;
};

TShown Capture(QWidget* form)
{
    TShown s;
    for (shell::TNumberEdit* e : form->findChildren<shell::TNumberEdit*>())
        s.Numbers.emplace_back(e, e->value());
    for (QLineEdit* e : form->findChildren<QLineEdit*>())
        if (!qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            s.Texts.emplace_back(e, e->text());
    return s;
}

void Apply(const TShown& s)
{
    for (const auto& [editor, value] : s.Numbers)
        editor->SetValueQuietly(value);
    for (const auto& [editor, text] : s.Texts)
        editor->setText(text);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());

    const std::string home = std::filesystem::temp_directory_path().string() + "/orvanel-bench-form-" +
                             std::to_string(getpid()) + "/";
    shell::TFolders folders;
    folders.TemplatesFolder = home;
    folders.ArchiveFolder = home;
    folders.Own["Data"] = home;
    std::filesystem::create_directories(home);
    WriteShip(home + "ship.xml");

    kelvara::TNewSurveyChoices choices;
    choices.ProgramState = kelvara::TProgramState::psAutoMetric;
    choices.IsListCorrection = true;
    choices.PathToDB = home + "ship.xml";
    std::unique_ptr<kelvara::TfrmBase> form = kelvara::NewSurveyForm(choices, folders, nullptr);
    std::filesystem::remove_all(home);
    QWidget* f = form.get();
    for (const char* survey : {"1", "2"}) {
        const double base = survey[0] == '1' ? 9.5 : 12.1;
        Type(f, QString("txtDensity") + survey, 1.018);
        Type(f, QString("txtFuelOil") + survey, 850);
        for (const char* mark : {"txtFwdPort", "txtFwdStbd", "txtAftPort", "txtAftStbd", "txtMidPort", "txtMidStbd"})
            Type(f, QString(mark) + survey, base + (mark[3] == 'A' ? 1.0 : mark[3] == 'M' ? 0.5 : 0.0));
    }

    // Two readings to alternate between, and what the form shows after each.
    const double readings[2] = {9.50, 9.52};
    Type(f, "txtFwdPort1", readings[1]);
    Type(f, "txtFwdPort1", readings[0]);
    const TShown shown0 = Capture(f);
    Type(f, "txtFwdPort1", readings[1]);
    const TShown shown1 = Capture(f);
    const TShown* shown[2] = {&shown0, &shown1};

    auto [watched, direct] = bench::BestOfPair(9, [&] {
        for (int i = 0; i < kEdits; ++i)
            Type(f, "txtFwdPort1", readings[i % 2]);
    }, [&] {
        for (int i = 0; i < kEdits; ++i)
            Apply(*shown[i % 2]);
    });
    benchmark::DoNotOptimize(form->Survey().TotalCargo);

    bool ok = bench::Report("kelvara-form-edit", watched / direct, 2.0);
    std::printf("  (%d watched edits %.2f ms vs setting %zu editors %d times %.2f ms)\n", kEdits, watched * 1e3,
                shown0.Numbers.size() + shown0.Texts.size(), kEdits, direct * 1e3);
    return ok ? 0 : 1;
}
