#include "RouteFields.h"

namespace marovin {

namespace {

using K = shell::TFieldKind;

// A grid form of a position, computed whenever a record is shown; never stored.
template <class Row>
shell::TField<Row> Calculated(const char* name, std::string (Row::*calc)() const)
{
    return shell::Field<Row>(
               "", K::Text, [calc](const Row& r) -> shell::TFieldValue { return (r.*calc)(); },
               [](Row&, const shell::TFieldValue&) {})
        .Names(std::string("col") + name, name)
        .IsComputed();
}

} // namespace

const shell::TFieldTable<TRouteHeader>& RouteHeaderFields()
{
    using H = TRouteHeader;
    static const shell::TFieldTable<H> t = {
        shell::Field("RouteId", K::Integer, &H::RouteId).Names("", "RouteId").In("Route"),
        shell::Field("RouteNo", K::Text, &H::RouteNo).Names("txtRouteNumber", "RouteNo").In("Route"),
        shell::Field("RouteName", K::Text, &H::RouteName).Names("txtRouteName", "RouteName").In("Route"),
        shell::Field("Departure", K::Text, &H::Departure).Names("txtDeparture", "Departure").In("Route"),
        shell::Field("Destination", K::Text, &H::Destination).Names("txtDestination", "Destination").In("Route"),
        shell::Field("Description", K::Text, &H::Description).Names("txtDescription", "Description").In("Route"),
        shell::Field("Charts", K::Text, &H::Charts).Names("txtCharts", "Charts").In("Route"),
        shell::Field("Distance", K::Float, &H::Distance).Names("", "Distance").Shown("nm", "0.00 nm").IsComputed().In("Route"),
        shell::Field("WpCount", K::Integer, &H::WpCount).Names("", "WpCount").IsComputed().In("Route"),
    };
    return t;
}

const shell::TFieldTable<TRouteWaypoint>& RouteWaypointFieldTable()
{
    using W = TRouteWaypoint;
    static const shell::TFieldTable<W> t = {
        shell::Field("RouteWpId", K::Integer, &W::RouteWpId).Names("colRouteWpId", "RouteWpId"),
        shell::Field("WpName", K::Text, &W::WpName).Names("colWpName", "WpName"),
        shell::Field("Latitude", K::Float, &W::Latitude).Names("colLatitude", "Latitude").Shown("°", ""),
        shell::Field("Longitude", K::Float, &W::Longitude).Names("colLongitude", "Longitude").Shown("°", ""),
        shell::Field("Description", K::Text, &W::Description).Names("colDescription", "Description"),
        shell::Field("OrdNumber", K::Integer, &W::OrdNumber).Names("colOrdNumber", "OrdNumber"),
        shell::Field("RouteId", K::Integer, &W::RouteId).Names("colRouteId", "RouteId"),
        Calculated<W>("CalcLatitude", &W::CalcLatitude),
        Calculated<W>("CalcLongitude", &W::CalcLongitude),
        shell::Field("", K::Float, &W::CalcCourse).Names("colCalcCourse", "CalcCourse").Shown("°", "0.0").IsComputed(),
        shell::Field("", K::Float, &W::CalcDistance).Names("colCalcDistance", "CalcDistance").Shown("nm", "0.00").IsComputed(),
    };
    return t;
}

const shell::TFieldTable<TLibraryWaypoint>& LibraryWaypointFields()
{
    using W = TLibraryWaypoint;
    static const shell::TFieldTable<W> t = {
        shell::Field("WpId", K::Integer, &W::WpId).Names("colWpId", "WpId"),
        shell::Field("WpName", K::Text, &W::WpName).Names("colWpName", "WpName"),
        shell::Field("Latitude", K::Float, &W::Latitude).Names("colLatitude", "Latitude").Shown("°", ""),
        shell::Field("Longitude", K::Float, &W::Longitude).Names("colLongitude", "Longitude").Shown("°", ""),
        shell::Field("Description", K::Text, &W::Description).Names("colDescription", "Description"),
        Calculated<W>("CalcLatitude", &W::CalcLatitude),
        Calculated<W>("CalcLongitude", &W::CalcLongitude),
    };
    return t;
}

} // namespace marovin
