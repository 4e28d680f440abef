// Writes pictures of Kelvara's new-survey and properties dialogs at their opening size into
// the folder given as the only argument, for a person to look at: new-auto.png (with two
// ships listed), new-manual.png, new-manual-imperial.png, auto-properties.png,
// manual-properties.png, manual-properties-imperial.png.

#include "kelvara/core/DataModule.h"
#include "kelvara/ui/FormAutoProperties.h"
#include "kelvara/ui/FormManualProperties.h"
#include "kelvara/ui/FormNewAuto.h"
#include "kelvara/ui/FormNewManual.h"
#include "shell/ui/Application.h"

#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool Save(QDialog& dialog, const QString& path)
{
    dialog.show();
    QApplication::processEvents();
    bool ok = dialog.grab().save(path);
    std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", qPrintable(path), dialog.width(), dialog.height());
    dialog.hide();
    return ok;
}

void WriteShip(const QString& path, const char* name, int mctType)
{
    kelvara::TDM dm;
    dm.tblParticulars.push_back({1, name, 100, 2000});
    dm.tblOptions.push_back({1, 1.025, 0, mctType, 0});
    dm.SaveAllTables(path.toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    shell::TApplication app(argc, argv, "Kelvara");
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(QStringLiteral("."));
    QTemporaryDir data;
    WriteShip(data.filePath("Ocean Star.xml"), "Ocean Star", 0);
    WriteShip(data.filePath("Baltic Trader.xml"), "Baltic Trader", 1);

    // The main window's place and default size, for the dialogs to centre on.
    QWidget main;
    main.setGeometry(100, 50, 820, 755);
    bool ok = true;

    kelvara::TfrmNewAuto newAuto(data.path().toStdString(), &main);
    ok &= Save(newAuto, folder.filePath("new-auto.png"));

    kelvara::TfrmNewManual newManual(&main);
    ok &= Save(newManual, folder.filePath("new-manual.png"));
    newManual.findChild<QRadioButton*>("rgUnits_1")->click();
    ok &= Save(newManual, folder.filePath("new-manual-imperial.png"));

    kelvara::TfrmAutoProperties autoProperties(&main);
    autoProperties.Init();
    ok &= Save(autoProperties, folder.filePath("auto-properties.png"));

    kelvara::TfrmManualProperties manualProperties(&main);
    manualProperties.MctType = kelvara::TMctType::mtMeters;
    manualProperties.Init();
    ok &= Save(manualProperties, folder.filePath("manual-properties.png"));
    manualProperties.IsMetric = false;
    manualProperties.Init();
    ok &= Save(manualProperties, folder.filePath("manual-properties-imperial.png"));
    return ok ? 0 : 1;
}
