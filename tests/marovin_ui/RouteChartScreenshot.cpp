// Screenshots of the route sketch in typical and awkward situations, for a person to look
// at: marovin_chart_screenshot <folder> (run under xvfb-run for the real platform).
#include "marovin/ui/RouteChart.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

#include <cstdio>
#include <functional>

using namespace marovin;

namespace {

// A named position in degrees: latitude, then longitude, west and south negative; one list form
// feeds both the route and the library builders.
struct TNamed {
    const char* Name;
    double Latitude, Longitude;
};

// Numbers the route in list order from 1, so three points get OrdNumber 1, 2 and 3; every other
// field keeps its default.
std::vector<TRouteWaypoint> Route(const std::vector<TNamed>& points)
{
    std::vector<TRouteWaypoint> route;
    for (const TNamed& p : points) {
        TRouteWaypoint wp;
        wp.OrdNumber = static_cast<int>(route.size()) + 1;
        wp.WpName = p.Name;
        wp.Latitude = p.Latitude;
        wp.Longitude = p.Longitude;
        route.push_back(wp);
    }
    return route;
}

// Library ids follow the list order from 1, e.g. the twelve European points get WpId 1 to 12.
std::vector<TLibraryWaypoint> Library(const std::vector<TNamed>& points)
{
    std::vector<TLibraryWaypoint> library;
    for (const TNamed& p : points) {
        TLibraryWaypoint wp;
        wp.WpId = static_cast<int>(library.size()) + 1;
        wp.WpName = p.Name;
        wp.Latitude = p.Latitude;
        wp.Longitude = p.Longitude;
        library.push_back(wp);
    }
    return library;
}

} // namespace

// Writes one PNG per shot into the folder given as the first argument and prints each written
// path; the first save that fails stops the run with exit code 1, and later shots are not written.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // With no argument the pictures go to the working directory; mkpath also creates missing
    // parent folders.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    const std::vector<TNamed> europe = {
        {"Dover Strait", 51.0, 1.5},     {"Ushant", 48.5, -5.5},       {"Finisterre", 43.0, -9.6},
        {"Roca", 38.7, -9.7},            {"St Vincent", 36.9, -9.2},   {"Gibraltar", 35.95, -5.6},
        {"Elbe", 54.0, 8.1},             {"Hook", 52.0, 3.9},          {"Lizard", 49.9, -5.2},
        {"Fastnet", 51.3, -9.6},         {"Biscay", 45.5, -5.0},       {"Porto", 41.1, -8.9},
    };
    // Current is an index into the shot's route, with -1 for no current waypoint; After, when set,
    // acts on the chart once its content is in place.
    struct TShot {
        const char* File;
        std::vector<TNamed> Route, Library;
        int Current;
        int Width, Height;
        std::function<void(TRouteChart&)> After;
    };
    const std::vector<TShot> shots = {
        {"chart-route.png",
         {{"Dover Strait", 51.0, 1.5}, {"Ushant", 48.5, -5.5}, {"Finisterre", 43.0, -9.6}, {"Roca", 38.7, -9.7},
          {"St Vincent", 36.9, -9.2}, {"Gibraltar", 35.95, -5.6}},
         europe, 2, 780, 560, nullptr},
        {"chart-dateline.png",
         {{"Yokohama", 35.4, 139.8}, {"A", 40.0, 155.0}, {"B", 45.0, 170.0}, {"C", 48.0, -175.0},
          {"D", 49.5, -150.0}, {"Juan de Fuca", 48.4, -124.8}},
         {{"Tokyo Bay", 35.3, 139.7}, {"Dutch Harbor", 53.9, -166.5}, {"Adak", 51.9, -176.6},
          {"Midway", 28.2, -177.4}},
         3, 780, 560, nullptr},
        {"chart-single.png", {{"Cape Town", -33.9, 18.4}}, {{"Robben Island", -33.8, 18.37}}, 0, 780, 560, nullptr},
        {"chart-library-only.png", {}, europe, -1, 780, 560, nullptr},
        {"chart-nothing.png", {}, {}, -1, 780, 560, nullptr},
        {"chart-high-latitude.png",
         {{"Tromso", 69.7, 19.0}, {"Bear Island", 74.5, 19.0}, {"Svalbard", 78.2, 15.0}, {"Ice edge", 82.0, 10.0},
          {"Pole", 89.5, 0.0}},
         {}, 1, 780, 560, nullptr},
        {"chart-approach.png",
         {{"Fairway", 51.95, 3.95}, {"Inner", 51.975, 4.02}, {"Pier", 51.98, 4.06}, {"Berth", 51.985, 4.07}}, {},
         2, 780, 560, nullptr},
        {"chart-zoomed-out.png",
         {{"Dover Strait", 51.0, 1.5}, {"Gibraltar", 35.95, -5.6}, {"Suez", 29.9, 32.55}, {"Aden", 12.6, 45.0},
          {"Singapore", 1.2, 103.8}},
         europe, 4, 780, 560,
         [](TRouteChart& c) {
             // Sent straight to the chart, so no keyboard focus is needed; two presses zoom out
             // twice from the fitted view.
             for (int i = 0; i < 2; ++i) {
                 QKeyEvent e(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, "-");
                 QApplication::sendEvent(&c, &e);
             }
         }},
        {"chart-small.png",
         {{"Dover Strait", 51.0, 1.5}, {"Ushant", 48.5, -5.5}, {"Finisterre", 43.0, -9.6}}, europe, 1, 320, 240,
         nullptr},
    };
    for (const TShot& shot : shots) {
        TRouteChart chart;
        chart.resize(shot.Width, shot.Height);
        chart.show();
        chart.SetLibrary(Library(shot.Library));
        // The current waypoint is set after the route because the index refers to the route's
        // waypoints, and an index beyond the route leaves the chart with no current waypoint.
        chart.SetRoute(Route(shot.Route));
        chart.SetCurrentWaypoint(shot.Current);
        if (shot.After)
            shot.After(chart);
        // Lets pending events reach the shown chart before it is grabbed.
        QApplication::processEvents();
        const QString path = folder + QLatin1Char('/') + QLatin1String(shot.File);
        // The PNG format comes from the file name's suffix.
        if (!chart.grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
