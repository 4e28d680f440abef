// Writes pictures of the ship manager, every page of the new-ship wizard and of the ship
// tables editor into the folder given as the only argument, for a person to look at. The
// dialogs are shown as the program shows them, over a Data folder of made-up ships; every
// message box is answered by the scripted platform.

#include "kelvara/core/DataModule.h"
#include "kelvara/core/HydrostaticPaste.h"
#include "kelvara/ui/FormManager.h"
#include "kelvara/ui/FormShipTables.h"
#include "kelvara/ui/FormWizard.h"

#include "shell/ui/Application.h"
#include "shell/ui/NumberEdit.h"
#include "shell/ui/Platform.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

// A handysize bulk carrier's table, smooth as a booklet's: LBP 176 m, beam 30 m.
kelvara::TDM HandyTrader(bool withEqualDraughts)
{
    // Each call builds the table afresh, so main can take several copies and change one without
    // touching the others.
    kelvara::TDM dm;
    // The 176 and 8650 here are the same numbers main later types into the wizard's LBP and
    // light-ship fields.
    dm.tblParticulars.push_back({1, "Handy Trader", 176, 8650});
    for (int i = 0; i < 12; ++i) {
        const double t = 2.0 + i;
        kelvara::THydrostaticRow r;
        r.Draft = t;
        // The displacement is 1.025 × 176 × 30 × draught × a fullness that rises 0.0075 a row. For
        // the first row that is 1.025 × 5280 × 2 × 0.74 = 8009.76, kept as 8010.
        r.Displacement = std::round(1.025 * 176 * 30 * t * (0.74 + 0.0075 * i));
        // The value is rounded to two decimals. It is 44.2 at the first row and 44.2 + 4.62 −
        // 0.726 = 48.094 → 48.09 at the twelfth.
        r.TPC = std::round((44.2 + 0.42 * i - 0.006 * i * i) * 100) / 100;
        r.MCT = std::round((468 + 15.5 * i) * 10) / 10;
        r.LCF = std::round((91.6 - 0.55 * i) * 100) / 100;
        r.FwdPPDist = -1.2;
        r.AftPPDist = 2.45;
        r.MidPPDist = 0;
        dm.tblHydrostatic.push_back(r);
    }
    // Row index 6 drops from 8 m to row 5's 7 m, so two rows share 7 m. This table is saved as the
    // "(draft)" ship, whose editor pages are pictured as marked.
    if (withEqualDraughts)
        dm.tblHydrostatic[6].Draft = dm.tblHydrostatic[5].Draft; // a row typed twice
    const char* tanks[] = {"Fore Peak", "No.1 WBT P&S", "No.2 WBT P&S", "No.3 Hold (ballast)", "No.4 WBT P&S",
                           "Aft Peak"};
    // Capacities pair with tanks by index. Both arrays hold six entries, as the loop's bound
    // assumes.
    const double capacities[] = {612.4, 1520.8, 1688.2, 9850, 1702.5, 388.6};
    for (int i = 0; i < 6; ++i)
        dm.tblballast.push_back({i + 1, tanks[i], capacities[i]});
    // main reaches this row through front(), so the table must keep at least one options row.
    dm.tblOptions.push_back({1, 1.025, 0, 0, 0});
    return dm;
}

bool Grab(QWidget& w, const QDir& folder, const QString& name)
{
    // Pending layout and paint events run first, so the picture shows the widget after the last
    // change made to it.
    QApplication::processEvents();
    const QString path = folder.filePath(name);
    const bool ok = w.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// Every page of a dialog's page control, one picture each.
bool GrabPages(QWidget& dialog, QTabWidget* pages, const QDir& folder, const QString& prefix)
{
    bool ok = true;
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        // The ampersand mnemonic marker is stripped, then the text is lowercased and hyphenated. A
        // tab "&Tank Table" at index 1 with prefix "editor" becomes editor-2-tank-table.png.
        QString name = pages->tabText(i).remove('&').toLower().replace(' ', '-');
        // The &= records a failure but the loop carries on, so one bad page still leaves the
        // others written.
        ok &= Grab(dialog, folder, QString("%1-%2-%3.png").arg(prefix).arg(i + 1).arg(name));
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    shell::TApplication app(argc, argv, "Kelvara");
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        // Exit code 2 marks a wrong call, apart from the 1 returned when a picture isn't written.
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(".");
    // The made-up Data folder lives here and is deleted with temp when main returns.
    QTemporaryDir temp;
    // The trailing slash is needed because ship file names are joined to this by plain
    // concatenation.
    const std::string data = temp.path().toStdString() + "/";
    shell::TScriptedPlatform platform;
    // From here on, message boxes go to the scripted platform. It is unhooked again before main
    // returns, while platform still exists.
    shell::SetPlatform(&platform);
    bool ok = true;

    HandyTrader(false).SaveAllTables(data + "Handy Trader.xml");
    HandyTrader(true).SaveAllTables(data + "Handy Trader (draft).xml");
    // The great lakes ship differs from Handy Trader only in MctType 2. Baltic Pearl is an
    // identical copy under another name.
    kelvara::TDM lakes = HandyTrader(false);
    lakes.tblOptions.front().MctType = 2;
    lakes.SaveAllTables(data + "great lakes.xml");
    HandyTrader(false).SaveAllTables(data + "Baltic Pearl.xml");

    {
        // Each dialog sits in its own block, so it is destroyed before the next one opens.
        kelvara::TfrmManager manager(data);
        manager.findChild<QListWidget*>("lbShips")->setCurrentRow(1);
        manager.show();
        ok &= Grab(manager, folder, "manager.png");
    }
    {
        kelvara::TfrmWizard wizard(data);
        wizard.show();
        ok &= Grab(wizard, folder, "wizard-opened.png");
        wizard.findChild<QLineEdit*>("txtShipName")->setText("Handy Trader");
        wizard.findChild<shell::TNumberEdit*>("txtLBP")->setValue(176);
        wizard.findChild<shell::TNumberEdit*>("txtLightShip")->setValue(8650);
        // The single Yes is queued before the paste, so a question the paste raises is answered
        // without a person.
        platform.Answers = {shell::TMsgResult::Yes};
        QApplication::clipboard()->setText(
            QString::fromStdString(kelvara::CopyHydrostaticRows(HandyTrader(false).tblHydrostatic, true)));
        wizard.PasteHydrostatic();
        ok &= GrabPages(wizard, wizard.Pages(), folder, "wizard");
        // The wizard is shrunk to its minimum to show how page 3 fits. The 800×560 size set
        // afterwards serves the remaining picture.
        wizard.resize(wizard.minimumSize());
        wizard.Pages()->setCurrentIndex(3);
        ok &= Grab(wizard, folder, "wizard-minimum-hydrostatic.png");
        wizard.resize(800, 560);
        wizard.findChild<QAbstractButton*>("rbImperial")->click();
        wizard.Pages()->setCurrentIndex(2);
        ok &= Grab(wizard, folder, "wizard-imperial-options.png");
    }
    {
        kelvara::TfrmShipTables editor(nullptr, data + "Handy Trader.xml");
        editor.show();
        ok &= GrabPages(editor, editor.Pages(), folder, "editor");
    }
    {
        kelvara::TfrmShipTables editor(nullptr, data + "Handy Trader (draft).xml");
        editor.resize(820, 600);
        editor.show();
        editor.Pages()->setCurrentIndex(2);
        ok &= Grab(editor, folder, "editor-marked-hydrostatic.png");
        editor.Pages()->setCurrentIndex(4);
        ok &= Grab(editor, folder, "editor-marked-curves.png");
    }
    shell::SetPlatform(nullptr);
    return ok ? 0 : 1;
}
