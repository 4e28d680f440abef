/*
 * Draws the route and the waypoint library on a chart and lets the user pan, zoom and pick route
 * waypoints. SetRoute and SetLibrary store each waypoint as a mark together with its projected
 * chart point; a point may be absent, and is then skipped. view_ (a centre and a scale in minutes
 * per pixel) maps chart points to pixels. While followContent_ holds, every data change and every
 * resize refits the view to the route, or to the library when the route has no bounds. Any pan or
 * zoom by the user clears followContent_ until ZoomToFit. A click emits WaypointClicked, and
 * tooltips name the route or library waypoint under the pointer.
 */
#include "RouteChart.h"

#include "marovin/core/UtilsMarovin.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace marovin {

namespace {

// Daylight colours with strong contrast: a pale sea, a grey graticule, a red route.
const QColor kSea(234, 243, 250);
// Fills the bands beyond the chart's latitude limit.
const QColor kBeyondLimit(213, 222, 230);
const QColor kGraticule(157, 179, 198);
const QColor kGraticuleMajor(96, 124, 150);
const QColor kLabelText(26, 38, 52);
const QColor kLabelHalo(234, 243, 250, 225);
// Alpha 170, so library dots under the route and graticule stay faint.
const QColor kLibraryMark(100, 114, 128, 170);
const QColor kLeg(198, 40, 40);
// Drawn wider under each leg, and used as the outline of the arrowheads.
const QColor kLegCasing(255, 255, 255);
const QColor kWaypointOutline(127, 0, 0);
const QColor kCurrentFill(255, 179, 0);
const QColor kCurrentOutline(20, 20, 20);
const QColor kNumberBox(255, 255, 255, 235);
const QColor kFrame(96, 124, 150);

// Free pixels around the content when the view is fitted (room for the numbers and the
// graticule labels).
constexpr double kFitMargin = 48;
// How close (pixels) a click or the pointer must come to a waypoint to pick it.
constexpr double kPickRadius = 9;
// Marker radii in pixels: ordinary route waypoints, then the current one.
constexpr double kWaypointRadius = 5;
constexpr double kCurrentRadius = 9;
// Wheel: one notch magnifies by this factor.
constexpr double kZoomStep = 1.25;
// Segments are cut to the widget grown by this much, so that deep zooms never hand the
// painter coordinates far outside its range.
constexpr double kClipPad = 64;

// Cuts the segment a–b to the rectangle (Liang–Barsky); false when nothing is left.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r)
{
    // t0 and t1 bound the kept part of a→b as fractions along it. Example: a=(-10,5), b=(10,5)
    // against x 0..20, y 0..10. The left edge gives t=-10/-20=0.5, so t0=0.5; the right edge gives
    // 1.5, so t1 stays 1. a becomes (0,5) and b stays (10,5).
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so it is either wholly outside it (q<0) or
        // unaffected by it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // a is overwritten first, so both ends are computed from a copy of the original start.
    const QPointF start = a;
    a = start + QPointF(dx, dy) * t0;
    b = start + QPointF(dx, dy) * t1;
    return true;
}

// Cells of two pixels that labels and markers have taken, so that numbers never print over each
// other however many waypoints a long route has.
class TOccupancy {
public:
    // The +1 gives a cell to a partial strip at the right and bottom; for example, width 641 gives
    // 321 columns.
    TOccupancy(int width, int height)
        : columns_(width / kCell + 1), rows_(height / kCell + 1),
          cells_(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), false)
    {
    }
    bool IsFree(const QRectF& r) const
    {
        bool free = true;
        // Every covered cell is visited with no early exit; a single taken cell makes the
        // rectangle not free.
        Visit(r, [&](size_t i) { free = free && !cells_[i]; });
        return free;
    }
    void Take(const QRectF& r)
    {
        Visit(r, [&](size_t i) { cells_[i] = true; });
    }

private:
    static constexpr int kCell = 2;
    int columns_, rows_;
    std::vector<bool> cells_;

    template <class F> void Visit(const QRectF& r, F f) const
    {
        // Clamping keeps rectangles that reach past the widget edges on the edge cells instead of
        // indexing outside the vector.
        const int c0 = std::clamp(static_cast<int>(std::floor(r.left() / kCell)), 0, columns_ - 1);
        const int c1 = std::clamp(static_cast<int>(std::floor(r.right() / kCell)), 0, columns_ - 1);
        const int r0 = std::clamp(static_cast<int>(std::floor(r.top() / kCell)), 0, rows_ - 1);
        const int r1 = std::clamp(static_cast<int>(std::floor(r.bottom() / kCell)), 0, rows_ - 1);
        // Cells are stored row by row: the index is row × columns + column.
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col)
                f(static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(col));
    }
};

QString Text(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

TRouteChart::TRouteChart(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills every pixel with the sea colour first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    Refit();
}

QSize TRouteChart::sizeHint() const
{
    return {640, 480};
}

QSize TRouteChart::minimumSizeHint() const
{
    return {200, 150};
}

void TRouteChart::SetRoute(const std::vector<TRouteWaypoint>& route)
{
    route_.clear();
    route_.reserve(route.size());
    std::vector<TGeoPosition> positions;
    positions.reserve(route.size());
    for (size_t i = 0; i < route.size(); ++i) {
        // Numbered by place in the route, as the grid numbers them after a calculation.
        route_.push_back({static_cast<int>(i) + 1, route[i].WpName, {route[i].Latitude, route[i].Longitude}});
        positions.push_back(route_.back().Position);
    }
    // Painting and hit tests index route_ by the positions in routePoints_, so the two are rebuilt
    // together here.
    routePoints_ = ProjectRoute(positions);
    // A current index past the end of a shorter route is dropped.
    if (current_ >= static_cast<int>(route_.size()))
        current_ = -1;
    if (followContent_)
        Refit();
    update();
}

void TRouteChart::SetLibrary(const std::vector<TLibraryWaypoint>& library)
{
    library_.clear();
    library_.reserve(library.size());
    std::vector<TGeoPosition> positions;
    positions.reserve(library.size());
    for (const TLibraryWaypoint& wp : library) {
        library_.push_back({wp.WpId, wp.WpName, {wp.Latitude, wp.Longitude}});
        positions.push_back(library_.back().Position);
    }
    // The library view keeps no current waypoint, so only the points are rebuilt.
    libraryPoints_ = ProjectScattered(positions);
    if (followContent_)
        Refit();
    update();
}

void TRouteChart::SetCurrentWaypoint(int index)
{
    // Any index out of range means no current marker.
    current_ = index >= 0 && index < static_cast<int>(route_.size()) ? index : -1;
    if (current_ >= 0 && routePoints_[static_cast<size_t>(current_)]) {
        const QPointF px = Pixel(*routePoints_[static_cast<size_t>(current_)]);
        // If the current waypoint lies within the pick radius of an edge or off screen, the view
        // is panned to centre it. The scale and followContent_ are left as they are.
        const QRectF inner = QRectF(rect()).adjusted(kPickRadius, kPickRadius, -kPickRadius, -kPickRadius);
        if (!inner.contains(px))
            view_ = PanView(view_, routePoints_[static_cast<size_t>(current_)]->X - view_.Center.X,
                            routePoints_[static_cast<size_t>(current_)]->Y - view_.Center.Y);
    }
    update();
}

void TRouteChart::ZoomToFit()
{
    // Home and external callers return here to resume following the content.
    followContent_ = true;
    Refit();
    update();
}

std::optional<QPointF> TRouteChart::WaypointPixel(int index) const
{
    if (index < 0 || index >= static_cast<int>(routePoints_.size()) || !routePoints_[static_cast<size_t>(index)])
        return std::nullopt;
    return Pixel(*routePoints_[static_cast<size_t>(index)]);
}

void TRouteChart::Refit()
{
    // The route decides the fit; the library is used only when the route gives no bounds.
    std::optional<TChartRect> content = BoundsOf(routePoints_);
    if (!content)
        content = BoundsOf(libraryPoints_);
    view_ = FitView(content, width(), height(), kFitMargin);
}

QPointF TRouteChart::Pixel(const TChartPoint& point) const
{
    const TChartPoint px = ToPixel(view_, width(), height(), point);
    return {px.X, px.Y};
}

void TRouteChart::ZoomAt(QPointF anchor, double factor)
{
    view_ = ZoomView(view_, width(), height(), {anchor.x(), anchor.y()}, factor);
    followContent_ = false;
    update();
}

int TRouteChart::RouteWaypointAt(QPointF pixel) const
{
    const TChartPoint at = FromPixel(view_, width(), height(), {pixel.x(), pixel.y()});
    // The pick radius is converted from pixels to chart minutes: 9 px at 2 minutes per pixel is 18
    // minutes.
    return HitPoint(routePoints_, at, kPickRadius * view_.MinutesPerPixel, current_);
}

int TRouteChart::LibraryWaypointAt(QPointF pixel) const
{
    const TChartPoint at = FromPixel(view_, width(), height(), {pixel.x(), pixel.y()});
    // The library is drawn once per turn of longitude in view.
    for (int k = -2; k <= 2; ++k) {
        const int i = HitPoint(libraryPoints_, {at.X - k * kChartTurn, at.Y}, kPickRadius * view_.MinutesPerPixel);
        if (i >= 0)
            return i;
    }
    return -1;
}

bool TRouteChart::event(QEvent* e)
{
    if (e->type() != QEvent::ToolTip)
        return QWidget::event(e);
    // Route waypoints are tested first, so a route waypoint lying over a library waypoint names
    // the route one.
    const auto* help = static_cast<QHelpEvent*>(e);
    const QPointF pos = help->pos();
    QString tip;
    // The grid's own captions name the numbers.
    if (const int i = RouteWaypointAt(pos); i >= 0) {
        const TMark& m = route_[static_cast<size_t>(i)];
        tip = QStringLiteral("Wpt No. %1: %2\n").arg(m.Number).arg(Text(m.Name))
            + Text(FormatLatitudeGrid(m.Position.Latitude)) + QStringLiteral("   ")
            + Text(FormatLongitudeGrid(m.Position.Longitude));
    } else if (const int j = LibraryWaypointAt(pos); j >= 0) {
        const TMark& m = library_[static_cast<size_t>(j)];
        tip = QStringLiteral("Wp. No. %1: %2\n").arg(m.Number).arg(Text(m.Name))
            + Text(FormatLatitudeGrid(m.Position.Latitude)) + QStringLiteral("   ")
            + Text(FormatLongitudeGrid(m.Position.Longitude));
    }
    // With nothing under the pointer, any tip still showing is hidden.
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, this);
    // Tooltip events are always consumed here, so the base class never shows a widget-wide
    // tooltip.
    return true;
}

void TRouteChart::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // A view the user chose keeps its centre and scale; otherwise the content is fitted
    // to the new size.
    if (followContent_)
        Refit();
}

void TRouteChart::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    // A press only records its start; the pick is decided at release, so a drag never picks a
    // waypoint.
    pressed_ = true;
    dragging_ = false;
    pressPos_ = e->position();
    // The pan is computed from this snapshot and the total offset rather than step by step, so
    // errors do not accumulate over a long drag.
    pressView_ = view_;
}

void TRouteChart::mouseMoveEvent(QMouseEvent* e)
{
    if (!pressed_)
        return QWidget::mouseMoveEvent(e);
    const QPointF d = e->position() - pressPos_;
    // Moves shorter than the system drag distance (Manhattan length) are ignored until a drag
    // starts; once it has started, every move pans.
    if (!dragging_ && d.manhattanLength() < QApplication::startDragDistance())
        return;
    dragging_ = true;
    setCursor(Qt::ClosedHandCursor);
    // Pixel x and chart X grow the same way, so x is negated; pixel y grows downward while chart Y
    // grows north, so y is not. Dragging 10 px right at 2 minutes per pixel moves the centre 20
    // minutes west.
    view_ = PanView(pressView_, -d.x() * pressView_.MinutesPerPixel, d.y() * pressView_.MinutesPerPixel);
    followContent_ = false;
    update();
}

void TRouteChart::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !pressed_)
        return QWidget::mouseReleaseEvent(e);
    pressed_ = false;
    // A drag ends here without picking.
    if (dragging_) {
        dragging_ = false;
        setCursor(Qt::CrossCursor);
        return;
    }
    const int i = RouteWaypointAt(e->position());
    if (i < 0)
        return;
    // current_ is set before the signal, so the chart marks the waypoint even if no
    // SetCurrentWaypoint call follows.
    current_ = i;
    update();
    emit WaypointClicked(i);
}

void TRouteChart::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The first click of the pair has picked the waypoint already; the second must not
    // step on to another one at the same spot.
    e->accept();
}

void TRouteChart::wheelEvent(QWheelEvent* e)
{
    // One wheel notch is 120 units; finer touchpad deltas give fractional factors. A delta of 240
    // gives 1.25² = 1.5625.
    const double notches = e->angleDelta().y() / 120.0;
    if (notches == 0)
        return QWidget::wheelEvent(e);
    ZoomAt(e->position(), std::pow(kZoomStep, notches));
    e->accept();
}

void TRouteChart::keyPressEvent(QKeyEvent* e)
{
    const QPointF centre(width() / 2.0, height() / 2.0);
    switch (e->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        // The keys zoom by two notches (×1.5625 or ÷1.5625) about the widget centre. Key_Equal
        // lets "+" work without Shift.
        ZoomAt(centre, kZoomStep * kZoomStep);
        break;
    case Qt::Key_Minus:
        ZoomAt(centre, 1 / (kZoomStep * kZoomStep));
        break;
    case Qt::Key_Home:
        ZoomToFit();
        break;
    default:
        QWidget::keyPressEvent(e);
    }
}

// --- Painting ----------------------------------------------------------------------

void TRouteChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kSea);

    const TChartRect visible = VisibleRect(view_, width(), height());
    // The bands beyond the latitude limit, where nothing can be charted.
    const double limitY = ChartY(kChartLatitudeLimit);
    // The pixel rows of the northern and southern limits; each band is filled only when its limit
    // falls inside the widget.
    const double northEdge = Pixel({0, limitY}).y(), southEdge = Pixel({0, -limitY}).y();
    if (northEdge > 0)
        p.fillRect(QRectF(0, 0, width(), northEdge), kBeyondLimit);
    if (southEdge < height())
        p.fillRect(QRectF(0, southEdge, width(), height() - southEdge), kBeyondLimit);

    // Drawn in this order so the library lies under the graticule and the graticule under the
    // route.
    PaintLibrary(p, visible);
    PaintGraticule(p, visible);
    PaintRoute(p);

    // Antialiasing is off so the 1 px frame is crisp; adjusted by -1 so its right and bottom edges
    // lie inside the widget.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(kFrame);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TRouteChart::PaintGraticule(QPainter& p, const TChartRect& visible) const
{
    QFont labelFont = font();
    // A font sized in pixels reports pointSizeF ≤ 0 and is left alone.
    if (labelFont.pointSizeF() > 0 && labelFont.pointSizeF() < 9)
        labelFont.setPointSizeF(9);
    p.setFont(labelFont);
    const QFontMetricsF fm(labelFont);
    const double textHeight = fm.height();
    // The widest possible longitude label sets the minimum gap between meridians.
    const double widestLabel = fm.horizontalAdvance(QStringLiteral("179°59'W"));

    // Spacing: meridians are evenly spaced; parallels spread towards the poles, so their
    // step is set where they lie closest, at the visible latitude nearest the equator.
    const double pxPerDegreeLon = 60.0 / view_.MinutesPerPixel;
    const double lonStep = GraticuleStep(pxPerDegreeLon, widestLabel + 24);
    const double south = ChartLatitude(visible.South), north = ChartLatitude(visible.North);
    // This gives 0 when the equator is visible, otherwise the visible bound nearer to it: a view
    // from 40° to 60° gives 40°.
    const double nearestEquator = std::clamp(0.0, south, north);
    // The latitude is kept half a degree inside the limit, so the one-degree span measured next
    // stays chartable.
    const double lat0 = std::clamp(nearestEquator, -kChartLatitudeLimit + 0.5, kChartLatitudeLimit - 0.5);
    const double pxPerDegreeLat = (ChartY(lat0 + 0.5) - ChartY(lat0 - 0.5)) / view_.MinutesPerPixel;
    const double latStep = GraticuleStep(pxPerDegreeLat, textHeight * 2.5);

    const double w = width(), h = height();
    // The meridians stop at the limit lines rather than crossing the bands.
    const double top = std::max(0.0, Pixel({0, ChartY(kChartLatitudeLimit)}).y());
    const double bottom = std::min(h, Pixel({0, -ChartY(kChartLatitudeLimit)}).y());
    const std::vector<double> meridians = GraticuleLines(visible.West / 60.0, visible.East / 60.0, lonStep);
    const std::vector<double> parallels = GraticuleLines(south, north, latStep);

    // True for multiples of 180° (0, ±180), the lines drawn darker.
    auto isMajor = [](double degrees) { return std::fabs(std::remainder(degrees, 180.0)) < 1e-9; };
    for (double lon : meridians) {
        // Rounding plus 0.5 puts a 1 px line on a pixel's centre so it is not smeared over two
        // pixels.
        const double x = std::round(Pixel({lon * 60.0, 0}).x()) + 0.5;
        p.setPen(QPen(isMajor(lon) ? kGraticuleMajor : kGraticule, 1));
        p.drawLine(QPointF(x, top), QPointF(x, bottom));
    }
    for (double lat : parallels) {
        const double y = std::round(Pixel({0, ChartY(lat)}).y()) + 0.5;
        p.setPen(QPen(lat == 0 ? kGraticuleMajor : kGraticule, 1));
        p.drawLine(QPointF(0, y), QPointF(w, y));
    }

    // Labels inside the edges, on a halo, never cut off: latitudes down the left side,
    // longitudes along the bottom, clear of each other.
    const double pad = 3;
    // Latitude labels must end above this row, which the longitude labels use.
    const double bottomStrip = h - textHeight - 2 * pad - 2;
    double leftColumn = 0;
    std::vector<std::pair<QRectF, QString>> labels;
    for (double lat : parallels) {
        const QString text = Text(GraticuleLabel(lat, true));
        const double y = Pixel({0, ChartY(lat)}).y();
        const QRectF box(2, y - textHeight / 2 - 1, fm.horizontalAdvance(text) + 2 * pad, textHeight + 2);
        if (box.top() < 2 || box.bottom() > bottomStrip)
            continue;
        // The right edge of the latitude labels, so that longitude labels do not start underneath
        // them.
        leftColumn = std::max(leftColumn, box.right());
        labels.emplace_back(box, text);
    }
    for (double lon : meridians) {
        const QString text = Text(GraticuleLabel(lon, false));
        const double x = Pixel({lon * 60.0, 0}).x();
        const double boxWidth = fm.horizontalAdvance(text) + 2 * pad;
        const QRectF box(x - boxWidth / 2, h - textHeight - 2 - 2, boxWidth, textHeight + 2);
        // A label that would cross an edge is dropped rather than cut.
        if (box.left() < leftColumn + 4 || box.right() > w - 2)
            continue;
        labels.emplace_back(box, text);
    }
    // All labels are drawn after all lines, so their halos cover the lines.
    for (const auto& [box, text] : labels) {
        p.setPen(Qt::NoPen);
        p.setBrush(kLabelHalo);
        p.drawRoundedRect(box, 2, 2);
        p.setPen(kLabelText);
        p.drawText(box, Qt::AlignCenter, text);
    }
}

void TRouteChart::PaintLibrary(QPainter& p, const TChartRect& visible) const
{
    // A margin of 4 px, in chart minutes, so dots centred just off screen still show their visible
    // part.
    const double pad = 4 * view_.MinutesPerPixel;
    QList<QPointF> marks;
    for (const std::optional<TChartPoint>& point : libraryPoints_) {
        if (!point || point->Y < visible.South - pad || point->Y > visible.North + pad)
            continue;
        for (double x : WorldCopies(point->X, visible.West - pad, visible.East + pad))
            marks.push_back(Pixel({x, point->Y}));
    }
    // A 6 px round-capped pen makes each point a round dot, and all dots are drawn in one call.
    p.setPen(QPen(kLibraryMark, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawPoints(marks.constData(), static_cast<int>(marks.size()));
}

void TRouteChart::PaintRoute(QPainter& p) const
{
    const QRectF clip = QRectF(rect()).adjusted(-kClipPad, -kClipPad, kClipPad, kClipPad);
    const size_t n = routePoints_.size();

    // Legs: a white casing under a red line, with an arrowhead halfway along each leg
    // long enough to carry one, so the direction of travel shows.
    std::vector<std::pair<QPointF, QPointF>> legs;
    std::vector<std::pair<QPointF, QPointF>> arrows; // midpoint, unit direction
    for (size_t i = 0; i + 1 < n; ++i) {
        // A leg is skipped when either end has no chart point.
        if (!routePoints_[i] || !routePoints_[i + 1])
            continue;
        const QPointF from = Pixel(*routePoints_[i]), to = Pixel(*routePoints_[i + 1]);
        QPointF a = from, b = to;
        if (!ClipSegment(a, b, clip))
            continue;
        legs.emplace_back(a, b);
        // The arrow uses the unclipped ends, so it sits at the leg's true midpoint. It is drawn
        // only when the leg is over 60 px long and that midpoint is on screen.
        const QPointF d = to - from;
        const double length = std::hypot(d.x(), d.y());
        const QPointF middle = (from + to) / 2;
        if (length > 60 && rect().contains(middle.toPoint()))
            arrows.emplace_back(middle, d / length);
    }
    p.setBrush(Qt::NoBrush);
    // A 6 px white casing first, then the 3 px red line on top of it.
    p.setPen(QPen(kLegCasing, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const auto& [a, b] : legs)
        p.drawLine(a, b);
    p.setPen(QPen(kLeg, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const auto& [a, b] : legs)
        p.drawLine(a, b);
    p.setPen(QPen(kLegCasing, 1));
    p.setBrush(kLeg);
    for (const auto& [m, d] : arrows) {
        // The tip is 7 px ahead of the midpoint; the base is 5 px behind it and 12 px wide across
        // the normal.
        const QPointF normal(-d.y(), d.x());
        const QPointF tip = m + d * 7;
        const QPolygonF head({tip, m - d * 5 + normal * 6, m - d * 5 - normal * 6});
        p.drawPolygon(head);
    }

    // Waypoints, the current one last so that it is on top.
    const QRectF inView = QRectF(rect()).adjusted(-kCurrentRadius, -kCurrentRadius, kCurrentRadius, kCurrentRadius);
    p.setPen(QPen(kWaypointOutline, 2));
    p.setBrush(Qt::white);
    std::vector<int> shown;
    for (size_t i = 0; i < n; ++i) {
        if (!routePoints_[i])
            continue;
        const QPointF c = Pixel(*routePoints_[i]);
        if (!inView.contains(c))
            continue;
        shown.push_back(static_cast<int>(i));
        if (static_cast<int>(i) != current_)
            p.drawEllipse(c, kWaypointRadius, kWaypointRadius);
    }
    const std::optional<QPointF> currentPx = WaypointPixel(current_);
    if (currentPx && inView.contains(*currentPx)) {
        p.setPen(QPen(kCurrentOutline, 2.5));
        p.setBrush(kCurrentFill);
        p.drawEllipse(*currentPx, kCurrentRadius, kCurrentRadius);
    }

    // Numbers beside their waypoints, clear of each other and of the markers: the current
    // waypoint first, then the first and the last, then the rest in route order.
    QFont numberFont = font();
    numberFont.setBold(true);
    if (numberFont.pointSizeF() > 0)
        numberFont.setPointSizeF(std::max(numberFont.pointSizeF() * 1.1, 10.0));
    p.setFont(numberFont);
    const QFontMetricsF fm(numberFont);
    // Markers are taken first, so that no number covers a marker.
    TOccupancy taken(width(), height());
    for (int i : shown) {
        const double r = i == current_ ? kCurrentRadius : kWaypointRadius;
        const QPointF c = Pixel(*routePoints_[static_cast<size_t>(i)]);
        taken.Take(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
    }
    std::vector<int> order;
    // order may hold an index more than once, and labelled skips the repeats. With shown {2,3,4}
    // and current 3, order is 3,2,4,2,3,4, so the labels are placed for 3, then 2, then 4.
    if (current_ >= 0 && std::find(shown.begin(), shown.end(), current_) != shown.end())
        order.push_back(current_);
    if (!shown.empty()) {
        order.push_back(shown.front());
        order.push_back(shown.back());
    }
    order.insert(order.end(), shown.begin(), shown.end());
    std::vector<bool> labelled(n, false);
    const QRectF inside = QRectF(rect()).adjusted(1, 1, -1, -1);
    for (int i : order) {
        if (labelled[static_cast<size_t>(i)])
            continue;
        labelled[static_cast<size_t>(i)] = true;
        const QString text = QString::number(route_[static_cast<size_t>(i)].Number);
        // The box is the text width plus 8 px and the font height plus 2 px.
        const QSizeF size(fm.horizontalAdvance(text) + 8, fm.height() + 2);
        // A 2 px gap between the marker and its number.
        const double r = (i == current_ ? kCurrentRadius : kWaypointRadius) + 2;
        const QPointF c = Pixel(*routePoints_[static_cast<size_t>(i)]);
        // Up-right first, then the other three corners.
        const QPointF corners[] = {{c.x() + r, c.y() - r - size.height()},
                                   {c.x() + r, c.y() + r},
                                   {c.x() - r - size.width(), c.y() - r - size.height()},
                                   {c.x() - r - size.width(), c.y() + r}};
        for (const QPointF& corner : corners) {
            const QRectF box(corner, size);
            // The box must lie fully inside the widget and on free cells. When no corner fits,
            // that waypoint's number is left out.
            if (!inside.contains(box) || !taken.IsFree(box))
                continue;
            taken.Take(box);
            p.setPen(QPen(i == current_ ? kCurrentOutline : kLeg, 1));
            p.setBrush(i == current_ ? kCurrentFill : kNumberBox);
            p.drawRoundedRect(box, 3, 3);
            p.setPen(kCurrentOutline);
            p.drawText(box, Qt::AlignCenter, text);
            break;
        }
    }
}

} // namespace marovin
