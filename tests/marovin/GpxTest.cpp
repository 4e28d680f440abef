// GPX exchange: files of other programs, round trips of the library and the route, the
// schema's order and ranges in what we write, and files refused whole.
#include "marovin/core/Gpx.h"
#include "marovin/core/PassageTiming.h"
#include "marovin/core/RoutePlan.h"

#include "shell/core/Error.h"
#include "shell/core/Xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

using namespace marovin;

namespace {

// Fixtures come from the folder named by the ORVANEL_TEST_DATA macro, under its marovin subfolder.
const std::string kData = std::string(ORVANEL_TEST_DATA) + "/marovin/";

// Reads GPX from a string in the way LoadGpxFile reads a file; errors from parsing or from ReadGpx
// propagate for ErrorOf to catch.
TGpxData FromText(const std::string& text)
{
    shell::TXmlDocument doc;
    doc.LoadFromString(text);
    return ReadGpx(doc);
}

// Each of these builders serialises the document it builds, so tests can compare the text byte for
// byte or read it back.
std::string LibraryGpxText(const std::vector<TLibraryWaypoint>& library)
{
    shell::TXmlDocument doc;
    BuildLibraryGpx(library, doc);
    return doc.SaveToString();
}

std::string RouteGpxText(const TRoutePlan& plan)
{
    shell::TXmlDocument doc;
    BuildRouteGpx(plan, doc);
    return doc.SaveToString();
}

// The same meridian: GPX writes 180 as -180.
double LongitudeDifference(double a, double b)
{
    // remainder folds the difference into [-180, 180], so 180 against -180 gives 0 and 179 against
    // -179 gives 2.
    return std::fabs(std::remainder(a - b, 360.0));
}

// Runs f and returns the message of the shell::Error it throws, or "<no error>". Any other
// exception is not caught here and fails the test.
std::string ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const shell::Error& e) {
        return e.what();
    }
    return "<no error>";
}

TEST(Gpx, ReadsWhatAChartPlotterWrites)
{
    const TGpxData gpx = LoadGpxFile(kData + "gpx/plotter.gpx");
    // Metadata, extensions (their <name>s too) and the track (with its impossible
    // position) are passed over.
    ASSERT_EQ(gpx.Waypoints.size(), 3u);
    struct TExpected {
        const char* Name;
        const char* Description;
        double Latitude, Longitude;
    };
    // Names and descriptions come out unescaped (& and <) and at full length, since the
    // 30-character cut happens on import and not in ReadGpx. Longitude -180 is read as written.
    const TExpected expected[] = {
        {"Maas Center", "Pilot station & VTS", 52.0167, 3.88333}, // <desc> wins over <cmt>
        {"Equator <south>", "Only a comment", -0.000001, -5.123456789},
        {"A waypoint name far longer than thirty characters", "", -12.345678, -180},
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(gpx.Waypoints[i].Name, expected[i].Name);
        EXPECT_EQ(gpx.Waypoints[i].Description, expected[i].Description);
        // Exact equality: each parsed decimal must yield the same double as the literal.
        EXPECT_EQ(gpx.Waypoints[i].Latitude, expected[i].Latitude);
        EXPECT_EQ(gpx.Waypoints[i].Longitude, expected[i].Longitude);
    }
    ASSERT_EQ(gpx.Routes.size(), 2u);
    EXPECT_EQ(gpx.Routes[0].Name, "Maas - Ushant");
    EXPECT_EQ(gpx.Routes[0].Description, "Through the Dover Strait");
    ASSERT_EQ(gpx.Routes[0].Points.size(), 3u);
    EXPECT_EQ(gpx.Routes[0].Points[1].Name, "Dover Strait <SW lane>");
    EXPECT_EQ(gpx.Routes[0].Points[1].Description, "Keep to the lane");
    EXPECT_EQ(gpx.Routes[0].Points[2].Latitude, 48.5);
    EXPECT_EQ(gpx.Routes[1].Points.size(), 1u);
}

// The fixture library is numbered up to 300, so the three imported waypoints get 301, 302 and 303
// and are appended after the five existing entries.
TEST(Gpx, WaypointsJoinTheLibraryAfterTheHighestNumber)
{
    const TGpxData gpx = LoadGpxFile(kData + "gpx/plotter.gpx");
    TRoutePlan plan;
    plan.OpenLibrary(kData + "library.xml"); // numbers 1, 2, 7, 12, 300
    int changes = 0;
    plan.OnChanged = [&] { ++changes; };
    const TGpxImport import = ImportGpxWaypoints(plan, gpx);
    EXPECT_EQ(import.Added, 3u);
    // A cut is reported with the wpt's index in the file and the original name shortened to 40
    // characters plus "...".
    EXPECT_EQ(import.Cut, std::vector<std::string>(
                              {"wpt 3 \"A waypoint name far longer than thirty c...\": name cut to 30 characters"}));
    EXPECT_GT(changes, 0);
    // Five existing entries plus three imported.
    ASSERT_EQ(plan.tblLibrary.size(), 8u);
    EXPECT_EQ(plan.tblLibrary[4].WpId, 300);
    EXPECT_EQ(plan.tblLibrary[4].WpName, "Far north");
    EXPECT_EQ(plan.tblLibrary[5].WpId, 301);
    EXPECT_EQ(plan.tblLibrary[5].Description, "Pilot station & VTS");
    EXPECT_EQ(plan.tblLibrary[7].WpId, 303);
    EXPECT_EQ(plan.tblLibrary[7].WpName, "A waypoint name far longer tha"); // cut to 30

    // An empty library numbers from 1.
    TRoutePlan empty;
    ImportGpxWaypoints(empty, gpx);
    EXPECT_EQ(empty.tblLibrary.front().WpId, 1);

    // A file of routes only adds nothing to a library, and says so.
    TRoutePlan untouched;
    untouched.OpenLibrary(kData + "library.xml");
    // The refusal comes before any change, so the library keeps its five entries.
    EXPECT_EQ(ErrorOf([&] { ImportGpxWaypoints(untouched, FromText("<gpx><rte><rtept lat='1' lon='2'/></rte></gpx>")); }),
              "the file holds no waypoint (<wpt>)");
    EXPECT_EQ(untouched.tblLibrary.size(), 5u);
    TRoutePlan full;
    // The last number is 2147483646, and three more would pass 2147483647, the largest 32-bit
    // signed value. The import is refused whole and nothing is added.
    full.AddLibraryWaypoint({2147483646, "Last", 0, 0, ""});
    EXPECT_EQ(ErrorOf([&] { ImportGpxWaypoints(full, gpx); }),
              "the library has no free waypoint numbers after 2147483646");
    EXPECT_EQ(full.tblLibrary.size(), 1u);
}

// RoutePlanFromGpx replaces the whole plan, even one already open. The header takes the first
// route's name and description, and the rest comes from a new plan, so the timing of
// route-timed.mvx is dropped.
TEST(Gpx, ANewRoutePlanFromTheFirstRouteOrElseTheWaypoints)
{
    const TGpxData gpx = LoadGpxFile(kData + "gpx/plotter.gpx");
    TRoutePlan plan;
    plan.OpenVoyage(kData + "route-timed.mvx");
    RoutePlanFromGpx(plan, gpx);
    EXPECT_EQ(plan.tblRoute.RouteName, "Maas - Ushant");
    EXPECT_EQ(plan.tblRoute.Description, "Through the Dover Strait");
    EXPECT_EQ(plan.tblRoute.RouteNo, "01/2011"); // the rest as in a new route plan
    EXPECT_EQ(plan.tblRoute.PlannedSpeed, 0);    // no timing carried over
    EXPECT_EQ(plan.tblRoute.DepartureTime, "");
    // Route waypoints are numbered from 1 in file order.
    ASSERT_EQ(plan.tblRouteDetails.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plan.tblRouteDetails[i].OrdNumber, i + 1);
        EXPECT_EQ(plan.tblRouteDetails[i].RouteWpId, i + 1);
    }
    // Calculated: the legs of route.mvx.
    EXPECT_EQ(plan.tblRouteDetails[0].CalcDistance, 111.38);
    EXPECT_EQ(plan.tblRouteDetails[1].CalcCourse, 242.3);
    EXPECT_EQ(plan.tblRoute.WpCount, 3);
    EXPECT_NEAR(plan.tblRoute.Distance, 427.6, 1e-9);

    // With no route, the <wpt>s in file order become the route, and the header keeps the default
    // name.
    TGpxData noRoute = gpx;
    noRoute.Routes.clear();
    RoutePlanFromGpx(plan, noRoute);
    EXPECT_EQ(plan.tblRoute.RouteName, "RouteName");
    ASSERT_EQ(plan.tblRouteDetails.size(), 3u);
    EXPECT_EQ(plan.tblRouteDetails[1].WpName, "Equator <south>");
    EXPECT_EQ(plan.tblRouteDetails[0].Description, "Pilot station & VTS");

    // The refusal leaves the plan with its three waypoints.
    EXPECT_EQ(ErrorOf([&] { RoutePlanFromGpx(plan, FromText("<gpx version='1.1'/>")); }),
              "the file holds neither a route (<rte>) nor waypoints (<wpt>)");
    EXPECT_EQ(plan.tblRouteDetails.size(), 3u);
}

// Importing a route into an open route plan replaces its waypoints; the header the
// user wrote, its timing included, stays.
TEST(Gpx, ARouteImportReplacesTheWaypointsOnly)
{
    TRoutePlan plan;
    OpenRoutePlanAsProgram(plan, kData + "route-timed.mvx");
    // This is a copy taken before the import. Its WpCount and Distance are later taken from the
    // result, so the tuple comparison checks that every other field stayed.
    TRouteHeader header = plan.tblRoute;
    int changes = 0;
    plan.OnChanged = [&] { ++changes; };
    const TGpxImport import = ReplaceRouteFromGpx(plan, LoadGpxFile(kData + "gpx/plotter.gpx"));
    EXPECT_EQ(import.Added, 3u);
    EXPECT_TRUE(import.Cut.empty());
    EXPECT_GT(changes, 0);
    ASSERT_EQ(plan.tblRouteDetails.size(), 3u);
    EXPECT_EQ(plan.tblRouteDetails[2].WpName, "Off Ushant");
    EXPECT_EQ(plan.tblRouteDetails[2].OrdNumber, 3);
    // Only the totals follow the new waypoints.
    EXPECT_EQ(plan.tblRoute.WpCount, 3);
    EXPECT_NEAR(plan.tblRoute.Distance, 427.6, 1e-9);
    header.WpCount = plan.tblRoute.WpCount;
    header.Distance = plan.tblRoute.Distance;
    const auto fields = [](const TRouteHeader& h) {
        return std::make_tuple(h.RouteId, h.RouteNo, h.RouteName, h.Departure, h.Destination, h.Description, h.Charts,
                               h.Distance, h.WpCount, h.PlannedSpeed, h.DepartureTime);
    };
    EXPECT_EQ(fields(plan.tblRoute), fields(header));
    // The kept timing must still be valid over the new legs.
    EXPECT_TRUE(CalcPassageTiming(plan.tblRoute, plan.tblRouteDetails).Valid);
}

// Points without a name are named by their kind and place in the file; a file whose
// route has no points is refused, and the plan stays as it was.
TEST(Gpx, UnnamedPointsAndEmptyRoutes)
{
    // An unnamed or blank-named point gets its element kind and 1-based index, as in WPT 1 or
    // RTEPT 2. Only the first route counts: in the empty route case the second, non-empty route
    // does not save the import.
    const struct {
        const char* Name;
        const char* File;
        std::vector<std::string> Route;   // names of the imported route; empty: refused
        std::vector<std::string> Library; // names added to the library; empty: refused
        const char* Error;                // of the refused route import
    } cases[] = {
        {"waypoints",
         "<gpx><wpt lat='1' lon='1'/><wpt lat='2' lon='2'><name>Bravo</name></wpt><wpt lat='3' lon='3'>"
         "<name> </name></wpt></gpx>",
         {"WPT 1", "Bravo", "WPT 3"},
         {"WPT 1", "Bravo", "WPT 3"},
         ""},
        {"route points",
         "<gpx><wpt lat='9' lon='9'/><rte><rtept lat='1' lon='1'><name>Alpha</name></rtept>"
         "<rtept lat='2' lon='2'/></rte></gpx>",
         {"Alpha", "RTEPT 2"},
         {"WPT 1"},
         ""},
        {"empty route",
         "<gpx><wpt lat='9' lon='9'><name>Nine</name></wpt><rte><name>Empty</name></rte>"
         "<rte><rtept lat='1' lon='1'/></rte></gpx>",
         {},
         {"Nine"},
         "the route (<rte>) holds no route points (<rtept>)"},
        {"nothing", "<gpx version='1.1'/>", {}, {},
         "the file holds neither a route (<rte>) nor waypoints (<wpt>)"},
    };
    for (const auto& c : cases) {
        const TGpxData gpx = FromText(c.File);
        TRoutePlan plan;
        // Each case starts from route-timed.mvx, whose route is named "Rotterdam - Lisboa".
        OpenRoutePlanAsProgram(plan, kData + "route-timed.mvx");
        const std::vector<TRouteWaypoint> before = plan.tblRouteDetails;
        // Both imports run in turn on the same plan: ReplaceRouteFromGpx first, then
        // RoutePlanFromGpx over its result. A refused import must leave the waypoint count and the
        // route name as they were.
        for (auto import : {ReplaceRouteFromGpx, RoutePlanFromGpx}) {
            if (c.Route.empty()) {
                EXPECT_EQ(ErrorOf([&] { import(plan, gpx); }), c.Error) << c.Name;
                // GpxRoutePointCount refuses the same files with the same message. Otherwise it
                // counts the points an import takes, the <wpt>s included when there is no route.
                EXPECT_EQ(ErrorOf([&] { GpxRoutePointCount(gpx); }), c.Error) << c.Name;
                EXPECT_EQ(plan.tblRouteDetails.size(), before.size()) << c.Name;
                EXPECT_EQ(plan.tblRoute.RouteName, "Rotterdam - Lisboa") << c.Name;
                continue;
            }
            import(plan, gpx);
            std::vector<std::string> names;
            for (const TRouteWaypoint& wp : plan.tblRouteDetails)
                names.push_back(wp.WpName);
            EXPECT_EQ(names, c.Route) << c.Name;
            EXPECT_EQ(GpxRoutePointCount(gpx), c.Route.size()) << c.Name;
        }
        // The library takes the <wpt>s, whatever the routes hold.
        TRoutePlan library;
        // A fresh plan each time, so the added names are only those of the file.
        const std::string error = ErrorOf([&] { ImportGpxWaypoints(library, gpx); });
        std::vector<std::string> added;
        for (const TLibraryWaypoint& wp : library.tblLibrary)
            added.push_back(wp.WpName);
        EXPECT_EQ(added, c.Library) << c.Name;
        EXPECT_EQ(error, c.Library.empty() ? "the file holds no waypoint (<wpt>)" : "<no error>") << c.Name;
    }
}

// Every text cut to its field on the way in is named once, in file order.
TEST(Gpx, CutTextsAreNamed)
{
    // Each text is over its limit: a name of 35 against 30, a description of 120 against 100, a
    // route name of 60 against 50, and a route point description of 60 against 50.
    const std::string longName(35, 'N');
    const std::string longDescription(120, 'd');
    const TGpxData gpx = FromText("<gpx><wpt lat='1' lon='1'><name>" + longName + "</name><desc>" + longDescription +
                                  "</desc></wpt><rte><name>" + std::string(60, 'R') +
                                  "</name><rtept lat='1' lon='1'/><rtept lat='2' lon='2'><name>Two</name><desc>" +
                                  std::string(60, 'x') + "</desc></rtept></rte></gpx>");
    // A 35-character name is quoted whole, since only names over 40 are shortened in messages.
    const std::string wpt = "wpt 1 \"" + std::string(35, 'N') + "\"";
    TRoutePlan library;
    TGpxImport import = ImportGpxWaypoints(library, gpx);
    EXPECT_EQ(import.Cut, std::vector<std::string>({wpt + ": name cut to 30 characters",
                                                    wpt + ": description cut to 100 characters"}));
    // CutTextsMessage heads the entries with their count and joins them with line feeds.
    EXPECT_EQ(CutTextsMessage(import), "2 texts were cut to fit their fields:\n" + import.Cut[0] + "\n" + import.Cut[1]);

    TRoutePlan plan;
    plan.Init();
    import = ReplaceRouteFromGpx(plan, gpx); // the header stays: the route's name is not taken
    // With the header kept, only the route point's description is cut, and a count of one reads "1
    // text was".
    EXPECT_EQ(CutTextsMessage(import),
              "1 text was cut to fit their fields:\nrtept 2 \"Two\" of rte 1: description cut to 50 characters");
    import = RoutePlanFromGpx(plan, gpx);
    // RoutePlanFromGpx also takes the route's name, so that cut comes first, in file order.
    EXPECT_EQ(import.Cut, std::vector<std::string>({"rte 1 \"" + std::string(40, 'R') +
                                                        "...\": name cut to 50 characters",
                                                    "rtept 2 \"Two\" of rte 1: description cut to 50 characters"}));
    // No cuts give no message.
    EXPECT_EQ(CutTextsMessage(TGpxImport{}), "");
}

TEST(Gpx, LibraryAndRouteSurviveARoundTrip)
{
    TRoutePlan plan;
    plan.OpenLibrary(kData + "library.xml");
    // The name holds a tab, quotes and XML markup characters, and the description a carriage
    // return, so both must survive escaping. Number 400 lands sixth, after the five library
    // entries.
    plan.AddLibraryWaypoint({400, "Tab\tand \"quotes\" & <tags>", 12.3456789, -123.4567891, "Line one\rline two"});
    const TGpxData library = FromText(LibraryGpxText(plan.tblLibrary));
    ASSERT_EQ(library.Waypoints.size(), plan.tblLibrary.size());
    TRoutePlan back;
    // Numbers are not compared, because the import into an empty library numbers from 1.
    ImportGpxWaypoints(back, library);
    for (size_t i = 0; i < plan.tblLibrary.size(); ++i) {
        const TLibraryWaypoint& a = plan.tblLibrary[i];
        const TLibraryWaypoint& b = back.tblLibrary[i];
        EXPECT_EQ(b.WpName, a.WpName);
        EXPECT_NEAR(b.Latitude, a.Latitude, 1e-6) << a.WpName;
        // Longitudes are compared modulo 360, since 180 may come back as -180.
        EXPECT_LE(LongitudeDifference(b.Longitude, a.Longitude), 1e-6) << a.WpName;
    }
    EXPECT_EQ(back.tblLibrary[5].Description, "Line one\nline two"); // GPX lines end in a line feed

    TRoutePlan route;
    OpenRoutePlanAsProgram(route, kData + "route-timed.mvx");
    TRoutePlan routeBack;
    // Through a route GPX the names, descriptions and positions come back, and the recalculated
    // leg distances must match.
    RoutePlanFromGpx(routeBack, FromText(RouteGpxText(route)));
    EXPECT_EQ(routeBack.tblRoute.RouteName, route.tblRoute.RouteName);
    EXPECT_EQ(routeBack.tblRoute.Description, route.tblRoute.Description);
    ASSERT_EQ(routeBack.tblRouteDetails.size(), route.tblRouteDetails.size());
    for (size_t i = 0; i < route.tblRouteDetails.size(); ++i) {
        const TRouteWaypoint& a = route.tblRouteDetails[i];
        const TRouteWaypoint& b = routeBack.tblRouteDetails[i];
        EXPECT_EQ(b.WpName, a.WpName);
        EXPECT_EQ(b.Description, a.Description);
        EXPECT_NEAR(b.Latitude, a.Latitude, 1e-6);
        EXPECT_NEAR(b.Longitude, a.Longitude, 1e-6);
        EXPECT_EQ(b.CalcDistance, a.CalcDistance);
    }
}

// A chart plotter's seven decimals are kept through the import and the save of our own
// files: no waypoint moves because it was saved.
TEST(Gpx, SevenDecimalPositionsSurviveImportAndSave)
{
    // Positions with seven decimals, as a chart plotter writes them.
    const TGpxData gpx = FromText("<gpx version=\"1.1\" creator=\"plotter\">"
                                  "<wpt lat=\"37.7749295\" lon=\"-122.4194155\"><name>Golden Gate</name></wpt>"
                                  "<wpt lat=\"-33.8567844\" lon=\"151.2152967\"><name>Sydney</name></wpt>"
                                  "<rte><name>Crossing</name>"
                                  "<rtept lat=\"37.7749295\" lon=\"-122.4194155\"><name>A</name></rtept>"
                                  "<rtept lat=\"21.3069444\" lon=\"-157.8583333\"><name>B</name></rtept>"
                                  "<rtept lat=\"-33.8567844\" lon=\"151.2152967\"><name>C</name></rtept>"
                                  "</rte></gpx>");
    // The files go to the test framework's temporary folder.
    const std::string folder = ::testing::TempDir();

    TRoutePlan library;
    ImportGpxWaypoints(library, gpx);
    library.SaveLibrary(folder + "seven.xml");
    TRoutePlan libraryBack;
    libraryBack.OpenLibrary(folder + "seven.xml");
    ASSERT_EQ(libraryBack.tblLibrary.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Exact equality: the library file must keep every digit the GPX had.
        EXPECT_EQ(libraryBack.tblLibrary[i].Latitude, gpx.Waypoints[i].Latitude);
        EXPECT_EQ(libraryBack.tblLibrary[i].Longitude, gpx.Waypoints[i].Longitude);
    }

    TRoutePlan route;
    RoutePlanFromGpx(route, gpx);
    route.WriteRoutePlan(folder + "seven.mvx");
    TRoutePlan routeBack;
    routeBack.OpenVoyage(folder + "seven.mvx");
    ASSERT_EQ(routeBack.tblRouteDetails.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(routeBack.tblRouteDetails[i].Latitude, gpx.Routes[0].Points[i].Latitude);
        EXPECT_EQ(routeBack.tblRouteDetails[i].Longitude, gpx.Routes[0].Points[i].Longitude);
    }
    // The temporary files are removed, and a failed removal is ignored.
    std::remove((folder + "seven.xml").c_str());
    std::remove((folder + "seven.mvx").c_str());
}

TEST(Gpx, LibraryFileIsWrittenByteForByte)
{
    const std::vector<TLibraryWaypoint> library = {
        {1, "Maas Center", 52.0167, 3.88333, "Pilot & VTS"},
        {7, "", -12.3457, 180, ""},
    };
    // The written file uses CRLF line ends and two-space indentation, positions with six decimals,
    // and & escaped. An empty name and description are left out, so that waypoint closes itself.
    // 180 is written as -180, and no waypoint numbers appear.
    EXPECT_EQ(LibraryGpxText(library),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<gpx version=\"1.1\" creator=\"Marovin\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\r\n"
              "  <wpt lat=\"52.016700\" lon=\"3.883330\">\r\n"
              "    <name>Maas Center</name>\r\n"
              "    <desc>Pilot &amp; VTS</desc>\r\n"
              "  </wpt>\r\n"
              "  <wpt lat=\"-12.345700\" lon=\"-180.000000\"/>\r\n"
              "</gpx>\r\n");
}

// Child elements of <wpt>, <rtept> and <rte> in the order the GPX 1.1 schema gives them.
const std::vector<std::string> kWptOrder = {"ele",  "time", "magvar", "geoidheight", "name", "cmt",
                                            "desc", "src",  "link",   "sym",         "type", "fix",
                                            "sat",  "hdop", "vdop",   "pdop",        "ageofdgpsdata",
                                            "dgpsid", "extensions"};
// In <rte>, rtept comes after every other child.
const std::vector<std::string> kRteOrder = {"name", "cmt", "desc", "src", "link", "number", "type", "extensions",
                                            "rtept"};
const std::vector<std::string> kGpxOrder = {"metadata", "wpt", "rte", "trk", "extensions"};

// Each child name is searched from the previous match onward. Repeats such as several rtept pass,
// but an earlier element after a later one, or a name not in the list, fails. The ASSERT here ends
// only this helper.
void ExpectSchemaOrder(const shell::TXmlNode& node, const std::vector<std::string>& order)
{
    size_t at = 0;
    for (const shell::TXmlNode& c : node.Children()) {
        const auto it = std::find(order.begin() + static_cast<std::ptrdiff_t>(at), order.end(), c.Name());
        ASSERT_NE(it, order.end()) << "<" << c.Name() << "> out of order in <" << node.Name() << ">";
        at = static_cast<size_t>(it - order.begin());
    }
}

void ExpectPointInRange(const shell::TXmlNode& point)
{
    // An optional minus, one to three integer digits and six to nine decimals; an exponent or a
    // decimal comma fails.
    static const std::regex decimal(R"(-?[0-9]{1,3}\.[0-9]{6,9})");
    const std::string lat = point.Attribute("lat").value_or("");
    const std::string lon = point.Attribute("lon").value_or("");
    EXPECT_TRUE(std::regex_match(lat, decimal)) << lat;
    EXPECT_TRUE(std::regex_match(lon, decimal)) << lon;
    // lat must be within ±90 and lon in [-180, 180), so 180 itself must be written as -180.
    EXPECT_LE(std::fabs(std::stod(lat)), 90.0) << lat;
    EXPECT_GE(std::stod(lon), -180.0) << lon;
    EXPECT_LT(std::stod(lon), 180.0) << lon;
    // rtept follows the same child order as wpt.
    ExpectSchemaOrder(point, kWptOrder);
}

TEST(Gpx, WrittenFilesKeepTheSchemasOrderAndRanges)
{
    TRoutePlan plan;
    plan.Init();
    // 10 knots from 20:00 at +12:00, so the ETAs can be checked in UTC below.
    SetPassageTiming(plan.tblRoute, 10, "2026-12-31T20:00:00+12:00");
    const struct {
        double Latitude, Longitude;
        const char* Expected; // lon as written
    } points[] = {
        {10, 179, "179.000000"},
        {10, 180, "-180.000000"},          // the same meridian, named as GPX wants it
        {-90, 359.5, "-0.500000"},         // longitudes up to 360 are kept east of 180
        {90, 179.9999999996, "-180.000000"}, // rounds onto the meridian
        {0.1234567891, -0.0, "0.000000"},
    };
    // Every point gets the same name, with a control character, markup characters and CRLF, and
    // the same description with a broken UTF-8 byte.
    for (const auto& p : points)
        plan.AddRouteWaypoint({0, 0, p.Latitude, p.Longitude, 0, 0, 1, "Wp \x01<&>\r\nnext", "\xC3(bad UTF-8"});
    // CalculateAll fills the legs that the ETAs need.
    plan.CalculateAll();

    shell::TXmlDocument doc;
    BuildRouteGpx(plan, doc);
    shell::TXmlDocument parsed;
    // The written text is parsed back, so the checks see what a reader would.
    parsed.LoadFromString(doc.SaveToString());
    const shell::TXmlNode root = parsed.Root();
    EXPECT_EQ(root.Name(), "gpx");
    EXPECT_EQ(root.Attribute("version"), "1.1");
    EXPECT_EQ(root.Attribute("creator"), "Marovin");
    EXPECT_EQ(root.Attribute("xmlns"), "http://www.topografix.com/GPX/1/1");
    ExpectSchemaOrder(root, kGpxOrder);
    const std::vector<shell::TXmlNode> rte = root.Children();
    // A route file holds only the <rte>, with no <wpt>.
    ASSERT_EQ(rte.size(), 1u);
    ExpectSchemaOrder(rte[0], kRteOrder);
    const std::vector<shell::TXmlNode> rtepts = rte[0].FindNodes("rtept");
    ASSERT_EQ(rtepts.size(), 5u);
    for (size_t i = 0; i < rtepts.size(); ++i) {
        ExpectPointInRange(rtepts[i]);
        EXPECT_EQ(rtepts[i].Attribute("lon"), points[i].Expected);
        // Texts made fit for XML: no control character, lines ending in a line feed, a
        // broken UTF-8 byte replaced.
        EXPECT_EQ(rtepts[i].ReadString("name"), "Wp <&>\nnext");
        EXPECT_EQ(rtepts[i].ReadString("desc"), "\xEF\xBF\xBD(bad UTF-8");
    }
    EXPECT_EQ(rtepts[0].Attribute("lat"), "10.000000");
    // Latitudes take at least six and up to nine decimals: 0.1234567891 becomes 0.123456789.
    EXPECT_EQ(rtepts[4].Attribute("lat"), "0.123456789");
    // ETAs in UTC: departure 20:00 at +12:00 is 08:00Z, then 59.09 nm at 10 kn = 5:55.
    EXPECT_EQ(rtepts[0].ReadString("time"), "2026-12-31T08:00:00Z");
    EXPECT_EQ(rtepts[1].ReadString("time"), "2026-12-31T13:55:00Z");

    // Without timing there is no <time>.
    SetPassageTiming(plan.tblRoute, 0, "");
    EXPECT_EQ(RouteGpxText(plan).find("<time>"), std::string::npos);

    TRoutePlan library;
    library.OpenLibrary(kData + "library.xml");
    // The library file must keep the same order and ranges.
    parsed.LoadFromString(LibraryGpxText(library.tblLibrary));
    ExpectSchemaOrder(parsed.Root(), kGpxOrder);
    for (const shell::TXmlNode& wpt : parsed.Root().FindNodes("wpt"))
        ExpectPointInRange(wpt);
}

// BuildLibraryGpx refuses the whole list at a bad position, even after a valid first entry. The
// message gives the number, the name in quotes only when it is not empty, and the value as
// printed, such as nan or inf. Writing accepts longitudes from -180 up to 360, wider than the -180
// to 180 of reading.
TEST(Gpx, PositionsThatCannotBeWrittenAreRefusedNamingTheWaypoint)
{
    const struct {
        TLibraryWaypoint Waypoint;
        const char* Message;
    } cases[] = {
        {{3, "North", 95, 0, ""}, "library waypoint 3 \"North\": latitude 95 is not between -90 and 90"},
        {{4, "", NAN, 0, ""}, "library waypoint 4: latitude nan is not between -90 and 90"},
        {{5, "West", 0, -181, ""}, "library waypoint 5 \"West\": longitude -181 is not between -180 and 360"},
        {{6, "Far", 0, INFINITY, ""}, "library waypoint 6 \"Far\": longitude inf is not between -180 and 360"},
    };
    for (const auto& c : cases) {
        shell::TXmlDocument doc;
        EXPECT_EQ(ErrorOf([&] { BuildLibraryGpx({{1, "Fine", 1, 1, ""}, c.Waypoint}, doc); }), c.Message);
    }
}

TEST(Gpx, BadFilesAreRefusedNamingThePoint)
{
    // A decimal comma is not a number. Neither is inf, which is refused as not a number rather
    // than as out of range.
    const struct {
        const char* File;
        const char* Message;
    } cases[] = {
        {"not-gpx.gpx", "the file is not GPX: its root element is <Library>"},
        {"wpt-without-lat.gpx", "wpt 2 \"Bravo\": no lat attribute"},
        {"rtept-latitude-beyond-90.gpx", "rtept 3 \"Charlie\" of rte 1: latitude \"90.5\" is not between -90 and 90"},
        {"wpt-longitude-not-a-number.gpx", "wpt 1: longitude \"12,5\" is not a number"},
        {"wpt-longitude-beyond-180.gpx", "wpt 2 \"Delta\": longitude \"180.5\" is not between -180 and 180"},
        {"wpt-latitude-infinite.gpx", "wpt 1 \"Echo\": latitude \"inf\" is not a number"},
        {"not-xml.gpx", "Invalid XML in "},
    };
    for (const auto& c : cases) {
        const std::string message = ErrorOf([&] { LoadGpxFile(kData + "gpx/broken/" + c.File); });
        // rfind from 0 checks that the message starts with the expected text, as the XML error
        // goes on after "Invalid XML in ".
        EXPECT_EQ(message.rfind(c.Message, 0), 0u) << c.File << ": " << message;
    }
    // A long name or value is shortened in the message.
    const std::string longName(100, 'x');
    // A name or value over 40 characters is shown as its first 40 plus "...".
    EXPECT_EQ(ErrorOf([&] { FromText("<gpx><wpt lon='1'><name>" + longName + "</name></wpt></gpx>"); }),
              "wpt 1 \"" + std::string(40, 'x') + "...\": no lat attribute");
    EXPECT_EQ(ErrorOf([&] { FromText("<gpx><wpt lat='1' lon='" + longName + "'/></gpx>"); }),
              "wpt 1: longitude \"" + std::string(40, 'x') + "...\" is not a number");
    // An empty document says so too.
    EXPECT_EQ(ErrorOf([] { ReadGpx(shell::TXmlDocument()); }), "the file holds no XML element");
}

} // namespace
