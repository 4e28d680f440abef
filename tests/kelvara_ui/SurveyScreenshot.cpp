// Takes screenshots of the real Kelvara main window with a survey of each kind open:
//   kelvara_ui_screenshot <output folder> [width height]
// Writes <kind>-<page>.png for the kinds auto-metric, auto-imperial, manual-metric and
// manual-imperial and the pages general, initial, final and ballast.
#include "SurveyExamples.h"

#include "kelvara/core/Program.h"
#include "kelvara/ui/FormBase.h"
#include "kelvara/ui/KelvaraProgram.h"
#include "shell/ui/Application.h"
#include "shell/ui/FormMain.h"
#include "tests/common/Screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <filesystem>

using test_support::SaveScreenshot;

int main(int argc, char** argv)
{
    // Only one argument, or three, is accepted; anything else exits with status 2.
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: kelvara_ui_screenshot <output folder> [width height]\n");
        return 2;
    }
    // The application object must exist before any widget is created.
    shell::TApplication app(argc, argv, "Kelvara");
    QDir out(QString::fromLocal8Bit(argv[1]));
    // Creates the output folder, with its parents, if it is missing.
    out.mkpath(".");
    shell::TfrmMain main(kelvara::Description());
    if (argc == 4)
        main.resize(std::atoi(argv[2]), std::atoi(argv[3]));
    main.show();
    // A window that was not exposed only warns; the screenshots are still attempted.
    if (!QTest::qWaitForWindowExposed(&main))
        std::fprintf(stderr, "warning: the window was not exposed\n");

    // Both example ships go into the program's Data folder, so the surveys written below find
    // their ship files.
    const std::string data = kelvara::DataFolder(main.Folders());
    std::filesystem::copy_file(std::string(ORVANEL_TEST_DATA) + "/kelvara/WorkedExample.xml", data + "WorkedExample.xml",
                               std::filesystem::copy_options::overwrite_existing);
    kelvara_test::WriteImperialShip(data + "ImperialExample.xml");

    const struct {
        kelvara::TProgramState State;
        const char* Name;
    } kinds[] = {{kelvara::TProgramState::psAutoMetric, "auto-metric"},
                 {kelvara::TProgramState::psAutoImperial, "auto-imperial"},
                 {kelvara::TProgramState::psManualMetric, "manual-metric"},
                 {kelvara::TProgramState::psManualImperial, "manual-imperial"}};
    const char* pages[] = {"general", "initial", "final", "ballast"};
    bool ok = true;
    for (const auto& kind : kinds) {
        const std::string file = main.Folders().ArchiveFolder + kind.Name + ".kvx";
        kelvara_test::ExampleSurvey(kind.State, data)->SaveVoyage(file);
        // Clears the changed mark, so opening the next survey does not stop to ask about the one
        // open before it.
        main.SetDirty(false);
        main.OpenFile(file);
        auto* form = dynamic_cast<kelvara::TfrmBase*>(main.frmBase());
        if (!form) {
            std::fprintf(stderr, "error: %s did not open\n", file.c_str());
            return 1;
        }
        // Page indices 0 to 3 match the order of the pages array, which gives each file its name.
        for (int page = 0; page < 4; ++page) {
            form->Pages()->setCurrentIndex(page);
            // The &= keeps the loop running after a failed screenshot and remembers the failure
            // for the exit status.
            ok &= SaveScreenshot(main, out.filePath(QString("%1-%2.png").arg(kind.Name, pages[page])));
        }
    }
    return ok ? 0 : 1;
}
