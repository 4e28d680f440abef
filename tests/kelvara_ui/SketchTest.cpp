// The hull sketch of a survey's readings and the hydrostatic curves of a ship's table:
// what they say, what they draw for missing and absurd values, and that painting never fails.

#include "kelvara/core/Survey.h"
#include "kelvara/ui/HullSketch.h"
#include "kelvara/ui/HydrostaticCurves.h"

#include <QImage>
#include <QLabel>
#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using kelvara::THullSketchValues;
using kelvara::THydrostaticRow;

namespace {

// These stand for readings that aren't finite; the tests expect them to be handled like missing
// values.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Port sits 0.01 below and starboard 0.01 above each end's true draught, and 0.02 either side
// amidships, so each pair averages to the true draught. LBP is 180 for every case.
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
    // Pixels are compared by RGB only: the 0xFFFFFF mask drops alpha, so a pixel matches whatever
    // its opacity byte.
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Reading scan lines as QRgb relies on Paint's 32-bit ARGB32 format.
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += (line[x] & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    }
    return n;
}

// The image starts black, so any pixel the widget leaves unpainted stays black, and the tests
// count those pixels.
QImage Paint(QWidget& w, QSize size)
{
    w.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    w.render(&image);
    return image;
}

// Port red, starboard green and corrected blue are the exact colours the tests look for in the
// paintings.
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
    // The expected lists set the rules. A hog or sag line needs all three true draughts, and trim
    // needs both ends. A NaN end or an end difference that overflows gives no lines. Among these
    // cases, only the one with no true draught at all gives "No corrected draughts".
    for (const Case& c : cases)
        EXPECT_EQ(kelvara::HullSketchSummary(c.values), c.lines) << c.name;
}

TEST(HullSketch, ValuesOfASurveyTreatZeroAsNotEntered)
{
    kelvara::TSurveyValues s;
    s.FwdPort = 5.1;
    s.AftStbd = 6.2;
    s.MidTrue = 5.5;
    // The second argument becomes IsMetric and the third becomes LBP. Fields left unset in s come
    // back absent.
    THullSketchValues v = kelvara::HullSketchValues(s, false, 600);
    EXPECT_EQ(v.FwdPort, 5.1);
    EXPECT_EQ(v.AftStbd, 6.2);
    EXPECT_EQ(v.MidTrue, 5.5);
    EXPECT_FALSE(v.FwdStbd || v.MidPort || v.MidStbd || v.AftPort || v.FwdTrue || v.AftTrue);
    EXPECT_EQ(v.LBP, 600);
    EXPECT_FALSE(v.IsMetric);
    // An LBP of 0 or NaN gives no LBP at all.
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
    // One sketch serves every case, so SetValues must replace what the previous case drew;
    // anything left over would show as a stray colour.
    kelvara::THullSketch sketch;
    // In "differences beyond double", 1.7e308 − (−1.7e308) overflows, and then no reading of
    // either side is drawn, though each is finite. A spread of 1e150 still draws all three
    // colours.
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
    // At every size from 1×1 up, the widget must be painted edge to edge with no black left.
    for (QSize size : {QSize(1, 1), QSize(40, 20), QSize(200, 60), QSize(280, 120), QSize(2000, 1200)}) {
        QImage image = Paint(sketch, size);
        EXPECT_EQ(CountColour(image, qRgb(0, 0, 0)), 0) << size.width() << "x" << size.height();
    }
    EXPECT_GE(sketch.sizeHint().width(), sketch.minimumSizeHint().width());
    // The tooltip is the summary's lines joined by a newline, the same text as the by-the-stern
    // summary case.
    EXPECT_EQ(sketch.toolTip(), "Trim 0.900 m by the stern\nSag 0.050 m");
}

TEST(HydrostaticCurves, PlotsTheTableAndMarksRowsOutOfOrder)
{
    // Only draught and displacement vary between cases; the other columns follow from the draught.
    auto row = [](double draft, double displacement) {
        THydrostaticRow r;
        r.Draft = draft;
        r.Displacement = displacement;
        r.TPC = 10 + draft;
        r.MCT = 100 + 10 * draft;
        r.LCF = 50 - draft / 10;
        return r;
    };
    // points and marked count the displacement panel's plotted and marked points. text is the
    // order message, empty when the rows ascend.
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
        {"all values equal", {row(5, 7000), row(5, 7000), row(5, 7000)}, kelvara::TMctType::mtSantimeters, 3, 3,
         "Row 2: draft 5 equals row 1.\nRow 3: draft 5 equals row 2.", "M.C.T. [tm/cm]"},
        {"huge values", {row(1, -1.7e308), row(2, 1e300), row(3, 1.7e308)}, kelvara::TMctType::mtSantimeters, 3, 0,
         "", "M.C.T. [tm/cm]"},
    };
    kelvara::THydrostaticCurves curves;
    // With draughts 1, 2, 2, 21, 4, row 3 repeats row 2 and row 5 falls below row 4. Both rows of
    // each pair are marked, so 4 of the 5 points. A NaN draught or an infinite displacement leaves
    // its row out, while ±1.7e308 is still plotted.
    for (const Case& c : cases) {
        curves.SetTable(c.rows, c.mct);
        // Panel 0 is displacement, and panel 2 is the M.C.T. panel, whose title follows the MCT
        // unit.
        const kelvara::TCurvePanel& displacement = curves.Panels()[0];
        EXPECT_EQ(int(displacement.Points.size()), c.points) << c.name;
        EXPECT_EQ(int(displacement.Marked.size()), c.marked) << c.name;
        EXPECT_EQ(curves.OrderText(), c.text) << c.name;
        EXPECT_EQ(curves.Panels()[2].Title, c.mctCaption) << c.name;
        // Every point lies inside its axes: the quantity across, the draught upwards.
        for (const kelvara::TCurvePanel& panel : curves.Panels()) {
            // Centimetre and metre M.C.T. come with a metric draught axis; inches and feet come
            // with an imperial one.
            EXPECT_EQ(panel.DraftTitle, c.mct == kelvara::TMctType::mtSantimeters || c.mct == kelvara::TMctType::mtMeters
                                            ? "Draft [m]"
                                            : "Draft [ft]")
                << c.name;
            for (const QPointF& p : panel.Points) {
                EXPECT_TRUE(p.x() >= panel.X.Low && p.x() <= panel.X.High) << c.name << " " << p.x();
                EXPECT_TRUE(p.y() >= panel.Y.Low && p.y() <= panel.Y.High) << c.name << " " << p.y();
            }
        }
        // The displacement panel alone: the text under the panels is red too.
        Paint(curves, QSize(640, 420));
        auto* view = curves.findChild<QWidget*>("chartDisplacement");
        ASSERT_NE(view, nullptr);
        QImage image = Paint(*view, view->size());
        // Blue means at least one unmarked point. The all-equal case has 3 points, all marked, so
        // no blue is expected there.
        EXPECT_EQ(CountColour(image, kCorrected) > 0, c.points > c.marked) << c.name; // the curve, under any marks
        EXPECT_EQ(CountColour(image, kPort) > 0, c.marked > 0) << c.name;      // the marks' red
    }
    // Table order is kept: the row out of order doubles the line back.
    curves.SetTable({row(1, 1000), row(3, 3000), row(2, 2000)}, kelvara::TMctType::mtSantimeters);
    // Points are (displacement, draught) in table order. The descending pair, 3 then 2, is marked
    // at both ends.
    EXPECT_EQ(curves.Panels()[0].Points, (std::vector<QPointF>{{1000, 1}, {3000, 3}, {2000, 2}}));
    EXPECT_EQ(curves.Panels()[0].Marked, (std::vector<QPointF>{{3000, 3}, {2000, 2}}));
}

// The axes: round steps, every value inside, labels with "." decimals whatever the
// locale, and nothing that a range of zero or the ends of double could break.
TEST(HydrostaticCurves, AxesAreRoundAndHoldTheValues)
{
    struct Case {
        const char* name;
        double low, high;
        QStringList labels; // empty: not compared, only checked for sense
    } cases[] = {
        {"no values", kInf, -kInf, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        {"draughts", 2, 13, {"0", "5", "10", "15"}},
        {"TPC", 44.2, 48.1, {"44", "45", "46", "47", "48", "49"}},
        {"LCF decimals", 85.55, 86.05, {"85.4", "85.6", "85.8", "86.0", "86.2"}},
        {"negative", -3.2, -0.4, {"-4", "-3", "-2", "-1", "0"}},
        {"one value", 5, 5, {"4.0", "4.5", "5.0", "5.5", "6.0"}},
        {"one value, zero", 0, 0, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},
        {"one large value", 8e6, 8e6, {"7600000", "7800000", "8000000", "8200000", "8400000"}},
        {"large and close", 1e10, 1e10 + 4e4, {}},
        {"tiny", 1e-12, 3e-12, {}},
        {"whole range of double", -1.7e308, 1.7e308, {}},
        {"top of double", 1.79e308, 1.79e308, {}},
    };
    // setDefault is process-wide, hence the reset to C at the end, so later tests don't inherit
    // the comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // a decimal comma
    for (const Case& c : cases) {
        // "no values" passes an inverted range (inf, −inf) and gets a 0 to 1 axis in steps of 0.2.
        // A single value such as 5 is widened to 4 to 6 in steps of 0.5.
        const kelvara::TCurveAxis axis = kelvara::CurveAxis(c.low, c.high);
        ASSERT_TRUE(std::isfinite(axis.Low) && std::isfinite(axis.High)) << c.name;
        EXPECT_LT(axis.Low, axis.High) << c.name;
        // Containment is checked only for a real range; the inverted "no values" case has nothing
        // to contain.
        if (c.low <= c.high) {
            EXPECT_TRUE(axis.Low <= c.low && c.high <= axis.High) << c.name;
        }
        // This reduces the step to its leading digit: for 0.2, log10 is −0.70, the floor is −1,
        // and 0.2 / 0.1 = 2. Only 1, 2 or 5 pass.
        const double mantissa = axis.Step / std::pow(10.0, std::floor(std::log10(axis.Step)));
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 || std::fabs(mantissa - 5) < 1e-9)
            << c.name << " step " << axis.Step;
        const std::vector<double> ticks = kelvara::CurveAxisTicks(axis);
        // There must be 2 to 12 ticks, each inside the axis and a whole multiple of the step
        // within 1e-6.
        ASSERT_GE(ticks.size(), 2u) << c.name;
        EXPECT_LE(ticks.size(), 12u) << c.name;
        for (double t : ticks) {
            EXPECT_TRUE(t >= axis.Low && t <= axis.High) << c.name << " " << t;
            const double q = t / axis.Step;
            EXPECT_NEAR(q, std::round(q), 1e-6) << c.name << " " << t;
        }
        const QStringList labels = kelvara::CurveAxisLabels(axis);
        ASSERT_EQ(labels.size(), qsizetype(ticks.size())) << c.name;
        // removeDuplicates returns how many labels it dropped, so 0 means every label is distinct,
        // even for close values like 1e10 and 1e10 + 4e4.
        EXPECT_EQ(QStringList(labels).removeDuplicates(), 0) << c.name << " " << labels.join(' ').toStdString();
        // Despite the German locale, labels must have no decimal comma and no inf or nan text.
        // They stay within 12 characters even near the top of double.
        for (const QString& label : labels)
            EXPECT_FALSE(label.contains(',') || label.contains("inf") || label.contains("nan") || label.size() > 12)
                << c.name << " " << label.toStdString();
        if (!c.labels.isEmpty()) {
            EXPECT_EQ(labels, c.labels) << c.name;
        }
    }
    QLocale::setDefault(QLocale::c());
}

TEST(HydrostaticCurves, CaptionsFollowTheUnits)
{
    using kelvara::TMctType;
    // Metric captions come with centimetre M.C.T. Inch M.C.T. switches draught and L.C.F. to feet
    // and T.P.C. to T.P.I., while displacement stays in t.
    kelvara::THydrostaticCaptions metric = kelvara::HydrostaticCaptions(TMctType::mtSantimeters);
    EXPECT_EQ(QStringList({metric.Draft, metric.Displacement, metric.TPC, metric.MCT, metric.LCF}),
              QStringList({"Draft [m]", "Displacement [t]", "T.P.C. [t/cm]", "M.C.T. [tm/cm]", "L.C.F. [m]"}));
    kelvara::THydrostaticCaptions imperial = kelvara::HydrostaticCaptions(TMctType::mtInches);
    EXPECT_EQ(QStringList({imperial.Draft, imperial.Displacement, imperial.TPC, imperial.MCT, imperial.LCF}),
              QStringList({"Draft [ft]", "Displacement [t]", "T.P.I. [t/in]", "M.C.T. [tft/in]", "L.C.F. [ft]"}));
}
