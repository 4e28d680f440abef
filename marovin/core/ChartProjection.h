#pragma once
// Geometry of the route sketch: a Mercator chart on the same spheroid as the route
// calculation, so that every leg (a rhumb line) is a straight line on it.
//
// Chart coordinates are minutes: x = longitude × 60, y = signed meridional parts
// (MeridionalParts), north and east positive. One minute of x and one minute of y cover
// the same length on the chart (the projection is conformal), so a view has a single
// scale, in minutes per pixel. Pixels run right and down from the top-left corner.

#include "marovin/core/UtilsMarovinCalc.h"

#include <optional>
#include <string>
#include <vector>

namespace marovin {

// Latitudes beyond this (degrees) are drawn on it: the meridional parts grow without
// bound towards the poles.
constexpr double kChartLatitudeLimit = 85.0;
// One turn of longitude in chart minutes.
constexpr double kChartTurn = 360.0 * 60.0;

struct TChartPoint {
    double X = 0; // minutes of longitude, east positive; may run past ±180° on a track
    double Y = 0; // meridional parts, minutes, north positive
};

struct TChartRect {
    double West = 0, East = 0, South = 0, North = 0; // chart minutes, West <= East, South <= North
};

// What the widget shows: the chart point at its centre and the scale.
struct TChartView {
    TChartPoint Center;
    double MinutesPerPixel = 1;
};

// Whether a stored position can be charted: finite, |latitude| <= 90 and the longitude
// within -180..360 (what MakePosition accepts). Others are left off the chart.
bool IsChartable(const TGeoPosition& position);

// y of a latitude (degrees): signed meridional parts, the latitude clamped to the limit.
double ChartY(double latitude);
// Latitude (degrees) of a y, clamped to the limit; the inverse of ChartY.
double ChartLatitude(double y);
// Chart point of a chartable position, the longitude taken within -180..180.
TChartPoint ProjectPosition(const TGeoPosition& position);

// The points of a route in order, one per position (nullopt where the position cannot be
// charted). Each step is taken the short way round, as the leg's course and distance
// are, so a route across the 180th meridian runs on past ±180° instead of jumping back
// across the world; the whole track is then shifted by whole turns so that the middle
// of its extent lies within -180..180.
std::vector<std::optional<TChartPoint>> ProjectRoute(const std::vector<TGeoPosition>& route);

// The points of unrelated positions (the library), one per position as above. They stay
// within -180..180 unless they lie closer together across the 180th meridian: then the
// group is kept whole (islands on both sides of the date line form one group, not two at
// the edges of the world), shifted so that its middle lies within -180..180.
std::vector<std::optional<TChartPoint>> ProjectScattered(const std::vector<TGeoPosition>& positions);

// The smallest rectangle holding the points; nullopt when there are none.
std::optional<TChartRect> BoundsOf(const std::vector<std::optional<TChartPoint>>& points);

// The view that shows the content with `marginPx` pixels left free on each side, on a
// widget of widthPx × heightPx. Content smaller than 10' either way is shown as 10'
// (a single waypoint, identical waypoints). Without content: the world between the
// latitude limits.
TChartView FitView(const std::optional<TChartRect>& content, double widthPx, double heightPx, double marginPx);

// Visible chart rectangle of a view on a widget of that size.
TChartRect VisibleRect(const TChartView& view, double widthPx, double heightPx);
// Pixel position of a chart point, and the chart point of a pixel position.
TChartPoint ToPixel(const TChartView& view, double widthPx, double heightPx, const TChartPoint& point);
TChartPoint FromPixel(const TChartView& view, double widthPx, double heightPx, const TChartPoint& pixel);

// Magnifies the view by `factor` (above 1 zooms in), keeping the chart point under the
// pixel `anchorPx` where it is. Zooming in stops at 2' across the widget's shorter side,
// zooming out once the whole world is in view.
TChartView ZoomView(const TChartView& view, double widthPx, double heightPx, const TChartPoint& anchorPx,
                    double factor);
// Moves the view's centre by the given chart minutes, keeping it within one and a half
// turns east and west and within the latitude limits.
TChartView PanView(const TChartView& view, double dx, double dy);

// Graticule spacing in degrees (1', 2', 5', 10', 15', 20', 30', 1°, 2°, 5°, 10°, 15°,
// 20°, 30°, 45°): the finest whose lines lie at least `minSpacingPx` apart.
double GraticuleStep(double pixelsPerDegree, double minSpacingPx);
// The multiples of `step` from `from` to `to` (degrees, both included); at most 1000.
std::vector<double> GraticuleLines(double from, double to, double step);
// Label of a graticule line in whole minutes: "10°N", "10°30'S", "170°W", "5°05'E",
// "0°", "180°". A longitude past ±180° is named as the meridian it is (190 → "170°W").
std::string GraticuleLabel(double degrees, bool latitude);

// x of every copy of a point, whole turns apart, that lies from west to east.
std::vector<double> WorldCopies(double x, double west, double east);

// Index of the point nearest to `at` within `radius` (chart minutes), or -1. Among points
// at the same spot (identical waypoints) the first is taken, or the next after `current`
// when that is one of them, so that repeated clicks step through them.
int HitPoint(const std::vector<std::optional<TChartPoint>>& points, const TChartPoint& at, double radius,
             int current = -1);

} // namespace marovin
