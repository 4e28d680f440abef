/*
 * Turns positions into Mercator chart minutes and handles views of them on a widget. ProjectRoute
 * or ProjectScattered gives the points, and BoundsOf gives their extent. FitView, ZoomView and
 * PanView then make a view, and ToPixel and FromPixel map between chart and pixels with that view
 * and the same widget size. The graticule functions, WorldCopies and HitPoint serve drawing and
 * clicks. Each widget size goes through SafeSize, so a zero or invalid size counts as one pixel
 * and never divides by zero.
 */
#include "ChartProjection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace marovin {

namespace {

constexpr double kMinutesPerDegree = 60.0;
// Smallest content shown by FitView, minutes either way.
constexpr double kMinFitSpan = 10.0;
// Smallest span across the widget's shorter side when zooming in, minutes.
constexpr double kMinZoomSpan = 2.0;
// How far the centre may be panned east or west of Greenwich, minutes.
constexpr double kMaxPanX = 1.5 * kChartTurn;

double LimitY()
{
    // Computed once on first use and shared by every caller; it is the y of the latitude limit,
    // which bounds the panning, the zoom-out and ChartLatitude.
    static const double y = MeridionalParts(kChartLatitudeLimit);
    return y;
}

// Longitude brought within -180..180 (180 stays 180).
double NormalLongitude(double lon)
{
    // fmod keeps the sign of its argument, so one correction is enough: 540 gives 180 (kept), -190
    // gives 170, 360 gives 0.
    double d = std::fmod(lon, 360.0);
    if (d > 180.0)
        d -= 360.0;
    else if (d < -180.0)
        d += 360.0;
    return d;
}

// Longitude step of a leg the short way round, as CalcCourseDistance takes it.
double ShortStep(double fromLon, double toLon)
{
    // From 179 to -179 the raw step is -358, which becomes +2 (eastward across the meridian); a
    // step of exactly 180 stays +180.
    double d = toLon - fromLon;
    if (d > 180.0)
        d -= 360.0;
    else if (d < -180.0)
        d += 360.0;
    return d;
}

// Shifts every point by whole turns so that the middle of their x extent lies within
// -180..180 degrees.
void CentreOnWorld(std::vector<std::optional<TChartPoint>>& points)
{
    const std::optional<TChartRect> bounds = BoundsOf(points);
    if (!bounds)
        return;
    // Example: a middle at 12000 minutes (200°) is past half a turn (10800), so turns = ceil(1200
    // / 21600) = 1. Every point moves 21600 west, and the middle lands at -9600 (160°W).
    const double middle = (bounds->West + bounds->East) / 2.0;
    const double half = kChartTurn / 2.0;
    double turns = 0;
    if (middle > half)
        turns = std::ceil((middle - half) / kChartTurn);
    else if (middle < -half)
        turns = std::floor((middle + half) / kChartTurn);
    if (turns == 0)
        return;
    for (std::optional<TChartPoint>& p : points)
        if (p)
            p->X -= turns * kChartTurn;
}

double SafeSize(double px)
{
    // Sub-pixel, zero, infinite or NaN sizes all become 1.
    return std::isfinite(px) && px >= 1.0 ? px : 1.0;
}

} // namespace

bool IsChartable(const TGeoPosition& position)
{
    // Written as ranges that NaN fails, so a NaN coordinate is left off; longitudes up to 360 pass
    // and are normalised later.
    return std::fabs(position.Latitude) <= 90.0 && position.Longitude >= -180.0 && position.Longitude <= 360.0;
}

double ChartY(double latitude)
{
    const double lat = std::clamp(latitude, -kChartLatitudeLimit, kChartLatitudeLimit);
    // The parts are taken on the absolute latitude and the sign is restored afterwards.
    const double mp = MeridionalParts(std::fabs(lat));
    return lat < 0 ? -mp : mp;
}

double ChartLatitude(double y)
{
    // The negated test also catches NaN, which maps to the equator; anything at or past the
    // limit's y returns ±85.
    if (!(std::fabs(y) < LimitY()))
        return std::isnan(y) ? 0.0 : std::copysign(kChartLatitudeLimit, y);
    // Meridional parts grow monotonically with latitude: bisection to well below a
    // thousandth of a minute.
    double lo = 0, hi = kChartLatitudeLimit;
    const double target = std::fabs(y);
    // Sixty halvings of the 0..85° interval leave it far narrower than any shown precision.
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2.0;
        if (MeridionalParts(mid) < target)
            lo = mid;
        else
            hi = mid;
    }
    const double lat = (lo + hi) / 2.0;
    return y < 0 ? -lat : lat;
}

TChartPoint ProjectPosition(const TGeoPosition& position)
{
    return {NormalLongitude(position.Longitude) * kMinutesPerDegree, ChartY(position.Latitude)};
}

std::vector<std::optional<TChartPoint>> ProjectRoute(const std::vector<TGeoPosition>& route)
{
    std::vector<std::optional<TChartPoint>> points(route.size());
    std::optional<double> previousLon; // unwrapped, degrees
    for (size_t i = 0; i < route.size(); ++i) {
        if (!IsChartable(route[i]))
            continue;
        const double lon = NormalLongitude(route[i].Longitude);
        // Example: 179 followed by -179 gives 179 + 2 = 181°, so x is 10860 rather than jumping to
        // -10740. An unchartable position in between is skipped, so the step is taken from the
        // last chartable one.
        const double unwrapped = previousLon ? *previousLon + ShortStep(*previousLon, lon) : lon;
        points[i] = TChartPoint{unwrapped * kMinutesPerDegree, ChartY(route[i].Latitude)};
        previousLon = unwrapped;
    }
    CentreOnWorld(points);
    return points;
}

std::vector<std::optional<TChartPoint>> ProjectScattered(const std::vector<TGeoPosition>& positions)
{
    std::vector<std::optional<TChartPoint>> points(positions.size());
    std::vector<double> lons;
    for (size_t i = 0; i < positions.size(); ++i)
        if (IsChartable(positions[i])) {
            points[i] = ProjectPosition(positions[i]);
            lons.push_back(points[i]->X);
        }
    if (lons.size() < 2)
        return points;
    // The narrowest group leaves out the widest gap between neighbouring meridians; when
    // that gap is not the one across the 180th meridian, the group runs across it.
    std::sort(lons.begin(), lons.end());
    // The gap across the 180th meridian is the starting candidate. Example: 175°W (-10500) and
    // 170°E (10200). The wrap gap is 900, the inner gap is 20700, so groupStart becomes 10200.
    // -10500 is moved to 11100, and the group spans 10200..11100. If the wrap gap stays widest,
    // groupStart is the smallest x and nothing moves. On equal gaps the first one found is kept.
    double widestGap = lons.front() + kChartTurn - lons.back(); // across the 180th meridian
    double groupStart = lons.front();
    for (size_t i = 1; i < lons.size(); ++i)
        if (lons[i] - lons[i - 1] > widestGap) {
            widestGap = lons[i] - lons[i - 1];
            groupStart = lons[i];
        }
    for (std::optional<TChartPoint>& p : points)
        if (p && p->X < groupStart)
            p->X += kChartTurn;
    CentreOnWorld(points);
    return points;
}

std::optional<TChartRect> BoundsOf(const std::vector<std::optional<TChartPoint>>& points)
{
    std::optional<TChartRect> r;
    for (const std::optional<TChartPoint>& p : points) {
        if (!p)
            continue;
        if (!r) {
            r = TChartRect{p->X, p->X, p->Y, p->Y};
            continue;
        }
        r->West = std::min(r->West, p->X);
        r->East = std::max(r->East, p->X);
        r->South = std::min(r->South, p->Y);
        r->North = std::max(r->North, p->Y);
    }
    return r;
}

TChartView FitView(const std::optional<TChartRect>& content, double widthPx, double heightPx, double marginPx)
{
    // Without content: one turn wide between the latitude limits.
    const TChartRect r = content.value_or(TChartRect{-kChartTurn / 2, kChartTurn / 2, -LimitY(), LimitY()});
    const double width = std::max(r.East - r.West, kMinFitSpan);
    const double height = std::max(r.North - r.South, kMinFitSpan);
    const double w = SafeSize(widthPx), h = SafeSize(heightPx);
    const double margin = std::isfinite(marginPx) ? std::max(marginPx, 0.0) : 0.0;
    // The margin never takes more than a third of the widget.
    const double usableW = std::max(w - 2 * margin, w / 3), usableH = std::max(h - 2 * margin, h / 3);
    TChartView v;
    v.Center = {(r.West + r.East) / 2.0, (r.South + r.North) / 2.0};
    // The coarser of the two scales, so that both width and height fit.
    v.MinutesPerPixel = std::max(width / usableW, height / usableH);
    return v;
}

TChartRect VisibleRect(const TChartView& view, double widthPx, double heightPx)
{
    const double halfW = SafeSize(widthPx) * view.MinutesPerPixel / 2.0;
    const double halfH = SafeSize(heightPx) * view.MinutesPerPixel / 2.0;
    return {view.Center.X - halfW, view.Center.X + halfW, view.Center.Y - halfH, view.Center.Y + halfH};
}

TChartPoint ToPixel(const TChartView& view, double widthPx, double heightPx, const TChartPoint& point)
{
    return {SafeSize(widthPx) / 2.0 + (point.X - view.Center.X) / view.MinutesPerPixel,
            SafeSize(heightPx) / 2.0 - (point.Y - view.Center.Y) / view.MinutesPerPixel};
}

TChartPoint FromPixel(const TChartView& view, double widthPx, double heightPx, const TChartPoint& pixel)
{
    return {view.Center.X + (pixel.X - SafeSize(widthPx) / 2.0) * view.MinutesPerPixel,
            view.Center.Y - (pixel.Y - SafeSize(heightPx) / 2.0) * view.MinutesPerPixel};
}

TChartView ZoomView(const TChartView& view, double widthPx, double heightPx, const TChartPoint& anchorPx,
                    double factor)
{
    // A zero, negative, infinite or NaN factor leaves the view as it was.
    if (!std::isfinite(factor) || factor <= 0)
        return view;
    const double w = SafeSize(widthPx), h = SafeSize(heightPx);
    double mpp = view.MinutesPerPixel / factor;
    // In: not below kMinZoomSpan across the shorter side (but never out by zooming in).
    const double finest = std::min(view.MinutesPerPixel, kMinZoomSpan / std::min(w, h));
    // Out: no further than needed to show the whole world (nor in by zooming out).
    const double coarsest = std::max(view.MinutesPerPixel, std::max(kChartTurn / w, 2 * LimitY() / h));
    mpp = std::clamp(mpp, finest, coarsest);
    // The anchor is taken through the old view, before the scale changes.
    const TChartPoint anchor = FromPixel(view, w, h, anchorPx);
    TChartView v;
    v.MinutesPerPixel = mpp;
    // The anchor stays under the same pixel.
    v.Center.X = anchor.X - (anchorPx.X - w / 2.0) * mpp;
    v.Center.Y = anchor.Y + (anchorPx.Y - h / 2.0) * mpp;
    // A zero pan only clamps the new centre into the allowed range.
    return PanView(v, 0, 0);
}

TChartView PanView(const TChartView& view, double dx, double dy)
{
    TChartView v = view;
    const double x = view.Center.X + (std::isfinite(dx) ? dx : 0.0);
    const double y = view.Center.Y + (std::isfinite(dy) ? dy : 0.0);
    // The centre may go one and a half turns past Greenwich, so copies of a track that runs past
    // ±180° can still be centred.
    v.Center.X = std::clamp(x, -kMaxPanX, kMaxPanX);
    v.Center.Y = std::clamp(y, -LimitY(), LimitY());
    return v;
}

double GraticuleStep(double pixelsPerDegree, double minSpacingPx)
{
    static const double steps[] = {1.0 / 60, 2.0 / 60, 5.0 / 60, 10.0 / 60, 15.0 / 60, 20.0 / 60, 30.0 / 60, 1,
                                   2,        5,        10,       15,        20,        30,        45};
    // Example: 20 px per degree with a 50 px minimum. 1° gives 20 and 2° gives 40, both too close,
    // so 5° (100 px) is returned. When even 45° is too close, 45° is returned anyway.
    for (double step : steps)
        if (step * pixelsPerDegree >= minSpacingPx)
            return step;
    return steps[std::size(steps) - 1];
}

std::vector<double> GraticuleLines(double from, double to, double step)
{
    std::vector<double> lines;
    if (!(step > 0) || !std::isfinite(from) || !std::isfinite(to) || from > to)
        return lines;
    // Whole multiples, so that 0.1666…° steps land exactly on the minutes.
    const double first = std::ceil(from / step - 1e-9);
    const double last = std::floor(to / step + 1e-9);
    // Too many lines yields an empty list, not a cut-short one.
    if (last - first > 1000)
        return lines;
    for (double k = first; k <= last; ++k)
        lines.push_back(k * step);
    return lines;
}

std::string GraticuleLabel(double degrees, bool latitude)
{
    if (!std::isfinite(degrees))
        return {};
    const double value = latitude ? degrees : NormalLongitude(degrees);
    // Rounding to whole minutes may carry into the degrees: 10.9999 gives 660 minutes, so "11°".
    const long long totalMinutes = std::llround(std::fabs(value) * kMinutesPerDegree);
    const long long d = totalMinutes / 60, m = totalMinutes % 60;
    char text[32];
    if (m == 0)
        std::snprintf(text, sizeof text, "%lld°", d);
    else
        std::snprintf(text, sizeof text, "%lld°%02lld'", d, m);
    std::string label = text;
    // The equator, the prime meridian and the 180th meridian get no letter. A value that rounds to
    // zero minutes, such as -0.001, is also just "0°".
    if (totalMinutes == 0 || (!latitude && totalMinutes == 180 * 60))
        return label;
    if (latitude)
        return label + (value > 0 ? "N" : "S");
    return label + (value > 0 ? "E" : "W");
}

std::vector<double> WorldCopies(double x, double west, double east)
{
    std::vector<double> xs;
    if (!std::isfinite(x) || !std::isfinite(west) || !std::isfinite(east) || west > east)
        return xs;
    // Example: x = 0 with west = -30000 and east = 30000 gives k from -1 to 1, that is -21600, 0
    // and 21600. At most eight copies are returned.
    const double first = std::ceil((west - x) / kChartTurn);
    const double last = std::floor((east - x) / kChartTurn);
    for (double k = first; k <= last && xs.size() < 8; ++k)
        xs.push_back(x + k * kChartTurn);
    return xs;
}

int HitPoint(const std::vector<std::optional<TChartPoint>>& points, const TChartPoint& at, double radius,
             int current)
{
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    const double radius2 = radius * radius;
    // Points within a hundredth of the radius count as the same spot.
    const double same = radius * 0.01;
    for (size_t i = 0; i < points.size(); ++i) {
        if (!points[i])
            continue;
        const double dx = points[i]->X - at.X, dy = points[i]->Y - at.Y;
        const double d2 = dx * dx + dy * dy;
        // Negated so that a NaN distance is skipped as well.
        if (!(d2 <= radius2))
            continue;
        const double d = std::sqrt(d2);
        // A later point replaces the best only when nearer by more than `same`, so among near-ties
        // the lowest index wins.
        if (d < bestDistance - same) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    if (best < 0 || current < 0)
        return best;
    // Identical waypoints: step to the next one after the current at the same spot.
    const TChartPoint spot = *points[static_cast<size_t>(best)];
    // Every point at the chosen spot, in index order, the best one included. When `current` is not
    // among them, or is the last, the first is taken again, so the clicks cycle.
    std::vector<int> atSpot;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i] && std::hypot(points[i]->X - spot.X, points[i]->Y - spot.Y) <= same)
            atSpot.push_back(static_cast<int>(i));
    const auto here = std::find(atSpot.begin(), atSpot.end(), current);
    if (here == atSpot.end() || here + 1 == atSpot.end())
        return atSpot.front();
    return *(here + 1);
}

} // namespace marovin
