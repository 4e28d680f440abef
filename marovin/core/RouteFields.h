#pragma once
// The field tables of Marovin's documents: the route header, the route waypoints and the
// library waypoints. Each names its values as the files, the route plan window and the
// report datasets know them; the readers, the writers, the report rows and the window go
// through them. Texts are cut to their sizes by the fields themselves.

#include "marovin/core/RoutePlan.h"

#include "shell/core/Fields.h"

namespace marovin {

// `tblRoute` in file order (the "Route" element): editors txtRouteNumber ... txtCharts,
// dataset fields of the same names as the elements.
const shell::TFieldTable<TRouteHeader>& RouteHeaderFields();
// `tblRouteDetails`: the stored values in file order ("Waypoints" elements of a route
// plan), then the computed grid values; grid columns "col" + field name.
const shell::TFieldTable<TRouteWaypoint>& RouteWaypointFieldTable();
// `tblLibrary`: stored values in file order, then the grid forms of the position.
const shell::TFieldTable<TLibraryWaypoint>& LibraryWaypointFields();
// The element names of the library's stored fields, in file order.
const std::vector<std::string_view>& LibraryWaypointElements();

} // namespace marovin
