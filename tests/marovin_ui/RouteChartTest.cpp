// The route sketch widget, headless: painting any input without fault, the date line,
// picking waypoints with the mouse, the current-waypoint setter and the fitted view.
#include "marovin/ui/RouteChart.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace marovin;

namespace {

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

std::vector<TRouteWaypoint> Route(const std::vector<std::pair<double, double>>& positions)
{
    std::vector<TRouteWaypoint> route;
    for (const auto& [lat, lon] : positions) {
        TRouteWaypoint wp;
        wp.OrdNumber = static_cast<int>(route.size()) + 1;
        wp.RouteWpId = wp.OrdNumber;
        wp.WpName = "WP" + std::to_string(wp.OrdNumber);
        wp.Latitude = lat;
        wp.Longitude = lon;
        route.push_back(wp);
    }
    return route;
}

std::vector<TLibraryWaypoint> Library(const std::vector<std::pair<double, double>>& positions)
{
    std::vector<TLibraryWaypoint> library;
    for (const auto& [lat, lon] : positions) {
        TLibraryWaypoint wp;
        wp.WpId = static_cast<int>(library.size()) + 1;
        wp.WpName = "Lib" + std::to_string(wp.WpId);
        wp.Latitude = lat;
        wp.Longitude = lon;
        library.push_back(wp);
    }
    return library;
}

// The route's red, as opposed to the graticule, the library marks and the sea.
bool IsLegColour(QRgb c)
{
    return qRed(c) > 170 && qGreen(c) < 90 && qBlue(c) < 90;
}

int LegPixelsInColumns(const QImage& image, int fromX, int toX)
{
    int count = 0;
    for (int x = std::max(fromX, 0); x < std::min(toX, image.width()); ++x)
        for (int y = 0; y < image.height(); ++y)
            count += IsLegColour(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// A chart shown at a fixed size, so that mouse events reach it as they would on screen.
struct TShownChart {
    TRouteChart Chart;
    explicit TShownChart(int w = 800, int h = 600)
    {
        Chart.resize(w, h);
        Chart.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Chart));
    }
    QImage Paint() { return Chart.grab().toImage(); }
};

void Wheel(QWidget& w, QPointF at, int angle)
{
    QWheelEvent e(at, w.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(&w, &e);
}

TEST(RouteChart, PaintsAnyInputWithoutFault)
{
    std::vector<std::pair<double, double>> longRoute, bigLibrary;
    for (int i = 0; i < 10000; ++i)
        longRoute.emplace_back(-60 + i * 0.012, std::fmod(i * 0.1, 360.0) - 180);
    for (int i = 0; i < 50000; ++i)
        bigLibrary.emplace_back(std::fmod(i * 0.37, 170.0) - 85, std::fmod(i * 7.3, 360.0) - 180);
    struct TCase {
        const char* What;
        std::vector<std::pair<double, double>> Route, Library;
        int Width, Height;
        int Current;
    };
    const TCase cases[] = {
        {"nothing at all", {}, {}, 800, 600, -1},
        {"library only", {}, {{10, 10}, {-33.9, 18.4}}, 800, 600, -1},
        {"one waypoint", {{10, 10}}, {}, 800, 600, 0},
        {"identical waypoints", {{1, 2}, {1, 2}, {1, 2}}, {{1, 2}}, 800, 600, 2},
        {"bad positions", {{kNan, 0}, {0, kInf}, {1e308, -1e308}, {91, 0}, {0, -181}, {0, 361}}, {{kNan, kNan}},
         800, 600, 3},
        {"bad among good", {{10, 10}, {kNan, 5}, {11, 11}, {12, 1e300}, {13, 12}}, {}, 800, 600, 1},
        {"the poles", {{90, 0}, {-90, 180}, {89.999, -180}}, {{90, 90}}, 800, 600, 0},
        {"round the world", {{0, 0}, {0, 90}, {0, 180}, {0, -90}, {0, 0}}, {}, 800, 600, 4},
        {"long route and big library", longRoute, bigLibrary, 1000, 700, 5000},
        {"current out of range", {{10, 10}, {11, 11}}, {}, 800, 600, 99},
        {"tiny widget", {{10, 10}, {11, 11}}, {{12, 12}}, 1, 1, 0},
        {"flat widget", {{10, 10}, {11, 11}}, {}, 900, 20, 1},
    };
    for (const TCase& c : cases) {
        TRouteChart chart;
        chart.resize(c.Width, c.Height);
        chart.SetLibrary(Library(c.Library));
        chart.SetRoute(Route(c.Route));
        chart.SetCurrentWaypoint(c.Current);
        const QImage image = chart.grab().toImage();
        EXPECT_EQ(image.size(), QSize(c.Width, c.Height)) << c.What;
        const TChartView v = chart.View();
        EXPECT_TRUE(std::isfinite(v.Center.X) && std::isfinite(v.Center.Y) && std::isfinite(v.MinutesPerPixel)
                    && v.MinutesPerPixel > 0)
            << c.What;
        // Zoomed in as far as it goes and out again, the chart still paints.
        for (double factor : {1e12, 1e-12}) {
            for (int i = 0; i < 3; ++i)
                Wheel(chart, QPointF(c.Width / 3.0, c.Height / 3.0), factor > 1 ? 1200 : -1200);
            EXPECT_FALSE(chart.grab().toImage().isNull()) << c.What << " zoom " << factor;
        }
    }
}

// A route from 170° E to 170° W crosses the date line in the middle of the chart; it does
// not run back across the whole world.
TEST(RouteChart, RouteAcrossTheDateLineIsDrawnTheShortWay)
{
    for (const auto& positions : {std::vector<std::pair<double, double>>{{0, 170}, {1, -170}},
                                  std::vector<std::pair<double, double>>{{-10, -170}, {-12, 170}}}) {
        TShownChart shown;
        shown.Chart.SetRoute(Route(positions));
        const auto a = shown.Chart.WaypointPixel(0), b = shown.Chart.WaypointPixel(1);
        ASSERT_TRUE(a && b);
        EXPECT_GT(std::fabs(a->x() - b->x()), shown.Chart.width() / 2); // fitted to the leg
        // Zoomed out, the leg is a short stroke in the middle of the chart.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&shown.Chart, Qt::Key_Minus);
        const QImage image = shown.Paint();
        const int w = image.width();
        EXPECT_GT(LegPixelsInColumns(image, w / 2 - 20, w / 2 + 20), 100);
        EXPECT_EQ(LegPixelsInColumns(image, 0, w / 4), 0);
        EXPECT_EQ(LegPixelsInColumns(image, w - w / 4, w), 0);
    }
}

TEST(RouteChart, ClickingAWaypointMakesItCurrentAndTellsTheWindow)
{
    TShownChart shown;
    TRouteChart& chart = shown.Chart;
    chart.SetLibrary(Library({{10.5, 10.5}}));
    chart.SetRoute(Route({{10, 10}, {11, 11}, {12, 10}, {12, 10}}));
    QSignalSpy clicked(&chart, &TRouteChart::WaypointClicked);

    struct TClick {
        int Waypoint;          // clicked at this waypoint's pixel, or
        QPoint Offset;         // this far from it
        int ExpectedCurrent;   // afterwards
        int ExpectedSignal;    // -1: none
    };
    const TClick clicks[] = {
        {1, {0, 0}, 1, 1},    {0, {3, -4}, 0, 0},   {0, {40, 40}, 0, -1}, // empty sea: nothing changes
        {2, {0, 0}, 2, 2},    {2, {0, 0}, 3, 3},    {2, {0, 0}, 2, 2},    // identical waypoints in turn
        {0, {0, 0}, 0, 0},
    };
    for (const TClick& c : clicks) {
        clicked.clear();
        const auto px = chart.WaypointPixel(c.Waypoint);
        ASSERT_TRUE(px);
        QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, px->toPoint() + c.Offset);
        EXPECT_EQ(chart.CurrentWaypoint(), c.ExpectedCurrent) << c.Waypoint;
        if (c.ExpectedSignal < 0) {
            EXPECT_EQ(clicked.count(), 0);
        } else {
            ASSERT_EQ(clicked.count(), 1);
            EXPECT_EQ(clicked.at(0).at(0).toInt(), c.ExpectedSignal);
        }
    }

    // A double click picks once: it does not step on through identical waypoints.
    // (On screen the second press of the pair arrives as the double-click event.)
    clicked.clear();
    const QPoint spot = chart.WaypointPixel(2)->toPoint();
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, spot);
    QTest::mouseDClick(&chart, Qt::LeftButton, Qt::NoModifier, spot);
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, spot);
    EXPECT_EQ(chart.CurrentWaypoint(), 2);
    EXPECT_EQ(clicked.count(), 1);
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, chart.WaypointPixel(0)->toPoint());

    // Dragging from a waypoint pans the chart and picks nothing.
    clicked.clear();
    const QPointF exact = *chart.WaypointPixel(1);
    const QPoint from = exact.toPoint();
    const TChartView before = chart.View();
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&chart, from + QPoint(20, 10));
    QTest::mouseMove(&chart, from + QPoint(60, 30));
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 30));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(chart.CurrentWaypoint(), 0);
    EXPECT_NEAR(chart.WaypointPixel(1)->x(), exact.x() + 60, 1e-6);
    EXPECT_NEAR(chart.WaypointPixel(1)->y(), exact.y() + 30, 1e-6);
    EXPECT_EQ(chart.View().MinutesPerPixel, before.MinutesPerPixel);
}

TEST(RouteChart, TheCurrentWaypointIsSetQuietlyHighlightedAndBroughtIntoView)
{
    TShownChart shown;
    TRouteChart& chart = shown.Chart;
    chart.SetRoute(Route({{10, 10}, {11, 11}, {12, 12}}));
    QSignalSpy clicked(&chart, &TRouteChart::WaypointClicked);

    auto isCurrentColour = [](QRgb c) { return qRed(c) > 230 && qGreen(c) > 150 && qGreen(c) < 210 && qBlue(c) < 60; };
    for (int i : {0, 2, 1}) {
        chart.SetCurrentWaypoint(i);
        EXPECT_EQ(chart.CurrentWaypoint(), i);
        const QImage image = shown.Paint();
        for (int j = 0; j < 3; ++j) {
            const QPoint px = chart.WaypointPixel(j)->toPoint();
            EXPECT_EQ(isCurrentColour(image.pixel(px)), i == j) << "current " << i << ", waypoint " << j;
        }
    }
    for (int bad : {-1, 3, -7, 1000}) {
        chart.SetCurrentWaypoint(bad);
        EXPECT_EQ(chart.CurrentWaypoint(), -1) << bad;
    }
    EXPECT_EQ(clicked.count(), 0);

    // Zoomed in on the first waypoint, selecting the last pans to it.
    for (int i = 0; i < 12; ++i)
        Wheel(chart, *chart.WaypointPixel(0), 120);
    ASSERT_FALSE(chart.rect().contains(chart.WaypointPixel(2)->toPoint()));
    const double scale = chart.View().MinutesPerPixel;
    chart.SetCurrentWaypoint(2);
    EXPECT_TRUE(chart.rect().contains(chart.WaypointPixel(2)->toPoint()));
    EXPECT_EQ(chart.View().MinutesPerPixel, scale);

    // A shorter route drops a current waypoint that no longer exists.
    chart.SetRoute(Route({{10, 10}, {11, 11}}));
    EXPECT_EQ(chart.CurrentWaypoint(), -1);
}

// The view follows the content (route, else library) until the user zooms or pans; Home
// and ZoomToFit bring it back.
TEST(RouteChart, TheViewFollowsTheContentUntilTheUserTakesOver)
{
    TShownChart shown;
    TRouteChart& chart = shown.Chart;
    auto allInside = [&](int count, double margin) {
        for (int i = 0; i < count; ++i) {
            const auto px = chart.WaypointPixel(i);
            if (!px || px->x() < margin - 1e-6 || px->x() > chart.width() - margin + 1e-6 || px->y() < margin - 1e-6
                || px->y() > chart.height() - margin + 1e-6)
                return false;
        }
        return true;
    };

    // Only a library: it is what the view shows.
    chart.SetLibrary(Library({{50, -5}, {51, -4}}));
    const TChartRect library = VisibleRect(chart.View(), chart.width(), chart.height());
    EXPECT_LT(library.East - library.West, 20 * 60);
    EXPECT_GT(library.West, -10 * 60);

    chart.SetRoute(Route({{10, 10}, {11, 11}, {-5, 30}}));
    EXPECT_TRUE(allInside(3, 40));
    chart.SetRoute(Route({{10, 10}, {11, 11}, {-5, 30}, {20, 60}}));
    EXPECT_TRUE(allInside(4, 40));
    chart.resize(500, 700);
    EXPECT_TRUE(allInside(4, 40));

    // The user zooms: a change of the route keeps the view.
    Wheel(chart, QPointF(100, 100), 240);
    const TChartView zoomed = chart.View();
    chart.SetRoute(Route({{10, 10}, {11, 11}, {-5, 30}, {20, 60}, {-40, -20}}));
    EXPECT_EQ(chart.View().MinutesPerPixel, zoomed.MinutesPerPixel);
    EXPECT_EQ(chart.View().Center.X, zoomed.Center.X);
    EXPECT_FALSE(allInside(5, 40));

    QTest::keyClick(&chart, Qt::Key_Home);
    EXPECT_TRUE(allInside(5, 40));
    const TChartView fitted = chart.View();
    QTest::keyClick(&chart, Qt::Key_Plus);
    EXPECT_NEAR(chart.View().MinutesPerPixel, fitted.MinutesPerPixel / 1.5625, 1e-12);
    EXPECT_NEAR(chart.View().Center.X, fitted.Center.X, 1e-9);
    EXPECT_FALSE(allInside(5, 40));
    QTest::keyClick(&chart, Qt::Key_Minus);
    EXPECT_NEAR(chart.View().MinutesPerPixel, fitted.MinutesPerPixel, 1e-12);
    chart.ZoomToFit();
    EXPECT_TRUE(allInside(5, 40));
    chart.SetRoute(Route({{0, 0}, {1, 1}}));
    EXPECT_TRUE(allInside(2, 40));
    EXPECT_LT(VisibleRect(chart.View(), chart.width(), chart.height()).East, 10 * 60);
}

} // namespace
