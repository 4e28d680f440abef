#pragma once
// What the waypoint dialogs and the route plan window's commands decide: the checks of
// the boxes in their order, the message to show, the box to focus, and the table
// changes of the insert dialogs. The dialogs only display what they are told.

#include "RoutePlan.h"
#include "shell/core/MessageType.h"

#include <optional>
#include <string>
#include <vector>

namespace marovin {

// The boxes of the dialogs (the drop-down list of "Add DB Wpt" is WpNumber too; Search
// is its search box).
enum class TWaypointField { None, WpNumber, WpName, Latitude, Longitude, Description, LibraryName, Search };


// Outcome of a check or an insert. Ok(): nothing to show; Focus then names the box that
// gets the focus next (after an insert, the dialog empties its boxes when ClearBoxes).
struct TDialogResult {
    std::string Message;
    // How the message is shown (an error box or a plain box, both with OK); none when Ok().
    std::optional<shell::TMsgType> Kind;
    TWaypointField Focus = TWaypointField::None;
    bool ClearBoxes = false;

    bool Ok() const { return Message.empty(); }
};

// The texts of the boxes as typed.
struct TWaypointBoxes {
    std::string WpNumber;
    std::string WpName;
    std::string Latitude;
    std::string Longitude;
    std::string Description;
};

// The four dialogs that validate a waypoint.
enum class TWaypointDialog {
    NewLibWp,     // "New Waypoint" of the library: number, name, position, description
    EditLibWp,    // "Waypoint" of the library
    EditRouteWp,  // "Waypoint" of the route: empty positions allowed (stored as 0)
    NewRouteWpDir // "New Waypoint" typed directly into the route
};

// A waypoint as its boxes give it once they have passed the checks: the trimmed name and
// description, the positions read (an empty box of the route's edit dialog is 0).
struct TWaypointEntry {
    std::string WpName;
    double Latitude = 0;
    double Longitude = 0;
    std::string Description;
};

// The waypoint checks in their order; the first that fails gives its message and box.
// When they pass and `entry` is given, it receives the waypoint as read, so that the
// boxes are read once.
TDialogResult ValidateWaypoint(TWaypointDialog dialog, const TWaypointBoxes& boxes, TWaypointEntry* entry = nullptr);

// "&Insert" of the library's "New Waypoint" dialog: checks, number, duplicate, append.
TDialogResult InsertLibraryWaypoint(TRoutePlan& plan, const TWaypointBoxes& boxes);
// "&Insert" of the route's direct-entry "New Waypoint" dialog.
TDialogResult InsertRouteWaypointDirect(TRoutePlan& plan, const TWaypointBoxes& boxes);
// "&Insert" of "Add DB Wpt" with the library waypoint at libraryIndex; the dialog keeps
// its selection.
TDialogResult InsertRouteWaypointFromLibrary(TRoutePlan& plan, size_t libraryIndex);

// The drop-down list of "Add DB Wpt": every library waypoint's number and name
// ("12 - Lizard"), in library order.
std::vector<std::string> LibraryPickList(const TRoutePlan& plan);

// "&OK" of "New Library": the name as typed, the Waypoints folder ending in "/".
TDialogResult ValidateNewLibraryName(const std::string& typedName, const std::string& waypointsFolder);

// Edit dialogs: the caption ("Waypoint No. 3") and the boxes filled from a record.
std::string EditDialogCaption(int number);
TWaypointBoxes EditBoxesOf(const TRouteWaypoint& wp);
TWaypointBoxes EditBoxesOf(const TLibraryWaypoint& wp);
// OK of the edit dialogs, with the waypoint their checks read: the route waypoint is
// updated and the route recalculated; the library waypoint is updated only.
void ApplyRouteWaypointEdit(TRoutePlan& plan, size_t index, const TWaypointEntry& entry);
void ApplyLibraryWaypointEdit(TRoutePlan& plan, size_t index, const TWaypointEntry& entry);

// Texts of the window's commands.
std::string DeleteRouteWaypointQuestion(const TRouteWaypoint& wp);     // "Delete waypoint - "X" ?"
std::string DeleteLibraryWaypointQuestion(const TLibraryWaypoint& wp); // "Delete waypoint - "X""
extern const char* const kDeleteAllRouteWaypointsQuestion;   // "Delete all route waypoints?"
extern const char* const kDeleteAllLibraryWaypointsQuestion; // "Delete all library waypoints?"
extern const char* const kNoWaypointsToEdit;                 // "There are no waypoints to edit."

// Key filters of the boxes (a rejected key is dropped); code is the typed character.
bool AcceptLatitudeKey(char32_t code);
bool AcceptLongitudeKey(char32_t code);
bool AcceptNumberKey(char32_t code);

} // namespace marovin
