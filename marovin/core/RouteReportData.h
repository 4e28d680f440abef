#pragma once
// What the route and library reports are given: the route header ("frxDsRoute"), the
// route waypoints ("frxDsRouteWaypoints") and the library ("frxDsLibrary"), each field
// under its own name, as plain values. Numbers stay numbers (degrees, nautical miles);
// the templates format them. The library report also answers two variables: the
// library's file name and its full path.

#include "RoutePlan.h"

#include "shell/core/ReportData.h"

#include <string>
#include <vector>

namespace marovin {

constexpr const char* kRouteTemplate = "RepRoute.fr3";
constexpr const char* kLibraryTemplate = "RepLibrary.fr3";

constexpr const char* kDsRoute = "frxDsRoute";
constexpr const char* kDsRouteWaypoints = "frxDsRouteWaypoints";
constexpr const char* kDsLibrary = "frxDsLibrary";
constexpr const char* kDsRouteTiming = "frxDsRouteTiming";
constexpr const char* kDsRouteTimes = "frxDsRouteTimes";

// Variables of the library report: "default.xml" and the path it was read from or is
// saved to (empty when the plan has no library file).
constexpr const char* kLibraryFileVariable = "LibraryFile";
constexpr const char* kLibraryPathVariable = "LibraryPath";

// Field names in table order.
// frxDsRoute: RouteId, RouteNo, RouteName, Departure, Destination, Description, Charts,
//             Distance, WpCount.
const std::vector<std::string>& RouteFields();
// frxDsRouteWaypoints: RouteWpId, OrdNumber, WpName, Latitude, Longitude, Description,
//             RouteId, CalcLatitude, CalcLongitude, CalcCourse, CalcDistance.
const std::vector<std::string>& RouteWaypointFields();
// frxDsLibrary: WpId, WpName, Latitude, Longitude, Description, CalcLatitude, CalcLongitude.
const std::vector<std::string>& LibraryFields();

// frxDsRouteTiming: DepartureTime, TimeZone, PlannedSpeed, PassageTime, PassageHours,
//             ArrivalTime.
const std::vector<std::string>& RouteTimingFields();
// frxDsRouteTimes: OrdNumber, WpName, LegTime, LegHours, Eta.
const std::vector<std::string>& RouteTimesFields();

// One row per record, one value per field of the lists above.
std::vector<shell::TReportValue> RouteRow(const TRouteHeader& route);
std::vector<shell::TReportValue> RouteWaypointRow(const TRouteWaypoint& wp);
std::vector<shell::TReportValue> LibraryRow(const TLibraryWaypoint& wp);

// The datasets of the route report (header, then waypoints in route order) and of the
// library report (waypoints in WpId order).
std::vector<shell::TReportDataset> RouteDatasets(const TRoutePlan& plan);
std::vector<shell::TReportDataset> LibraryDatasets(const TRoutePlan& plan);
// The passage timing of the route report, rows only where the route has timing: the
// summary (one row: departure and arrival as local "2026-12-12 08:00" in the departure's
// offset, the offset "UTC+01:00", the speed in knots, the passage time "h:mm" and in
// hours) and the times (one row per route waypoint: the leg's steaming time "h:mm" and in
// hours, "" and 0 on the last waypoint, and the ETA). Both are empty without timing, so
// a template shows its timing bands only for a timed route.
std::vector<shell::TReportDataset> RouteTimingDatasets(const TRoutePlan& plan);

// The report runs, with the Templates folder (ending in "/"). The route report answers no
// variables; the library report answers LibraryFile and LibraryPath (any letter case).
shell::TReportSource RouteReportSource(const TRoutePlan& plan, const std::string& templatesFolder);
shell::TReportSource LibraryReportSource(const TRoutePlan& plan, const std::string& templatesFolder);

// A value as headless output prints it: numbers with up to 15 significant digits and ".".
std::string ReportValueText(const shell::TReportValue& value);

} // namespace marovin
