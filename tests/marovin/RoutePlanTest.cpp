// The route plan document: files byte for byte, the route calculation and commands, the
// library loading rules, broken files.
#include "marovin/core/RoutePlan.h"
#include "marovin/core/RouteReportData.h"
#include "marovin/core/UtilsMarovin.h"
#include "marovin/core/UtilsMarovinCalc.h"

#include "shell/core/Error.h"
#include "shell/core/Xml.h"

#include "tests/common/TempFolder.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

using namespace marovin;
namespace fs = std::filesystem;

namespace {

using testing_support::ReadBytes;
using testing_support::TTempFolder;

// Fixtures and expected files sit in the marovin subfolder of the build-time test data folder.
// Every path below is this prefix plus a file name, so the prefix keeps its trailing "/".
const std::string kData = std::string(ORVANEL_TEST_DATA) + "/marovin/";

// Writes in binary mode so CR and LF bytes reach the file unchanged. The stream is a temporary, so
// it is flushed and closed at the end of the statement, before any later read of the same path.
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Builds a route waypoint from only the fields a test cares about; all other fields keep the
// type's defaults. A RouteWpId given here is not kept across a save: the saving test passes 7, 2
// and 5 and reads back 1, 2 and 3.
TRouteWaypoint Wp(const std::string& name, double lat, double lon, int routeWpId = 0)
{
    TRouteWaypoint wp;
    wp.RouteWpId = routeWpId;
    wp.WpName = name;
    wp.Latitude = lat;
    wp.Longitude = lon;
    return wp;
}

// The waypoint pushed before Init proves that Init empties the waypoint table rather than leaving
// it as it was.
TEST(RoutePlan, InitFillsTheNewRouteDefaults)
{
    TRoutePlan plan;
    plan.tblRouteDetails.push_back(Wp("left over", 1, 1));
    plan.Init();
    EXPECT_EQ(plan.tblRoute.RouteId, 1);
    EXPECT_EQ(plan.tblRoute.RouteNo, "01/2011");
    EXPECT_EQ(plan.tblRoute.RouteName, "RouteName");
    EXPECT_EQ(plan.tblRoute.Departure, "Departure");
    EXPECT_EQ(plan.tblRoute.Destination, "Destination");
    EXPECT_EQ(plan.tblRoute.Description, "Description");
    // The three lines of the charts text are separated by single carriage returns, not CR LF. The
    // new-plan test below shows the writer stores them that way too.
    EXPECT_EQ(plan.tblRoute.Charts, "Charts:\rList of Lights:\rALRS:");
    EXPECT_EQ(plan.tblRoute.Distance, 0);
    EXPECT_EQ(plan.tblRoute.WpCount, 0);
    EXPECT_TRUE(plan.tblRouteDetails.empty());
}

// Round trip: opening, recalculating and writing must reproduce the fixture byte for byte. So
// CalculateAll on a saved route must give exactly the figures already stored, and the writer's
// layout, escaping and number text must match the fixture.
TEST(RoutePlan, RoutePlanAndLibraryFilesAreByteExact)
{
    TTempFolder tmp;
    TRoutePlan plan;
    plan.OpenVoyage(kData + "route.mvx");
    plan.CalculateAll();
    plan.WriteRoutePlan(tmp.File("route.mvx"));
    EXPECT_EQ(ReadBytes(tmp.File("route.mvx")), ReadBytes(kData + "route.mvx"));

    // The library is opened into the plan that already holds the route. The route values checked
    // below are read after this load, so they also show that a library load leaves the route
    // alone.
    plan.OpenLibrary(kData + "library.xml");
    plan.SaveLibrary(tmp.File("library.xml"));
    EXPECT_EQ(ReadBytes(tmp.File("library.xml")), ReadBytes(kData + "library.xml"));

    // Values as read: entities, the carriage returns of the charts, empty texts.
    EXPECT_EQ(plan.tblRoute.Description, "Via the \"Dover Strait\" & Ushant TSS");
    EXPECT_EQ(plan.tblRoute.Charts, "Charts: BA 2449, BA 2675\rList of Lights: NP 75\rALRS: NP 281(1)");
    EXPECT_EQ(plan.tblRouteDetails[1].WpName, "Dover Strait <SW lane>");
    EXPECT_EQ(plan.tblRouteDetails[1].Description, "");
    ASSERT_EQ(plan.tblLibrary.size(), 5u);
    EXPECT_EQ(plan.tblLibrary[2].WpName, "Dateline & \"North\"");
    EXPECT_EQ(plan.tblLibrary[3].WpName, "S\u00E3o Vicente");
    // Exact double equality is intended here. The small negative latitude must come back without
    // rounding, and the byte comparison above would catch any change in its saved text.
    EXPECT_EQ(plan.tblLibrary[3].Latitude, -1.234e-3);
}

// Right after Init, a plan writes the declaration, a Header block and the Route block, with CR LF
// line ends and two-space indents. No Waypoints element appears, because the waypoint table is
// empty.
TEST(RoutePlan, NewRoutePlanSavesHeaderRouteAndDefaults)
{
    TTempFolder tmp;
    TRoutePlan plan;
    plan.Init();
    plan.WriteRoutePlan(tmp.File("new.mvx"));
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<RoutePlan>\r\n"
        "  <Header>\r\n"
        "    <Contents>Marovin</Contents>\r\n"
        "    <Version>9.1.0.1</Version>\r\n"
        "    <CalcMethod>Marovin</CalcMethod>\r\n"
        "  </Header>\r\n"
        "  <Route>\r\n"
        "    <RouteId>1</RouteId>\r\n"
        "    <RouteNo>01/2011</RouteNo>\r\n"
        "    <RouteName>RouteName</RouteName>\r\n"
        "    <Departure>Departure</Departure>\r\n"
        "    <Destination>Destination</Destination>\r\n"
        "    <Description>Description</Description>\r\n"
        "    <Charts>Charts:\rList of Lights:\rALRS:</Charts>\r\n"
        "    <Distance>0</Distance>\r\n"
        "    <WpCount>0</WpCount>\r\n"
        "  </Route>\r\n"
        "</RoutePlan>\r\n";
    // The comparison is on raw bytes, so any change in indent, line end, element order or number
    // text fails here.
    EXPECT_EQ(ReadBytes(tmp.File("new.mvx")), expected);

    // An empty library is a root without children and reopens empty.
    plan.SaveLibrary(tmp.File("empty.xml"));
    // An empty library is written as an opening and a closing root tag on one line, not as a
    // self-closing element.
    EXPECT_EQ(ReadBytes(tmp.File("empty.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Library></Library>\r\n");
    // NewLibraryContent leaves one default waypoint in the library (see the creation test). An
    // empty table after the open below can therefore only come from the opened file replacing it.
    plan.NewLibraryContent();
    plan.OpenLibrary(tmp.File("empty.xml"));
    EXPECT_TRUE(plan.tblLibrary.empty());
}

// Positions typed in degrees and minutes come back in the same minutes, in the route and
// in the library.
TEST(RoutePlan, SavingNumbersWaypointsByPositionAndKeepsTypedPositions)
{
    TTempFolder tmp;
    TRoutePlan plan;
    plan.Init();
    // The ids 7, 2 and 5 are out of order on purpose. After save and reopen they read 1, 2 and 3,
    // so the saved RouteWpId follows the waypoint's position.
    plan.AddRouteWaypoint(Wp("A", 10, 10, 7));
    // 33°50'S is -(33 + 50/60) = -33.8333… degrees, and 122°12.35'W is -(122 + 12.35/60) =
    // -122.2058333… degrees. The typed minutes must come back as 50.000 and 12.350.
    plan.AddRouteWaypoint(Wp("B", -(33 + 50.0 / 60), -(122 + 12.35 / 60), 2));
    // 179°52'E lies close to the date line. It checks that minutes near 180 neither round up into
    // a new degree nor switch hemisphere.
    plan.AddRouteWaypoint(Wp("C", 12, 179 + 52.0 / 60, 5));
    plan.CalculateAll();
    plan.WriteRoutePlan(tmp.File("r.mvx"));
    const std::string text = ReadBytes(tmp.File("r.mvx"));
    // 12.35/60 = 0.20583333… is written with twelve decimals as -122.205833333333. That is enough
    // for the minutes to read back as 12.350.
    EXPECT_NE(text.find("<Longitude>-122.205833333333</Longitude>"), std::string::npos);

    TRoutePlan reopened;
    reopened.OpenVoyage(tmp.File("r.mvx"));
    ASSERT_EQ(reopened.tblRouteDetails.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reopened.tblRouteDetails[i].RouteWpId, i + 1);
    EXPECT_EQ(reopened.tblRouteDetails[1].CalcLatitude(), "33\u00B0 50.000' S");
    EXPECT_EQ(reopened.tblRouteDetails[1].CalcLongitude(), "122\u00B0 12.350' W");
    EXPECT_EQ(reopened.tblRouteDetails[2].CalcLongitude(), "179\u00B0 52.000' E");
    // The reopened plan is written again without a new calculation. Identical bytes show that
    // numbers read from a file and written back do not drift.
    reopened.WriteRoutePlan(tmp.File("again.mvx"));
    EXPECT_EQ(ReadBytes(tmp.File("again.mvx")), text) << "a second save moves nothing";

    TRoutePlan library;
    // The braces fill WpId, name, latitude, longitude and an empty description, in that order. The
    // value 17.123 minutes checks that three decimals of a minute survive the library file as
    // well.
    library.AddLibraryWaypoint({1, "Sydney Heads", -(33 + 50.0 / 60), 151 + 17.123 / 60, ""});
    library.AddLibraryWaypoint({2, "Dateline", 12.5, 179 + 52.0 / 60, ""});
    library.SaveLibrary(tmp.File("l.xml"));
    TRoutePlan libraryBack;
    libraryBack.OpenLibrary(tmp.File("l.xml"));
    ASSERT_EQ(libraryBack.tblLibrary.size(), 2u);
    EXPECT_EQ(libraryBack.tblLibrary[0].CalcLatitude(), "33\u00B0 50.000' S");
    EXPECT_EQ(libraryBack.tblLibrary[0].CalcLongitude(), "151\u00B0 17.123' E");
    EXPECT_EQ(libraryBack.tblLibrary[1].CalcLongitude(), "179\u00B0 52.000' E");
}

// Opening sorts waypoints by their stored OrdNumber but keeps the stored values (5 for the first).
// Only CalculateAll rewrites them as 1, 2, 3.
TEST(RoutePlan, OpenSortsByOrdNumberAndCalculationRenumbers)
{
    TRoutePlan plan;
    plan.OpenVoyage(kData + "route-unsorted.mvx");
    ASSERT_EQ(plan.tblRouteDetails.size(), 3u);
    // Stored as 12, 5, 9 (element names in other letter cases too): opened as 5, 9, 12.
    EXPECT_EQ(plan.tblRouteDetails[0].WpName, "Alpha");
    EXPECT_EQ(plan.tblRouteDetails[1].WpName, "Bravo");
    EXPECT_EQ(plan.tblRouteDetails[2].WpName, "Charlie");
    EXPECT_EQ(plan.tblRouteDetails[0].OrdNumber, 5);
    plan.CalculateAll();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(plan.tblRouteDetails[i].OrdNumber, i + 1);
    // Alpha 10N 12E -> Bravo 11N 12E -> Charlie 10N 10E.
    EXPECT_EQ(plan.tblRouteDetails[0].CalcCourse, 0);
    // One degree of latitude along a meridian is 60 nautical miles. So the first leg, straight
    // north from 10N to 11N, is exactly 60 nm on course 0.
    EXPECT_EQ(plan.tblRouteDetails[0].CalcDistance, 60);
    // WpCount counts waypoints, not legs: three waypoints make two legs.
    EXPECT_EQ(plan.tblRoute.WpCount, 3);
    // The second leg, 11N 12E to 10N 10E, is not a round figure. So the expected total takes that
    // leg from the table instead of writing a number out.
    EXPECT_DOUBLE_EQ(plan.tblRoute.Distance, 60 + plan.tblRouteDetails[1].CalcDistance);
}

// Each leg's distance is rounded before it is added. The route total therefore equals the sum of
// the figures shown, not the sum of the exact distances.
TEST(RoutePlan, CalculationRoundsEachLegBeforeSumming)
{
    TRoutePlan plan;
    plan.Init();
    // Two waypoints 10N 10E and 11N 10E: 0.0 / 60.00, then 0.0 / 0.00; total 60.
    plan.AddRouteWaypoint(Wp("A", 10, 10));
    plan.AddRouteWaypoint(Wp("B", 11, 10));
    plan.CalculateAll();
    EXPECT_EQ(plan.tblRouteDetails[0].CalcDistance, 60);
    // The last waypoint has no following leg, so its distance is 0.
    EXPECT_EQ(plan.tblRouteDetails[1].CalcDistance, 0);
    EXPECT_EQ(plan.tblRoute.WpCount, 2);
    EXPECT_EQ(plan.tblRoute.Distance, 60);

    // Three legs of 10.004 nm along a meridian: 10.00 each, total 30.
    plan.DeleteAllRouteWaypoints();
    // Each step is 10.004/60 of a degree of latitude, which is 10.004 nm. Rounding each leg to
    // 10.00 gives a total of 30, while summing first would give 30.012, shown as 30.01.
    const double step = 10.004 / 60;
    for (int i = 0; i < 4; ++i)
        plan.AddRouteWaypoint(Wp("M" + std::to_string(i), i * step, 20));
    plan.CalculateAll();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(plan.tblRouteDetails[i].CalcDistance, 10.0) << i;
    EXPECT_EQ(plan.tblRoute.Distance, 30);
    EXPECT_EQ(plan.tblRoute.WpCount, 4);

    // A course just west of north, 359.96, shows as 360.0.
    plan.DeleteAllRouteWaypoints();
    // The longitude difference is MeridionalParts(1) × tan(0.04°) / 60. With the second point at
    // 1N and that far west of the first, the course becomes 360 − 0.04 = 359.96.
    const double dLon = MeridionalParts(1) * std::tan(0.04 * M_PI / 180) / 60;
    plan.AddRouteWaypoint(Wp("N0", 0, 0));
    plan.AddRouteWaypoint(Wp("N1", 1, -dLon));
    plan.CalculateAll();
    // The course is shown with one decimal, so 359.96 rounds to 360.0. It is kept as 360 and not
    // folded to 0.
    EXPECT_EQ(plan.tblRouteDetails[0].CalcCourse, 360.0);
}

// MoveUp and MoveDown return the index at which the waypoint ends up. They run the calculation
// whether or not an exchange took place.
TEST(RoutePlan, MoveUpAndDownExchangeNeighboursAndAlwaysRecalculate)
{
    TRoutePlan plan;
    plan.Init();
    plan.AddRouteWaypoint(Wp("A", 10, 10));
    plan.AddRouteWaypoint(Wp("B", 11, 10));
    plan.AddRouteWaypoint(Wp("C", 12, 10));
    auto names = [&] {
        std::string s;
        for (const TRouteWaypoint& w : plan.tblRouteDetails)
            s += w.WpName + std::to_string(w.OrdNumber);
        return s;
    };
    // At the ends nothing is exchanged, but the calculation runs all the same.
    EXPECT_EQ(plan.MoveUp(0), 0u);
    EXPECT_EQ(plan.tblRouteDetails[0].CalcDistance, 60);
    // The planted 123 would survive only if MoveDown at the last index skipped the calculation. It
    // must read 60 again.
    plan.tblRouteDetails[1].CalcDistance = 123;
    EXPECT_EQ(plan.MoveDown(2), 2u);
    EXPECT_EQ(plan.tblRouteDetails[1].CalcDistance, 60);
    EXPECT_EQ(names(), "A1B2C3");

    // MoveDown(0) swaps A and B and returns A's new index, 1. The ordinals follow the new order.
    EXPECT_EQ(plan.MoveDown(0), 1u);
    EXPECT_EQ(names(), "B1A2C3");
    // B at 11N to A at 10N runs due south, so the course is 180.
    EXPECT_EQ(plan.tblRouteDetails[0].CalcCourse, 180); // B 11N -> A 10N
    EXPECT_EQ(plan.MoveUp(2), 1u);
    EXPECT_EQ(names(), "B1C2A3");
    // In the order B, C, A, the leg 11N to 12N is 60 nm and the leg 12N back to 10N is 120 nm, 180
    // in all.
    EXPECT_EQ(plan.tblRoute.Distance, 60 + 120);
}

// Every delete recalculates, so the ordinals and the header totals match the remaining waypoints
// straight away.
TEST(RoutePlan, DeletingWaypointsKeepsTheTotalsTrue)
{
    TRoutePlan plan;
    plan.Init();
    plan.AddRouteWaypoint(Wp("A", 10, 10));
    plan.AddRouteWaypoint(Wp("B", 11, 10));
    plan.AddRouteWaypoint(Wp("C", 12, 10));
    plan.CalculateAll();
    EXPECT_EQ(plan.tblRoute.Distance, 120);

    // Deleting B leaves A at 10N and C at 12N: one leg of two degrees, 120 nm. This is the same
    // total as before, because B lay on the meridian between them.
    plan.DeleteRouteWaypoint(1);
    EXPECT_EQ(plan.tblRouteDetails[1].WpName, "C");
    EXPECT_EQ(plan.tblRouteDetails[1].OrdNumber, 2);
    EXPECT_EQ(plan.tblRoute.Distance, 120); // A -> C is two degrees
    EXPECT_EQ(plan.tblRoute.WpCount, 2);

    // Down to one waypoint: no leg is left, so neither the waypoint nor the header keeps
    // the deleted leg, and a new waypoint goes after it.
    plan.DeleteRouteWaypoint(0);
    ASSERT_EQ(plan.tblRouteDetails.size(), 1u);
    EXPECT_EQ(plan.tblRouteDetails[0].OrdNumber, 1);
    EXPECT_EQ(plan.tblRouteDetails[0].CalcDistance, 0);
    EXPECT_EQ(plan.tblRoute.Distance, 0);
    EXPECT_EQ(plan.tblRoute.WpCount, 1);
    // With C as the only waypoint, the new waypoint D goes after it, at index 1.
    plan.AddRouteWaypoint(Wp("D", 13, 10));
    EXPECT_EQ(plan.tblRouteDetails[1].WpName, "D");

    // Delete All sets the totals to 0 without a calculation.
    plan.CalculateAll();
    // C at 12N to D at 13N is one degree, 60 nm.
    EXPECT_EQ(plan.tblRoute.Distance, 60);
    // Delete All empties the table and zeroes WpCount and Distance directly. The next assertions
    // show no stale 60 remains.
    plan.DeleteAllRouteWaypoints();
    EXPECT_TRUE(plan.tblRouteDetails.empty());
    EXPECT_EQ(plan.tblRoute.WpCount, 0);
    EXPECT_EQ(plan.tblRoute.Distance, 0);
}

// The fixture holds a position the calculation refuses. It throws EConvertError partway through,
// and the first leg keeps its computed 60 nm.
TEST(RoutePlan, InvalidPositionStopsTheCalculationWithLegsBeforeItKept)
{
    TRoutePlan plan;
    plan.OpenVoyage(kData + "broken/invalid-latitude.mvx");
    // Figures of an earlier calculation on the legs the refused position stops.
    plan.tblRouteDetails[1].CalcCourse = 12.5;
    plan.tblRouteDetails[1].CalcDistance = 77;
    plan.tblRouteDetails[2].CalcDistance = 5;
    try {
        plan.CalculateAll();
        // FAIL() ends the test at once, so reaching it means CalculateAll threw nothing.
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Invalid Latitude");
    }
    EXPECT_EQ(plan.tblRouteDetails[0].CalcDistance, 60);
    // No stale figures: the legs from the refused position on and the file's totals
    // (999 nm, 9 waypoints) are cleared.
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(plan.tblRouteDetails[i].CalcCourse, 0) << i;
        EXPECT_EQ(plan.tblRouteDetails[i].CalcDistance, 0) << i;
    }
    // The header totals are zeroed. They are neither left at the file's values nor set to a
    // partial sum.
    EXPECT_EQ(plan.tblRoute.Distance, 0);
    EXPECT_EQ(plan.tblRoute.WpCount, 0);
}

// Wp sets no OrdNumber, so these rows carry whatever the type's default is. The test checks that
// saving after an interrupted calculation still keeps their table order.
TEST(RoutePlan, RouteOrderSurvivesACalculationStoppedByAPosition)
{
    // Rows in table order but not yet numbered; the third holds a latitude beyond 90.
    TTempFolder tmp;
    TRoutePlan plan;
    plan.Init();
    for (const char* name : {"A", "B", "C", "D"})
        plan.tblRouteDetails.push_back(Wp(name, 10, 10));
    // 95 is beyond the 90-degree range of latitude, so the calculation refuses the third row and
    // throws.
    plan.tblRouteDetails[2].Latitude = 95;
    EXPECT_THROW(plan.CalculateAll(), EConvertError);
    plan.WriteRoutePlan(tmp.File("r.mvx"));

    TRoutePlan reopened;
    reopened.OpenVoyage(tmp.File("r.mvx"));
    ASSERT_EQ(reopened.tblRouteDetails.size(), 4u);
    std::string order;
    for (const TRouteWaypoint& wp : reopened.tblRouteDetails)
        order += wp.WpName;
    // Opening sorts by OrdNumber, so reading back A, B, C, D shows the written ordinals kept the
    // table order although the calculation stopped.
    EXPECT_EQ(order, "ABCD");
}

// CutText limits a text to a count of characters. The field sizes checked below are enforced with
// such cuts.
TEST(RoutePlan, TextsAreCutToTheirFieldSizes)
{
    EXPECT_EQ(CutText("abc", 2), "ab");
    // Each of the three accented letters takes two bytes in UTF-8, so a cut at byte 3 would split
    // the second one. The result keeps three whole characters, which is six bytes.
    EXPECT_EQ(CutText("\u00E5\u00E6\u00F8x", 3), "\u00E5\u00E6\u00F8"); // characters, not bytes
    EXPECT_EQ(CutText("short", 30), "short");
    // Found by fuzzing: a cut ending in a blank or a carriage return kept it, and the next
    // open trimmed it away, so a saved library read back otherwise.
    EXPECT_EQ(CutText("ab \r cd", 4), "ab");

    TRoutePlan plan;
    plan.Init();
    TLibraryWaypoint lib;
    lib.WpId = 1;
    // A 40-character name and a 120-character description exceed the library sizes, which the
    // assertions show are 30 and 100.
    lib.WpName = std::string(40, 'n');
    lib.Description = std::string(120, 'd');
    plan.AddLibraryWaypoint(lib);
    EXPECT_EQ(plan.tblLibrary[0].WpName.size(), 30u);
    EXPECT_EQ(plan.tblLibrary[0].Description.size(), 100u);
    TRouteWaypoint wp = Wp(lib.WpName, 0, 0);
    wp.Description = lib.Description;
    // The same texts added as a route waypoint: the name is also cut to 30, but the description to
    // 50, a smaller size than the library's.
    plan.AddRouteWaypoint(wp);
    EXPECT_EQ(plan.tblRouteDetails[0].WpName.size(), 30u);
    EXPECT_EQ(plan.tblRouteDetails[0].Description.size(), 50u);

    // A file's texts are cut as they are read: the header's and a waypoint's.
    TTempFolder tmp;
    const std::string fileName = tmp.File("long.mvx");
    // A hand-written file with over-long texts: RouteNo 12 characters (kept: 10), Departure 31
    // (30), Charts 300, waypoint name 31 (30) and waypoint description 51 (50).
    std::ofstream(fileName) << "<RoutePlan><Route><RouteId>1</RouteId><RouteNo>" << std::string(12, 'r')
                            << "</RouteNo><RouteName>N</RouteName><Departure>" << std::string(31, 'p')
                            << "</Departure><Destination>D</Destination><Description>x</Description><Charts>"
                            << std::string(300, 'c') << "</Charts><Distance>0</Distance><WpCount>1</WpCount></Route>"
                            << "<Waypoints><RouteWpId>1</RouteWpId><WpName>" << std::string(31, 'w')
                            << "</WpName><Latitude>1</Latitude><Longitude>2</Longitude><Description>"
                            << std::string(51, 'd') << "</Description><OrdNumber>1</OrdNumber><RouteId>1</RouteId>"
                            << "</Waypoints></RoutePlan>";
    TRoutePlan opened;
    opened.OpenVoyage(fileName);
    EXPECT_EQ(opened.tblRoute.RouteNo, std::string(10, 'r'));
    EXPECT_EQ(opened.tblRoute.Departure, std::string(30, 'p'));
    // Charts has no size limit, so all 300 characters are kept.
    EXPECT_EQ(opened.tblRoute.Charts, std::string(300, 'c')); // no size
    ASSERT_EQ(opened.tblRouteDetails.size(), 1u);
    EXPECT_EQ(opened.tblRouteDetails[0].WpName, std::string(30, 'w'));
    EXPECT_EQ(opened.tblRouteDetails[0].Description, std::string(50, 'd'));
}

// Every broken file fails with the reader's or the program's message, and the document
// (or the library) stays exactly as it was.
TEST(RoutePlan, BrokenFilesFailAndLeaveTheDocumentAsItWas)
{
    // Pairs a fixture name with the expected start of the error message that opening it must
    // raise.
    struct TCase {
        const char* File;
        const char* Message; // start of the message; the path follows where it ends in ": "
    };
    const TCase routeCases[] = {
        {"broken/empty.mvx", "Unable to load the file: "},
        {"broken/declaration-only.mvx", "Unable to load the file: "},
        {"broken/not-xml.mvx", "Invalid XML in "},
        {"broken/missing-routename.mvx", "Element 'RouteName' not found"},
        {"broken/missing-wpname.mvx", "Element 'WpName' not found"},
        {"broken/bad-latitude.mvx", "Cannot convert value to float"},
        {"broken/bad-ordnumber.mvx", "'1.5' is not a valid integer value"},
        {"broken/bad-distance.mvx", "Cannot convert value to float"},
        {"broken/huge-wpcount.mvx", "'99999999999' is not a valid integer value"},
        {"broken/infinite-longitude.mvx", "Cannot convert value to float"},
        {"broken/junk-after-root.mvx", "Invalid XML in "},
        {"does-not-exist.mvx", "Cannot open file "},
    };
    // Each case first opens the good route, so a failed open can be checked against known values.
    // These are the route name, the four waypoints and the third waypoint's name.
    for (const TCase& c : routeCases) {
        TRoutePlan plan;
        plan.OpenVoyage(kData + "route.mvx");
        const std::string before = plan.tblRouteDetails[2].WpName;
        try {
            plan.OpenVoyage(kData + c.File);
            ADD_FAILURE() << c.File;
        } catch (const shell::Error& e) {
            // rfind with start position 0 can only match at index 0. This makes it a prefix test:
            // the message must begin with the expected text.
            EXPECT_EQ(std::string(e.what()).rfind(c.Message, 0), 0u) << c.File << ": " << e.what();
        }
        EXPECT_EQ(plan.tblRoute.RouteName, "Rotterdam - Lisboa") << c.File;
        ASSERT_EQ(plan.tblRouteDetails.size(), 4u) << c.File;
        EXPECT_EQ(plan.tblRouteDetails[2].WpName, before);
    }

    // The same rule for OpenLibrary, including ids that are not integers ("x7") or do not fit an
    // int (9999999999).
    const TCase libraryCases[] = {
        {"broken/empty.xml", "Unable to load the file: "},
        {"broken/not-xml.xml", "Invalid XML in "},
        {"broken/missing-longitude.xml", "Element 'Longitude' not found"},
        {"broken/bad-wpid.xml", "'x7' is not a valid integer value"},
        {"broken/bad-latitude.xml", "Cannot convert value to float"},
        {"broken/huge-wpid.xml", "'9999999999' is not a valid integer value"},
        {"broken/junk-after-root.xml", "Invalid XML in "},
    };
    for (const TCase& c : libraryCases) {
        TRoutePlan plan;
        plan.OpenLibrary(kData + "library.xml");
        try {
            plan.OpenLibrary(kData + c.File);
            ADD_FAILURE() << c.File;
        } catch (const shell::Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.Message, 0), 0u) << c.File << ": " << e.what();
        }
        // After every failed open, the five waypoints of the good library remain and
        // LibraryLoadFailed is set.
        EXPECT_EQ(plan.tblLibrary.size(), 5u) << c.File;
        EXPECT_TRUE(plan.LibraryLoadFailed);
    }
}

// OpenRoutePlanAsProgram opens the file and then calculates, so the unsorted fixture comes back
// with ordinals 1 to 3.
TEST(RoutePlan, OpenAsTheProgramDoes)
{
    TRoutePlan plan;
    OpenRoutePlanAsProgram(plan, kData + "route-unsorted.mvx");
    EXPECT_EQ(plan.tblRouteDetails[2].OrdNumber, 3); // calculated after opening

    struct TCase {
        const char* File;
        const char* Message;
    };
    // Three files that fail as route plans of this program give "Can't load file: " plus the path.
    // An empty file keeps the reader's own message instead.
    const TCase cases[] = {
        {"broken/not-marovin.mvx", "Can't load file: "},
        {"broken/no-contents.mvx", "Can't load file: "},
        {"broken/missing-wpname.mvx", "Can't load file: "},
        {"broken/empty.mvx", "Unable to load the file: "},
    };
    for (const TCase& c : cases) {
        try {
            OpenRoutePlanAsProgram(plan, kData + c.File);
            ADD_FAILURE() << c.File;
        } catch (const shell::Error& e) {
            // Unlike the prefix test of the broken-files case, this compares the whole message,
            // path included.
            EXPECT_EQ(std::string(e.what()), c.Message + kData + c.File);
        }
    }
    // A position refused by the calculation after a successful open surfaces as EConvertError, not
    // as a load message.
    EXPECT_THROW(OpenRoutePlanAsProgram(plan, kData + "broken/invalid-latitude.mvx"), EConvertError);
}

// At creation the library comes from the remembered path if that file exists. Otherwise it comes
// from "default.xml" in the Waypoints folder if that exists. Otherwise it is a new one-waypoint
// library with the "default.xml" path.
TEST(RoutePlan, LibraryIsLoadedAtCreationFromPathDefaultOrNew)
{
    TTempFolder tmp;
    const std::string folder = tmp.Path() + "/";
    TRoutePlan plan;
    plan.WaypointsFolder = folder;

    // Neither the remembered library nor "default.xml": a new library at "default.xml",
    // written by the first save of the route plan.
    plan.SetLibraryFileName(folder + "Coast.xml");
    plan.LoadLibraryAtCreation();
    EXPECT_EQ(plan.LibraryFileName(), folder + "default.xml");
    ASSERT_EQ(plan.tblLibrary.size(), 1u);
    EXPECT_EQ(plan.tblLibrary[0].WpId, 1);
    EXPECT_EQ(plan.tblLibrary[0].WpName, "Name");
    EXPECT_EQ(plan.tblLibrary[0].Latitude, 10);
    EXPECT_EQ(plan.tblLibrary[0].Longitude, 10);
    EXPECT_EQ(plan.tblLibrary[0].Description, "Description");
    // Creating the new library writes nothing; default.xml appears only with the first SaveVoyage.
    EXPECT_FALSE(fs::exists(folder + "default.xml"));
    plan.Init();
    plan.SaveVoyage(folder + "route.mvx");
    EXPECT_TRUE(fs::exists(folder + "default.xml"));

    // "default.xml" exists: it becomes the library.
    fs::copy_file(kData + "library.xml", folder + "default.xml", fs::copy_options::overwrite_existing);
    TRoutePlan second;
    second.WaypointsFolder = folder;
    second.SetLibraryFileName(folder + "Coast.xml");
    second.LoadLibraryAtCreation();
    EXPECT_EQ(second.LibraryFileName(), folder + "default.xml");
    EXPECT_EQ(second.tblLibrary.size(), 5u);

    // The remembered library exists: it is loaded.
    WriteFile(folder + "Coast.xml", "<Library><Waypoints><WpId>4</WpId><WpName>X</WpName><Latitude>1</Latitude>"
                                    "<Longitude>2</Longitude><Description/></Waypoints></Library>");
    // Coast.xml now exists with one waypoint, WpId 4, so it is loaded in place of default.xml.
    TRoutePlan third;
    third.WaypointsFolder = folder;
    third.SetLibraryFileName(folder + "Coast.xml");
    third.LoadLibraryAtCreation();
    EXPECT_EQ(third.LibraryFileName(), folder + "Coast.xml");
    ASSERT_EQ(third.tblLibrary.size(), 1u);
    EXPECT_EQ(third.tblLibrary[0].WpId, 4);
}

// The window's plan keeps its library path in the driver's string: a change on either side
// is seen by the other, a copy of such a plan shares it, and a copy of a plan with its own
// path gets its own.
TEST(RoutePlan, LibraryPathIsKeptInTheStringItShares)
{
    // After ShareLibraryPath the plan reads and writes its library path through the caller's
    // string, not a copy of it.
    std::string programPath = "/w/default.xml";
    TRoutePlan shared;
    shared.ShareLibraryPath(programPath);
    EXPECT_EQ(shared.LibraryFileName(), "/w/default.xml");
    // NewLibrary trims the name and appends ".xml". With an empty Waypoints folder, the path is
    // just "Coast.xml", written into programPath itself.
    shared.NewLibrary(" Coast ");
    EXPECT_EQ(programPath, "Coast.xml"); // no Waypoints folder set here
    programPath = "/w/Pacific.xml";
    EXPECT_EQ(shared.LibraryFileName(), "/w/Pacific.xml");
    // A copy of a sharing plan refers to the same string, so setting the copy's path changes
    // programPath.
    TRoutePlan sharedCopy = shared;
    sharedCopy.SetLibraryFileName("/w/Atlantic.xml");
    EXPECT_EQ(programPath, "/w/Atlantic.xml");

    TRoutePlan own;
    own.SetLibraryFileName("/w/own.xml");
    // A plan with its own path gives its copy a separate path, both by copy construction and by
    // copy assignment. Later changes on one side leave the other alone.
    TRoutePlan ownCopy = own;
    ownCopy.SetLibraryFileName("/w/other.xml");
    EXPECT_EQ(own.LibraryFileName(), "/w/own.xml");
    own = ownCopy;
    ownCopy.SetLibraryFileName("/w/third.xml");
    EXPECT_EQ(own.LibraryFileName(), "/w/other.xml");
}

// A library that failed to load is not written back when the route is saved. The damaged file
// stays byte for byte as it was until the user changes the library.
TEST(RoutePlan, DamagedLibraryIsNotOverwrittenBySavingTheRoute)
{
    TTempFolder tmp;
    const std::string folder = tmp.Path() + "/";
    const std::string damaged = ReadBytes(kData + "broken/bad-wpid.xml");
    WriteFile(folder + "default.xml", damaged);
    TRoutePlan plan;
    plan.WaypointsFolder = folder;
    plan.SetLibraryFileName(folder + "default.xml");
    // The load throws and leaves the library empty, not filled with a default waypoint.
    EXPECT_THROW(plan.LoadLibraryAtCreation(), shell::Error);
    EXPECT_TRUE(plan.tblLibrary.empty());
    plan.Init();
    plan.SaveVoyage(folder + "route.mvx");
    EXPECT_TRUE(fs::exists(folder + "route.mvx"));
    EXPECT_EQ(ReadBytes(folder + "default.xml"), damaged);

    // Once the user changes the library, saving writes it as it now stands.
    TLibraryWaypoint wp;
    wp.WpId = 3;
    wp.WpName = "Typed";
    // Adding a waypoint changes the library, so the next SaveVoyage writes it. The damaged file is
    // replaced by the single typed waypoint.
    plan.AddLibraryWaypoint(wp);
    plan.SaveVoyage(folder + "route.mvx");
    TRoutePlan check;
    check.OpenLibrary(folder + "default.xml");
    ASSERT_EQ(check.tblLibrary.size(), 1u);
    EXPECT_EQ(check.tblLibrary[0].WpName, "Typed");
}

// OpenLibraryFile returns an error text for a file with the wrong root and throws for a file that
// fails to load. On success it copies the chosen file into the Waypoints folder and keeps the
// chosen path as the library path.
TEST(RoutePlan, OpenLibraryCommandChecksRootCopiesOnceAndKeepsTheChosenPath)
{
    TTempFolder waypoints, elsewhere;
    TRoutePlan plan;
    plan.WaypointsFolder = waypoints.Path() + "/"; // folder paths end in "/"
    plan.SetLibraryFileName(waypoints.File("default.xml"));
    plan.NewLibraryContent();

    // route.mvx has a RoutePlan root, not a Library root. It is refused with a message, and the
    // path and the one default waypoint are unchanged.
    EXPECT_EQ(plan.OpenLibraryFile(kData + "route.mvx"), "Unknown file format: " + kData + "route.mvx");
    EXPECT_EQ(plan.LibraryFileName(), waypoints.File("default.xml"));
    EXPECT_EQ(plan.tblLibrary.size(), 1u);

    const std::string chosen = elsewhere.File("Coast.xml");
    fs::copy_file(kData + "library.xml", chosen);
    EXPECT_EQ(plan.OpenLibraryFile(chosen), "");
    EXPECT_EQ(plan.LibraryFileName(), chosen); // the chosen file, not the copy
    EXPECT_EQ(plan.tblLibrary.size(), 5u);
    // The copy in the Waypoints folder takes the chosen file's name.
    EXPECT_EQ(ReadBytes(waypoints.File("Coast.xml")), ReadBytes(chosen));

    // The copy is never overwritten; later saves go to the chosen file.
    plan.DeleteLibraryWaypoint(0);
    // The save goes to the chosen path. Reopening shows four waypoints, while the copy still
    // equals the five-waypoint fixture, so the second open did not copy again.
    plan.SaveCurrentLibrary();
    EXPECT_EQ(plan.OpenLibraryFile(chosen), "");
    EXPECT_EQ(plan.tblLibrary.size(), 4u);
    EXPECT_EQ(ReadBytes(waypoints.File("Coast.xml")), ReadBytes(kData + "library.xml"));

    // A library that fails to load keeps the previous library and its path.
    EXPECT_THROW(plan.OpenLibraryFile(kData + "broken/bad-wpid.xml"), shell::Error);
    EXPECT_EQ(plan.LibraryFileName(), chosen);
    EXPECT_EQ(plan.tblLibrary.size(), 4u);

    // New Library: the path is the Waypoints folder + the trimmed name + ".xml".
    plan.NewLibrary(" Pacific ");
    EXPECT_EQ(plan.LibraryFileName(), waypoints.File("Pacific.xml"));
    EXPECT_EQ(plan.tblLibrary.size(), 1u);
}

// Waypoints records are found at any nesting depth, element names match in any letter case, and
// fields are read in any order.
TEST(RoutePlan, LibraryWaypointsAreFoundAtAnyDepthInAnyLetterCase)
{
    TTempFolder tmp;
    // The text holds a record inside Group, a record with its fields reversed and WpId repeated,
    // and a record nested in that record's Extra element. It also has the decimal comma "1,5" and
    // the padded " -2 " and " Deep ".
    WriteFile(tmp.File("nested.xml"),
              "<library><Group><WAYPOINTS><wpid>9</wpid><WPNAME> Deep </WPNAME><latitude>1,5</latitude>"
              "<Longitude> -2 </Longitude><Description/></WAYPOINTS></Group>"
              "<Waypoints><Description>d</Description><Longitude>4</Longitude><Latitude>3</Latitude>"
              "<WpName>Outer</WpName><WpId>2</WpId><WpId>77</WpId>"
              "<Extra><Waypoints><WpId>5</WpId><WpName>Inner</WpName><Latitude>-1.234E-3</Latitude>"
              "<Longitude>0</Longitude><Description>x</Description></Waypoints></Extra></Waypoints></library>");
    TRoutePlan plan;
    plan.OpenLibrary(tmp.File("nested.xml"));
    // The records come back as Outer (2), Inner (5) and Deep (9), following WpId rather than their
    // order in the text. " Deep " and " -2 " are read trimmed.
    ASSERT_EQ(plan.tblLibrary.size(), 3u);
    EXPECT_EQ(plan.tblLibrary[0].WpId, 2); // the first WpId of a record counts
    EXPECT_EQ(plan.tblLibrary[0].WpName, "Outer");
    EXPECT_EQ(plan.tblLibrary[0].Latitude, 3);
    EXPECT_EQ(plan.tblLibrary[1].WpName, "Inner");
    EXPECT_EQ(plan.tblLibrary[1].Latitude, -1.234e-3);
    EXPECT_EQ(plan.tblLibrary[2].WpName, "Deep");
    EXPECT_EQ(plan.tblLibrary[2].Latitude, 1.5);
    EXPECT_EQ(plan.tblLibrary[2].Longitude, -2);
}

// Two thousand random waypoints, saved and reopened, must equal what the XML layer's own
// float-to-text and text-to-float round trip gives. So the library adds no rounding of its own.
TEST(RoutePlan, LibraryNumbersReadBackExactlyAsTheXmlLayerReadsThem)
{
    TTempFolder tmp;
    TRoutePlan plan;
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> lat(-90, 90), lon(-180, 180), tiny(-1e-3, 1e-3);
    for (int i = 0; i < 2000; ++i) {
        TLibraryWaypoint wp;
        // Odd indexes give negative ids; even indexes give large positive ids up to 1998 × 1000003
        // = 1998005994.
        wp.WpId = i % 2 ? -i * 1000 : i * 1000003;
        wp.WpName = "W";
        // One latitude in three (indexes divisible by 3) lies within ±0.001, to cover small
        // magnitudes.
        wp.Latitude = i % 3 ? lat(random) : tiny(random);
        wp.Longitude = lon(random);
        plan.tblLibrary.push_back(wp);
    }
    // The rows are sorted by WpId before saving, so the reopened table can be compared with this
    // one index by index.
    std::sort(plan.tblLibrary.begin(), plan.tblLibrary.end(),
              [](const TLibraryWaypoint& a, const TLibraryWaypoint& b) { return a.WpId < b.WpId; });
    plan.SaveLibrary(tmp.File("l.xml"));
    TRoutePlan reopened;
    reopened.OpenLibrary(tmp.File("l.xml"));
    ASSERT_EQ(reopened.tblLibrary.size(), plan.tblLibrary.size());
    for (size_t i = 0; i < plan.tblLibrary.size(); ++i) {
        const TLibraryWaypoint& a = plan.tblLibrary[i];
        const TLibraryWaypoint& b = reopened.tblLibrary[i];
        ASSERT_EQ(b.WpId, a.WpId);
        ASSERT_EQ(b.Latitude, shell::XmlTextToFloat(shell::FloatToXmlText(a.Latitude))) << a.Latitude;
        ASSERT_EQ(b.Longitude, shell::XmlTextToFloat(shell::FloatToXmlText(a.Longitude))) << a.Longitude;
    }
}

// Opening takes the values into the records the table already has: over a larger, a
// smaller and an equal library, the table must hold exactly the file just opened.
TEST(RoutePlan, ReopeningOverAnotherLibraryHoldsOnlyTheFileOpened)
{
    TTempFolder tmp;
    auto write = [&](const std::string& name, int count, const std::string& text) {
        TRoutePlan plan;
        for (int i = 0; i < count; ++i) {
            TLibraryWaypoint wp;
            wp.WpId = i + 1;
            wp.WpName = text + " " + std::to_string(i); // longer than a string keeps in place
            wp.Latitude = i;
            wp.Longitude = -i;
            wp.Description = i % 2 ? text : "";
            plan.tblLibrary.push_back(wp);
        }
        plan.SaveLibrary(tmp.File(name));
        return tmp.File(name);
    };
    auto contents = [](const TRoutePlan& plan) {
        std::string all;
        for (const TLibraryWaypoint& wp : plan.tblLibrary)
            all += std::to_string(wp.WpId) + "|" + wp.WpName + "|" + shell::FloatToXmlText(wp.Latitude) + "|" +
                   shell::FloatToXmlText(wp.Longitude) + "|" + wp.Description + "\n";
        return all;
    };
    const std::string small = write("small.xml", 3, "Small library waypoint");
    const std::string large = write("large.xml", 7, "A waypoint of the large library");
    TRoutePlan freshSmall, freshLarge;
    freshSmall.OpenLibrary(small);
    freshLarge.OpenLibrary(large);
    const std::string smallContents = contents(freshSmall);
    const std::string largeContents = contents(freshLarge);

    TRoutePlan plan;
    // The sequence opens a large file over an empty table, then small over large, small over
    // small, large over small and large over large. This covers a larger, a smaller and an equal
    // table.
    for (const std::string& file : {large, small, small, large, large}) {
        plan.OpenLibrary(file);
        EXPECT_EQ(contents(plan), file == small ? smallContents : largeContents) << file;
    }
    // Confirms the large library really has seven rows, so opening the small one over it does
    // shrink the table.
    EXPECT_EQ(std::count(largeContents.begin(), largeContents.end(), '\n'), 7);
}

// AddLibraryWaypoint inserts by WpId and places a duplicate id after the one already there. Added
// as 5, 2, 9, 2, the table reads 2W1 2W3 5W0 9W2.
TEST(RoutePlan, LibraryKeepsWpIdOrder)
{
    TRoutePlan plan;
    for (int id : {5, 2, 9, 2}) {
        TLibraryWaypoint wp;
        wp.WpId = id;
        wp.WpName = "W" + std::to_string(plan.tblLibrary.size());
        plan.AddLibraryWaypoint(wp);
    }
    std::string order;
    for (const TLibraryWaypoint& wp : plan.tblLibrary)
        order += std::to_string(wp.WpId) + wp.WpName + " ";
    EXPECT_EQ(order, "2W1 2W3 5W0 9W2 ");
    // FindLibraryWaypoint returns the table index of an id (3 for WpId 9) and -1 for an id that is
    // absent.
    EXPECT_EQ(plan.FindLibraryWaypoint(9), 3);
    EXPECT_EQ(plan.FindLibraryWaypoint(4), -1);
}

// Init, AddRouteWaypoint, NewLibraryContent and DeleteLibraryWaypoint together raise OnChanged
// four times. CalculateAll raises it only when the calculation alters a value.
TEST(RoutePlan, ChangesAreReported)
{
    TRoutePlan plan;
    int changes = 0;
    plan.OnChanged = [&] { ++changes; };
    plan.Init();
    plan.AddRouteWaypoint(Wp("A", 10, 10));
    plan.NewLibraryContent();
    plan.DeleteLibraryWaypoint(0);
    EXPECT_EQ(changes, 4);
    plan.CalculateAll(); // the header's count becomes 1
    EXPECT_EQ(changes, 5);
    plan.CalculateAll(); // one waypoint, already settled: nothing changes
    EXPECT_EQ(changes, 5);
}

// The route datasets are the header and its waypoints, and the library dataset holds the library.
// Each field is looked up by name and shown as report text.
TEST(RoutePlan, ReportDatasetsOfferEveryFieldByName)
{
    TRoutePlan plan;
    OpenRoutePlanAsProgram(plan, kData + "route.mvx");
    plan.OpenLibrary(kData + "library.xml");
    std::vector<shell::TReportDataset> route = RouteDatasets(plan);
    ASSERT_EQ(route.size(), 2u);
    EXPECT_EQ(route[0].UserName, "frxDsRoute");
    EXPECT_EQ(route[1].UserName, "frxDsRouteWaypoints");
    ASSERT_EQ(route[1].Rows.size(), 4u);
    // Finds a column by its name in Fields and returns that row's value as text. "<missing>" marks
    // a field the dataset does not offer.
    auto field = [](const shell::TReportDataset& ds, size_t row, const std::string& name) {
        for (size_t i = 0; i < ds.Fields.size(); ++i)
            if (ds.Fields[i] == name)
                return ReportValueText(ds.Rows[row][i]);
        return std::string("<missing>");
    };
    // The header distance is shown with one decimal, and the course as a whole number.
    EXPECT_EQ(field(route[0], 0, "Distance"), "1034.1");
    EXPECT_EQ(field(route[1], 2, "CalcCourse"), "196");
    EXPECT_EQ(field(route[1], 2, "CalcDistance"), "606.5");
    EXPECT_EQ(field(route[1], 2, "CalcLongitude"), "005\u00B0 45.000' W");
    std::vector<shell::TReportDataset> library = LibraryDatasets(plan);
    ASSERT_EQ(library.size(), 1u);
    EXPECT_EQ(library[0].UserName, "frxDsLibrary");
    EXPECT_EQ(field(library[0], 2, "WpId"), "7");
    EXPECT_EQ(field(library[0], 2, "CalcLatitude"), "12\u00B0 20.742' S");
    // TemplatePath joins the given folder and the template name directly, so the folder passed in
    // must end in "/".
    EXPECT_EQ(RouteReportSource(plan, "/t/").TemplatePath(), "/t/RepRoute.fr3");
    EXPECT_EQ(LibraryReportSource(plan, "/t/").MissingTemplateMessage(), "Unable to find 'RepLibrary.fr3' file.");

    // The library report names its file; the route report answers no variable.
    plan.SetLibraryFileName("/home/mate/Orvanel/Waypoints/default.xml");
    // ask starts with a marker value. "<unanswered>" coming back means Variables left the value
    // untouched for that name.
    auto ask = [](const shell::TReportSource& source, const std::string& name) {
        shell::TReportValue v = shell::TReportValue::Str("<unanswered>");
        source.Variables(name, v);
        return ReportValueText(v);
    };
    const shell::TReportSource libraryReport = LibraryReportSource(plan, "/t/");
    EXPECT_EQ(ask(libraryReport, "LibraryFile"), "default.xml");
    // Variable names match in any letter case. LibraryFile gives only the file name of the library
    // path; LibraryPath gives the whole path.
    EXPECT_EQ(ask(libraryReport, "libraryfile"), "default.xml");
    EXPECT_EQ(ask(libraryReport, "LIBRARYPATH"), "/home/mate/Orvanel/Waypoints/default.xml");
    EXPECT_EQ(ask(libraryReport, "LibraryName"), "<unanswered>");
    EXPECT_EQ(ask(RouteReportSource(plan, "/t/"), "LibraryFile"), "<unanswered>");
}

} // namespace
