/*
 * Builds the field tables that the file readers, writers and grid use to reach the route header,
 * route waypoints and library waypoints. Each table is a function-local static, built on its first
 * call and kept for the rest of the program, so callers may hold the returned reference.
 * Calculated adds grid-only columns that have no element, so readers and writers skip them. Text
 * replaces a field's setter so that every assignment is cut to the stored size.
 * LibraryWaypointElements takes the element names from the library table.
 */
#include "RouteFields.h"

namespace marovin {

namespace {

using K = shell::TFieldKind;

// A grid form of a position, computed whenever a record is shown; never stored.
template <class Row>
shell::TField<Row> Calculated(const char* name, std::string (Row::*calc)() const)
{
    // The empty element keeps the value out of files, and the setter ignores what it is given. The
    // names come from the name passed in: "CalcLatitude" gives column "colCalcLatitude" and
    // dataset name "CalcLatitude".
    return shell::Field<Row>(
               "", K::Text, [calc](const Row& r) -> shell::TFieldValue { return (r.*calc)(); },
               [](Row&, const shell::TFieldValue&) {})
        .Names(std::string("col") + name, name)
        .IsComputed();
}

// A text stored as the table stores it: cut to `size` characters, whoever sets it (the
// file readers, the window's boxes).
template <class Row>
shell::TField<Row> Text(const char* element, std::string Row::*member, size_t size)
{
    shell::TField<Row> f = shell::Field(element, K::Text, member);
    // Set is replaced after Field builds it, so every writer cuts the text. CutText counts UTF-8
    // characters, not bytes, and drops any blanks left at the cut.
    f.Set = [member, size](Row& r, const shell::TFieldValue& v) { r.*member = CutText(shell::AsText(v), size); };
    return f;
}

} // namespace

const shell::TFieldTable<TRouteHeader>& RouteHeaderFields()
{
    using H = TRouteHeader;
    // The order is file order; the reader walks it and reports the first missing element.
    static const shell::TFieldTable<H> t = {
        shell::Field("RouteId", K::Integer, &H::RouteId).Names("", "RouteId").In("Route"),
        Text("RouteNo", &H::RouteNo, kRouteNoSize).Names("txtRouteNumber", "RouteNo").In("Route"),
        Text("RouteName", &H::RouteName, kRouteNameSize).Names("txtRouteName", "RouteName").In("Route"),
        Text("Departure", &H::Departure, kDepartureSize).Names("txtDeparture", "Departure").In("Route"),
        Text("Destination", &H::Destination, kDestinationSize).Names("txtDestination", "Destination").In("Route"),
        Text("Description", &H::Description, kRouteDescriptionSize).Names("txtDescription", "Description").In("Route"),
        shell::Field("Charts", K::Text, &H::Charts).Names("txtCharts", "Charts").In("Route"),
        shell::Field("Distance", K::Float, &H::Distance).Names("", "Distance").Shown("nm", "0.00 nm").IsComputed().In("Route"),
        shell::Field("WpCount", K::Integer, &H::WpCount).Names("", "WpCount").IsComputed().In("Route"),
    };
    return t;
}

const shell::TFieldTable<TRouteWaypoint>& RouteWaypointFieldTable()
{
    using W = TRouteWaypoint;
    // Only the last two fields, CalcCourse and CalcDistance, have an empty element, so the readers
    // skip them. Their values come from the leg calculation.
    static const shell::TFieldTable<W> t = {
        shell::Field("RouteWpId", K::Integer, &W::RouteWpId).Names("colRouteWpId", "RouteWpId"),
        Text("WpName", &W::WpName, kWpNameSize).Names("colWpName", "WpName"),
        shell::Field("Latitude", K::Float, &W::Latitude).Names("colLatitude", "Latitude").Shown("°", ""),
        shell::Field("Longitude", K::Float, &W::Longitude).Names("colLongitude", "Longitude").Shown("°", ""),
        Text("Description", &W::Description, kRouteWpDescriptionSize).Names("colDescription", "Description"),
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
        Text("WpName", &W::WpName, kWpNameSize).Names("colWpName", "WpName"),
        shell::Field("Latitude", K::Float, &W::Latitude).Names("colLatitude", "Latitude").Shown("°", ""),
        shell::Field("Longitude", K::Float, &W::Longitude).Names("colLongitude", "Longitude").Shown("°", ""),
        Text("Description", &W::Description, kLibraryDescriptionSize).Names("colDescription", "Description"),
        Calculated<W>("CalcLatitude", &W::CalcLatitude),
        Calculated<W>("CalcLongitude", &W::CalcLongitude),
    };
    return t;
}

const std::vector<std::string_view>& LibraryWaypointElements()
{
    // Gives five names: WpId, WpName, Latitude, Longitude, Description. ReadLibraryRow reads them
    // by index 0 to 4, so reordering the stored fields here must be matched there. The views point
    // into the static table's strings, which live as long as the program.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const auto& f : LibraryWaypointFields())
            if (!f.Element.empty())
                out.push_back(f.Element);
        return out;
    }();
    return names;
}

} // namespace marovin
