// The new-survey and properties dialogs, headless: their frame, groups and hints, the ship
// lists by units with "&Add..." import, and the choices they hand back. Controls are found
// by objectName; the user's answers come through the scripted platform.
#include "tests/common/PlatformFake.h"
#include "tests/common/TempFolder.h"

#include "kelvara/core/DataModule.h"
#include "kelvara/ui/FormAutoProperties.h"
#include "kelvara/ui/FormManualProperties.h"
#include "kelvara/ui/FormNewAuto.h"
#include "kelvara/ui/FormNewManual.h"
#include "shell/ui/Platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using kelvara::TMctType;
using kelvara::TPerpCorrection;
using kelvara::TProgramState;
using shell::TMsgType;

// A Data folder of the test's own.
class TDataFolder : public testing_support::TTempFolder {
public:
    // Creates the Data subfolder at once, so a dialog can be pointed at it even before any ship
    // file is written; an empty Data folder is one of the cases tested.
    TDataFolder() { std::filesystem::create_directories(Data()); }
    // The path ends with "/", so callers append a file name directly; one test removes the slash
    // to check the dialog copes with both forms.
    std::string Data() const { return Path() + "/Data/"; }
    // Gives a path in a "chosen" folder beside Data, not inside it, standing for a file the user
    // picks elsewhere during "&Add..." import; the folder is created on every call, so it exists
    // before the first write.
    std::string Chosen(const std::string& name) const
    {
        std::filesystem::create_directories(Path() + "/chosen");
        return Path() + "/chosen/" + name;
    }
};

// Writes a one-ship data file whose options row carries mctType as its fourth field. The tests
// rely on that value deciding the units list: 0 and 1 land in the Metric list, 2 and 3 in the
// Imperial one; for example, delta.xml written with 1 shows beside Alpha.xml written with 0.
void WriteShip(const std::string& path, int mctType)
{
    kelvara::TDM dm;
    dm.tblParticulars.push_back({1, "Ship", 100, 2000});
    dm.tblOptions.push_back({1, 1.025, 0, mctType, 0});
    dm.SaveAllTables(path);
}

// Writes raw text for files the core must fail to read; binary mode keeps the bytes exactly as
// given.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Reads a whole file as bytes, so a failed import can be checked to have left an existing file
// unchanged.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
// void; a missing control is reported by name and nullptr is returned.
template <class T>
T* Find(QWidget* dialog, const char* name)
{
    T* w = dialog->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Radio buttons are named "<group>_<item>", for example "rgUnits_1" for the second units item.
// click() goes through the same signal path as a user's click, so the dialog's handlers run, such
// as refilling the ship list.
void Choose(QWidget* dialog, const char* group, int item)
{
    auto* button = Find<QRadioButton>(dialog, (std::string(group) + "_" + std::to_string(item)).c_str());
    ASSERT_NE(button, nullptr);
    button->click();
}

// Returns the checked button's position in findChildren order, or -1 when none is checked; the
// caption test compares item texts in that same order, which ties positions to items.
int Chosen(QWidget* dialog, const char* group)
{
    const auto items = Find<QGroupBox>(dialog, group)->findChildren<QRadioButton*>();
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return i;
    return -1;
}

// Collects the drop-down entries in display order, so the tests can check both content and
// sorting.
QStringList Listed(QWidget* dialog)
{
    auto* combo = Find<QComboBox>(dialog, "cmbShips");
    QStringList names;
    for (int i = 0; i < combo->count(); ++i)
        names << combo->itemText(i);
    return names;
}

QString Selected(QWidget* dialog)
{
    return Find<QComboBox>(dialog, "cmbShips")->currentText();
}

// Outside exec() the click still accepts or rejects the dialog, so result() and the handed-back
// fields can be checked at once.
void ClickOK(QWidget* dialog)
{
    Find<QPushButton>(dialog, "btnOK")->click();
}

// The main window stands in for the parent the dialogs are centred on.
class SurveyDialogs : public ::testing::Test {
protected:
    // Uses the main window's default place and size, and shows the window so the dialogs have a
    // real geometry to centre on.
    void SetUp() override
    {
        parent.setGeometry(100, 80, 820, 755);
        parent.show();
    }
    QWidget parent;
    // The scripted platform. The tests read the messages and file dialogs it records, and queue
    // file answers for it.
    testing_support::TPlatformFake platform;
    // The fixture's own Data folder, used by tests that need no fresh folder per case.
    TDataFolder folder;
};

// One row per dialog: the name that the group cases look up, a factory taking the parent and the
// Data path, and the expected caption and smallest height and width, in that order.
struct TDialogFactory {
    const char* name;
    std::function<std::unique_ptr<QDialog>(QWidget* parent, const std::string& data)> create;
    QString caption;
    int minHeight, minWidth;
};

// Only the new-auto dialog reads the Data folder. The properties dialogs get Init() before they
// are returned, so they show their default values as the main window would open them.
const TDialogFactory kDialogs[] = {
    {"new auto", [](QWidget* p, const std::string& d) { return std::make_unique<kelvara::TfrmNewAuto>(d, p); },
     "New Kelvara (Auto)", 330, 280},
    {"new manual", [](QWidget* p, const std::string&) { return std::make_unique<kelvara::TfrmNewManual>(p); },
     "New Kelvara (Manual)", 368, 287},
    {"auto properties",
     [](QWidget* p, const std::string&) {
         auto d = std::make_unique<kelvara::TfrmAutoProperties>(p);
         d->Init();
         return d;
     },
     "Properties", 269, 290},
    {"manual properties",
     [](QWidget* p, const std::string&) {
         auto d = std::make_unique<kelvara::TfrmManualProperties>(p);
         d->Init();
         return d;
     },
     "Properties", 368, 258},
};

TEST_F(SurveyDialogs, FrameButtonsAndKeys)
{
    // One metric ship, so the new-auto dialog has an entry and shows no message; the last check
    // relies on that.
    WriteShip(folder.Data() + "Ship.xml", 0);
    for (const TDialogFactory& f : kDialogs) {
        SCOPED_TRACE(f.name);
        // The dialog is rebuilt for each row and destroyed at the end of the iteration, so no
        // state carries from one dialog to the next.
        std::unique_ptr<QDialog> dialog = f.create(&parent, folder.Data());
        EXPECT_EQ(dialog->windowTitle(), f.caption);
        EXPECT_GE(dialog->minimumHeight(), f.minHeight);
        EXPECT_GE(dialog->minimumWidth(), f.minWidth);
        // Nothing the layout needs is cut off at the smallest size.
        EXPECT_TRUE(dialog->layout()->minimumSize().boundedTo(dialog->minimumSize()) == dialog->layout()->minimumSize());
        // Only the close button may show; minimize, maximize and context-help hints must all be
        // off.
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
        // A tolerance of 2 pixels, measured as a Manhattan length, allows for rounding when sizes
        // are odd.
        EXPECT_LE((dialog->geometry().center() - parent.geometry().center()).manhattanLength(), 2);

        auto* ok = Find<QPushButton>(dialog.get(), "btnOK");
        auto* cancel = Find<QPushButton>(dialog.get(), "btnCancel");
        EXPECT_EQ(ok->text(), "&OK");
        EXPECT_EQ(cancel->text(), "&Cancel");
        // Cancel, not OK, is the default button, which is why Enter below cancels.
        EXPECT_TRUE(cancel->isDefault());
        EXPECT_FALSE(ok->isDefault());

        // Enter on a choice cancels, as Escape does; nothing is handed back.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            // Result is set to Accepted first, so reading Rejected afterwards proves the key press
            // itself rejected the dialog.
            dialog->setResult(QDialog::Accepted);
            dialog->show();
            // Focus goes to the first radio button, so the key reaches a choice rather than a push
            // button.
            QWidget* first = dialog->findChildren<QRadioButton*>().front();
            first->setFocus();
            QTest::keyClick(first, key);
            EXPECT_EQ(dialog->result(), QDialog::Rejected) << key;
            EXPECT_FALSE(dialog->isVisible()) << key;
        }
    }
    // No dialog raised any message while being built or closed.
    EXPECT_TRUE(platform.Messages.empty());
}

// One expected group or check box: its caption, its items, which item is chosen by default, and
// the hint it carries.
struct TGroupCase {
    const char* dialog; // index into kDialogs by name
    const char* group;
    QString caption;
    QStringList items;
    int chosen;       // default item; -1 for the check box (unchecked)
    const char* hint; // nullptr: none
};

// The hints use "\n\r" as their line break. The expected tooltip is derived from the same text
// through shell::DisplayText.
const char* const kCorrectionsHint =
    "Perpendicular corrections:\n\rWhen the vessel is trimmed and the vessel's draft marks\n\rare not sited at the "
    "correct position on the perpendiculars.\n\rCorrections with hull deflection:\n\rThe corrections to the "
    "perpendiculars and midships\n\rassume that the keel of the vessel is straight.\n\rWhen the vessel is hogged or "
    "sagged, these corrections may\n\rno longer be correct.";
const char* const kShapeHint =
    "Finer lined vessel:\n\rwhen calculating mean of means draft 6 amidships drafts used.\n\rMeanOfMeanDraft = (6.0 * "
    "AmidshipsDraft + FwdDraft + AftDraft) / 8.0;\n\rFuller form and box-shaped vessel:\n\rwhen calculating mean of "
    "means draft 4 amidships drafts used.\n\rMeanOfMeanDraft = (4.0 * AmidshipsDraft + FwdDraft + AftDraft) / 6.0;";
const char* const kLcfHint = "Longitudinal distance of center of flotation.";
const char* const kMctHint = "Moment to change trim one centimeter/meter/inch.";
const char* const kListHint = "List correction may be ignored for small angles of list.";

TEST_F(SurveyDialogs, GroupsCaptionsDefaultsAndHints)
{
    const QStringList units{"Metric Units", "Imperial Units"};
    const QStringList condition{"Loading", "Discharging"};
    const QStringList corrections{"Enter Perpendicular Corrections Manually",
                                  "Apply Corrections without Hull Deflection", "Apply Corrections with Hull Deflection"};
    const QStringList shape{"Finer lined", "Box-shaped"};
    const QStringList lcf{"From Aft Perpendicular", "From Amidships"};
    // The two MCT lists differ only in spacing: "tm/cm" in the new-manual dialog and "t m/cm" in
    // the properties dialog.
    const QStringList mctNew{"In tons meters/centimeter [ tm/cm ]", "In tons meters/meter [ tm/m ]"};
    const QStringList mctProperties{"In tons meters/centimeter [ t m/cm ]", "In tons meters/meter [ t m/m ]"};
    const TGroupCase cases[] = {
        {"new auto", "rgUnits", "Measure Units", units, 0, nullptr},
        {"new auto", "rgCondition", "Condition", condition, 0, nullptr},
        {"new auto", "rgCorrections", "Corrections on Perpendiculars:", corrections, 1, kCorrectionsHint},
        {"new auto", "cbListCorrection", "Apply List Correction", {}, -1, kListHint},
        {"new manual", "rgUnits", "Measure Units", units, 0, nullptr},
        {"new manual", "rgCondition", "Condition", condition, 0, nullptr},
        {"new manual", "gbShipShape", "Shape of the Vessel", shape, 0, kShapeHint},
        {"new manual", "gbLCF", "LCF", lcf, 0, kLcfHint},
        {"new manual", "gbMCT", "MCT", mctNew, 0, kMctHint},
        {"new manual", "cbListCorrection", "Apply List Correction", {}, -1, kListHint},
        {"auto properties", "rgCorrections", "Corrections on Perpendiculars:", corrections, 1, kCorrectionsHint},
        {"manual properties", "gbShipShape", "Shape of the Vessel", shape, 0, kShapeHint},
        {"manual properties", "gbLCF", "LCF", lcf, 0, kLcfHint},
        {"manual properties", "gbMCT", "MCT", mctProperties, 0, kMctHint},
    };
    for (const TGroupCase& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.group);
        // Finds the factory by name. Every case names a row of kDialogs, so f is set before it is
        // used.
        const TDialogFactory* f = nullptr;
        for (const TDialogFactory& d : kDialogs)
            if (std::string(d.name) == c.dialog)
                f = &d;
        // A fresh dialog for each case, so a default is read before any other case could change
        // it.
        std::unique_ptr<QDialog> dialog = f->create(&parent, folder.Data());
        QWidget* w = Find<QWidget>(dialog.get(), c.group);
        ASSERT_NE(w, nullptr);
        // A negative chosen value marks the list-correction check box. It has a caption but no
        // items, and is unchecked by default.
        if (c.chosen < 0) {
            auto* box = qobject_cast<QCheckBox*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), c.caption);
            EXPECT_FALSE(box->isChecked());
        } else {
            auto* group = qobject_cast<QGroupBox*>(w);
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(group->title(), c.caption);
            QStringList items;
            for (QRadioButton* b : group->findChildren<QRadioButton*>())
                items << b->text();
            EXPECT_EQ(items, c.items);
            EXPECT_EQ(Chosen(dialog.get(), c.group), c.chosen);
        }
        // The raw hint sits in the "hint" property; a control without a hint must have an empty
        // one.
        EXPECT_EQ(w->property("hint").toString(), c.hint ? QString(c.hint) : QString());
        if (c.hint) { // shown with the screen's line breaks
            EXPECT_EQ(w->toolTip(), QString::fromStdString(shell::DisplayText(c.hint)));
        }
    }

    // The properties dialogs' list-correction hint runs over four lines.
    kelvara::TfrmAutoProperties properties(&parent);
    // The properties dialog's hint extends kListHint. Three "\n\r" breaks give four lines.
    QString hint = Find<QCheckBox>(&properties, "cbListCorrection")->property("hint").toString();
    EXPECT_TRUE(hint.startsWith(kListHint)) << hint.toStdString();
    EXPECT_EQ(hint.count("\n\r"), 3);
}

TEST_F(SurveyDialogs, NewAutoListsShipsByUnitsAndNamesAnUnreadableFile)
{
    // Metric ships (MctType 0 and 1) and Imperial ones (2 and 3) are written out of name order, so
    // the test can show the list is sorted rather than kept in write order.
    WriteShip(folder.Data() + "delta.xml", 1);
    WriteShip(folder.Data() + "Alpha.xml", 0);
    WriteShip(folder.Data() + "charlie.xml", 0);
    WriteShip(folder.Data() + "Bravo.xml", 2);
    WriteShip(folder.Data() + "echo.xml", 3);
    // MctType holds text where a number is expected, so this file fails to read.
    WriteText(folder.Data() + "Broken.xml", "<Data><Options><MctType>x</MctType></Options></Data>");

    kelvara::TfrmNewAuto dialog(folder.Data(), &parent);
    // The single error comes during construction, before the dialog is shown. rfind with position
    // 0 is a prefix test, so the reader's own detail after the file name may vary.
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Type, TMsgType::Error);
    EXPECT_EQ(platform.Messages[0].Text.rfind("This ship file cannot be read and is not listed:\n\rBroken.xml: ", 0), 0u)
        << platform.Messages[0].Text;

    // Broken.xml is left out, and the Metric list is sorted by name.
    EXPECT_EQ(Listed(&dialog), (QStringList{"Alpha.xml", "charlie.xml", "delta.xml"}));
    EXPECT_EQ(Selected(&dialog), "Alpha.xml");
    // Switching units refills the drop-down and selects its first entry, Bravo.xml.
    Choose(&dialog, "rgUnits", 1);
    EXPECT_EQ(Listed(&dialog), (QStringList{"Bravo.xml", "echo.xml"}));
    EXPECT_EQ(Selected(&dialog), "Bravo.xml");
    // Index 1 of the Imperial list is echo.xml, the file expected in PathToDB below.
    Find<QComboBox>(&dialog, "cmbShips")->setCurrentIndex(1);
    Choose(&dialog, "rgCondition", 1);
    Choose(&dialog, "rgCorrections", 2);
    Find<QCheckBox>(&dialog, "cbListCorrection")->setChecked(true);

    // Through exec(), as the main window runs it.
    QTimer::singleShot(0, &dialog, [&] { ClickOK(&dialog); });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.ProgramState, TProgramState::psAutoImperial);
    EXPECT_FALSE(dialog.IsLoading);
    EXPECT_TRUE(dialog.IsListCorrection);
    EXPECT_EQ(dialog.PerpCorrection, TPerpCorrection::pcDeflection);
    // PathToDB is the Data folder plus the selected file name.
    EXPECT_EQ(dialog.PathToDB, folder.Data() + "echo.xml");
    // Still one message: accepting raised none beyond the one from construction.
    EXPECT_EQ(platform.Messages.size(), 1u);
}

TEST_F(SurveyDialogs, NewAutoDefaultsGiveAMetricSurveyOnTheFirstShip)
{
    WriteShip(folder.Data() + "Ocean.xml", 0);
    // The folder as the caller may give it, without the trailing separator.
    std::string data = folder.Data();
    // Drops the trailing "/". The expected PathToDB below still has the separator, so the dialog
    // must add it.
    data.pop_back();
    kelvara::TfrmNewAuto dialog(data, &parent);
    ClickOK(&dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ProgramState, TProgramState::psAutoMetric);
    EXPECT_TRUE(dialog.IsLoading);
    EXPECT_FALSE(dialog.IsListCorrection);
    EXPECT_EQ(dialog.PerpCorrection, TPerpCorrection::pcNoDeflection);
    // The first listed ship is taken, with Metric, Loading, no list correction and no deflection
    // as defaults.
    EXPECT_EQ(dialog.PathToDB, folder.Data() + "Ocean.xml");
}

TEST_F(SurveyDialogs, NewAutoWithoutAShipAsksForOne)
{
    // An empty Data folder, and a folder holding only ships of the other units.
    for (bool imperialOnly : {false, true}) {
        SCOPED_TRACE(imperialOnly);
        // Messages are cleared per pass, so each pass expects exactly its own one message.
        platform.Messages.clear();
        TDataFolder data;
        // An Imperial ship while Metric is the default, so the shown list is empty even though the
        // folder is not.
        if (imperialOnly)
            WriteShip(data.Data() + "Imperial.xml", 2);
        kelvara::TfrmNewAuto dialog(data.Data(), &parent);
        dialog.show();
        EXPECT_TRUE(Listed(&dialog).isEmpty());
        // Focus is put on OK first, so the later focus check proves the dialog moved it to
        // cmbShips.
        Find<QPushButton>(&dialog, "btnOK")->setFocus();
        ClickOK(&dialog);
        ASSERT_EQ(platform.Messages.size(), 1u);
        EXPECT_EQ(platform.Messages[0].Text, "Please select Vessel Name.");
        EXPECT_EQ(platform.Messages[0].Type, TMsgType::Information);
        EXPECT_EQ(platform.Messages[0].Buttons, shell::TMsgButtons::OK);
        // The dialog stays open and hands back no path.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), Find<QComboBox>(&dialog, "cmbShips"));
        EXPECT_TRUE(dialog.PathToDB.empty());
    }
}

struct TImportCase {
    const char* what;
    int units;                  // the unit item chosen while importing
    std::string content;        // of the chosen file; "" for a copy of a ship written here
    int mctType;                // of that ship
    bool inDataFolder;          // chosen from the Data folder itself
    bool nameTaken;             // the Data folder already holds a file of that name
    QStringList shownAfter;     // the drop-down after the import
    QStringList otherAfter;     // the list of the other units
    std::string message;        // "" none; "@" stands for the chosen path
    TMsgType type = TMsgType::Plain;
    bool refreshed = true;      // false: the list stays as it was, the user's entry selected
};

// Each case copies a file named New.xml into a Data folder that holds two Metric and two Imperial
// ships. For example, case one picks a Metric ship (MctType 1) while Imperial is shown: the shown
// list stays Iron, Kilo, and New.xml appears only after switching to Metric.
TEST_F(SurveyDialogs, NewAutoImportsAShipIntoItsUnitsList)
{
    const TImportCase cases[] = {
        {"metric ship while Imperial is chosen", 1, "", 1, false, false, {"Iron.xml", "Kilo.xml"},
         {"Maple.xml", "New.xml", "Oak.xml"}, ""},
        {"feet ship while Imperial is chosen", 1, "", 3, false, false, {"Iron.xml", "Kilo.xml", "New.xml"},
         {"Maple.xml", "Oak.xml"}, ""},
        {"metric ship while Metric is chosen", 0, "", 0, false, false, {"Maple.xml", "New.xml", "Oak.xml"},
         {"Iron.xml", "Kilo.xml"}, ""},
        {"name already in the Data folder", 0, "", 0, false, true, {"Maple.xml", "New.xml", "Oak.xml"},
         {"Iron.xml", "Kilo.xml"}, "Unable to copy the file: @"},
        {"file chosen from the Data folder", 0, "", 0, true, false, {"Maple.xml", "New.xml", "Oak.xml"},
         {"Iron.xml", "Kilo.xml"}, "Unable to copy the file: @"},
        {"empty document", 0, "<?xml version=\"1.0\"?>", 0, false, false, {"Maple.xml", "Oak.xml"},
         {"Iron.xml", "Kilo.xml"}, "Unable to load the file: @.", TMsgType::Error, false},
        {"unknown MctType", 0, "<Data><MctType>9</MctType></Data>", 0, false, false, {"Maple.xml", "Oak.xml"},
         {"Iron.xml", "Kilo.xml"}, "Unknown file format: @", TMsgType::Plain, false},
    };
    for (const TImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        platform.Messages.clear();
        platform.Dialogs.clear();
        TDataFolder data;
        for (const char* name : {"Oak.xml", "Maple.xml"})
            WriteShip(data.Data() + name, 0);
        for (const char* name : {"Kilo.xml", "Iron.xml"})
            WriteShip(data.Data() + name, 2);
        // The name clash: the Data folder already holds a New.xml before the import.
        if (c.nameTaken)
            WriteShip(data.Data() + "New.xml", 0);
        // A snapshot of the existing file, to prove the failed copy did not overwrite it.
        const std::string before = c.nameTaken ? ReadBytes(data.Data() + "New.xml") : "";

        // In the in-folder case, the user picks Data/New.xml itself, so the source and the target
        // of the copy are the same file.
        const std::string chosen = c.inDataFolder ? data.Data() + "New.xml" : data.Chosen("New.xml");
        if (!c.content.empty())
            WriteText(chosen, c.content);
        else
            WriteShip(chosen, c.inDataFolder ? 0 : c.mctType);

        kelvara::TfrmNewAuto dialog(data.Data(), &parent);
        Choose(&dialog, "rgUnits", c.units);
        // Selects the second entry before importing. A refreshed list reselects index 0, while an
        // unchanged one keeps index 1; that is how refreshed is told apart.
        Find<QComboBox>(&dialog, "cmbShips")->setCurrentIndex(1);
        // Queues the answer the next file dialog returns; with no queued answer, the dialog counts
        // as cancelled.
        platform.FileAnswers.push_back(chosen);
        Find<QPushButton>(&dialog, "btnAdd")->click();

        // Exactly one open dialog, with these settings. The filter uses "|"-separated description
        // and pattern pairs, and the start folder is the application's folder with native
        // separators.
        ASSERT_EQ(platform.Dialogs.size(), 1u);
        EXPECT_EQ(platform.Dialogs[0].Title, "Open");
        EXPECT_EQ(platform.Dialogs[0].DefaultExt, "xml");
        EXPECT_EQ(platform.Dialogs[0].Filter, "XML Files (*.xml)|*.xml|All files (*.*)|*.*");
        EXPECT_EQ(platform.Dialogs[0].InitialDir, QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString());

        std::string expected = c.message;
        // Only the first "@" is replaced, with the full chosen path.
        if (size_t at = expected.find('@'); at != std::string::npos)
            expected.replace(at, 1, chosen);
        if (expected.empty()) {
            EXPECT_TRUE(platform.Messages.empty());
        } else {
            ASSERT_EQ(platform.Messages.size(), 1u);
            EXPECT_EQ(platform.Messages[0].Text, expected);
            EXPECT_EQ(platform.Messages[0].Type, c.type);
        }
        if (c.nameTaken) {
            EXPECT_EQ(ReadBytes(data.Data() + "New.xml"), before);
        }
        // New.xml exists in Data exactly when one of the lists shows it. So failed loads copy
        // nothing, and a clash or self-copy leaves the file in place.
        EXPECT_EQ(std::filesystem::exists(data.Data() + "New.xml"),
                  c.shownAfter.contains("New.xml") || c.otherAfter.contains("New.xml"));

        // The shown list is refreshed with its first entry selected, as a unit switch does.
        EXPECT_EQ(Listed(&dialog), c.shownAfter);
        // For example, the "empty document" case is not refreshed, so Oak.xml stays selected at
        // index 1.
        EXPECT_EQ(Selected(&dialog), c.shownAfter[c.refreshed ? 0 : 1]);
        // 1 - units picks the other units item: 0 becomes 1 and 1 becomes 0.
        Choose(&dialog, "rgUnits", 1 - c.units);
        EXPECT_EQ(Listed(&dialog), c.otherAfter);
    }
}

TEST_F(SurveyDialogs, NewAutoImportCancelledDoesNothing)
{
    WriteShip(folder.Data() + "Oak.xml", 0);
    kelvara::TfrmNewAuto dialog(folder.Data(), &parent);
    Find<QPushButton>(&dialog, "btnAdd")->click(); // no answer queued: the dialog is cancelled
    // The open dialog was still shown once, but a cancelled pick raises no message and leaves the
    // list as it was.
    EXPECT_EQ(platform.Dialogs.size(), 1u);
    EXPECT_TRUE(platform.Messages.empty());
    EXPECT_EQ(Listed(&dialog), QStringList{"Oak.xml"});
}

TEST_F(SurveyDialogs, NewManualChoices)
{
    // Clicks are applied in order, since a units switch depends on the MCT item chosen before it.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> clicks; // in order
        bool list;
        TProgramState state;
        kelvara::TShipShape shape;
        kelvara::TLcfType lcf;
        TMctType mct;
        bool loading;
        bool mctShown;
    } cases[] = {
        {"defaults", {}, false, TProgramState::psManualMetric, kelvara::TShipShape::ssFinerShape,
         kelvara::TLcfType::ltFromAftPerp, TMctType::mtSantimeters, true, true},
        {"metric, tm/m, box, amidships, discharging",
         {{"gbMCT", 1}, {"gbShipShape", 1}, {"gbLCF", 1}, {"rgCondition", 1}}, true, TProgramState::psManualMetric,
         kelvara::TShipShape::ssBoxShape, kelvara::TLcfType::ltFromMidships, TMctType::mtMeters, false, true},
        {"imperial after tm/m was chosen", {{"gbMCT", 1}, {"rgUnits", 1}}, false, TProgramState::psManualImperial,
         kelvara::TShipShape::ssFinerShape, kelvara::TLcfType::ltFromAftPerp, TMctType::mtInches, true, false},
        {"imperial and back to metric", {{"gbMCT", 1}, {"rgUnits", 1}, {"rgUnits", 0}}, false,
         TProgramState::psManualMetric, kelvara::TShipShape::ssFinerShape, kelvara::TLcfType::ltFromAftPerp,
         TMctType::mtMeters, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kelvara::TfrmNewManual dialog(&parent);
        // Shown so that isVisible reflects the MCT group's own state; children of a hidden window
        // never report visible.
        dialog.show();
        for (const auto& [group, item] : c.clicks)
            Choose(&dialog, group, item);
        Find<QCheckBox>(&dialog, "cbListCorrection")->setChecked(c.list);
        // The MCT group is hidden for Imperial, and MctType then comes out as mtInches.
        EXPECT_EQ(Find<QWidget>(&dialog, "gbMCT")->isVisible(), c.mctShown);
        ClickOK(&dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.ProgramState, c.state);
        EXPECT_EQ(dialog.ShipShape, c.shape);
        EXPECT_EQ(dialog.LcfType, c.lcf);
        EXPECT_EQ(dialog.MctType, c.mct);
        EXPECT_EQ(dialog.IsLoading, c.loading);
        EXPECT_EQ(dialog.IsListCorrection, c.list);
    }
}

TEST_F(SurveyDialogs, AutoPropertiesShowAndWriteBack)
{
    struct Case {
        bool loading, list;
        TPerpCorrection correction;
        // condition and correctionItem are the items Init is expected to show: Loading is item 0,
        // and pcManual, pcNoDeflection and pcDeflection map to items 0, 1 and 2.
        int condition, correctionItem; // shown by Init
    } cases[] = {
        {true, false, TPerpCorrection::pcManual, 0, 0},
        {false, true, TPerpCorrection::pcNoDeflection, 1, 1},
        {true, true, TPerpCorrection::pcDeflection, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.correction));
        kelvara::TfrmAutoProperties dialog(&parent);
        dialog.IsLoading = c.loading;
        dialog.IsListCorrection = c.list;
        dialog.PerpCorrection = c.correction;
        dialog.Init();
        EXPECT_EQ(Chosen(&dialog, "rgCondition"), c.condition);
        EXPECT_EQ(Chosen(&dialog, "rgCorrections"), c.correctionItem);
        EXPECT_EQ(Find<QCheckBox>(&dialog, "cbListCorrection")->isChecked(), c.list);

        // Cancel hands back the values as they came; OK the ones chosen.
        Choose(&dialog, "rgCondition", 1 - c.condition);
        // Moves to the next correction item, wrapping from 2 back to 0, so every case changes the
        // choice.
        Choose(&dialog, "rgCorrections", (c.correctionItem + 1) % 3);
        Find<QCheckBox>(&dialog, "cbListCorrection")->setChecked(!c.list);
        // Cancel leaves the fields as they came, even though the controls now show other choices.
        Find<QPushButton>(&dialog, "btnCancel")->click();
        EXPECT_EQ(dialog.IsLoading, c.loading);
        EXPECT_EQ(dialog.PerpCorrection, c.correction);
        // The controls still hold the changed choices after Cancel, so OK writes those back.
        ClickOK(&dialog);
        EXPECT_EQ(dialog.IsLoading, !c.loading);
        EXPECT_EQ(dialog.IsListCorrection, !c.list);
        // The enum's numeric value equals the item position, so the wrapped item index can be
        // compared directly.
        EXPECT_EQ(static_cast<int>(dialog.PerpCorrection), (c.correctionItem + 1) % 3);
    }
}

TEST_F(SurveyDialogs, ManualPropertiesShowAndWriteBack)
{
    struct Case {
        const char* what;
        bool metric;
        TMctType mctIn;
        // mctItem is the MCT item Init shows, -1 where the group is hidden; mctOut is MctType
        // after OK with nothing changed.
        int mctItem; // shown by Init; -1 hidden
        TMctType mctOut; // after OK with nothing changed
    } cases[] = {
        {"metric tm/cm", true, TMctType::mtSantimeters, 0, TMctType::mtSantimeters},
        {"metric tm/m", true, TMctType::mtMeters, 1, TMctType::mtMeters},
        {"imperial inches", false, TMctType::mtInches, -1, TMctType::mtInches},
        {"imperial feet", false, TMctType::mtFeet, -1, TMctType::mtInches},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kelvara::TfrmManualProperties dialog(&parent);
        dialog.IsMetric = c.metric;
        dialog.IsLoading = false;
        dialog.IsListCorrection = true;
        dialog.ShipShape = kelvara::TShipShape::ssBoxShape;
        dialog.LcfType = kelvara::TLcfType::ltFromMidships;
        dialog.MctType = c.mctIn;
        dialog.Init();
        dialog.show();
        EXPECT_EQ(Find<QWidget>(&dialog, "gbMCT")->isVisible(), c.metric);
        if (c.mctItem >= 0) {
            EXPECT_EQ(Chosen(&dialog, "gbMCT"), c.mctItem);
        }
        // Item 1 each time, showing Discharging, box shape and amidships, as set before Init.
        EXPECT_EQ(Chosen(&dialog, "rgCondition"), 1);
        EXPECT_EQ(Chosen(&dialog, "gbShipShape"), 1);
        EXPECT_EQ(Chosen(&dialog, "gbLCF"), 1);
        EXPECT_TRUE(Find<QCheckBox>(&dialog, "cbListCorrection")->isChecked());
        ClickOK(&dialog);
        EXPECT_EQ(dialog.MctType, c.mctOut);
        EXPECT_FALSE(dialog.IsLoading);
        EXPECT_TRUE(dialog.IsListCorrection);
        EXPECT_EQ(dialog.ShipShape, kelvara::TShipShape::ssBoxShape);
        EXPECT_EQ(dialog.LcfType, kelvara::TLcfType::ltFromMidships);

        // The other choices written back.
        Choose(&dialog, "rgCondition", 0);
        Choose(&dialog, "gbShipShape", 0);
        Choose(&dialog, "gbLCF", 0);
        // Flips the MCT item, only in Metric where the group is shown: item 0 becomes 1, which
        // gives mtMeters, and 1 becomes 0, which gives mtSantimeters.
        if (c.metric)
            Choose(&dialog, "gbMCT", 1 - c.mctItem);
        Find<QCheckBox>(&dialog, "cbListCorrection")->setChecked(false);
        ClickOK(&dialog);
        EXPECT_TRUE(dialog.IsLoading);
        EXPECT_FALSE(dialog.IsListCorrection);
        EXPECT_EQ(dialog.ShipShape, kelvara::TShipShape::ssFinerShape);
        EXPECT_EQ(dialog.LcfType, kelvara::TLcfType::ltFromAftPerp);
        if (c.metric) {
            EXPECT_EQ(dialog.MctType, c.mctItem == 0 ? TMctType::mtMeters : TMctType::mtSantimeters);
        }
    }
}

} // namespace
