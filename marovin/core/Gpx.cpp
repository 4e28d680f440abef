#include "Gpx.h"

#include "PassageTiming.h"
#include "UtilsMarovin.h"

#include "shell/core/Error.h"
#include "shell/core/Utils.h"
#include "shell/core/Xml.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <string_view>

namespace marovin {

namespace {

// An element's name without its namespace prefix ("gpx:wpt" is a "wpt").
std::string_view LocalName(std::string_view name)
{
    const size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool Is(const shell::TXmlNode& node, std::string_view localName)
{
    return shell::SameText(LocalName(node.Name()), localName);
}

// The trimmed text of the first child of that local name; "" when there is none.
std::string ChildText(const shell::TXmlNode& node, std::string_view localName)
{
    for (const shell::TXmlNode& c : node.Children())
        if (Is(c, localName))
            return c.ValueAsString();
    return {};
}

// <desc>, or <cmt> when there is no <desc>.
std::string DescriptionOf(const shell::TXmlNode& node)
{
    std::string description = ChildText(node, "desc");
    return description.empty() ? ChildText(node, "cmt") : description;
}

// A coordinate attribute: a decimal number (a sign, digits, a point, digits; an exponent
// is tolerated), blanks around it ignored. None for anything else.
std::optional<double> ParseDegrees(const std::string& text)
{
    std::string_view t = text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n'))
        t.remove_suffix(1);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t.front())) || t.front() == '-' || t.front() == '.'))
        return std::nullopt; // no "inf", "nan" or hexadecimal forms
    double value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A text quoted for a message; a long one is shortened, so that a file of huge values
// still gives a readable message.
std::string Quoted(const std::string& text)
{
    constexpr size_t kShown = 40;
    const std::string shown = CutText(text, kShown);
    return "\"" + shown + (shown.size() < text.size() ? "...\"" : "\"");
}

std::string PointName(std::string_view kind, long long number, const std::string& name)
{
    std::string text = std::string(kind) + " " + std::to_string(number);
    if (!name.empty())
        text += " " + Quoted(name);
    return text;
}

// One <wpt> or <rtept>, the `number`th of its kind; `suffix` completes its name in
// messages (" of rte 2").
TGpxPoint ReadPoint(const shell::TXmlNode& node, std::string_view kind, long long number, const std::string& suffix)
{
    TGpxPoint p;
    p.Name = ChildText(node, "name");
    p.Description = DescriptionOf(node);
    const std::string where = PointName(kind, number, p.Name) + suffix;
    struct TAxis {
        const char* Attribute;
        const char* Word;
        double Limit;
        double* Value;
    };
    const TAxis axes[] = {{"lat", "latitude", 90, &p.Latitude}, {"lon", "longitude", 180, &p.Longitude}};
    for (const TAxis& axis : axes) {
        const std::optional<std::string> text = node.Attribute(axis.Attribute);
        if (!text)
            throw shell::Error(where + ": no " + axis.Attribute + " attribute");
        const std::optional<double> value = ParseDegrees(*text);
        if (!value)
            throw shell::Error(where + ": " + axis.Word + " " + Quoted(*text) + " is not a number");
        if (std::fabs(*value) > axis.Limit)
            throw shell::Error(where + ": " + axis.Word + " " + Quoted(*text) + " is not between " +
                               shell::FormatC("%g and %g", -axis.Limit, axis.Limit));
        *axis.Value = *value;
    }
    return p;
}

// Text as GPX may carry it: valid UTF-8 (a broken sequence becomes U+FFFD), no control
// characters XML forbids, and line breaks as "\n" (our texts separate lines with "\r",
// which any XML reader would turn into a line feed anyway).
std::string GpxText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '\r') {
                out += '\n';
                i += i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
                continue;
            }
            if (c >= 0x20 || c == '\t' || c == '\n')
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Length of the sequence and the smallest code point it may carry.
        size_t length = 0;
        char32_t code = 0, least = 0;
        if ((c & 0xE0) == 0xC0) {
            length = 2, code = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, code = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, code = c & 0x07, least = 0x10000;
        }
        bool ok = length > 0 && i + length <= text.size();
        for (size_t k = 1; ok && k < length; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            ok = (d & 0xC0) == 0x80;
            code = (code << 6) | (d & 0x3F);
        }
        ok = ok && code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF) && code != 0xFFFE &&
             code != 0xFFFF;
        if (ok) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

// Decimal degrees with at least six and at most nine decimals, trailing zeros beyond
// the sixth dropped; never an exponent (GPX wants a plain decimal).
std::string DegreesText(double value)
{
    std::string text = shell::FormatC("%.9f", value + 0.0);
    const size_t point = text.find('.');
    while (text.size() > point + 7 && text.back() == '0')
        text.pop_back();
    if (text == "-0.000000")
        text.erase(0, 1);
    return text;
}

// lat and lon of a point, checked and brought into GPX's ranges. `what` names the point.
void SetPosition(shell::TXmlNode& node, double latitude, double longitude, const std::string& what)
{
    if (!std::isfinite(latitude) || std::fabs(latitude) > 90)
        throw shell::Error(what + ": latitude " + shell::FormatNumber15(latitude) + " is not between -90 and 90");
    if (!std::isfinite(longitude) || longitude < -180 || longitude > 360)
        throw shell::Error(what + ": longitude " + shell::FormatNumber15(longitude) +
                           " is not between -180 and 360");
    if (longitude >= 180)
        longitude -= 360;
    std::string lon = DegreesText(longitude);
    if (lon.rfind("180.", 0) == 0) // 179.9999999996 rounds up to the meridian GPX names -180
        lon = DegreesText(-180);
    node.SetAttribute("lat", DegreesText(latitude));
    node.SetAttribute("lon", lon);
}

void WriteTexts(shell::TXmlNode& node, const std::string& name, const std::string& description)
{
    if (!name.empty())
        node.WriteString("name", GpxText(name));
    if (!description.empty())
        node.WriteString("desc", GpxText(description));
}

shell::TXmlNode NewGpx(shell::TXmlDocument& doc)
{
    doc.CreateName("gpx");
    shell::TXmlNode root = doc.Root();
    root.SetAttribute("version", "1.1");
    root.SetAttribute("creator", kGpxCreator);
    root.SetAttribute("xmlns", kGpxNamespace);
    root.SetAttribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    root.SetAttribute("xsi:schemaLocation", std::string(kGpxNamespace) + " " + kGpxNamespace + "/gpx.xsd");
    return root;
}

// A point's name, or a generated one ("WPT 3") for a point without one.
std::string NameOr(const std::string& name, std::string_view kind, size_t number)
{
    return shell::Trim(name).empty() ? std::string(kind) + " " + std::to_string(number) : name;
}

// Cuts a point's texts to their field sizes and notes every text it cut.
class TTextCutter {
public:
    // `point` names the point as messages do ("rtept 2 \"Dover\" of rte 1").
    TTextCutter(TGpxImport& import, std::string point) : import_(import), point_(std::move(point)) {}
    std::string operator()(std::string_view field, const std::string& text, size_t size) const
    {
        std::string cut = CutText(text, size);
        if (cut.size() != text.size())
            import_.Cut.push_back(point_ + ": " + std::string(field) + " cut to " + std::to_string(size) +
                                  " characters");
        return cut;
    }

private:
    TGpxImport& import_;
    std::string point_;
};

// The points a route is made of: those of the first <rte>, or the <wpt>s when there is no
// route.
struct TGpxRoutePoints {
    const TGpxRoute* Route = nullptr;
    const std::vector<TGpxPoint>* Points = nullptr;
    const char* Kind = "";    // as messages name a point
    const char* Unnamed = ""; // the stem of generated names
    std::string Suffix;       // " of rte 1"
};

TGpxRoutePoints RoutePointsOf(const TGpxData& gpx)
{
    TGpxRoutePoints source;
    if (!gpx.Routes.empty()) {
        source.Route = &gpx.Routes.front();
        source.Points = &source.Route->Points;
        source.Kind = "rtept";
        source.Unnamed = "RTEPT";
        source.Suffix = " of rte 1";
        if (source.Points->empty())
            throw shell::Error("the route (<rte>) holds no route points (<rtept>)");
    } else if (!gpx.Waypoints.empty()) {
        source.Points = &gpx.Waypoints;
        source.Kind = "wpt";
        source.Unnamed = "WPT";
    } else {
        throw shell::Error("the file holds neither a route (<rte>) nor waypoints (<wpt>)");
    }
    return source;
}

// Appends the GPX's route points to the plan's empty route, numbered 1..N.
void AddRoutePoints(TRoutePlan& plan, const TGpxData& gpx, TGpxImport& import)
{
    const TGpxRoutePoints source = RoutePointsOf(gpx);
    const std::vector<TGpxPoint>& points = *source.Points;
    plan.tblRouteDetails.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const TGpxPoint& p = points[i];
        const TTextCutter cut(import,
                              PointName(source.Kind, static_cast<long long>(i) + 1, p.Name) + source.Suffix);
        TRouteWaypoint wp;
        wp.RouteWpId = static_cast<int>(i + 1);
        wp.WpName = cut("name", NameOr(p.Name, source.Unnamed, i + 1), kWpNameSize);
        wp.Latitude = p.Latitude;
        wp.Longitude = p.Longitude;
        wp.Description = cut("description", p.Description, kRouteWpDescriptionSize);
        plan.AddRouteWaypoint(std::move(wp)); // numbers it
    }
}

} // namespace

TGpxData ReadGpx(const shell::TXmlDocument& doc)
{
    if (doc.IsEmpty())
        throw shell::Error("the file holds no XML element");
    const shell::TXmlNode root = doc.Root();
    if (!Is(root, "gpx"))
        throw shell::Error("the file is not GPX: its root element is <" + root.Name() + ">");
    TGpxData data;
    for (const shell::TXmlNode& child : root.Children()) {
        if (Is(child, "wpt")) {
            data.Waypoints.push_back(ReadPoint(child, "wpt", static_cast<long long>(data.Waypoints.size()) + 1, ""));
        } else if (Is(child, "rte")) {
            TGpxRoute route;
            route.Name = ChildText(child, "name");
            route.Description = DescriptionOf(child);
            const std::string of = " of rte " + std::to_string(data.Routes.size() + 1);
            for (const shell::TXmlNode& c : child.Children())
                if (Is(c, "rtept"))
                    route.Points.push_back(ReadPoint(c, "rtept", static_cast<long long>(route.Points.size()) + 1, of));
            data.Routes.push_back(std::move(route));
        }
    }
    return data;
}

TGpxData LoadGpxFile(const std::string& fileName)
{
    shell::TXmlDocument doc;
    doc.LoadFromFile(fileName);
    return ReadGpx(doc);
}

void BuildLibraryGpx(const std::vector<TLibraryWaypoint>& library, shell::TXmlDocument& doc)
{
    shell::TXmlNode root = NewGpx(doc);
    for (const TLibraryWaypoint& wp : library) {
        shell::TXmlNode n = root.NodeNew("wpt");
        SetPosition(n, wp.Latitude, wp.Longitude, PointName("library waypoint", wp.WpId, wp.WpName));
        WriteTexts(n, wp.WpName, wp.Description);
    }
}

void BuildRouteGpx(const TRoutePlan& plan, shell::TXmlDocument& doc)
{
    shell::TXmlNode root = NewGpx(doc);
    shell::TXmlNode rte = root.NodeNew("rte");
    WriteTexts(rte, plan.tblRoute.RouteName, plan.tblRoute.Description);
    const TPassageTiming timing = CalcPassageTiming(plan.tblRoute, plan.tblRouteDetails);
    for (size_t i = 0; i < plan.tblRouteDetails.size(); ++i) {
        const TRouteWaypoint& wp = plan.tblRouteDetails[i];
        shell::TXmlNode n = rte.NodeNew("rtept");
        SetPosition(n, wp.Latitude, wp.Longitude, PointName("route waypoint", static_cast<long long>(i) + 1, wp.WpName));
        // The schema puts <time> before <name>.
        if (timing.Valid)
            n.WriteString("time", FormatUtcTime(timing.Eta[i].UtcSeconds));
        WriteTexts(n, wp.WpName, wp.Description);
    }
}

std::string CutTextsMessage(const TGpxImport& import)
{
    if (import.Cut.empty())
        return {};
    const size_t n = import.Cut.size();
    std::string text = std::to_string(n) + (n == 1 ? " text was" : " texts were") + " cut to fit their fields:";
    for (const std::string& line : import.Cut)
        text += "\n" + line;
    return text;
}

TGpxImport ImportGpxWaypoints(TRoutePlan& plan, const TGpxData& gpx)
{
    if (gpx.Waypoints.empty())
        throw shell::Error("the file holds no waypoint (<wpt>)");
    int highest = 0;
    for (const TLibraryWaypoint& wp : plan.tblLibrary)
        highest = std::max(highest, wp.WpId);
    if (static_cast<long long>(highest) + static_cast<long long>(gpx.Waypoints.size()) > INT_MAX)
        throw shell::Error("the library has no free waypoint numbers after " + std::to_string(highest));
    TGpxImport import;
    std::vector<TLibraryWaypoint> added;
    added.reserve(gpx.Waypoints.size());
    int next = highest;
    for (size_t i = 0; i < gpx.Waypoints.size(); ++i) {
        const TGpxPoint& p = gpx.Waypoints[i];
        const TTextCutter cut(import, PointName("wpt", static_cast<long long>(i) + 1, p.Name));
        TLibraryWaypoint wp;
        wp.WpId = ++next;
        wp.WpName = cut("name", NameOr(p.Name, "WPT", i + 1), kWpNameSize);
        wp.Latitude = p.Latitude;
        wp.Longitude = p.Longitude;
        wp.Description = cut("description", p.Description, kLibraryDescriptionSize);
        added.push_back(std::move(wp));
    }
    for (TLibraryWaypoint& wp : added)
        plan.AddLibraryWaypoint(std::move(wp));
    import.Added = added.size();
    return import;
}

size_t GpxRoutePointCount(const TGpxData& gpx)
{
    return RoutePointsOf(gpx).Points->size();
}

TGpxImport ReplaceRouteFromGpx(TRoutePlan& plan, const TGpxData& gpx)
{
    TGpxImport import;
    // Built aside and moved in whole, so a failure leaves the open plan as it was.
    TRoutePlan fresh;
    fresh.tblRoute = plan.tblRoute;
    AddRoutePoints(fresh, gpx, import);
    fresh.CalculateAll();
    plan.ReplaceRoute(std::move(fresh.tblRoute), std::move(fresh.tblRouteDetails));
    import.Added = plan.tblRouteDetails.size();
    return import;
}

TGpxImport RoutePlanFromGpx(TRoutePlan& plan, const TGpxData& gpx)
{
    const TGpxRoutePoints source = RoutePointsOf(gpx);
    TGpxImport import;
    TRoutePlan fresh;
    fresh.Init();
    if (source.Route) {
        const TTextCutter cut(import, PointName("rte", 1, source.Route->Name));
        if (!source.Route->Name.empty())
            fresh.tblRoute.RouteName = cut("name", source.Route->Name, kRouteNameSize);
        if (!source.Route->Description.empty())
            fresh.tblRoute.Description = cut("description", source.Route->Description, kRouteDescriptionSize);
    }
    AddRoutePoints(fresh, gpx, import);
    fresh.CalculateAll();
    plan.ReplaceRoute(std::move(fresh.tblRoute), std::move(fresh.tblRouteDetails));
    import.Added = plan.tblRouteDetails.size();
    return import;
}

} // namespace marovin
