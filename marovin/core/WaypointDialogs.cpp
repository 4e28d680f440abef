/*
 * Turns the typed texts of the waypoint dialogs into decisions: ValidateWaypoint runs the box
 * checks in a fixed order and stops at the first failure, and each insert function runs it first,
 * then adds a record to the route plan's tables and says which box gets the focus. A failure comes
 * back as a TDialogResult with message, kind and box, built by Fail; a success carries only the
 * focus and whether to clear the boxes, built by Done. The file also fills edit boxes from stored
 * records, builds the question texts and filters the keys typed into number and position boxes.
 */
#include "WaypointDialogs.h"

#include "UtilsMarovin.h"

#include "shell/core/Folders.h"
#include "shell/core/Utils.h"
#include "shell/core/Xml.h"

namespace marovin {

const char* const kDeleteAllRouteWaypointsQuestion = "Delete all route waypoints?";
const char* const kDeleteAllLibraryWaypointsQuestion = "Delete all library waypoints?";
const char* const kNoWaypointsToEdit = "There are no waypoints to edit.";

namespace {

// A failure: the non-empty Message makes Ok() false, and Kind is an error box unless the caller
// asks for a plain one.
TDialogResult Fail(std::string message, TWaypointField focus, shell::TMsgType kind = shell::TMsgType::Error)
{
    TDialogResult r;
    r.Message = std::move(message);
    r.Kind = kind;
    r.Focus = focus;
    return r;
}

// A success: Message stays empty so Ok() holds, and Kind stays unset.
TDialogResult Done(TWaypointField focus, bool clearBoxes)
{
    TDialogResult r;
    r.Focus = focus;
    r.ClearBoxes = clearBoxes;
    return r;
}

const char* const kLatitudeFormats = "Invalid Format.\r\nAcceptable Formats:\r\n22-12.3N\r\n22-12N\r\n22N";
const char* const kLongitudeFormats = "Invalid Format.\r\nAcceptable Formats:\r\n122-12.3W\r\n122-12W\r\n122W";
const char* const kSetValueFailed = "Cannot set a value due to the exception: ";

} // namespace

TDialogResult ValidateWaypoint(TWaypointDialog dialog, const TWaypointBoxes& boxes, TWaypointEntry* entry)
{
    using F = TWaypointField;
    // Only the library's new-waypoint dialog requires a number.
    if (dialog == TWaypointDialog::NewLibWp && shell::Trim(boxes.WpNumber).empty())
        return Fail("Waypoint Number is required.", F::WpNumber);
    if (shell::Trim(boxes.WpName).empty())
        return Fail("Waypoint Name is required.", F::WpName);
    // The route's edit dialog lets the positions stay empty; the parsers below still run on them.
    if (dialog != TWaypointDialog::EditRouteWp) {
        if (shell::Trim(boxes.Latitude).empty())
            return Fail("Latitude is required.", F::Latitude);
        if (shell::Trim(boxes.Longitude).empty())
            return Fail("Longitude is required.", F::Longitude);
    }
    // Minutes of 60 or more are a typing slip, never carried into the degrees.
    const char* const minutesTooLarge = "Minutes must be less than 60.";
    double lat = 0;
    // Shared by both parses: each parse writes it before its own minutes check reads it.
    double minutes = 0;
    try {
        // "22-12.3N" gives 22.205 with minutes 12.3; "22-75N" parses but stops at the minutes
        // check.
        lat = ParseLatitude(boxes.Latitude, &minutes);
    } catch (const shell::Error&) {
        // Any shell::Error from the parser, EConvertError included, is replaced by the list of
        // accepted formats.
        return Fail(kLatitudeFormats, F::Latitude);
    }
    if (!(minutes < 60))
        return Fail(minutesTooLarge, F::Latitude);
    // Negated comparisons so that a value that is not a number fails too.
    if (!(lat <= 90 && lat >= -90))
        return Fail("Latitude must be from 0 to 90.", F::Latitude);
    double lon = 0;
    try {
        lon = ParseLongitude(boxes.Longitude, &minutes);
    } catch (const shell::Error&) {
        return Fail(kLongitudeFormats, F::Longitude);
    }
    if (!(minutes < 60))
        return Fail(minutesTooLarge, F::Longitude);
    if (!(lon <= 180 && lon >= -180))
        return Fail("Longitude must be from 0 to 180.", F::Longitude);
    // Filled only once every check has passed, so on failure the caller's entry is left as it was.
    if (entry)
        *entry = {shell::Trim(boxes.WpName), lat, lon, shell::Trim(boxes.Description)};
    // Empty result: Ok() holds and Focus is None.
    return {};
}

TDialogResult InsertLibraryWaypoint(TRoutePlan& plan, const TWaypointBoxes& boxes)
{
    using F = TWaypointField;
    TWaypointEntry entry;
    TDialogResult check = ValidateWaypoint(TWaypointDialog::NewLibWp, boxes, &entry);
    if (!check.Ok())
        return check;
    int number = 0;
    try {
        // Unreadable text throws shell::Error, whose own text is shown in a plain box.
        number = shell::XmlTextToInteger(boxes.WpNumber);
    } catch (const shell::Error& e) {
        return Fail(std::string("Invalid format: ") + e.what(), F::WpNumber, shell::TMsgType::Plain);
    }
    // A non-negative index means the number is already taken in the library.
    if (plan.FindLibraryWaypoint(number) >= 0)
        return Fail("Waypoint with No. = " + boxes.WpNumber + " already exists. " + "Enter new Waypoint No.",
                    F::WpNumber);
    try {
        TLibraryWaypoint wp;
        wp.WpId = number;
        wp.WpName = std::move(entry.WpName);
        wp.Latitude = entry.Latitude;
        wp.Longitude = entry.Longitude;
        wp.Description = std::move(entry.Description);
        // Insert failures are shown as a plain message with the number box focused.
        plan.AddLibraryWaypoint(std::move(wp));
    } catch (const std::exception& e) {
        return Fail(kSetValueFailed + std::string(e.what()), F::WpNumber, shell::TMsgType::Plain);
    }
    // The boxes are emptied and the focus goes back to the number, ready for the next waypoint.
    return Done(F::WpNumber, true);
}

TDialogResult InsertRouteWaypointDirect(TRoutePlan& plan, const TWaypointBoxes& boxes)
{
    using F = TWaypointField;
    TWaypointEntry entry;
    TDialogResult check = ValidateWaypoint(TWaypointDialog::NewRouteWpDir, boxes, &entry);
    if (!check.Ok())
        return check;
    try {
        TRouteWaypoint wp;
        // A typed waypoint is numbered after the waypoints already in the route.
        wp.RouteWpId = static_cast<int>(plan.tblRouteDetails.size()) + 1;
        wp.WpName = std::move(entry.WpName);
        wp.Latitude = entry.Latitude;
        wp.Longitude = entry.Longitude;
        wp.Description = std::move(entry.Description);
        plan.AddRouteWaypoint(std::move(wp));
    } catch (const std::exception& e) {
        return Fail(kSetValueFailed + std::string(e.what()), F::WpName, shell::TMsgType::Plain);
    }
    // The name box gets the focus, as this dialog requires no number.
    return Done(F::WpName, true);
}

TDialogResult InsertRouteWaypointFromLibrary(TRoutePlan& plan, size_t libraryIndex)
{
    using F = TWaypointField;
    // An index past the end, such as 0 in an empty library, is a quiet success that adds nothing.
    if (libraryIndex >= plan.tblLibrary.size())
        return Done(F::WpNumber, false); // an empty library: nothing to insert
    const TLibraryWaypoint& lib = plan.tblLibrary[libraryIndex];
    // The same library waypoint twice; its number is no test, as a save renumbers the route.
    if (plan.HasRouteWaypoint(lib.WpName, lib.Latitude, lib.Longitude))
        return Fail("Waypoint - " + lib.WpName + " already exists. " + "Enter new waypoint No.", F::WpNumber);
    TRouteWaypoint wp;
    // The route waypoint keeps the library waypoint's number.
    wp.RouteWpId = lib.WpId;
    wp.WpName = lib.WpName;
    wp.Latitude = lib.Latitude;
    wp.Longitude = lib.Longitude;
    wp.Description = lib.Description; // cut to the route's 50 characters when stored
    try {
        plan.AddRouteWaypoint(std::move(wp));
    } catch (const std::exception& e) {
        return Fail(kSetValueFailed + std::string(e.what()), F::WpNumber, shell::TMsgType::Plain);
    }
    // ClearBoxes is false, so the list keeps its selection for the next insert.
    return Done(F::WpNumber, false);
}

std::vector<std::string> LibraryPickList(const TRoutePlan& plan)
{
    std::vector<std::string> list;
    list.reserve(plan.tblLibrary.size());
    for (const TLibraryWaypoint& wp : plan.tblLibrary)
        list.push_back(std::to_string(wp.WpId) + " - " + wp.WpName);
    return list;
}

TDialogResult ValidateNewLibraryName(const std::string& typedName, const std::string& waypointsFolder)
{
    using F = TWaypointField;
    const std::string name = shell::Trim(typedName);
    if (name.empty())
        return Fail("Library name is required.", F::LibraryName);
    // The folder is joined directly, so it must end in "/": "Waypoints/" + "North" + ".xml". The
    // trimmed name is tested while the message repeats the text as typed.
    if (shell::FileExists(waypointsFolder + name + ".xml"))
        return Fail("Library: " + typedName + " already exists.\n\rPlease enter another library name",
                    F::LibraryName);
    return {};
}

std::string EditDialogCaption(int number)
{
    return "Waypoint No. " + std::to_string(number);
}

TWaypointBoxes EditBoxesOf(const TRouteWaypoint& wp)
{
    // Positions come back in the entry form, 22.205 giving "22-12.300N", which ValidateWaypoint
    // reads again on OK.
    return {std::to_string(wp.RouteWpId), wp.WpName, FormatLatitude(wp.Latitude), FormatLongitude(wp.Longitude),
            wp.Description};
}

TWaypointBoxes EditBoxesOf(const TLibraryWaypoint& wp)
{
    return {std::to_string(wp.WpId), wp.WpName, FormatLatitude(wp.Latitude), FormatLongitude(wp.Longitude),
            wp.Description};
}

void ApplyRouteWaypointEdit(TRoutePlan& plan, size_t index, const TWaypointEntry& entry)
{
    plan.EditRouteWaypoint(index, entry.WpName, entry.Latitude, entry.Longitude, entry.Description);
}

void ApplyLibraryWaypointEdit(TRoutePlan& plan, size_t index, const TWaypointEntry& entry)
{
    plan.EditLibraryWaypoint(index, entry.WpName, entry.Latitude, entry.Longitude, entry.Description);
}

std::string DeleteRouteWaypointQuestion(const TRouteWaypoint& wp)
{
    return "Delete waypoint - \"" + wp.WpName + "\" ?";
}

std::string DeleteLibraryWaypointQuestion(const TLibraryWaypoint& wp)
{
    return "Delete waypoint - \"" + wp.WpName + "\"";
}

namespace {

bool AcceptPositionKey(char32_t code, char32_t up1, char32_t up2)
{
    // Codes above 255 are refused before the letter tests.
    if (code > 255)
        return false;
    // 8 is backspace; the degrees mark, the decimal point and digits are always accepted.
    if (code == 8 || code == '-' || code == '.' || (code >= '0' && code <= '9'))
        return true;
    // Adding 32 turns an ASCII capital into its lower case, so 'n' is accepted with 'N'.
    return code == up1 || code == up2 || code == up1 + 32 || code == up2 + 32;
}

} // namespace

bool AcceptLatitudeKey(char32_t code)
{
    return AcceptPositionKey(code, 'N', 'S');
}

bool AcceptLongitudeKey(char32_t code)
{
    return AcceptPositionKey(code, 'E', 'W');
}

bool AcceptNumberKey(char32_t code)
{
    // Digits and backspace only: no sign and no decimal point.
    return code == 8 || (code >= '0' && code <= '9');
}

} // namespace marovin
