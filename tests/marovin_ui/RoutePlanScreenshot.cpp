// Takes screenshots of the real Marovin main window with a route plan open:
//   marovin_ui_screenshot <data folder> <output folder> [width height]
// Writes new.png (a new route plan), route.png, library.png and chart.png (the three tabs
// of the route plan window, with passage timing and a library of the data folder).
#include "marovin/ui/FormRoutePlan.h"
#include "marovin/ui/MarovinProgram.h"
#include "shell/ui/Application.h"
#include "shell/ui/FormMain.h"
#include "tests/common/Screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <cstdlib>

using test_support::SaveScreenshot;

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: marovin_ui_screenshot <data folder> <output folder> [width height]\n");
        return 2;
    }
    shell::TApplication app(argc, argv, "Marovin");
    const QString data = QString::fromLocal8Bit(argv[1]);
    QDir out(QString::fromLocal8Bit(argv[2]));
    out.mkpath(".");
    shell::TfrmMain main(marovin::Description());
    if (argc == 5)
        main.resize(std::atoi(argv[3]), std::atoi(argv[4]));
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        std::fprintf(stderr, "warning: the window was not exposed\n");

    bool ok = true;
    main.ExecuteCommand("NewRoutePlan");
    ok &= SaveScreenshot(main, out.filePath("new.png"));
    main.SetDirty(false);
    main.OpenFile((data + "/marovin/route-timed.mvx").toStdString());
    auto* form = dynamic_cast<marovin::TfrmRoutePlan*>(main.frmBase());
    if (!form) {
        std::fprintf(stderr, "error: the route plan did not open\n");
        return 1;
    }
    form->OpenLibrary((data + "/marovin/library.xml").toStdString());
    form->SetCurrentRouteRow(1);
    auto* tabs = form->findChild<QTabWidget*>("tabMain");
    ok &= SaveScreenshot(main, out.filePath("route.png"));
    tabs->setCurrentIndex(1);
    form->SetCurrentLibraryIndex(2);
    ok &= SaveScreenshot(main, out.filePath("library.png"));
    tabs->setCurrentIndex(2);
    ok &= SaveScreenshot(main, out.filePath("chart.png"));
    tabs->setCurrentIndex(0);
    main.SetDirty(false);
    return ok ? 0 : 1;
}
