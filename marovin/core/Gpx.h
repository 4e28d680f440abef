#pragma once
// GPX 1.1, the exchange format of chart plotters and navigation programs: the waypoint
// library as <wpt> elements, the route as one <rte> of <rtept> elements.
//
// Reading takes what Marovin keeps (name, description, position) from <wpt>s and from
// <rte>s with their <rtept>s; metadata, tracks, extensions and every other element are
// passed over. A file with one bad point is refused as a whole, naming the point, so
// nothing of it reaches a library or a route.
//
// Positions are decimal degrees, north and east positive; GPX wants latitudes within
// -90..90 and longitudes within -180..<180, written here with at least six decimals.

#include "RoutePlan.h"

#include <string>
#include <vector>

namespace shell {
class TXmlDocument;
}

namespace marovin {

constexpr const char* kGpxNamespace = "http://www.topografix.com/GPX/1/1";
constexpr const char* kGpxCreator = "Marovin";

struct TGpxPoint {
    std::string Name;
    std::string Description; // <desc>, or <cmt> when there is no <desc>
    double Latitude = 0;
    double Longitude = 0;
};

struct TGpxRoute {
    std::string Name;
    std::string Description;
    std::vector<TGpxPoint> Points; // the <rtept>s in order
};

struct TGpxData {
    std::vector<TGpxPoint> Waypoints; // the <wpt>s in document order
    std::vector<TGpxRoute> Routes;    // the <rte>s in document order
};

// Reads a parsed GPX document (version 1.1, or 1.0, whose points have the same shape).
// Throws shell::Error for a document whose root is not <gpx>, and for a point without
// a readable "lat" or "lon", or with one out of range; the message names the point
// ("wpt 3 \"Alpha\": latitude \"95.5\" is beyond 90").
TGpxData ReadGpx(const shell::TXmlDocument& doc);
// Parses the file with the suite's XML layer, then ReadGpx.
TGpxData LoadGpxFile(const std::string& fileName);

// The library as a GPX document: one <wpt> per waypoint in table order. Throws
// shell::Error naming a waypoint whose position cannot be written (not a number, or a
// latitude beyond 90; longitudes are brought into -180..<180).
void BuildLibraryGpx(const std::vector<TLibraryWaypoint>& library, shell::TXmlDocument& doc);
// The route as a GPX document with one <rte>: its name and description, then one
// <rtept> per route waypoint in route order, carrying the ETA as <time> (UTC) when the
// route has passage timing. Throws as BuildLibraryGpx.
void BuildRouteGpx(const TRoutePlan& plan, shell::TXmlDocument& doc);

// Adds the GPX's <wpt>s to the library with new numbers after the highest one (names and
// descriptions cut to their sizes); returns how many were added. Throws shell::Error,
// adding nothing, when the file has no <wpt> or the numbers would overflow.
size_t ImportGpxWaypoints(TRoutePlan& plan, const TGpxData& gpx);
// A new route plan (Init) from the GPX's first <rte>, or from its <wpt>s when it has no
// route: its name and description become the route's, its points the route waypoints
// numbered 1..N, then the route is calculated. Throws shell::Error, leaving the plan as
// it was, when the file holds neither a route nor waypoints.
void RoutePlanFromGpx(TRoutePlan& plan, const TGpxData& gpx);

} // namespace marovin
