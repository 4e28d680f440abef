#pragma once
// The route as comma-separated values for spreadsheets: UTF-8 opened by a byte-order mark
// (without it spreadsheets read the file in the system's code page and garble "°" and
// accented names), one header line, then one line per route waypoint in route order, each
// ended by "\r\n". Fields holding a comma, a quotation mark or a line break are quoted,
// quotation marks doubled.
//
// Columns: "No.", "Name", "Latitude", "Longitude" (as the grid shows them), "Latitude
// (deg)", "Longitude (deg)" (decimal degrees, six decimals, north and east positive),
// "Course (deg T)", "Distance (nm)" (the leg to the next waypoint, as last calculated);
// with passage timing also "Time (h:mm)" (that leg's steaming time) and "ETA (UTC+hh:mm)"
// (local date and time in the departure's offset, "2026-12-13 14:30").

#include "RoutePlan.h"

#include <string>
#include <string_view>

namespace marovin {

// One field as written: quoted when needed. A text a spreadsheet would take for a
// formula (starting with "=", "+", "-", "@", a tab or a carriage return) is written with
// a leading apostrophe, so opening the file never runs anything.
std::string CsvText(std::string_view text);

// The UTF-8 byte-order mark the file starts with.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The whole file, byte-order mark included.
std::string RouteCsv(const TRoutePlan& plan);
// RouteCsv written atomically; throws shell::Error when the file cannot be written.
void WriteRouteCsv(const TRoutePlan& plan, const std::string& fileName);

} // namespace marovin
