#pragma once
// The route plan document and the waypoint library it is built from: the three tables
// the route plan window shows, the two file formats, the route calculation and the
// route and library commands. The window and the dialogs only display what this model
// holds and tells them.
//
// Units: positions in decimal degrees (north and east positive), courses in degrees
// true, distances in nautical miles.

#include "shell/core/AtomicFile.h"
#include "shell/core/Error.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {
class TXmlDocument;
}

namespace marovin {

// Text sizes of the table fields, in characters; longer values are cut when stored.
constexpr size_t kWpNameSize = 30;
constexpr size_t kLibraryDescriptionSize = 100;
constexpr size_t kRouteWpDescriptionSize = 50;
constexpr size_t kRouteNoSize = 10;
constexpr size_t kRouteNameSize = 50;
constexpr size_t kDepartureSize = 30;
constexpr size_t kDestinationSize = 30;
constexpr size_t kRouteDescriptionSize = 100;

// The first `size` characters (UTF-8 code points) of the text.
std::string CutText(std::string text, size_t size);
// The same as a part of the text, for a reader that keeps no copy of the whole.
std::string_view CutView(std::string_view text, size_t size);

// One record of `tblLibrary`.
struct TLibraryWaypoint {
    int WpId = 0;            // library number, unique in the library, never changed
    std::string WpName;      // up to 30 characters
    double Latitude = 0;     // degrees, north positive
    double Longitude = 0;    // degrees, east positive
    std::string Description; // up to 100 characters

    std::string CalcLatitude() const;  // grid form, "22° 12.300' N"
    std::string CalcLongitude() const; // grid form, "122° 12.300' W"
};

// The one record of `tblRoute`.
struct TRouteHeader {
    int RouteId = 1;
    std::string RouteNo;     // 10
    std::string RouteName;   // 50
    std::string Departure;   // 30
    std::string Destination; // 30
    std::string Description; // 100
    std::string Charts;      // unlimited; lines separated by a carriage return
    double Distance = 0;     // nautical miles: sum of the rounded leg distances
    int WpCount = 0;         // number of route waypoints at the last calculation
    // Passage timing (PassageTiming.h), optional: stored only when set.
    double PlannedSpeed = 0;   // knots; 0 = not set
    std::string DepartureTime; // "2026-12-12T08:00:00+01:00" (local time, UTC offset); "" = not set
};

// One record of `tblRouteDetails`. The fields the route calculation reads and writes
// come first, so that a long route is calculated through as little memory as possible.
struct TRouteWaypoint {
    int RouteWpId = 0;       // identity shown in the edit dialog's caption
    int OrdNumber = 0;       // position in the route, 1..N after a calculation
    double Latitude = 0;     // degrees, north positive
    double Longitude = 0;    // degrees, east positive
    double CalcCourse = 0;   // course of the leg to the next waypoint, degrees, 0.1
    double CalcDistance = 0; // distance of that leg, nautical miles, 0.01
    int RouteId = 1;
    std::string WpName;      // 30
    std::string Description; // 50

    std::string CalcLatitude() const;
    std::string CalcLongitude() const;
};

class TRoutePlan {
public:
    // `tblLibrary`, kept sorted by WpId (equal numbers keep their insertion order).
    std::vector<TLibraryWaypoint> tblLibrary;
    // `tblRoute`: always one record once Init or OpenVoyage has run.
    TRouteHeader tblRoute;
    // `tblRouteDetails`, kept sorted by OrdNumber.
    std::vector<TRouteWaypoint> tblRouteDetails;

    // The Waypoints folder (ending in "/").
    std::string WaypointsFolder;

    // The full path of the current library. The plan keeps it itself, or in the string
    // ShareLibraryPath names (the program's, which the settings file remembers), so the
    // path has one home whichever side changes it. That string must outlive the plan.
    const std::string& LibraryFileName() const { return libraryPath_.Get(); }
    void SetLibraryFileName(std::string path) { libraryPath_.Get() = std::move(path); }
    void ShareLibraryPath(std::string& path) { libraryPath_.Share(path); }
    // The library's file as it was read or last written here.
    shell::TFileStamp LibraryStamp;
    // Asked by SaveCurrentLibrary before it writes over a library file that changed on
    // disk since LibraryStamp (another window or program saved it); false skips that
    // save. Unset: the file is written.
    std::function<bool(const std::string& fileName, const shell::TFileStamp& known)> MayOverwriteLibrary;

    // Called after every change of any of the three tables (the window marks the
    // document changed).
    std::function<void()> OnChanged;

    // Told before and after route waypoints come or go (rows first..last, by index), so
    // that a view of the table announces its rows while they are still there. A replaced
    // route is told as its waypoints removed, then the new ones inserted.
    struct TRowsListener {
        std::function<void(size_t first, size_t last)> Inserting;
        std::function<void()> Inserted;
        std::function<void(size_t first, size_t last)> Removing;
        std::function<void()> Removed;
    };
    TRowsListener RouteRows;

    // The last calculation stopped at a position it could not use: its legs are not all
    // computed, so nothing is worked out from them (passage times). Cleared by the next
    // calculation that runs through, by a new or opened route and by deleting every
    // waypoint.
    bool CalculationFailed = false;

    // --- Document operations ---------------------------------------------------------

    // A new route plan: the header with its defaults, no route waypoints.
    void Init();
    // Replaces the whole library by the file's waypoints: every "Waypoints" element below
    // the root, depth first in document order, then kept in WpId order. On any error the library is left as it
    // was, LibraryLoadFailed is set and the error is thrown ("Unable to load the file:
    // <path>" for a file without a root element).
    void OpenLibrary(const std::string& fileName);
    // The same from a loaded file (parsed once by the caller).
    void OpenLibrary(const shell::TXmlDocument& doc);
    // Writes the whole library to the file, replacing it atomically.
    void SaveLibrary(const std::string& fileName);
    // Writes the route plan file, then saves the library to the current library path
    // (see SaveCurrentLibrary).
    void SaveVoyage(const std::string& fileName);
    // Replaces the route header and waypoints by the file's content; on any error the
    // document is left as it was and the error is thrown.
    void OpenVoyage(const std::string& fileName);
    void OpenVoyage(const shell::TXmlDocument& doc);
    // CalcDistAndBearing, then the header totals. A calculation stopped by an invalid
    // position leaves the totals at 0 (WpCount and Distance), not at a former route's.
    void CalculateAll();
    // Computes every leg and renumbers the route 1..N; false (and nothing changed) with
    // fewer than two waypoints. An invalid position throws EConvertError; legs computed
    // before it keep their new values, the legs from it on are cleared.
    bool CalcDistAndBearing();

    // The route plan file only (SaveVoyage without the library).
    void WriteRoutePlan(const std::string& fileName) const;
    // Saves the library to LibraryFileName, unless there is no path or the library
    // there could not be read and nothing has been changed since (so a damaged file is
    // never replaced by an empty or stale table behind the user's back).
    void SaveCurrentLibrary();

    // --- Library ---------------------------------------------------------------------

    // The library as the window loads it when it is created: the current library path
    // if that file exists; else "default.xml" of the Waypoints folder if it exists;
    // else that path with the new-library content. Load errors are thrown after the
    // path has been set (the table then stays empty).
    void LoadLibraryAtCreation();
    // The content of a new library: one waypoint 1 "Name" at 10 N 10 E.
    void NewLibraryContent();
    // True after a failed OpenLibrary, until the library is changed, reloaded or saved.
    bool LibraryLoadFailed = false;

    // Index of the first library waypoint with that number, or -1.
    int FindLibraryWaypoint(int wpId) const;
    // Appends a waypoint in WpId order (texts cut); returns its index. An append that
    // fails (the change notification included) leaves the table as it was.
    size_t AddLibraryWaypoint(TLibraryWaypoint wp);
    // Replaces name, position and description of a library waypoint (texts cut).
    void EditLibraryWaypoint(size_t index, const std::string& wpName, double latitude, double longitude,
                             const std::string& description);
    void DeleteLibraryWaypoint(size_t index);
    void DeleteAllLibraryWaypoints();

    // "&New Library" after the dialog: the path becomes the Waypoints folder + the
    // trimmed name + ".xml", and the table gets the new-library content. (The command
    // saves the current library with SaveCurrentLibrary before showing the dialog.)
    void NewLibrary(const std::string& typedName);

    // "&Open Library" after the file dialog. Throws for a file that cannot be loaded;
    // returns "Unknown file format: <path>" for a root other than "Library" (nothing
    // changes), else "" after copying the file into the Waypoints folder when no file
    // of its name is there, loading it and making it the library path. A file that
    // fails to load keeps the previous library and its path.
    std::string OpenLibraryFile(const std::string& fileName);

    // --- Route -----------------------------------------------------------------------

    // Whether the route already holds this waypoint: the same name and the same position
    // as the route plan file keeps it (its float text), so a waypoint added from
    // the library is still recognised after a save and reopen renumbered the route.
    bool HasRouteWaypoint(const std::string& wpName, double latitude, double longitude) const;
    // Appends at the end: OrdNumber = count + 1, RouteId = the header's, no leg values.
    // RouteWpId is taken from the argument. Returns the index. An append that fails
    // leaves the table as it was.
    size_t AddRouteWaypoint(TRouteWaypoint wp);
    // Replaces name, position and description, then recalculates.
    void EditRouteWaypoint(size_t index, const std::string& wpName, double latitude, double longitude,
                           const std::string& description);
    // Deletes one waypoint, then recalculates.
    void DeleteRouteWaypoint(size_t index);
    // Deletes every waypoint and sets the header's WpCount and Distance to 0.
    void DeleteAllRouteWaypoints();
    // Exchange the waypoint with its neighbour (by = -1 up, +1 down), then CalculateAll
    // (also when nothing was exchanged). Returns the index the waypoint has afterwards.
    size_t Move(size_t index, int by);
    size_t MoveUp(size_t index) { return Move(index, -1); }
    size_t MoveDown(size_t index) { return Move(index, +1); }
    // Replaces the header and every route waypoint at once (an opened or imported route).
    void ReplaceRoute(TRouteHeader header, std::vector<TRouteWaypoint> waypoints);

private:
    void InsertRouteRow(size_t index, TRouteWaypoint wp);
    void RemoveRouteRows(size_t first, size_t count);
    // A text kept here or in a string it was told to share; a copy shares the same string,
    // or keeps a copy of the text where the original kept its own.
    class TPath {
    public:
        TPath() = default;
        TPath(const TPath& other) : own_(other.own_), at_(other.at_ == &other.own_ ? &own_ : other.at_) {}
        TPath& operator=(const TPath& other)
        {
            own_ = other.own_;
            at_ = other.at_ == &other.own_ ? &own_ : other.at_;
            return *this;
        }
        std::string& Get() const { return *at_; }
        void Share(std::string& text) { at_ = &text; }

    private:
        std::string own_;
        std::string* at_ = &own_;
    };
    TPath libraryPath_;
    std::string failedLibraryPath_; // the library path whose load failed last
    void Changed();
    void ReplaceLibrary(const shell::TXmlDocument& doc);
};

// Contents of the first "Contents" element of a document file, read as the main window
// does before it decides how to open a file; "" when there is none.
std::string ReadDocumentContents(const shell::TXmlDocument& doc);

// A route plan that the Open command refuses: what() is the program's message
// ("Can't load file: <path>"), Reason() the underlying error or, for a file whose first
// "Contents" is not "Marovin", "the file is not a Marovin route plan".
class TOpenError : public shell::Error {
public:
    TOpenError(const std::string& message, std::string reason) : shell::Error(message, std::move(reason)) {}
};

// Open as the program's Open command does: load the file (shell::Error "Unable to load
// the file: <path>" for a file without a root element, the reader's own message for a
// file it cannot read), require "Marovin" in its first "Contents" and OpenVoyage
// (TOpenError otherwise), then CalculateAll (EConvertError for an invalid position).
void OpenRoutePlanAsProgram(TRoutePlan& plan, const std::string& fileName);
// The same from a loaded file: the window parses the file once and hands it on.
void OpenRoutePlanAsProgram(TRoutePlan& plan, const shell::TXmlDocument& doc);

} // namespace marovin
