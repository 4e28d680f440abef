// Passage timing: departure times with their zones, leg times and ETAs (across the date
// line, in other zones, over month and year ends), and their optional place in the route
// plan file.
#include "marovin/core/PassageTiming.h"
#include "marovin/core/RoutePlan.h"

#include "shell/core/Error.h"

#include "tests/common/TempFolder.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

using namespace marovin;
namespace fs = std::filesystem;

namespace {

using testing_support::ReadBytes;
using testing_support::TTempFolder;

const std::string kData = std::string(ORVANEL_TEST_DATA) + "/marovin/";

TEST(PassageTiming, DepartureTimesAreReadWithTheirZone)
{
    const struct {
        const char* Text;
        const char* Stored;   // "" when refused
        const char* Local;
        const char* Offset;
    } cases[] = {
        {"2026-12-12T08:00:00+01:00", "2026-12-12T08:00:00+01:00", "2026-12-12 08:00", "UTC+01:00"},
        {" 2026-12-12 08:00+0100 ", "2026-12-12T08:00:00+01:00", "2026-12-12 08:00", "UTC+01:00"},
        {"2026-12-12T08:00Z", "2026-12-12T08:00:00+00:00", "2026-12-12 08:00", "UTC+00:00"},
        {"2028-02-29T23:59:59-03:30", "2028-02-29T23:59:59-03:30", "2028-02-29 23:59", "UTC-03:30"},
        {"2026-01-01T00:30:00+14:00", "2026-01-01T00:30:00+14:00", "2026-01-01 00:30", "UTC+14:00"},
        {"2026-12-12T08:00", "", "", ""},          // no zone: the moment is unknown
        {"2026-02-29T08:00Z", "", "", ""},         // no such day
        {"2026-12-12T24:00Z", "", "", ""},
        {"2026-12-12T08:60Z", "", "", ""},
        {"2026-12-12T08:00+14:01", "", "", ""},
        {"2026-12-12T08:00+01:60", "", "", ""},
        {"0000-12-12T08:00Z", "", "", ""},
        {"12.12.2026 08:00 +01:00", "", "", ""},
        {"2026-12-12T08:00:00+01:00 and more", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const std::optional<TZonedTime> z = ParseZonedTime(c.Text);
        if (!*c.Stored) {
            EXPECT_FALSE(z) << c.Text;
            continue;
        }
        ASSERT_TRUE(z) << c.Text;
        EXPECT_EQ(FormatZonedTime(*z), c.Stored);
        EXPECT_EQ(FormatLocalTime(*z), c.Local);
        EXPECT_EQ(FormatUtcOffset(z->OffsetMinutes), c.Offset);
    }
    // The same moment in UTC.
    EXPECT_EQ(FormatUtcTime(ParseZonedTime("2026-01-01T00:30:00+14:00")->UtcSeconds), "2025-12-31T10:30:00Z");
}

TRouteWaypoint Wp(const char* name, double lat, double lon)
{
    TRouteWaypoint wp;
    wp.WpName = name;
    wp.Latitude = lat;
    wp.Longitude = lon;
    return wp;
}

TEST(PassageTiming, LegTimesAndEtasInTheDeparturesZone)
{
    struct TPosition {
        double Latitude, Longitude;
    };
    const struct {
        const char* Name;
        std::vector<TPosition> Route;
        double Speed;
        const char* Departure;
        std::vector<const char*> Legs; // "h:mm" per waypoint
        std::vector<const char*> Etas; // local, departure's zone
        const char* Total;
    } cases[] = {
        // 179 E to 179 W is 2 degrees of longitude the short way, 118.18 nm; ETAs stay in
        // the departure's +12:00 although the ship is then at -12:00, and the year turns.
        {"date line",
         {{10, 179}, {10, -179}, {11, -179}},
         10,
         "2026-12-31T20:00:00+12:00",
         {"11:49", "6:00", "0:00"},
         {"2026-12-31 20:00", "2027-01-01 07:49", "2027-01-01 13:49"},
         "17:49"},
        // A departure at -03:30 running into a leap day.
        {"other zone",
         {{0, 0}, {1, 0}, {1, 1}},
         12,
         "2028-02-28T22:15:00-03:30",
         {"5:00", "5:00", "0:00"}, // 60 nm, then 59.99 nm: 299.95 min round to 300
         {"2028-02-28 22:15", "2028-02-29 03:15", "2028-02-29 08:15"},
         "10:00"},
        // Hours are not folded into days; seconds of the departure are kept but not shown.
        {"slow",
         {{0, 0}, {0, 1}},
         0.1,
         "2026-06-30T23:59:30Z",
         {"600:00", "0:00"},
         {"2026-06-30 23:59", "2026-07-25 23:59"},
         "600:00"},
        {"one waypoint", {{0, 0}}, 12, "2026-06-30T12:00+02:00", {"0:00"}, {"2026-06-30 12:00"}, "0:00"},
    };
    for (const auto& c : cases) {
        TRoutePlan plan;
        plan.Init();
        for (const TPosition& p : c.Route)
            plan.AddRouteWaypoint(Wp(c.Name, p.Latitude, p.Longitude));
        plan.CalculateAll();
        SetPassageTiming(plan.tblRoute, c.Speed, c.Departure);
        const TPassageTiming t = CalcPassageTiming(plan.tblRoute, plan.tblRouteDetails);
        ASSERT_TRUE(t.Valid) << c.Name << ": " << t.Message;
        ASSERT_EQ(t.LegMinutes.size(), c.Legs.size()) << c.Name;
        for (size_t i = 0; i < c.Legs.size(); ++i) {
            EXPECT_EQ(FormatDuration(t.LegMinutes[i]), c.Legs[i]) << c.Name << " leg " << i + 1;
            EXPECT_EQ(FormatLocalTime(t.Eta[i]), c.Etas[i]) << c.Name << " ETA " << i + 1;
        }
        EXPECT_EQ(FormatDuration(t.TotalMinutes), c.Total) << c.Name;
    }
}

// Many short legs: the exact leg times are added up, each leg alone still shows its own
// rounded time, and a saved and reopened route shows the same figures.
TEST(PassageTiming, ShortLegsAddUpToTheirTrueTime)
{
    TRoutePlan plan;
    plan.Init();
    // 41 waypoints 0.0015 degrees apart on a meridian: forty legs of 0.09 nm, 0.45 min each at 12 kn.
    for (int i = 0; i <= 40; ++i)
        plan.AddRouteWaypoint(Wp("P", 50 + i * 0.0015, -4));
    plan.CalculateAll();
    for (size_t i = 0; i + 1 < plan.tblRouteDetails.size(); ++i)
        ASSERT_EQ(plan.tblRouteDetails[i].CalcDistance, 0.09) << "leg " << i + 1;
    SetPassageTiming(plan.tblRoute, 12, "2026-06-30T12:00Z");

    auto shown = [](const TRoutePlan& p) {
        const TPassageTiming t = CalcPassageTiming(p.tblRoute, p.tblRouteDetails);
        std::vector<std::string> texts = {FormatDuration(t.TotalMinutes)};
        for (size_t i = 0; i < t.Eta.size(); ++i)
            texts.push_back(FormatDuration(t.LegMinutes[i]) + " " + FormatLocalTime(t.Eta[i]));
        return texts;
    };
    const std::vector<std::string> figures = shown(plan);
    ASSERT_EQ(figures.size(), 42u);
    EXPECT_EQ(figures[0], "0:18");
    EXPECT_EQ(figures[1], "0:00 2026-06-30 12:00");
    EXPECT_EQ(figures[3], "0:00 2026-06-30 12:01");  // 0.9 min
    EXPECT_EQ(figures[21], "0:00 2026-06-30 12:09"); // after twenty legs
    EXPECT_EQ(figures[41], "0:00 2026-06-30 12:18");

    TTempFolder tmp;
    plan.WriteRoutePlan(tmp.File("short.mvx"));
    TRoutePlan reopened;
    OpenRoutePlanAsProgram(reopened, tmp.File("short.mvx"));
    EXPECT_EQ(shown(reopened), figures);
}

TEST(PassageTiming, NoFiguresWithoutBothValuesOrBeyondTheCalendar)
{
    TRoutePlan plan;
    plan.Init();
    plan.AddRouteWaypoint(Wp("A", 0, 0));
    plan.AddRouteWaypoint(Wp("B", 1, 0));
    plan.AddRouteWaypoint(Wp("C", 2, 0));
    plan.CalculateAll();
    const struct {
        double Speed;
        const char* Departure;
        const char* Message;
    } cases[] = {
        {0, "2026-12-12T08:00:00+01:00", ""},
        {12, "", ""},
        {0.1, "9999-11-01T00:00Z", ""},                                             // 50 days: ends in time
        {0.1, "9999-11-20T00:00Z", "The passage would end after the year 9999."},
    };
    for (const auto& c : cases) {
        SetPassageTiming(plan.tblRoute, c.Speed, c.Departure);
        const TPassageTiming t = CalcPassageTiming(plan.tblRoute, plan.tblRouteDetails);
        EXPECT_EQ(t.Valid, !*c.Message && c.Speed != 0 && *c.Departure) << c.Departure;
        EXPECT_EQ(t.Message, c.Message) << c.Departure;
        if (!t.Valid) {
            EXPECT_TRUE(t.Eta.empty() && t.LegMinutes.empty());
        }
    }
    // Values that reach the header without SetPassageTiming are checked again.
    plan.tblRoute.PlannedSpeed = 500;
    EXPECT_EQ(CalcPassageTiming(plan.tblRoute, plan.tblRouteDetails).Message,
              "The planned speed must lie between 0.1 and 100 knots.");

    for (double speed : {-1.0, 0.05, 100.5, static_cast<double>(NAN)})
        EXPECT_THROW(SetPassageTiming(plan.tblRoute, speed, "2026-12-12T08:00Z"), shell::Error) << speed;
    EXPECT_THROW(SetPassageTiming(plan.tblRoute, 12, "tomorrow"), shell::Error);
}

TEST(PassageTiming, StoredAfterTheRouteValuesOnlyWhenSet)
{
    TTempFolder tmp;
    TRoutePlan plan;
    plan.OpenVoyage(kData + "route.mvx");
    plan.CalculateAll();

    // Set: two elements after WpCount, read back as written.
    SetPassageTiming(plan.tblRoute, 12.5, "2026-12-12 08:00+0100");
    EXPECT_EQ(plan.tblRoute.DepartureTime, "2026-12-12T08:00:00+01:00");
    plan.WriteRoutePlan(tmp.File("timed.mvx"));
    EXPECT_EQ(ReadBytes(tmp.File("timed.mvx")), ReadBytes(kData + "route-timed.mvx"));
    TRoutePlan reopened;
    reopened.OpenVoyage(tmp.File("timed.mvx"));
    EXPECT_EQ(reopened.tblRoute.PlannedSpeed, 12.5);
    EXPECT_EQ(reopened.tblRoute.DepartureTime, "2026-12-12T08:00:00+01:00");

    // Cleared again: the file is byte for byte the one written before timing existed.
    SetPassageTiming(plan.tblRoute, 0, "");
    plan.WriteRoutePlan(tmp.File("plain.mvx"));
    EXPECT_EQ(ReadBytes(tmp.File("plain.mvx")), ReadBytes(kData + "route.mvx"));
    reopened.OpenVoyage(tmp.File("plain.mvx"));
    EXPECT_EQ(reopened.tblRoute.PlannedSpeed, 0);
    EXPECT_EQ(reopened.tblRoute.DepartureTime, "");

    // One of the two alone is kept too.
    SetPassageTiming(plan.tblRoute, 9, "");
    plan.WriteRoutePlan(tmp.File("speed.mvx"));
    reopened.OpenVoyage(tmp.File("speed.mvx"));
    EXPECT_EQ(reopened.tblRoute.PlannedSpeed, 9);
    EXPECT_FALSE(CalcPassageTiming(reopened.tblRoute, reopened.tblRouteDetails).Valid);

    // A bad value stops the load, and the open document stays as it was.
    const struct {
        const char* File;
        const char* Message;
    } broken[] = {
        {"broken/bad-planned-speed.mvx", "Invalid planned speed: -3 (0.1 to 100 knots, or 0 for none)."},
        {"broken/bad-departure-time.mvx",
         "Invalid departure time: \"2026-12-12 08:00\" (a date and time with its UTC offset, e.g. "
         "2026-12-12T08:00:00+01:00)."},
    };
    for (const auto& c : broken) {
        TRoutePlan timed;
        timed.OpenVoyage(kData + "route-timed.mvx");
        try {
            timed.OpenVoyage(kData + c.File);
            ADD_FAILURE() << c.File;
        } catch (const shell::Error& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        EXPECT_EQ(timed.tblRoute.PlannedSpeed, 12.5);
        EXPECT_EQ(timed.tblRouteDetails.size(), 4u);
    }
}

} // namespace
