// The hull sketch of a survey's readings and the hydrostatic curves of a ship's table:
// what they say, what they draw for missing and absurd values, and that painting never fails.

#include "kelvara/core/Survey.h"
#include "kelvara/ui/HullSketch.h"
#include "kelvara/ui/HydrostaticCurves.h"

#include <QChart>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using kelvara::THullSketchValues;
using kelvara::THydrostaticRow;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

THullSketchValues Full(double fwd, double mid, double aft)
{
    THullSketchValues v;
    v.FwdPort = fwd - 0.01;
    v.FwdStbd = fwd + 0.01;
    v.MidPort = mid - 0.02;
    v.MidStbd = mid + 0.02;
    v.AftPort = aft - 0.01;
    v.AftStbd = aft + 0.01;
    v.FwdTrue = fwd;
    v.MidTrue = mid;
    v.AftTrue = aft;
    v.LBP = 180;
    return v;
}

// Pixels of exactly this colour: marker centres and label text carry the pure colour.
int CountColour(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += (line[x] & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    }
    return n;
}

QImage Paint(QWidget& w, QSize size)
{
    w.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    w.render(&image);
    return image;
}

const QRgb kPort = qRgb(0xC6, 0x28, 0x28);
const QRgb kStarboard = qRgb(0x2E, 0x7D, 0x32);
const QRgb kCorrected = qRgb(0x0D, 0x47, 0xA1);

} // namespace

TEST(HullSketch, SummaryNamesTrimAndHogOrSag)
{
    struct Case {
        const char* name;
        THullSketchValues values;
        QStringList lines;
    } cases[] = {
        {"nothing", {}, {"No corrected draughts"}},
        {"by the stern, sagging", Full(5.1, 5.6, 6.0), {"Trim 0.900 m by the stern", "Sag 0.050 m"}},
        {"by the head, hogging", Full(7.25, 6.5, 6.75), {"Trim 0.500 m by the head", "Hog 0.500 m"}},
        {"even keel, straight", Full(6, 6, 6), {"Even keel", "No hog or sag"}},
        {"ends only", [] { auto v = Full(5, 0, 6); v.MidTrue.reset(); return v; }(), {"Trim 1.000 m by the stern"}},
        {"amidships only", [] { THullSketchValues v; v.MidTrue = 5; return v; }(), {}},
        {"imperial", [] { auto v = Full(20, 20.5, 21); v.IsMetric = false; return v; }(),
         {"Trim 1.000 ft by the stern", "No hog or sag"}},
        {"not finite is missing", [] { auto v = Full(5, 5, 6); v.FwdTrue = kNaN; return v; }(), {}},
        {"infinite amidships", [] { auto v = Full(5, 5, 6); v.MidTrue = kInf; return v; }(), {"Trim 1.000 m by the stern"}},
        {"overflowing difference", [] { auto v = Full(1e308, 0, -1e308); v.MidTrue.reset(); return v; }(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kelvara::HullSketchSummary(c.values), c.lines) << c.name;
}

TEST(HullSketch, ValuesOfASurveyTreatZeroAsNotEntered)
{
    kelvara::TSurveyValues s;
    s.FwdPort = 5.1;
    s.AftStbd = 6.2;
    s.MidTrue = 5.5;
    THullSketchValues v = kelvara::HullSketchValues(s, false, 600);
    EXPECT_EQ(v.FwdPort, 5.1);
    EXPECT_EQ(v.AftStbd, 6.2);
    EXPECT_EQ(v.MidTrue, 5.5);
    EXPECT_FALSE(v.FwdStbd || v.MidPort || v.MidStbd || v.AftPort || v.FwdTrue || v.AftTrue);
    EXPECT_EQ(v.LBP, 600);
    EXPECT_FALSE(v.IsMetric);
    EXPECT_FALSE(kelvara::HullSketchValues(s, true, 0).LBP);
    EXPECT_FALSE(kelvara::HullSketchValues(s, true, kNaN).LBP);
}

TEST(HullSketch, DrawsWhatIsThereAndNothingForWhatIsMissing)
{
    struct Case {
        const char* name;
        THullSketchValues values;
        bool port, starboard, corrected;
    } cases[] = {
        {"empty", {}, false, false, false},
        {"full", Full(5.1, 5.6, 6.0), true, true, true},
        {"port readings only", [] { THullSketchValues v; v.FwdPort = 5; v.AftPort = 6; return v; }(), true, false, false},
        {"starboard reading only", [] { THullSketchValues v; v.MidStbd = 5; return v; }(), false, true, false},
        {"not finite readings",
         [] {
             auto v = Full(5, 5.5, 6);
             v.FwdPort = v.MidPort = v.AftPort = kNaN;
             v.FwdStbd = v.MidStbd = v.AftStbd = -kInf;
             return v;
         }(),
         false, false, true},
        {"differences beyond double", Full(1.7e308, -1.7e308, 1.7e308), false, false, false},
        {"huge but finite spread", Full(1e150, 0, -1e150), true, true, true},
    };
    kelvara::THullSketch sketch;
    for (const Case& c : cases) {
        sketch.SetValues(c.values);
        QImage image = Paint(sketch, QSize(520, 260));
        EXPECT_EQ(CountColour(image, kPort) > 0, c.port) << c.name;
        EXPECT_EQ(CountColour(image, kStarboard) > 0, c.starboard) << c.name;
        EXPECT_EQ(CountColour(image, kCorrected) > 0, c.corrected) << c.name;
        // The whole widget is painted (no black left from the image's fill).
        EXPECT_EQ(CountColour(image, qRgb(0, 0, 0)), 0) << c.name;
    }
}

TEST(HullSketch, PaintsAtAnySize)
{
    kelvara::THullSketch sketch;
    sketch.SetValues(Full(5.1, 5.6, 6.0));
    for (QSize size : {QSize(1, 1), QSize(40, 20), QSize(200, 60), QSize(280, 120), QSize(2000, 1200)}) {
        QImage image = Paint(sketch, size);
        EXPECT_EQ(CountColour(image, qRgb(0, 0, 0)), 0) << size.width() << "x" << size.height();
    }
    EXPECT_GE(sketch.sizeHint().width(), sketch.minimumSizeHint().width());
    EXPECT_EQ(sketch.toolTip(), "Trim 0.900 m by the stern\nSag 0.050 m");
}

TEST(HydrostaticCurves, PlotsTheTableAndMarksRowsOutOfOrder)
{
    auto row = [](double draft, double displacement) {
        THydrostaticRow r;
        r.Draft = draft;
        r.Displacement = displacement;
        r.TPC = 10 + draft;
        r.MCT = 100 + 10 * draft;
        r.LCF = 50 - draft / 10;
        return r;
    };
    struct Case {
        const char* name;
        std::vector<THydrostaticRow> rows;
        kelvara::TMctType mct;
        int points;
        int marked;
        QString text;
        QString mctCaption;
    } cases[] = {
        {"empty", {}, kelvara::TMctType::mtSantimeters, 0, 0, "No hydrostatic rows to plot.", "M.C.T. [tm/cm]"},
        {"ascending", {row(1, 1000), row(2, 2100), row(3, 3300)}, kelvara::TMctType::mtMeters, 3, 0, "",
         "M.C.T. [tm/m]"},
        {"one row", {row(4, 4000)}, kelvara::TMctType::mtInches, 1, 0, "", "M.C.T. [tft/in]"},
        {"equal and out of order", {row(1, 1000), row(2, 2100), row(2, 2100), row(21, 3300), row(4, 4600)},
         kelvara::TMctType::mtSantimeters, 5, 4, "Row 3: draft 2 equals row 2.\nRow 5: draft 4 is below row 4 (21).",
         "M.C.T. [tm/cm]"},
        {"not finite values left out", {row(1, 1000), row(kNaN, 2000), row(3, kInf)}, kelvara::TMctType::mtFeet, 1, 0,
         "", "M.C.T. [tft/in]"},
    };
    kelvara::THydrostaticCurves curves;
    for (const Case& c : cases) {
        curves.SetTable(c.rows, c.mct);
        QChart* chart = curves.Chart(0);
        ASSERT_NE(chart, nullptr);
        auto series = chart->series();
        ASSERT_EQ(series.size(), 2);
        auto* line = qobject_cast<QLineSeries*>(series[0]);
        auto* marked = qobject_cast<QScatterSeries*>(series[1]);
        ASSERT_TRUE(line && marked);
        EXPECT_EQ(line->count(), c.points) << c.name;
        EXPECT_EQ(marked->count(), c.marked) << c.name;
        EXPECT_EQ(curves.OrderText(), c.text) << c.name;
        EXPECT_EQ(curves.Chart(2)->title(), c.mctCaption) << c.name;
        // Every point lies inside its axes: draught upwards, the quantity across.
        auto* x = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).value(0));
        auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
        ASSERT_TRUE(x && y);
        for (const QPointF& p : line->points()) {
            EXPECT_TRUE(p.x() >= x->min() && p.x() <= x->max()) << c.name << " " << p.x();
            EXPECT_TRUE(p.y() >= y->min() && p.y() <= y->max()) << c.name << " " << p.y();
        }
        EXPECT_LT(x->min(), x->max()) << c.name;
        EXPECT_LT(y->min(), y->max()) << c.name;
        QImage image = Paint(curves, QSize(640, 420));
        EXPECT_EQ(CountColour(image, qRgb(0x0D, 0x47, 0xA1)) > 0, c.points > 0) << c.name; // the curves' colour
    }
    EXPECT_EQ(curves.Chart(4), nullptr);
}

TEST(HydrostaticCurves, CaptionsFollowTheUnits)
{
    using kelvara::TMctType;
    kelvara::THydrostaticCaptions metric = kelvara::HydrostaticCaptions(TMctType::mtSantimeters);
    EXPECT_EQ(QStringList({metric.Draft, metric.Displacement, metric.TPC, metric.MCT, metric.LCF}),
              QStringList({"Draft [m]", "Displacement [t]", "T.P.C. [t/cm]", "M.C.T. [tm/cm]", "L.C.F. [m]"}));
    kelvara::THydrostaticCaptions imperial = kelvara::HydrostaticCaptions(TMctType::mtInches);
    EXPECT_EQ(QStringList({imperial.Draft, imperial.Displacement, imperial.TPC, imperial.MCT, imperial.LCF}),
              QStringList({"Draft [ft]", "Displacement [t]", "T.P.I. [t/in]", "M.C.T. [tft/in]", "L.C.F. [ft]"}));
}
