// The waypoint dialogs' decisions: checks in order with their messages and boxes, and
// the insert rules.
#include "marovin/core/WaypointDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <stdexcept>

using namespace marovin;
using F = TWaypointField;

namespace {

const char* const kLatFormats = "Invalid Format.\r\nAcceptable Formats:\r\n22-12.3N\r\n22-12N\r\n22N";
const char* const kLonFormats = "Invalid Format.\r\nAcceptable Formats:\r\n122-12.3W\r\n122-12W\r\n122W";

TEST(WaypointDialogs, ChecksInOrderWithMessageAndBox)
{
    struct TCase {
        TWaypointDialog Dialog;
        TWaypointBoxes Boxes; // number, name, latitude, longitude, description
        const char* Message;  // "" when every check passes
        F Focus;
    };
    using D = TWaypointDialog;
    const TCase cases[] = {
        {D::NewLibWp, {" ", "", "", "", ""}, "Waypoint Number is required.", F::WpNumber},
        {D::EditLibWp, {"", " ", "", "", ""}, "Waypoint Name is required.", F::WpName},
        {D::NewLibWp, {"1", "A", "", "", ""}, "Latitude is required.", F::Latitude},
        {D::NewRouteWpDir, {"", "A", "22N", " ", ""}, "Longitude is required.", F::Longitude},
        {D::NewLibWp, {"1", "A", "95N", "x", ""}, "Latitude must be from 0 to 90.", F::Latitude},
        {D::NewLibWp, {"1", "A", "22-1.2.3N", "1.2.3", ""}, kLatFormats, F::Latitude},
        {D::EditLibWp, {"", "A", "22N", "122-12-3W", ""}, kLonFormats, F::Longitude},
        {D::EditLibWp, {"", "A", "22N", "181E", ""}, "Longitude must be from 0 to 180.", F::Longitude},
        {D::EditLibWp, {"", "A", "90S", "180W", ""}, "", F::None},
        // Minutes of 60 or more are refused, typed or pasted ("-" is the degrees mark).
        {D::EditLibWp, {"", "A", "-95.5", "0", ""}, "Minutes must be less than 60.", F::Latitude},
        {D::NewLibWp, {"1", "A", "22-60N", "0", ""}, "Minutes must be less than 60.", F::Latitude},
        {D::NewRouteWpDir, {"", "A", "22-59.999N", "122-60.0W", ""}, "Minutes must be less than 60.", F::Longitude},
        {D::EditLibWp, {"", "A", "22-59.999N", "122-59.9999W", ""}, "", F::None},
        // The route waypoint edit lets empty positions pass (stored as 0).
        {D::EditRouteWp, {"3", "A", "", "", ""}, "", F::None},
        {D::EditRouteWp, {"3", "A", "91N", "", ""}, "Latitude must be from 0 to 90.", F::Latitude},
    };
    for (const TCase& c : cases) {
        TDialogResult r = ValidateWaypoint(c.Dialog, c.Boxes);
        EXPECT_EQ(r.Message, c.Message) << c.Boxes.Latitude << " / " << c.Boxes.Longitude;
        EXPECT_EQ(r.Focus, c.Focus) << c.Message;
        EXPECT_EQ(r.Kind, r.Ok() ? std::nullopt : std::optional(shell::TMsgType::Error));
    }
}

TEST(WaypointDialogs, NewLibraryWaypointChecksNumberAndDuplicates)
{
    TRoutePlan plan;
    plan.NewLibraryContent(); // waypoint 1
    TDialogResult r = InsertLibraryWaypoint(plan, {"7", " Fastnet ", "51-23.3n", "009-36.1w", " Rock "});
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(r.ClearBoxes);
    EXPECT_EQ(r.Focus, F::WpNumber);
    ASSERT_EQ(plan.tblLibrary.size(), 2u);
    EXPECT_EQ(plan.tblLibrary[1].WpName, "Fastnet");
    EXPECT_EQ(plan.tblLibrary[1].Description, "Rock");
    EXPECT_NEAR(plan.tblLibrary[1].Latitude, 51 + 23.3 / 60, 1e-12);
    EXPECT_NEAR(plan.tblLibrary[1].Longitude, -(9 + 36.1 / 60), 1e-12);

    for (const char* number : {"7", "007"}) {
        r = InsertLibraryWaypoint(plan, {number, "Again", "1N", "1E", ""});
        EXPECT_EQ(r.Message, std::string("Waypoint with No. = ") + number + " already exists. Enter new Waypoint No.");
        EXPECT_EQ(r.Focus, F::WpNumber);
    }
    r = InsertLibraryWaypoint(plan, {"99999999999", "Big", "1N", "1E", ""});
    EXPECT_EQ(r.Message, "Invalid format: '99999999999' is not a valid integer value");
    EXPECT_EQ(r.Kind, shell::TMsgType::Plain);
    EXPECT_EQ(plan.tblLibrary.size(), 2u);
}

TEST(WaypointDialogs, RouteInsertsNumberWaypointsAndRefuseTheSameWaypointTwice)
{
    TRoutePlan plan;
    plan.Init();
    plan.NewLibraryContent();
    TLibraryWaypoint lib;
    lib.WpId = 2;
    lib.WpName = "Two";
    lib.Latitude = 2;
    lib.Description = std::string(80, 'd');
    plan.AddLibraryWaypoint(lib);

    // Two typed waypoints take RouteWpId 1 and 2 ...
    EXPECT_TRUE(InsertRouteWaypointDirect(plan, {"", "T1", "1N", "1E", ""}).Ok());
    TDialogResult r = InsertRouteWaypointDirect(plan, {"", "T2", "2N", "1E", ""});
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Focus, F::WpName);
    EXPECT_EQ(plan.tblRouteDetails[1].RouteWpId, 2);
    EXPECT_EQ(plan.tblRouteDetails[1].OrdNumber, 2);
    // ... which is no reason to refuse library waypoint 2: it is not in the route. It goes
    // in once, copied (the description cut to 50); the second time it is refused.
    r = InsertRouteWaypointFromLibrary(plan, 1);
    EXPECT_TRUE(r.Ok()) << r.Message;
    EXPECT_EQ(plan.tblRouteDetails[2].RouteWpId, 2);
    EXPECT_EQ(plan.tblRouteDetails[2].OrdNumber, 3);
    EXPECT_EQ(plan.tblRouteDetails[2].WpName, "Two");
    EXPECT_EQ(plan.tblRouteDetails[2].Description.size(), 50u);
    r = InsertRouteWaypointFromLibrary(plan, 1);
    EXPECT_EQ(r.Message, "Waypoint - Two already exists. Enter new waypoint No.");
    EXPECT_EQ(r.Focus, F::WpNumber);

    // Library waypoint 5 goes in once too.
    lib.WpId = 5;
    lib.WpName = "Five";
    lib.Latitude = 5;
    plan.AddLibraryWaypoint(lib);
    EXPECT_TRUE(InsertRouteWaypointFromLibrary(plan, 2).Ok());
    EXPECT_EQ(plan.tblRouteDetails[3].RouteWpId, 5);
    EXPECT_FALSE(InsertRouteWaypointFromLibrary(plan, 2).Ok());
    // Editing the library does not touch the route's copy; the edited waypoint is another
    // waypoint and may go in.
    plan.EditLibraryWaypoint(2, "Renamed", 9, 9, "");
    EXPECT_EQ(plan.tblRouteDetails[3].WpName, "Five");
    EXPECT_EQ(plan.tblRouteDetails[3].Latitude, 5);
    EXPECT_TRUE(InsertRouteWaypointFromLibrary(plan, 2).Ok());
    EXPECT_EQ(plan.tblRouteDetails.size(), 5u);

    // The pick list: numbers and names.
    EXPECT_EQ(LibraryPickList(plan), (std::vector<std::string>{"1 - Name", "2 - Two", "5 - Renamed"}));
}

// Saving numbers the route's waypoints 1..N. After a reopen, a library waypoint is
// refused only when the route holds it (same name and position as the file keeps them),
// whatever the numbers.
TEST(WaypointDialogs, ReopenedRouteTakesLibraryWaypointsItDoesNotHold)
{
    TRoutePlan plan;
    plan.Init();
    auto add = [&](int id, const char* name, double lat, double lon) {
        TLibraryWaypoint wp;
        wp.WpId = id;
        wp.WpName = name;
        wp.Latitude = lat;
        wp.Longitude = lon;
        plan.AddLibraryWaypoint(wp);
    };
    add(1, "Bishop Rock", 49.8722, -6.4458);
    add(2, "Lizard", 49.9333, -5.2);
    add(3, "Ushant", 48.4833, -5.35);
    add(7, "Fastnet", 51 + 23.3 / 60, -(9 + 36.1 / 60)); // more digits than the file keeps
    add(9, "Finisterre", 42.8833, -9.45);
    // Fastnet, Ushant and Finisterre into the route: RouteWpId 7, 3 and 9.
    for (size_t index : {3u, 2u, 4u})
        ASSERT_TRUE(InsertRouteWaypointFromLibrary(plan, index).Ok());

    std::random_device rd;
    const auto file = std::filesystem::temp_directory_path() / ("marovin-reopen-" + std::to_string(rd()) + ".mvx");
    plan.WriteRoutePlan(file.string());
    TRoutePlan reopened;
    reopened.tblLibrary = plan.tblLibrary;
    reopened.OpenVoyage(file.string());
    std::filesystem::remove(file);
    ASSERT_EQ(reopened.tblRouteDetails.size(), 3u);
    EXPECT_EQ(reopened.tblRouteDetails[0].RouteWpId, 1);
    EXPECT_EQ(reopened.tblRouteDetails[2].RouteWpId, 3);

    struct Case {
        size_t library;     // index in the library
        const char* refused; // the message, or null when the waypoint goes in
    } cases[] = {
        {0, nullptr},                                                   // number 1, not in the route
        {1, nullptr},                                                   // number 2, not in the route
        {3, "Waypoint - Fastnet already exists. Enter new waypoint No."}, // in the route, now number 1
        {2, "Waypoint - Ushant already exists. Enter new waypoint No."},
        {4, "Waypoint - Finisterre already exists. Enter new waypoint No."},
        {0, "Waypoint - Bishop Rock already exists. Enter new waypoint No."}, // just added
    };
    for (const Case& c : cases) {
        const std::string name = reopened.tblLibrary[c.library].WpName;
        TDialogResult r = InsertRouteWaypointFromLibrary(reopened, c.library);
        if (c.refused)
            EXPECT_EQ(r.Message, c.refused) << name;
        else
            EXPECT_TRUE(r.Ok()) << name << ": " << r.Message;
    }
    EXPECT_EQ(reopened.tblRouteDetails.size(), 5u);

    // A waypoint of the same name elsewhere is another waypoint.
    TLibraryWaypoint moved = reopened.tblLibrary[3];
    moved.WpId = 11;
    moved.Latitude += 0.01;
    reopened.AddLibraryWaypoint(moved);
    EXPECT_TRUE(InsertRouteWaypointFromLibrary(reopened, 5).Ok());
}

TEST(WaypointDialogs, EditDialogsFillAndApply)
{
    TRoutePlan plan;
    plan.Init();
    TRouteWaypoint a;
    a.RouteWpId = 3;
    a.WpName = "A";
    a.Latitude = 22.205;
    a.Longitude = -122.205;
    plan.AddRouteWaypoint(a);
    plan.AddRouteWaypoint(a);
    EXPECT_EQ(EditDialogCaption(plan.tblRouteDetails[0].RouteWpId), "Waypoint No. 3");
    TWaypointBoxes boxes = EditBoxesOf(plan.tblRouteDetails[0]);
    EXPECT_EQ(boxes.WpNumber, "3");
    EXPECT_EQ(boxes.Latitude, "22-12.300N");
    EXPECT_EQ(boxes.Longitude, "122-12.300W");

    // An empty latitude box is accepted and moves the waypoint to latitude 0; the route
    // is recalculated.
    boxes.Latitude = "";
    boxes.WpName = "  B  ";
    TWaypointEntry entry;
    ASSERT_TRUE(ValidateWaypoint(TWaypointDialog::EditRouteWp, boxes, &entry).Ok());
    ApplyRouteWaypointEdit(plan, 0, entry);
    EXPECT_EQ(plan.tblRouteDetails[0].WpName, "B");
    EXPECT_EQ(plan.tblRouteDetails[0].Latitude, 0);
    EXPECT_EQ(plan.tblRouteDetails[0].CalcCourse, 0);
    EXPECT_NEAR(plan.tblRouteDetails[0].CalcDistance, 22.205 * 60, 0.005);

    EXPECT_EQ(DeleteRouteWaypointQuestion(plan.tblRouteDetails[0]), "Delete waypoint - \"B\" ?");
    TLibraryWaypoint lib;
    lib.WpName = "L";
    EXPECT_EQ(DeleteLibraryWaypointQuestion(lib), "Delete waypoint - \"L\"");
}

TEST(WaypointDialogs, NewLibraryNameMustBeGivenAndFree)
{
    std::random_device rd;
    const auto folder = std::filesystem::temp_directory_path() / ("marovin-lib-" + std::to_string(rd()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Coast.xml") << "<Library></Library>";
    const std::string path = folder.string() + "/";

    TDialogResult r = ValidateNewLibraryName("  ", path);
    EXPECT_EQ(r.Message, "Library name is required.");
    EXPECT_EQ(r.Focus, F::LibraryName);
    r = ValidateNewLibraryName(" Coast ", path);
    EXPECT_EQ(r.Message, "Library:  Coast  already exists.\n\rPlease enter another library name");
    EXPECT_TRUE(ValidateNewLibraryName("Pacific", path).Ok());
    std::filesystem::remove_all(folder);
}

TEST(WaypointDialogs, KeyFilters)
{
    for (char32_t c : {U'0', U'9', U'-', U'.', U'N', U's', char32_t(8)})
        EXPECT_TRUE(AcceptLatitudeKey(c)) << static_cast<int>(c);
    for (char32_t c : {U'x', U',', U'E', U' ', U'\u00F1', U'\u2116'})
        EXPECT_FALSE(AcceptLatitudeKey(c)) << static_cast<int>(c);
    EXPECT_TRUE(AcceptLongitudeKey(U'w'));
    EXPECT_FALSE(AcceptLongitudeKey(U'n'));
    EXPECT_TRUE(AcceptNumberKey(U'7'));
    EXPECT_FALSE(AcceptNumberKey(U'-'));
}

// An append that fails (here: the change notification of the window throws) is reported
// with the error's own message and leaves every table as it was.
TEST(WaypointDialogs, FailedAppendIsReportedAndCancelled)
{
    TRoutePlan plan;
    plan.Init();
    plan.NewLibraryContent();
    ASSERT_TRUE(InsertRouteWaypointDirect(plan, {"", "T1", "1N", "1E", ""}).Ok());
    const std::vector<TLibraryWaypoint> library = plan.tblLibrary;
    const size_t routeSize = plan.tblRouteDetails.size();
    plan.OnChanged = [] { throw std::runtime_error("disk full"); };

    struct TCase {
        const char* Dialog;
        std::function<TDialogResult()> Insert;
        F Focus;
    };
    const TCase cases[] = {
        {"library", [&] { return InsertLibraryWaypoint(plan, {"7", "Fastnet", "51N", "9W", ""}); }, F::WpNumber},
        {"typed", [&] { return InsertRouteWaypointDirect(plan, {"", "T2", "2N", "1E", ""}); }, F::WpName},
        {"picked", [&] { return InsertRouteWaypointFromLibrary(plan, 0); }, F::WpNumber},
    };
    for (const TCase& c : cases) {
        const TDialogResult r = c.Insert();
        EXPECT_EQ(r.Message, "Cannot set a value due to the exception: disk full") << c.Dialog;
        EXPECT_EQ(r.Kind, shell::TMsgType::Plain) << c.Dialog;
        EXPECT_EQ(r.Focus, c.Focus) << c.Dialog;
        EXPECT_FALSE(r.ClearBoxes) << c.Dialog;
        EXPECT_EQ(plan.tblLibrary.size(), library.size()) << c.Dialog;
        EXPECT_EQ(plan.tblRouteDetails.size(), routeSize) << c.Dialog;
    }
    EXPECT_EQ(plan.tblLibrary[0].WpName, library[0].WpName);
}

} // namespace
