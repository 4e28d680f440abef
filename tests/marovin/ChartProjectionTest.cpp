// Geometry of the route sketch: Mercator chart coordinates on the route calculation's
// spheroid, tracks across the 180th meridian, views, graticule and hit testing.
#include "marovin/core/ChartProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace marovin;

namespace {

// NaN and infinity are the bad inputs of the cases below, and each such case expects a fixed
// result from the function under test.
const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// ChartY gives the Mercator y of a latitude and ChartLatitude inverts it. Past
// kChartLatitudeLimit, which is 85 in this table, ChartY holds at the limit's value, so 89 and 90
// both come back as 85.
TEST(ChartProjection, LatitudeScaleIsTheMeridionalPartsClampedNearThePoles)
{
    struct TCase {
        double Latitude;
        double Y, Tol;
        double BackToLatitude; // ChartLatitude(Y)
    };
    // limitY is the ceiling of y. The clamped cases expect it with zero tolerance, so ChartY must
    // return exactly MeridionalParts of the limit and not a nearby value.
    const double limitY = MeridionalParts(kChartLatitudeLimit);
    const TCase cases[] = {
        {0, 0, 0, 0},
        {60, 4507.4, 0.05, 60},
        {-60, -4507.4, 0.05, -60},
        {10.5, MeridionalParts(10.5), 1e-9, 10.5},
        {84.99, MeridionalParts(84.99), 1e-9, 84.99},
        {85, limitY, 0, 85},
        {89, limitY, 0, 85},
        {90, limitY, 0, 85},
        {-90, -limitY, 0, -85},
    };
    for (const TCase& c : cases) {
        // The 60° case pins the spheroid: 4507.4 within 0.05, where a sphere would give about
        // 4527.
        EXPECT_NEAR(ChartY(c.Latitude), c.Y, c.Tol) << c.Latitude;
        EXPECT_NEAR(ChartLatitude(ChartY(c.Latitude)), c.BackToLatitude, 1e-9) << c.Latitude;
    }
    // A y beyond either end, infinity included, clamps to the limit latitude, while NaN yields 0,
    // the equator.
    EXPECT_EQ(ChartLatitude(1e300), kChartLatitudeLimit);
    EXPECT_EQ(ChartLatitude(-kInf), -kChartLatitudeLimit);
    EXPECT_EQ(ChartLatitude(kNan), 0);
}

// A leg drawn as a straight line between its projected ends points along the course the
// route calculation gives it: the chart and the calculation agree on every rhumb line.
TEST(ChartProjection, StraightLegsPointAlongTheCalculatedCourse)
{
    struct TLeg {
        double Lat1, Lon1, Lat2, Lon2;
    };
    // The legs run both ways along a parallel and a meridian, both ways across 180 (179.9 to
    // -179.9 is a 0.2° leg east, not 359.8° west), along the same meridian written as 180 and
    // -180, from 84N to 84S, and over zero length.
    const TLeg legs[] = {
        {0, 0, 1, 1},       {10, 10, 10, 11},   {10, 11, 10, 10},  {10, 10, 11, 10},   {11, 10, 10, 10},
        {0, 170, 1, -170},  {1, -170, 0, 170},  {-40, 20, 35, -75}, {60, -5, 70, 30},  {-55, -70, -60, 100},
        {50, 179.9, 51, -179.9}, {10, 180, 9, -180}, {84, 0, -84, 10}, {5, 5, 5, 5},
    };
    for (const TLeg& leg : legs) {
        const auto points = ProjectRoute({{leg.Lat1, leg.Lon1}, {leg.Lat2, leg.Lon2}});
        // ProjectRoute returns one optional point per waypoint; both ends here are valid, so
        // neither may be empty.
        ASSERT_TRUE(points[0] && points[1]);
        const double dx = points[1]->X - points[0]->X, dy = points[1]->Y - points[0]->Y;
        // atan2 takes dx first, so the angle runs clockwise from chart north, like a course: dx 0
        // with dy > 0 gives 0, dx > 0 with dy 0 gives 90, and dx < 0 with dy 0 gives -90, which
        // becomes 270 below.
        double drawn = std::atan2(dx, dy) * 180 / M_PI;
        if (drawn < 0)
            drawn += 360;
        const double course =
            CalcCourseDistance(MakePosition(leg.Lat1, leg.Lon1), MakePosition(leg.Lat2, leg.Lon2)).Course;
        // remainder folds the difference into [-180, 180], so a drawn 359.9999999999 against a
        // course of 0 still passes. For the zero-length leg atan2(0, 0) is 0, so the calculated
        // course must be a multiple of 360 there.
        EXPECT_NEAR(std::remainder(drawn - course, 360.0), 0, 1e-9)
            << leg.Lat1 << " " << leg.Lon1 << " -> " << leg.Lat2 << " " << leg.Lon2;
    }
}

TEST(ChartProjection, RoutesRunOnAcrossThe180thMeridian)
{
    // X is unwrapped from waypoint to waypoint; Lon lists the expected X in degrees.
    struct TCase {
        const char* What;
        std::vector<TGeoPosition> Route;
        std::vector<double> Lon; // degrees of x; NaN where the waypoint is left off
    };
    // Each x follows the previous one by the shorter way round: 170 then -170 gives 190, 20° on
    // rather than 340° back. In the two centred cases the unwrapped chain 170, 190, 210 (or -170,
    // -190, -210) is moved a whole turn to -190, -170, -150 (or 190, 170, 150), which puts its
    // middle inside ±180. Chains whose middle is exactly 180, such as round the world, stay where
    // they are. Bad positions are left off, and the chain carries on from the last good one: 175
    // is followed by -175, which becomes 185.
    const TCase cases[] = {
        {"eastbound across", {{0, 170}, {1, -170}}, {170, 190}},
        {"westbound across", {{0, -170}, {1, 170}}, {-170, -190}},
        {"centred on the world", {{0, 170}, {0, -170}, {0, -150}}, {-190, -170, -150}},
        {"centred going west", {{0, -170}, {0, 170}, {0, 150}}, {190, 170, 150}},
        {"to and fro", {{0, 179}, {0, -179}, {0, 179}, {0, -179}}, {179, 181, 179, 181}},
        {"180 E then 180 W", {{10, 180}, {9, -180}}, {180, 180}},
        {"stored past 180", {{0, 170}, {0, 190}}, {170, 190}},
        {"round the world", {{0, 0}, {0, 90}, {0, 180}, {0, -90}, {0, 0}}, {0, 90, 180, 270, 360}},
        {"no crossing", {{50, -5}, {40, 10}, {30, 33}}, {-5, 10, 33}},
        {"single waypoint", {{22.2, -122.2}}, {-122.2}},
        {"identical waypoints", {{1, 2}, {1, 2}, {1, 2}}, {2, 2, 2}},
        {"bad positions left off",
         {{0, 175}, {kNan, 0}, {91, 0}, {0, 1e308}, {0, -180.5}, {0, -175}, {0, kInf}},
         {175, kNan, kNan, kNan, kNan, 185, kNan}},
    };
    for (const TCase& c : cases) {
        const auto points = ProjectRoute(c.Route);
        ASSERT_EQ(points.size(), c.Lon.size()) << c.What;
        for (size_t i = 0; i < points.size(); ++i) {
            if (std::isnan(c.Lon[i])) {
                // A left-off waypoint is an empty optional, so indices stay aligned with the
                // route.
                EXPECT_FALSE(points[i]) << c.What << " #" << i;
                continue;
            }
            ASSERT_TRUE(points[i]) << c.What << " #" << i;
            // X is in minutes of longitude, hence the division by 60.
            EXPECT_NEAR(points[i]->X / 60, c.Lon[i], 1e-9) << c.What << " #" << i;
            // Y depends only on the latitude and never on the unwrapping, so it must equal ChartY
            // exactly.
            EXPECT_EQ(points[i]->Y, ChartY(c.Route[i].Latitude)) << c.What << " #" << i;
        }
    }
}

// ProjectScattered places positions so that the group spans few degrees: 179, -179, 175 become
// 179, 181, 175, a 6° span instead of 358°. For -170, 170, 0 the expected group runs from 0 to
// 190, and a NaN position is left off without moving the others.
TEST(ChartProjection, ScatteredPositionsFormTheNarrowestGroup)
{
    struct TCase {
        const char* What;
        std::vector<TGeoPosition> Positions;
        std::vector<double> Lon;
    };
    const TCase cases[] = {
        {"plain", {{0, 10}, {0, 20}, {0, -30}}, {10, 20, -30}},
        {"islands on both sides of 180", {{0, 179}, {0, -179}, {0, 175}}, {179, 181, 175}},
        {"widest gap over Greenwich", {{0, -170}, {0, 170}, {0, 0}}, {190, 170, 0}},
        {"one", {{0, -179}}, {-179}},
        {"bad one ignored", {{0, 179}, {kNan, kNan}, {0, -179}}, {179, kNan, 181}},
    };
    for (const TCase& c : cases) {
        const auto points = ProjectScattered(c.Positions);
        ASSERT_EQ(points.size(), c.Lon.size()) << c.What;
        for (size_t i = 0; i < points.size(); ++i) {
            if (std::isnan(c.Lon[i])) {
                EXPECT_FALSE(points[i]) << c.What << " #" << i;
                continue;
            }
            ASSERT_TRUE(points[i]) << c.What << " #" << i;
            EXPECT_NEAR(points[i]->X / 60, c.Lon[i], 1e-9) << c.What << " #" << i;
        }
    }
}

// The fitted view shows all the content inside the margins, fills the widget in at least
// one direction, and is never the whole world for a route that merely crosses 180°.
TEST(ChartProjection, FitViewShowsTheContentWithAMargin)
{
    struct TCase {
        const char* What;
        std::vector<TGeoPosition> Route;
        double Width, Height;
        // A 20° route across 180 may show at most 40°, so it is never fitted by showing the whole
        // world.
        double MaxVisibleLonSpan; // degrees
    };
    const TCase cases[] = {
        {"across the date line", {{0, 170}, {1, -170}}, 800, 600, 40},
        {"single waypoint", {{10, 10}}, 800, 600, 2},
        {"identical waypoints", {{-33.9, 18.4}, {-33.9, 18.4}}, 600, 800, 2},
        {"high latitudes", {{84, -20}, {89.9, 40}, {90, 100}}, 800, 600, 200},
        {"tall and narrow", {{-60, 0}, {60, 0.5}}, 300, 900, 150},
        {"long and flat", {{0, -100}, {0.01, 100}}, 1200, 200, 250},
    };
    // Pixels kept free on every side of the widget.
    const double margin = 40;
    for (const TCase& c : cases) {
        const auto points = ProjectRoute(c.Route);
        // BoundsOf gives the rectangle around the present points in chart units, minutes for x and
        // ChartY for y.
        const auto bounds = BoundsOf(points);
        ASSERT_TRUE(bounds) << c.What;
        const TChartView view = FitView(bounds, c.Width, c.Height, margin);
        const TChartRect visible = VisibleRect(view, c.Width, c.Height);
        EXPECT_LE((visible.East - visible.West) / 60, c.MaxVisibleLonSpan) << c.What;
        // Pixel y grows downward, so the north-east corner is checked against the top margin and
        // the south-west corner against the bottom.
        const TChartPoint sw = ToPixel(view, c.Width, c.Height, {bounds->West, bounds->South});
        const TChartPoint ne = ToPixel(view, c.Width, c.Height, {bounds->East, bounds->North});
        EXPECT_GE(sw.X, margin - 1e-6) << c.What;
        EXPECT_LE(ne.X, c.Width - margin + 1e-6) << c.What;
        EXPECT_GE(ne.Y, margin - 1e-6) << c.What;
        EXPECT_LE(sw.Y, c.Height - margin + 1e-6) << c.What;
        // Centred, and tight in one direction unless the content is below the smallest span.
        EXPECT_NEAR(sw.X + ne.X, c.Width, 1e-6) << c.What;
        EXPECT_NEAR(sw.Y + ne.Y, c.Height, 1e-6) << c.What;
        // Content under 10 chart units both ways is shown at the smallest span instead: 10 units
        // across the shorter inner side. For 800 by 600 with 40 margins that is 10 / min(720, 520)
        // minutes per pixel.
        const bool small = bounds->East - bounds->West < 10 && bounds->North - bounds->South < 10;
        // Otherwise the fit is tight: the west edge lies on the left margin or the north edge on
        // the top margin.
        if (!small)
            EXPECT_TRUE(std::fabs(sw.X - margin) < 1e-6 || std::fabs(ne.Y - margin) < 1e-6) << c.What;
        else
            EXPECT_NEAR(view.MinutesPerPixel, 10 / std::min(c.Width - 2 * margin, c.Height - 2 * margin), 1e-12)
                << c.What;
    }

    // Nothing to show: the world between the latitude limits.
    const TChartView world = FitView(std::nullopt, 800, 600, 40);
    // The world view must reach both ±180° and both latitude limits.
    const TChartRect r = VisibleRect(world, 800, 600);
    EXPECT_LE(r.West, -180 * 60);
    EXPECT_GE(r.East, 180 * 60);
    EXPECT_LE(r.South, ChartY(-85) + 1e-9);
    EXPECT_GE(r.North, ChartY(85) - 1e-9);

    // A widget not laid out yet, or an absurd margin, still gives a usable view.
    for (const auto& [w, h, m] : {std::tuple{0.0, 0.0, 40.0}, std::tuple{kNan, -5.0, kNan}, std::tuple{100.0, 80.0, 1e9}}) {
        // The sizes are zero, a NaN width with a negative height and a NaN margin, and a margin
        // far wider than the widget.
        const TChartView v = FitView(TChartRect{0, 600, 0, 600}, w, h, m);
        EXPECT_TRUE(std::isfinite(v.MinutesPerPixel) && v.MinutesPerPixel > 0) << w << " " << h << " " << m;
        EXPECT_TRUE(std::isfinite(v.Center.X) && std::isfinite(v.Center.Y));
    }
}

TEST(ChartProjection, ZoomKeepsTheAnchorAndStopsAtItsLimits)
{
    // Centred on 10°E (600 minutes) at 50°N with 2 minutes per pixel.
    const double w = 800, h = 600;
    const TChartView start{{10 * 60, ChartY(50)}, 2.0};
    struct TCase {
        TChartPoint Anchor;
        double Factor;
    };
    // Factors above 1 zoom in. Factor 10 gives 0.2 and 0.1 gives 20 minutes per pixel, both inside
    // the limits for 800 by 600, so the exact division can be checked.
    const TCase cases[] = {{{400, 300}, 2}, {{0, 0}, 1.25}, {{799, 599}, 0.8}, {{123, 456}, 10}, {{600, 100}, 0.1}};
    for (const TCase& c : cases) {
        // The chart point under the anchor before zooming must lie under the same pixel after it,
        // so ZoomView moves the centre as well as the scale.
        const TChartPoint before = FromPixel(start, w, h, c.Anchor);
        const TChartView zoomed = ZoomView(start, w, h, c.Anchor, c.Factor);
        EXPECT_NEAR(zoomed.MinutesPerPixel, start.MinutesPerPixel / c.Factor, 1e-12) << c.Factor;
        const TChartPoint after = ToPixel(zoomed, w, h, before);
        EXPECT_NEAR(after.X, c.Anchor.X, 1e-6) << c.Factor;
        EXPECT_NEAR(after.Y, c.Anchor.Y, 1e-6) << c.Factor;
    }

    // In: not below 2' across the shorter side; out: not beyond the whole world.
    const TChartView in = ZoomView(start, w, h, {400, 300}, 1e9);
    // The zoom-in limit puts 2 minutes across the 600-pixel side, which is 1/300 minute per pixel.
    EXPECT_NEAR(in.MinutesPerPixel * h, 2, 1e-9);
    // Zoomed out, the view spans at least a whole turn across and both latitude limits top to
    // bottom, yet less than two turns. The out limit therefore stops near the whole world and not
    // at the huge factor.
    const TChartView out = ZoomView(start, w, h, {400, 300}, 1e-9);
    const TChartRect all = VisibleRect(out, w, h);
    EXPECT_GE(all.East - all.West, 360 * 60 - 1e-6);
    EXPECT_GE(all.North - all.South, 2 * ChartY(85) - 1e-6);
    EXPECT_LT(all.East - all.West, 2 * 360 * 60);
    // Past a limit the view does not move the other way.
    EXPECT_EQ(ZoomView(in, w, h, {400, 300}, 2).MinutesPerPixel, in.MinutesPerPixel);
    EXPECT_EQ(ZoomView(out, w, h, {400, 300}, 0.5).MinutesPerPixel, out.MinutesPerPixel);
    // Factors of zero, below zero, NaN or infinity leave the scale as it was, while the finite 1e9
    // above is clamped.
    for (double bad : {0.0, -1.0, kNan, kInf})
        EXPECT_EQ(ZoomView(start, w, h, {400, 300}, bad).MinutesPerPixel, start.MinutesPerPixel) << bad;

    // Panning stays within one and a half turns and the latitude limits.
    const TChartView far = PanView(start, 1e12, -1e12);
    // One and a half turns is 32400 minutes; the huge offsets clamp X there and Y at the southern
    // limit.
    EXPECT_EQ(far.Center.X, 1.5 * 360 * 60);
    EXPECT_EQ(far.Center.Y, -ChartY(85));
    // A NaN or infinite offset leaves X unchanged.
    EXPECT_EQ(PanView(start, kNan, kInf).Center.X, start.Center.X);
}

TEST(ChartProjection, GraticuleStepsLinesAndLabels)
{
    struct TStep {
        double PixelsPerDegree, MinSpacing, Step;
    };
    const TStep steps[] = {
        {1e6, 80, 1.0 / 60}, {4800, 80, 1.0 / 60}, {4799, 80, 2.0 / 60}, {100, 80, 1},   {79, 80, 2},
        {16, 80, 5},         {2.2, 80, 45},        {0.01, 80, 45},       {500, 80, 10.0 / 60},
    };
    for (const TStep& s : steps)
        EXPECT_DOUBLE_EQ(GraticuleStep(s.PixelsPerDegree, s.MinSpacing), s.Step) << s.PixelsPerDegree;

    // GraticuleLines gives the multiples of the step inside the closed range: -1 to 1 by 0.5
    // yields five lines with both ends, and -0.9 to 0.9 yields only the three inside.
    EXPECT_EQ(GraticuleLines(-1, 1, 0.5), (std::vector<double>{-1, -0.5, 0, 0.5, 1}));
    EXPECT_EQ(GraticuleLines(-0.9, 0.9, 0.5), (std::vector<double>{-0.5, 0, 0.5}));
    // 10 to 10.5 by 10' gives 10°, 10°10', 10°20' and 10°30'. The last end is kept even though the
    // step 10/60 is not exact in binary.
    const auto minutes = GraticuleLines(10, 10.5, 10.0 / 60);
    ASSERT_EQ(minutes.size(), 4u);
    EXPECT_EQ(GraticuleLabel(minutes[1], true), "10°10'N");
    EXPECT_EQ(GraticuleLabel(minutes[3], true), "10°30'N");
    // A range needing about 1.2e11 lines, an infinite end and a zero step each give no lines.
    EXPECT_TRUE(GraticuleLines(-1e9, 1e9, 1.0 / 60).empty());
    EXPECT_TRUE(GraticuleLines(0, kInf, 1).empty());
    EXPECT_TRUE(GraticuleLines(0, 10, 0).empty());

    struct TLabel {
        double Degrees;
        bool Latitude;
        const char* Text;
    };
    // Whole degrees drop the minutes, minutes take two digits (5°05'E), and 0° and 180° carry no
    // letter. Longitudes fold into ±180: 190 is 170°W, 540 is 180° and 360 is 0°. Minutes are
    // rounded, so half a minute west shows as 0°01'W and 59.9999' carries into 1°N.
    const TLabel labels[] = {
        {0, true, "0°"},           {10, true, "10°N"},         {-10.5, true, "10°30'S"},   {85, true, "85°N"},
        {5 + 5.0 / 60, false, "5°05'E"}, {-170, false, "170°W"}, {190, false, "170°W"},     {-190, false, "170°E"},
        {180, false, "180°"},      {-180, false, "180°"},      {540, false, "180°"},       {360, false, "0°"},
        {0, false, "0°"},          {-0.5 / 60, false, "0°01'W"}, {59.9999 / 60, true, "1°N"},
    };
    for (const TLabel& l : labels)
        EXPECT_EQ(GraticuleLabel(l.Degrees, l.Latitude), l.Text) << l.Degrees;
    // NaN gives an empty label.
    EXPECT_EQ(GraticuleLabel(kNan, true), "");
}

TEST(ChartProjection, WorldCopiesAndHitTesting)
{
    // A turn is 21600 minutes.
    const double turn = 360 * 60;
    // WorldCopies returns x moved by whole turns wherever it falls inside the closed window. -170°
    // is -10200 minutes; one turn on gives 11400, which is 190° and the only copy between 160° and
    // 200°. A window from -turn to turn holds three copies, its ends included.
    EXPECT_EQ(WorldCopies(0, -100, 100), (std::vector<double>{0}));
    EXPECT_EQ(WorldCopies(-170 * 60, 160 * 60, 200 * 60), (std::vector<double>{190 * 60}));
    EXPECT_EQ(WorldCopies(0, -turn, turn), (std::vector<double>{-turn, 0, turn}));
    EXPECT_TRUE(WorldCopies(0, 10, 20).empty());
    EXPECT_TRUE(WorldCopies(kNan, -turn, turn).empty());
    // However wide the window, at most eight copies come back.
    EXPECT_LE(WorldCopies(0, -1e12, 1e12).size(), 8u);

    // Index 1 is missing, indices 2, 3 and 4 are stacked on one spot, and index 5 lies 3 to the
    // east of the stack.
    const std::vector<std::optional<TChartPoint>> points = {
        TChartPoint{0, 0}, std::nullopt, TChartPoint{10, 0}, TChartPoint{10, 0}, TChartPoint{10, 0},
        TChartPoint{13, 0}};
    struct THit {
        TChartPoint At;
        double Radius;
        int Current;
        int Expected;
    };
    // HitPoint returns the nearest point within Radius, the first index on a tie, or -1. At (12,
    // 0) index 5 is 1 away and the stack 2 away, so 5 wins; at (11, 0) the stack is nearest and 2
    // comes first. With Current on one of the stacked indices the next stacked index comes back,
    // wrapping from 4 to 2, so repeated clicks cycle through the stack. A Current off the stack or
    // past the end starts at 2. A zero radius still hits an exact match.
    const THit hits[] = {
        {{1, 1}, 2, -1, 0},   {{5, 0}, 2, -1, -1}, {{12, 0}, 2, -1, 5}, {{11, 0}, 2, -1, 2},
        {{10, 0}, 2, 2, 3},   {{10, 0}, 2, 3, 4},  {{10, 0}, 2, 4, 2},   {{10, 0}, 2, 0, 2},
        {{10, 0}, 2, 99, 2},  {{0, 0}, 0, -1, 0},  {{kNan, 0}, 2, -1, -1},
    };
    for (const THit& h : hits)
        EXPECT_EQ(HitPoint(points, h.At, h.Radius, h.Current), h.Expected)
            << h.At.X << "," << h.At.Y << " current " << h.Current;
}

} // namespace
