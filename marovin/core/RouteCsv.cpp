/*
 * Turns a route plan into CSV text and writes it as a file. RouteCsv works out the passage timing
 * once, then builds the header and one row per waypoint. Text values go through CsvText, numbers
 * through Fixed, and AppendLine joins each row. WriteRouteCsv builds the whole text before
 * anything reaches the disk.
 */
#include "RouteCsv.h"

#include "PassageTiming.h"

#include "shell/core/AtomicFile.h"
#include "shell/core/Utils.h"
#include "shell/core/Xml.h"

#include <cmath>
#include <vector>

namespace marovin {

namespace {

std::string Quote(std::string_view text)
{
    // A field is written bare only if it has no comma, quote or line break and no space at either
    // end; otherwise it is quoted, so `say "hi"` becomes `"say ""hi"""`.
    const bool plain = text.find_first_of(",\"\r\n") == std::string_view::npos &&
                       (text.empty() || (text.front() != ' ' && text.back() != ' '));
    if (plain)
        return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

void AppendLine(std::string& out, const std::vector<std::string>& fields)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        out += fields[i];
    }
    out += "\r\n";
}

// A number with fixed decimals and "."; empty for a value that is not finite.
std::string Fixed(double x, int decimals)
{
    // Adding 0.0 turns a negative zero into a positive one, so Fixed(-0.0, 6) gives "0.000000"
    // rather than "-0.000000".
    return std::isfinite(x) ? shell::FormatC("%.*f", decimals, x + 0.0) : std::string();
}

} // namespace

std::string CsvText(std::string_view text)
{
    // Only text fields pass through here. The numeric columns from Fixed keep a leading minus, so
    // "-33.500000" stays a number while a name "=X" is written as "'=X".
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        return Quote("'" + std::string(text));
    return Quote(text);
}

std::string RouteCsv(const TRoutePlan& plan)
{
    // The two timing columns appear only when the timing is valid. Their values are taken from
    // LegMinutes and Eta by the waypoint's position i.
    const TPassageTiming timing = CalcPassageTiming(plan.tblRoute, plan.tblRouteDetails);
    std::vector<std::string> header = {"No.", "Name", "Latitude", "Longitude", "Latitude (deg)", "Longitude (deg)",
                                       "Course (deg T)", "Distance (nm)"};
    if (timing.Valid) {
        header.push_back("Time (h:mm)");
        header.push_back(CsvText("ETA (" + FormatUtcOffset(timing.Departure.OffsetMinutes) + ")"));
    }
    // The byte-order mark comes before the header, so it is written only once, at the very start
    // of the file.
    std::string out(kUtf8ByteOrderMark);
    AppendLine(out, header);
    for (size_t i = 0; i < plan.tblRouteDetails.size(); ++i) {
        const TRouteWaypoint& wp = plan.tblRouteDetails[i];
        std::vector<std::string> fields = {
            std::to_string(wp.OrdNumber),
            CsvText(wp.WpName),
            CsvText(wp.CalcLatitude()),
            CsvText(wp.CalcLongitude()),
            Fixed(wp.Latitude, 6),
            Fixed(wp.Longitude, 6),
            Fixed(wp.CalcCourse, 1),
            Fixed(wp.CalcDistance, 2),
        };
        if (timing.Valid) {
            fields.push_back(CsvText(FormatDuration(timing.LegMinutes[i])));
            fields.push_back(CsvText(FormatLocalTime(timing.Eta[i])));
        }
        AppendLine(out, fields);
    }
    return out;
}

void WriteRouteCsv(const TRoutePlan& plan, const std::string& fileName)
{
    shell::WriteFileAtomically(fileName, RouteCsv(plan));
}

} // namespace marovin
