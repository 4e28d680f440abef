/*
 * Turns the route plan's tables and its passage timing into report datasets, each a name, a field
 * list and rows of plain text or number values. The field lists are built once, on first use, and
 * shared by reference. Each row is filled by looking up every listed name in the document's field
 * tables, so its values line up with the list. The route report joins the header and waypoint
 * datasets with the two timing datasets. The library report adds a variable callback that holds a
 * copy of the library path taken when the source is built.
 */
#include "RouteReportData.h"

#include "PassageTiming.h"
#include "RouteFields.h"

#include "shell/core/Utils.h"

namespace marovin {

using shell::TReportValue;

const std::vector<std::string>& RouteFields()
{
    // A function-local static is built on the first call and then lives until the program ends, so
    // every caller of these five lists can keep the returned reference.
    static const std::vector<std::string> fields = {"RouteId", "RouteNo", "RouteName", "Departure", "Destination",
                                                    "Description", "Charts", "Distance", "WpCount"};
    return fields;
}

const std::vector<std::string>& RouteWaypointFields()
{
    static const std::vector<std::string> fields = {"RouteWpId", "OrdNumber", "WpName", "Latitude",
                                                    "Longitude", "Description", "RouteId", "CalcLatitude",
                                                    "CalcLongitude", "CalcCourse", "CalcDistance"};
    return fields;
}

const std::vector<std::string>& LibraryFields()
{
    static const std::vector<std::string> fields = {"WpId", "WpName", "Latitude", "Longitude",
                                                    "Description", "CalcLatitude", "CalcLongitude"};
    return fields;
}

const std::vector<std::string>& RouteTimingFields()
{
    static const std::vector<std::string> fields = {"DepartureTime", "TimeZone",     "PlannedSpeed",
                                                    "PassageTime",   "PassageHours", "ArrivalTime"};
    return fields;
}

const std::vector<std::string>& RouteTimesFields()
{
    static const std::vector<std::string> fields = {"OrdNumber", "WpName", "LegTime", "LegHours", "Eta"};
    return fields;
}

namespace {

// One dataset row: each named field's value from the document's field table.
template <class Row>
std::vector<TReportValue> RowOf(const Row& row, const shell::TFieldTable<Row>& table,
                                const std::vector<std::string>& names)
{
    std::vector<TReportValue> values;
    values.reserve(names.size());
    for (const std::string& name : names) {
        const shell::TField<Row>* f = shell::ByReport(table, name);
        // A name the table does not know still yields a value, converted from a default
        // TFieldValue, so every row keeps one value per name and stays in line with its field
        // list.
        const shell::TFieldValue v = f ? f->Get(row) : shell::TFieldValue{};
        // Only fields of Text kind become strings; every other kind, and any unknown name, is
        // given to the report as a number.
        values.push_back(f && f->Kind == shell::TFieldKind::Text ? TReportValue::Str(shell::AsText(v))
                                                                 : TReportValue::Num(shell::AsDouble(v)));
    }
    return values;
}

} // namespace

std::vector<TReportValue> RouteRow(const TRouteHeader& route)
{
    return RowOf(route, RouteHeaderFields(), RouteFields());
}

std::vector<TReportValue> RouteWaypointRow(const TRouteWaypoint& wp)
{
    return RowOf(wp, RouteWaypointFieldTable(), RouteWaypointFields());
}

std::vector<TReportValue> LibraryRow(const TLibraryWaypoint& wp)
{
    return RowOf(wp, LibraryWaypointFields(), LibraryFields());
}

std::vector<shell::TReportDataset> RouteDatasets(const TRoutePlan& plan)
{
    // The route dataset always has exactly one row, built from the single header record.
    shell::TReportDataset route{kDsRoute, RouteFields(), {RouteRow(plan.tblRoute)}};
    shell::TReportDataset waypoints{kDsRouteWaypoints, RouteWaypointFields(), {}};
    waypoints.Rows.reserve(plan.tblRouteDetails.size());
    for (const TRouteWaypoint& wp : plan.tblRouteDetails)
        waypoints.Rows.push_back(RouteWaypointRow(wp));
    // The header comes first and the waypoints second; RouteReportSource appends the timing
    // datasets after these two.
    return {std::move(route), std::move(waypoints)};
}

std::vector<shell::TReportDataset> LibraryDatasets(const TRoutePlan& plan)
{
    shell::TReportDataset library{kDsLibrary, LibraryFields(), {}};
    library.Rows.reserve(plan.tblLibrary.size());
    for (const TLibraryWaypoint& wp : plan.tblLibrary)
        library.Rows.push_back(LibraryRow(wp));
    return {std::move(library)};
}

std::vector<shell::TReportDataset> RouteTimingDatasets(const TRoutePlan& plan)
{
    shell::TReportDataset summary{kDsRouteTiming, RouteTimingFields(), {}};
    shell::TReportDataset times{kDsRouteTimes, RouteTimesFields(), {}};
    const TPassageTiming t = CalcPassageTiming(plan.tblRoute, plan.tblRouteDetails);
    // Without valid timing, both datasets keep their field lists but get no rows, so a template's
    // timing bands print nothing.
    if (t.Valid) {
        // The arrival time is the ETA of the route's final waypoint.
        summary.Rows.push_back({TReportValue::Str(FormatLocalTime(t.Departure)),
                                TReportValue::Str(FormatUtcOffset(t.Departure.OffsetMinutes)),
                                TReportValue::Num(t.PlannedSpeed), TReportValue::Str(FormatDuration(t.TotalMinutes)),
                                TReportValue::Num(static_cast<double>(t.TotalMinutes) / 60),
                                TReportValue::Str(FormatLocalTime(t.Eta.back()))});
        times.Rows.reserve(plan.tblRouteDetails.size());
        // The index i reads LegMinutes and Eta as well as the waypoint table, so those timing
        // arrays are indexed the same way as tblRouteDetails.
        for (size_t i = 0; i < plan.tblRouteDetails.size(); ++i) {
            const TRouteWaypoint& wp = plan.tblRouteDetails[i];
            const bool last = i + 1 == plan.tblRouteDetails.size();
            // The last waypoint starts no leg, so its LegTime text is left empty, while LegHours
            // is still read from LegMinutes at that same index.
            times.Rows.push_back({TReportValue::Num(wp.OrdNumber), TReportValue::Str(wp.WpName),
                                  TReportValue::Str(last ? std::string() : FormatDuration(t.LegMinutes[i])),
                                  TReportValue::Num(static_cast<double>(t.LegMinutes[i]) / 60),
                                  TReportValue::Str(FormatLocalTime(t.Eta[i]))});
        }
    }
    return {std::move(summary), std::move(times)};
}

shell::TReportSource RouteReportSource(const TRoutePlan& plan, const std::string& templatesFolder)
{
    shell::TReportSource source;
    source.TemplateName = kRouteTemplate;
    source.TemplatesFolder = templatesFolder;
    source.Datasets = RouteDatasets(plan);
    // This keeps the dataset order fixed: route, route waypoints, timing summary, then leg times.
    for (shell::TReportDataset& ds : RouteTimingDatasets(plan))
        source.Datasets.push_back(std::move(ds));
    // Returning false for every name means the route report answers no variables at all.
    source.Variables = [](const std::string&, TReportValue&) { return false; };
    return source;
}

shell::TReportSource LibraryReportSource(const TRoutePlan& plan, const std::string& templatesFolder)
{
    shell::TReportSource source;
    source.TemplateName = kLibraryTemplate;
    source.TemplatesFolder = templatesFolder;
    source.Datasets = LibraryDatasets(plan);
    // The path is copied when the source is built. Changing the library path later does not alter
    // a source that already exists.
    source.Variables = [path = plan.LibraryFileName()](const std::string& name, TReportValue& value) {
        // Names match in any letter case. For example, "libraryfile" yields only the file-name
        // part of the path, and "LIBRARYPATH" yields the whole path.
        if (shell::SameText(name, kLibraryFileVariable))
            value = TReportValue::Str(shell::ExtractFileName(path));
        else if (shell::SameText(name, kLibraryPathVariable))
            value = TReportValue::Str(path);
        else
            return false;
        return true;
    };
    return source;
}

std::string ReportValueText(const TReportValue& value)
{
    // Text values are returned exactly as stored; only numbers go through the fixed formatting.
    return value.IsNumber ? shell::FormatNumber15(value.Number) : value.Text;
}

} // namespace marovin
