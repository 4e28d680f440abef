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

// What an import changed on its way in: the texts it had to cut to their field sizes,
// each named with its point ("wpt 3 \"Lizard Point ...\": name cut to 30 characters").
struct TGpxImport {
    size_t Added = 0;             // waypoints added
    std::vector<std::string> Cut; // one line per text cut, in file order
};
// The lines of an import's cut texts under one heading ("2 texts were cut to fit their
// fields:"); "" when nothing was cut.
std::string CutTextsMessage(const TGpxImport& import);

// Points without a name get one, since names are required: "WPT 3" for the third <wpt>,
// "RTEPT 2" for the second <rtept> of the route imported.

// Adds the GPX's <wpt>s to the library with new numbers after the highest one (names and
// descriptions cut to their sizes). Throws shell::Error, adding nothing, when the file has
// no <wpt> or the numbers would overflow.
TGpxImport ImportGpxWaypoints(TRoutePlan& plan, const TGpxData& gpx);
// How many route waypoints the GPX gives a route: the points of its first <rte>, or its
// <wpt>s when it has no route. Throws shell::Error when the first route has no route
// points, or the file holds neither a route nor waypoints.
size_t GpxRoutePointCount(const TGpxData& gpx);
// Replaces the route's waypoints by the GPX's (as GpxRoutePointCount chooses them),
// numbered 1..N, then calculates the route. The header (number, names, ports,
// description, charts, timing) stays as it is. Throws as GpxRoutePointCount, leaving the
// plan as it was.
TGpxImport ReplaceRouteFromGpx(TRoutePlan& plan, const TGpxData& gpx);
// A new route plan (Init) from the GPX: its route's name and description become the
// route's, and its points the route waypoints as ReplaceRouteFromGpx takes them. Throws
// as ReplaceRouteFromGpx, leaving the plan as it was.
TGpxImport RoutePlanFromGpx(TRoutePlan& plan, const TGpxData& gpx);

} // namespace marovin
