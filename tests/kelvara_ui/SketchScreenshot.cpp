// Writes pictures of the hull sketch and the hydrostatic curves into the folder given as
// the only argument, for a person to look at: sketch-initial.png, sketch-final.png,
// sketch-empty.png, sketch-small.png; curves.png (metric, a mistyped value and a row typed
// twice), curves-imperial.png, curves-small.png (the smallest size) and the awkward tables
// curves-empty.png, curves-one-row.png, curves-equal.png, curves-huge.png.

#include "kelvara/ui/HullSketch.h"
#include "kelvara/ui/HydrostaticCurves.h"

#include <QApplication>
#include <QDir>

#include <cmath>
#include <cstdio>

namespace {

bool Save(QWidget& w, QSize size, const QString& path)
{
    w.resize(size);
    w.show();
    QApplication::processEvents();
    bool ok = w.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(QStringLiteral("."));
    bool ok = true;

    kelvara::THullSketch sketch;
    // Loaded, by the stern and sagging a little, as after loading in a survey.
    kelvara::THullSketchValues initial;
    initial.FwdPort = 9.82;
    initial.FwdStbd = 9.86;
    initial.MidPort = 10.27;
    initial.MidStbd = 10.31;
    initial.AftPort = 10.62;
    initial.AftStbd = 10.66;
    initial.FwdTrue = 9.812;
    initial.MidTrue = 10.290;
    initial.AftTrue = 10.655;
    initial.LBP = 182;
    sketch.SetValues(initial);
    ok &= Save(sketch, QSize(460, 250), folder.filePath(QStringLiteral("sketch-initial.png")));

    // Light, by the stern, one forward reading misread by a metre.
    kelvara::THullSketchValues final = initial;
    final.FwdPort = 3.41;
    final.FwdStbd = 2.43;
    final.MidPort = 3.96;
    final.MidStbd = 3.98;
    final.AftPort = 5.51;
    final.AftStbd = 5.55;
    final.FwdTrue = 2.905;
    final.MidTrue = 3.950;
    final.AftTrue = 5.560;
    sketch.SetValues(final);
    ok &= Save(sketch, QSize(460, 250), folder.filePath(QStringLiteral("sketch-final.png")));

    // Readings being typed: no corrected draughts yet, starboard midships missing.
    kelvara::THullSketchValues typing;
    typing.FwdPort = 6.10;
    typing.FwdStbd = 6.12;
    typing.MidPort = 6.45;
    typing.AftPort = 6.80;
    typing.IsMetric = false;
    sketch.SetValues(typing);
    ok &= Save(sketch, QSize(460, 250), folder.filePath(QStringLiteral("sketch-empty.png")));

    sketch.SetValues(initial);
    ok &= Save(sketch, sketch.minimumSizeHint(), folder.filePath(QStringLiteral("sketch-small.png")));

    // A handy-size bulk carrier's table with a mistyped displacement (31500 for 13500) and
    // a row typed twice.
    std::vector<kelvara::THydrostaticRow> rows;
    for (int i = 0; i <= 10; ++i) {
        kelvara::THydrostaticRow r;
        r.Draft = 2.0 + i;
        r.TPC = 38.0 + 1.6 * i - 0.03 * i * i;
        r.Displacement = 4200 + 4150 * i + 95 * i * i;
        r.MCT = 360 + 28 * i + 0.8 * i * i;
        r.LCF = 92.5 - 0.55 * i;
        rows.push_back(r);
    }
    rows[2].Displacement = 31500;
    rows.insert(rows.begin() + 6, rows[5]);
    kelvara::THydrostaticCurves curves;
    curves.SetTable(rows, kelvara::TMctType::mtSantimeters);
    ok &= Save(curves, QSize(660, 460), folder.filePath(QStringLiteral("curves.png")));
    ok &= Save(curves, curves.minimumSizeHint(), folder.filePath(QStringLiteral("curves-small.png")));

    // The same ship in feet, long tons per inch and foot-tons per inch, as a Great Lakes
    // booklet gives it.
    std::vector<kelvara::THydrostaticRow> imperial;
    for (int i = 0; i <= 10; ++i) {
        kelvara::THydrostaticRow r;
        r.Draft = std::round((2.0 + i) / 0.3048 * 100) / 100;
        r.TPC = std::round((38.0 + 1.6 * i - 0.03 * i * i) * 2.54 * 100) / 100;
        r.Displacement = 4200 + 4150 * i + 95 * i * i;
        r.MCT = std::round((360 + 28 * i + 0.8 * i * i) * 2.54 / 0.3048 * 10) / 10;
        r.LCF = std::round((92.5 - 0.55 * i) / 0.3048 * 100) / 100;
        imperial.push_back(r);
    }
    curves.SetTable(imperial, kelvara::TMctType::mtInches);
    ok &= Save(curves, QSize(660, 460), folder.filePath(QStringLiteral("curves-imperial.png")));

    curves.SetTable({}, kelvara::TMctType::mtSantimeters);
    ok &= Save(curves, QSize(660, 460), folder.filePath(QStringLiteral("curves-empty.png")));
    curves.SetTable({rows[3]}, kelvara::TMctType::mtSantimeters);
    ok &= Save(curves, QSize(660, 460), folder.filePath(QStringLiteral("curves-one-row.png")));
    curves.SetTable({rows[3], rows[3], rows[3]}, kelvara::TMctType::mtSantimeters);
    ok &= Save(curves, QSize(660, 460), folder.filePath(QStringLiteral("curves-equal.png")));
    std::vector<kelvara::THydrostaticRow> huge(rows.begin(), rows.begin() + 4);
    huge[1].Displacement = 1.7e308;
    huge[2].MCT = -1e300;
    huge[3].TPC = 123456789012.0;
    curves.SetTable(huge, kelvara::TMctType::mtSantimeters);
    ok &= Save(curves, QSize(660, 460), folder.filePath(QStringLiteral("curves-huge.png")));
    return ok ? 0 : 1;
}
