// Screenshots of Marovin's six waypoint dialogs over the main window, for a person to look
// at: marovin_dialog_screenshot <folder> (run under xvfb-run for the real platform).
#include "marovin/ui/FormWaypoints.h"
#include "marovin/ui/MarovinProgram.h"
#include "shell/ui/Application.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

using namespace marovin;

namespace {

TLibraryWaypoint Waypoint(int id, const char* name, double latitude, double longitude, const char* description)
{
    TLibraryWaypoint wp;
    wp.WpId = id;
    wp.WpName = name;
    wp.Latitude = latitude;
    wp.Longitude = longitude;
    wp.Description = description;
    return wp;
}

// Shows the dialog, waits until it is exposed, then grabs its pixels into the file. Returns false
// when the window never appears or the image cannot be written.
bool Save(QWidget& dialog, const QString& file)
{
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return false;
    // qWait keeps the event loop running for 100 ms, so pending paint and layout events are
    // handled before the grab.
    QTest::qWait(100);
    const bool ok = dialog.grab().save(file);
    // The path and the pixel size are printed even when the save failed, so a person can match
    // each file to the dialog's real size.
    std::printf("%s %dx%d\n", qPrintable(file), dialog.width(), dialog.height());
    // Hidden before the next shot, so each picture shows one dialog over the main window.
    dialog.hide();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    shell::TApplication app(argc, argv, "Marovin");
    // The folder defaults to the current directory. mkpath also creates missing parents, and its
    // result is ignored: a folder that cannot be made shows up as failed saves.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    // Shown at a fixed size before any dialog, because every dialog is parented to it and drawn
    // over it.
    shell::TfrmMain main(Description());
    main.resize(820, 755);
    main.show();

    TRoutePlan plan;
    // Init runs before the records are added. The second record added, number 3, is the one the
    // edit shot reads as tblLibrary[1].
    plan.Init();
    plan.AddLibraryWaypoint(Waypoint(1, "Bishop Rock", 49.8722, -6.4458, "Lighthouse, SW of the Scilly Isles"));
    plan.AddLibraryWaypoint(Waypoint(3, "Ushant", 48 + 29.0 / 60, -(5 + 21.0 / 60),
                                     "Off Creac'h lighthouse, traffic separation scheme to the west; "
                                     "keep clear of the inshore zone"));
    plan.AddLibraryWaypoint(Waypoint(7, "Fastnet", 51 + 23.3 / 60, -(9 + 36.1 / 60), "Rock"));

    const TWaypointBoxes typed{"12", "Lizard Point", "49-57.5N", "005-12.1W", "Southernmost point of Britain"};
    bool ok = true;
    struct TShot {
        const char* File;
        std::function<std::unique_ptr<QDialog>()> Create;
        QSize Size; // empty: the dialog's own size
    };
    // Each factory runs only when its shot comes round. Captures are by reference, so all shots
    // share one plan and one main window. No shot presses a button, so no check runs and the plan
    // is never changed.
    const TShot shots[] = {
        {"dialog-new-lib-wp.png",
         [&] {
             auto d = std::make_unique<TfrmNewLibWp>(plan, &main);
             d->findChild<QLineEdit*>("txtWpNumber")->setText("12");
             d->findChild<QLineEdit*>("txtWpName")->setText("Lizard Point");
             d->findChild<QLineEdit*>("txtLatitude")->setText("49-57.5n");
             return d;
         },
         {}},
        {"dialog-new-lib-wp-large.png", [&] { return std::make_unique<TfrmNewLibWp>(plan, &main); }, {420, 380}},
        {"dialog-edit-lib-wp.png",
         [&] {
             auto d = std::make_unique<TfrmEditLibWp>(&main);
             // The caption number 3 matches the record at index 1, Ushant, number 3.
             d->SetWaypoint(QString::fromStdString(EditDialogCaption(3)), EditBoxesOf(plan.tblLibrary[1]));
             return d;
         },
         {}},
        {"dialog-edit-route-wp.png",
         [&] {
             auto d = std::make_unique<TfrmEditRouteWp>(&main);
             d->SetWaypoint("Waypoint No. 12", typed);
             return d;
         },
         {}},
        {"dialog-new-route-wp-dir.png",
         [&] {
             auto d = std::make_unique<TfrmNewRouteWpDir>(plan, &main);
             d->findChild<QLineEdit*>("txtWpName")->setText("Off Casquets");
             d->findChild<QLineEdit*>("txtLatitude")->setText("49-50N");
             d->findChild<QLineEdit*>("txtLongitude")->setText("002-35W");
             return d;
         },
         {}},
        {"dialog-new-route-wp.png",
         [&] {
             // The second argument is the library record the window shows. Index 1 picks the
             // second listed waypoint.
             auto d = std::make_unique<TfrmNewRouteWp>(plan, 0, &main);
             d->findChild<QComboBox*>("cmbWpNumber")->setCurrentIndex(1);
             return d;
         },
         {}},
        {"dialog-new-library.png",
         [&] {
             auto d = std::make_unique<TfrmNewLibrary>(std::string("/nowhere/"), &main);
             d->findChild<QLineEdit*>("txtLibraryName")->setText("Channel approaches");
             return d;
         },
         {}},
    };
    for (const TShot& shot : shots) {
        std::unique_ptr<QDialog> dialog = shot.Create();
        if (!shot.Size.isEmpty())
            dialog->resize(shot.Size);
        // The save comes before && ok, so a failed shot does not stop the later ones from being
        // saved.
        ok = Save(*dialog, folder + "/" + shot.File) && ok;
    }
    // Any failed shot gives exit code 1.
    return ok ? 0 : 1;
}
