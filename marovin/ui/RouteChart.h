#pragma once
// The route sketch: the route drawn on a Mercator chart, so that an officer sees at a
// glance whether a typed position is where it should be (a sign error in a longitude
// throws a leg across an ocean). Legs are rhumb lines, straight on this chart; waypoints
// are numbered in route order; the library's waypoints are faint marks; a graticule with
// degree labels gives the scale. The chart holds only a copy of positions and names for
// display; the route plan stays the one copy of the data.
//
// Mouse: a click on a waypoint makes it current (WaypointClicked), the wheel zooms about
// the pointer, dragging pans. Keys: "+" and "-" zoom, Home fits the route again.

#include "marovin/core/ChartProjection.h"
#include "marovin/core/RoutePlan.h"

#include <QPointF>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace marovin {

class TRouteChart : public QWidget {
    Q_OBJECT

public:
    explicit TRouteChart(QWidget* parent = nullptr);

    // The route waypoints in route order (tblRouteDetails) and the library (tblLibrary).
    // Positions that cannot be charted (out of range, not finite) are left off, and so are
    // the legs to and from them. While the user has not zoomed or panned since the last
    // ZoomToFit, the view follows the content.
    void SetRoute(const std::vector<TRouteWaypoint>& route);
    void SetLibrary(const std::vector<TLibraryWaypoint>& library);

    // The highlighted route waypoint, an index into the route (-1: none; an index out of
    // range counts as none). Brings it into view if it is outside. Emits nothing, so a
    // grid that follows WaypointClicked can call it without a loop.
    void SetCurrentWaypoint(int index);
    int CurrentWaypoint() const { return current_; }

    // Shows the whole route with a margin (the library when the route has no charted
    // waypoint, the world when neither has); the view follows the content again.
    void ZoomToFit();

    // The view (chart centre and scale) and where a route waypoint is drawn, in widget
    // pixels; nullopt for an index out of range or a waypoint left off the chart.
    TChartView View() const { return view_; }
    std::optional<QPointF> WaypointPixel(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user clicked route waypoint `index` (it is now the current one).
    void WaypointClicked(int index);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct TMark {
        int Number = 0; // route: position 1..N; library: WpId
        std::string Name;
        TGeoPosition Position;
    };

    std::vector<TMark> route_;
    std::vector<TMark> library_;
    std::vector<std::optional<TChartPoint>> routePoints_;
    std::vector<std::optional<TChartPoint>> libraryPoints_;
    int current_ = -1;
    TChartView view_;
    bool followContent_ = true;
    bool pressed_ = false;
    bool dragging_ = false;
    QPointF pressPos_;
    TChartView pressView_;

    void Refit();
    void ZoomAt(QPointF anchor, double factor);
    // Index of the route waypoint / library waypoint under a widget pixel, or -1.
    int RouteWaypointAt(QPointF pixel) const;
    int LibraryWaypointAt(QPointF pixel) const;
    QPointF Pixel(const TChartPoint& point) const;

    void PaintGraticule(QPainter& p, const TChartRect& visible) const;
    void PaintLibrary(QPainter& p, const TChartRect& visible) const;
    void PaintRoute(QPainter& p) const;
};

} // namespace marovin
