// Takes screenshots of the real Tessaly main window with a worked example typed in:
//   tessaly_ui_screenshot <output folder> [width height]
// Writes advanced.png, advanced-minimum.png (the minimum size), alternative.png,
// empty.png (no document), about.png, and kelvara-empty.png and marovin-empty.png.
#include "WorkedExample.h"

#include "kelvara/ui/KelvaraProgram.h"
#include "marovin/ui/MarovinProgram.h"
#include "shell/ui/Application.h"
#include "shell/ui/FormAbout.h"
#include "shell/ui/FormMain.h"
#include "tests/common/Screenshot.h"
#include "tessaly/ui/FormLashing.h"
#include "tessaly/ui/TessalyProgram.h"

#include <QDir>
#include <QPixmap>
#include <QTest>

#include <cstdio>

using test_support::SaveScreenshot;

// Exactly one or three arguments are accepted: the output folder alone, or the folder with a width
// and a height. Any other count prints the usage and exits with 2.
int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: tessaly_ui_screenshot <output folder> [width height]\n");
        return 2;
    }
    shell::TApplication app(argc, argv, "Tessaly");
    QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") creates the output folder and any missing parents, so every filePath below can
    // be written into.
    out.mkpath(".");
    shell::TfrmMain main(tessaly::Description());
    if (argc == 4)
        main.resize(std::atoi(argv[2]), std::atoi(argv[3]));
    main.show();
    // The screenshots are still taken when the window is not reported as exposed; only a warning
    // is printed.
    if (!QTest::qWaitForWindowExposed(&main))
        std::fprintf(stderr, "warning: the window was not exposed\n");

    // ok collects every SaveScreenshot result. One failed shot still lets the rest be taken, and
    // the exit code becomes 1.
    bool ok = true;
    main.ExecuteCommand("NewAdvanced");
    // frmBase is cast again after every New command, because each command puts a new form in
    // place.
    auto* form = static_cast<tessaly::TfrmLashing*>(main.frmBase());
    tessaly_test::FillParticulars(form);
    tessaly_test::FillAdvancedRows(form->GridModel());
    ok &= SaveScreenshot(main, out.filePath("advanced.png"));

    // The size is saved and put back after the minimum-size shot, so alternative.png is taken at
    // the same size as advanced.png.
    QSize size = main.size();
    main.resize(main.minimumSize());
    ok &= SaveScreenshot(main, out.filePath("advanced-minimum.png"));
    main.resize(size);

    // The filled document is marked unchanged before it is replaced, so the next command meets no
    // pending changes.
    main.SetDirty(false);
    main.ExecuteCommand("NewAlternative");
    form = static_cast<tessaly::TfrmLashing*>(main.frmBase());
    tessaly_test::FillParticulars(form);
    tessaly_test::FillAlternativeRows(form->GridModel());
    ok &= SaveScreenshot(main, out.filePath("alternative.png"));

    main.SetDirty(false);
    main.ExecuteCommand("Close");
    ok &= SaveScreenshot(main, out.filePath("empty.png"));

    shell::TfrmAbout about("Tessaly", &main);
    about.show();
    ok &= SaveScreenshot(about, out.filePath("about.png"));
    about.hide();

    // The other two programs' empty windows, for their command bars and menus.
    for (const shell::TProgramDescription& description : {kelvara::Description(), marovin::Description()}) {
        // Each extra main window lives only for its own turn of the loop. Its file name is the
        // description's name in lower case plus "-empty.png".
        shell::TfrmMain other(description);
        other.show();
        ok &= SaveScreenshot(other, out.filePath(other.Description().Name.toLower() + "-empty.png"));
    }
    return ok ? 0 : 1;
}
