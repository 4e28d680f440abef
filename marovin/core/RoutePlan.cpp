#include "RoutePlan.h"

#include "RouteFields.h"
#include "PassageTiming.h"
#include "UtilsMarovin.h"
#include "UtilsMarovinCalc.h"

#include "shell/core/FieldsXml.h"
#include "shell/core/Folders.h"
#include "shell/core/Rounding.h"
#include "shell/core/Utils.h"
#include "shell/core/Version.h"
#include "shell/core/Xml.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <filesystem>

namespace marovin {

namespace {

[[noreturn]] void ThrowMissing(const char* name)
{
    throw shell::Error(std::string("Element '") + name + "' not found");
}

// Every stored field of the table into row, each from the element `find` gives for its
// name, read by the field's kind and stored as the table stores it (texts cut to their
// size). Read in table order, which is the file's, so that the first missing or bad value
// is the one reported.
template <class Row, class Find>
void ReadStoredFields(const shell::TFieldTable<Row>& table, Row& row, Find find)
{
    for (const shell::TField<Row>& f : table) {
        if (f.Element.empty())
            continue;
        const shell::TXmlNode n = find(f.Element);
        if (!n)
            ThrowMissing(f.Element.c_str());
        f.Set(row, shell::ReadFieldValue(n, f));
    }
}

bool ByWpId(const TLibraryWaypoint& a, const TLibraryWaypoint& b)
{
    return a.WpId < b.WpId;
}

bool ByOrdNumber(const TRouteWaypoint& a, const TRouteWaypoint& b)
{
    return a.OrdNumber < b.OrdNumber;
}

} // namespace

std::string_view CutView(std::string_view text, size_t size)
{
    if (text.size() <= size)
        return text; // no more bytes than characters allowed
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A character starts at every byte that is not a UTF-8 continuation byte.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == size) {
                // The readers trim values: a cut that ends in blanks or control characters
                // drops them too, or the text would change between a save and the next open.
                while (i > 0 && static_cast<unsigned char>(text[i - 1]) <= ' ')
                    --i;
                return text.substr(0, i);
            }
            ++count;
        }
    }
    return text;
}

std::string CutText(std::string text, size_t size)
{
    text.resize(CutView(text, size).size());
    return text;
}

std::string TLibraryWaypoint::CalcLatitude() const { return FormatLatitudeGrid(Latitude); }
std::string TLibraryWaypoint::CalcLongitude() const { return FormatLongitudeGrid(Longitude); }
std::string TRouteWaypoint::CalcLatitude() const { return FormatLatitudeGrid(Latitude); }
std::string TRouteWaypoint::CalcLongitude() const { return FormatLongitudeGrid(Longitude); }

void TRoutePlan::Changed()
{
    if (OnChanged)
        OnChanged();
}

// ---------------------------------------------------------------------------------------
// Route plan document

void TRoutePlan::Init()
{
    TRouteHeader h;
    h.RouteId = 1;
    h.RouteNo = "01/2011";
    h.RouteName = "RouteName";
    h.Departure = "Departure";
    h.Destination = "Destination";
    h.Description = "Description";
    h.Charts = "Charts:\rList of Lights:\rALRS:";
    h.Distance = 0;
    h.WpCount = 0;
    tblRoute = h;
    RemoveRouteRows(0, tblRouteDetails.size());
    CalculationFailed = false;
    Changed();
}

void TRoutePlan::InsertRouteRow(size_t index, TRouteWaypoint wp)
{
    tblRouteDetails.reserve(tblRouteDetails.size() + 1); // nothing fails once announced
    if (RouteRows.Inserting)
        RouteRows.Inserting(index, index);
    tblRouteDetails.insert(tblRouteDetails.begin() + static_cast<std::ptrdiff_t>(index), std::move(wp));
    if (RouteRows.Inserted)
        RouteRows.Inserted();
}

void TRoutePlan::RemoveRouteRows(size_t first, size_t count)
{
    if (count == 0)
        return;
    if (RouteRows.Removing)
        RouteRows.Removing(first, first + count - 1);
    const auto begin = tblRouteDetails.begin() + static_cast<std::ptrdiff_t>(first);
    tblRouteDetails.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
    if (RouteRows.Removed)
        RouteRows.Removed();
}

void TRoutePlan::ReplaceRoute(TRouteHeader header, std::vector<TRouteWaypoint> waypoints)
{
    tblRoute = std::move(header);
    RemoveRouteRows(0, tblRouteDetails.size());
    if (!waypoints.empty()) {
        if (RouteRows.Inserting)
            RouteRows.Inserting(0, waypoints.size() - 1);
        tblRouteDetails = std::move(waypoints);
        if (RouteRows.Inserted)
            RouteRows.Inserted();
    }
    Changed();
}

void TRoutePlan::WriteRoutePlan(const std::string& fileName) const
{
    shell::TXmlDocument doc;
    doc.CreateName("RoutePlan");
    shell::TXmlNode root = doc.Root();

    shell::TXmlNode header = root.NodeNew("Header");
    header.WriteString("Contents", "Marovin");
    header.WriteString("Version", shell::kProgramVersion);
    header.WriteString("CalcMethod", "Marovin");

    shell::TXmlNode route = root.NodeNew("Route");
    shell::WriteFields(route, RouteHeaderFields(), tblRoute);
    route.WriteInteger("RouteId", 1); // the only route of the document
    WritePassageTiming(route, tblRoute);

    // The file numbers the waypoints by their position, whatever their RouteWpId was.
    int counter = 0;
    for (const TRouteWaypoint& wp : tblRouteDetails) {
        ++counter;
        shell::TXmlNode n = root.NodeNew("Waypoints");
        shell::WriteFields(n, RouteWaypointFieldTable(), wp);
        n.WriteInteger("RouteWpId", counter);
        n.WriteInteger("RouteId", 1);
    }
    doc.SaveToFile(fileName);
}

void TRoutePlan::SaveVoyage(const std::string& fileName)
{
    WriteRoutePlan(fileName);
    SaveCurrentLibrary();
}

void TRoutePlan::OpenVoyage(const std::string& fileName)
{
    shell::TXmlDocument doc;
    doc.LoadFromFile(fileName);
    OpenVoyage(doc);
}

void TRoutePlan::OpenVoyage(const shell::TXmlDocument& doc)
{
    shell::TXmlNode root = doc.RequireRoot();

    // Header values: the first element of each name anywhere below the root.
    TRouteHeader h;
    ReadStoredFields(RouteHeaderFields(), h, [&](const std::string& name) { return root.FindNode(name); });
    ReadPassageTiming(root, h);

    std::vector<TRouteWaypoint> details;
    std::vector<shell::TXmlNode> nodes = root.FindNodes("Waypoints");
    details.reserve(nodes.size());
    for (const shell::TXmlNode& n : nodes) {
        TRouteWaypoint wp;
        ReadStoredFields(RouteWaypointFieldTable(), wp, [&](const std::string& name) { return n.NodeByName(name); });
        details.push_back(std::move(wp));
    }
    // The table is kept in OrdNumber order whatever the order of the file.
    if (!std::is_sorted(details.begin(), details.end(), ByOrdNumber))
        std::stable_sort(details.begin(), details.end(), ByOrdNumber);

    ReplaceRoute(std::move(h), std::move(details));
    CalculationFailed = false;
}

bool TRoutePlan::CalcDistAndBearing()
{
    const size_t count = tblRouteDetails.size();
    if (count < 2)
        return false;
    // The table's order is the route's, and the file keeps it by these numbers: number
    // every waypoint before any leg, so that a position that stops the legs halfway never
    // leaves numbers that reorder the route when it is saved and opened again.
    bool touched = false;
    for (size_t i = 0; i < count; ++i) {
        int& ordNumber = tblRouteDetails[i].OrdNumber;
        if (ordNumber != static_cast<int>(i + 1)) {
            ordNumber = static_cast<int>(i + 1);
            touched = true;
        }
    }
    size_t i = 0; // the leg being computed
    try {
        TGeoPosition p1 = MakePosition(tblRouteDetails[0].Latitude, tblRouteDetails[0].Longitude);
        for (i = 0; i < count; ++i) {
            TRouteWaypoint& wp = tblRouteDetails[i];
            if (i + 1 == count) {
                wp.OrdNumber = static_cast<int>(i + 1);
                wp.CalcDistance = 0;
                wp.CalcCourse = 0;
                touched = true;
                break;
            }
            // The leg from waypoint i to waypoint i+1 is stored on waypoint i.
            const TRouteWaypoint& next = tblRouteDetails[i + 1];
            TGeoPosition p2 = MakePosition(next.Latitude, next.Longitude);
            TCourseDistance r = CalcCourseDistance(p1, p2);
            wp.OrdNumber = static_cast<int>(i + 1);
            wp.CalcDistance = shell::RoundDecimals(r.Distance, 2, shell::TRounding::HalfEven);
            wp.CalcCourse = shell::RoundDecimals(r.Course, 1, shell::TRounding::HalfEven);
            touched = true;
            p1 = p2;
        }
    } catch (...) {
        // The legs from the refused position on could not be computed: they show none
        // rather than the figures of positions that are gone.
        for (size_t j = i; j < count; ++j) {
            TRouteWaypoint& wp = tblRouteDetails[j];
            if (wp.CalcCourse != 0 || wp.CalcDistance != 0) {
                wp.CalcCourse = 0;
                wp.CalcDistance = 0;
                touched = true;
            }
        }
        CalculationFailed = true;
        if (touched)
            Changed();
        throw;
    }
    CalculationFailed = false;
    Changed();
    return true;
}

void TRoutePlan::CalculateAll()
{
    bool calculated = false;
    try {
        calculated = CalcDistAndBearing();
    } catch (...) {
        // No totals of a route that could not be calculated through.
        if (tblRoute.WpCount != 0 || tblRoute.Distance != 0) {
            tblRoute.WpCount = 0;
            tblRoute.Distance = 0;
            Changed();
        }
        throw;
    }
    if (!calculated) {
        // Fewer than two waypoints: there is no leg, so a lone waypoint carries none and
        // the totals are zero (they would otherwise still show a deleted leg).
        bool changed = false;
        if (tblRouteDetails.size() == 1) {
            TRouteWaypoint& wp = tblRouteDetails[0];
            if (wp.OrdNumber != 1 || wp.CalcCourse != 0 || wp.CalcDistance != 0) {
                wp.OrdNumber = 1;
                wp.CalcCourse = 0;
                wp.CalcDistance = 0;
                changed = true;
            }
        }
        const int count = static_cast<int>(tblRouteDetails.size());
        if (tblRoute.WpCount != count || tblRoute.Distance != 0) {
            tblRoute.WpCount = count;
            tblRoute.Distance = 0;
            changed = true;
        }
        CalculationFailed = false;
        if (changed)
            Changed();
        return;
    }
    // The total is the sum of the rounded legs, as the grid's footer shows it.
    double total = 0;
    for (const TRouteWaypoint& wp : tblRouteDetails)
        total += wp.CalcDistance;
    tblRoute.WpCount = static_cast<int>(tblRouteDetails.size());
    tblRoute.Distance = total;
    Changed();
}

// ---------------------------------------------------------------------------------------
// Library

namespace {

// One "Waypoints" element as read, its texts still in the document. The library is read
// without a copy of each text on the way, so its values are taken by hand here, in the
// order of the field table's stored fields (LibraryWaypointElements).
struct TLibraryRow {
    int WpId = 0;
    std::string_view WpName;
    double Latitude = 0;
    double Longitude = 0;
    std::string_view Description;
};

// One "Waypoints" element, read in the order of the format so that the first missing or
// bad value is the one reported.
void ReadLibraryRow(const shell::TXmlNode::TRecords& records, size_t row, TLibraryRow& r)
{
    const std::vector<std::string_view>& names = LibraryWaypointElements();
    for (size_t k = 0; k < names.size(); ++k)
        if (!records.Has(row, k))
            ThrowMissing(std::string(names[k]).c_str());
    r.WpId = records.Integer(row, 0);
    r.WpName = CutView(records.Text(row, 1), kWpNameSize);
    r.Latitude = records.Float(row, 2);
    r.Longitude = records.Float(row, 3);
    r.Description = CutView(records.Text(row, 4), kLibraryDescriptionSize);
}

} // namespace

void TRoutePlan::ReplaceLibrary(const shell::TXmlDocument& doc)
{
    const shell::TXmlNode root = doc.RequireRoot();
    // Every "Waypoints" element below the root, depth first in document order, with its
    // fields: the first direct child of each name, read as each record is found. The
    // whole file is read before the table changes, so a failure leaves it as it was.
    std::vector<TLibraryRow> rows;
    rows.reserve(tblLibrary.size()); // a library opened again is mostly of the size it had
    root.VisitRecords("Waypoints", LibraryWaypointElements(), [&](const shell::TXmlNode::TRecords& records, size_t row) {
        ReadLibraryRow(records, row, rows.emplace_back());
    });
    // The table takes the values into the records it has, so opening a library over one
    // of its size allocates and frees next to nothing. All that can fail (room for the
    // texts, the records added) is done before the first value changes, so running out of
    // memory leaves the open library as it was.
    auto take = [&](TLibraryWaypoint& wp, const TLibraryRow& r) {
        wp.WpId = r.WpId;
        wp.WpName.assign(r.WpName);
        wp.Latitude = r.Latitude;
        wp.Longitude = r.Longitude;
        wp.Description.assign(r.Description);
    };
    const size_t kept = std::min(rows.size(), tblLibrary.size());
    for (size_t i = 0; i < kept; ++i) {
        tblLibrary[i].WpName.reserve(rows[i].WpName.size());
        tblLibrary[i].Description.reserve(rows[i].Description.size());
    }
    std::vector<TLibraryWaypoint> added(rows.size() - kept);
    for (size_t i = kept; i < rows.size(); ++i)
        take(added[i - kept], rows[i]);
    tblLibrary.reserve(rows.size());
    // Nothing below allocates.
    for (size_t i = 0; i < kept; ++i)
        take(tblLibrary[i], rows[i]);
    tblLibrary.erase(tblLibrary.begin() + static_cast<std::ptrdiff_t>(kept), tblLibrary.end());
    std::move(added.begin(), added.end(), std::back_inserter(tblLibrary));
    if (!std::is_sorted(tblLibrary.begin(), tblLibrary.end(), ByWpId))
        std::stable_sort(tblLibrary.begin(), tblLibrary.end(), ByWpId);
    LibraryLoadFailed = false;
    Changed();
}

void TRoutePlan::OpenLibrary(const std::string& fileName)
{
    try {
        const shell::TFileStamp stamp = shell::FileStampOf(fileName);
        shell::TXmlDocument doc;
        doc.LoadFromFile(fileName);
        ReplaceLibrary(doc);
        LibraryStamp = stamp;
    } catch (...) {
        LibraryLoadFailed = true;
        failedLibraryPath_ = fileName;
        throw;
    }
}

void TRoutePlan::OpenLibrary(const shell::TXmlDocument& doc)
{
    try {
        ReplaceLibrary(doc);
    } catch (...) {
        LibraryLoadFailed = true;
        failedLibraryPath_ = doc.FileName();
        throw;
    }
}

void TRoutePlan::SaveLibrary(const std::string& fileName)
{
    shell::TXmlDocument doc;
    doc.CreateName("Library");
    shell::TXmlNode root = doc.Root();
    for (const TLibraryWaypoint& wp : tblLibrary) {
        shell::WriteFields(root.NodeNew("Waypoints"), LibraryWaypointFields(), wp);
    }
    doc.SaveToFile(fileName);
    LibraryStamp = shell::FileStampOf(fileName);
    if (LibraryLoadFailed && fileName == failedLibraryPath_)
        LibraryLoadFailed = false;
}

void TRoutePlan::SaveCurrentLibrary()
{
    const std::string& path = LibraryFileName();
    if (path.empty())
        return;
    if (LibraryLoadFailed && path == failedLibraryPath_)
        return;
    if (MayOverwriteLibrary && !MayOverwriteLibrary(path, LibraryStamp))
        return;
    SaveLibrary(path);
}

void TRoutePlan::LoadLibraryAtCreation()
{
    if (!LibraryFileName().empty() && shell::FileExists(LibraryFileName())) {
        OpenLibrary(LibraryFileName());
        return;
    }
    const std::string defaultLibrary = WaypointsFolder + "default.xml";
    SetLibraryFileName(defaultLibrary);
    if (shell::FileExists(defaultLibrary))
        OpenLibrary(defaultLibrary);
    else
        NewLibraryContent();
}

void TRoutePlan::NewLibraryContent()
{
    tblLibrary.clear();
    TLibraryWaypoint wp;
    wp.WpId = 1;
    wp.WpName = "Name";
    wp.Latitude = 10;
    wp.Longitude = 10;
    wp.Description = "Description";
    tblLibrary.push_back(wp);
    LibraryLoadFailed = false;
    Changed();
}

int TRoutePlan::FindLibraryWaypoint(int wpId) const
{
    auto it = std::lower_bound(tblLibrary.begin(), tblLibrary.end(), wpId,
                               [](const TLibraryWaypoint& w, int id) { return w.WpId < id; });
    if (it == tblLibrary.end() || it->WpId != wpId)
        return -1;
    return static_cast<int>(it - tblLibrary.begin());
}

size_t TRoutePlan::AddLibraryWaypoint(TLibraryWaypoint wp)
{
    wp.WpName = CutText(wp.WpName, kWpNameSize);
    wp.Description = CutText(wp.Description, kLibraryDescriptionSize);
    auto it = std::upper_bound(tblLibrary.begin(), tblLibrary.end(), wp, ByWpId);
    it = tblLibrary.insert(it, std::move(wp));
    const size_t index = static_cast<size_t>(it - tblLibrary.begin());
    try {
        Changed();
    } catch (...) {
        // An append that fails is cancelled: the table is as it was before.
        tblLibrary.erase(tblLibrary.begin() + static_cast<std::ptrdiff_t>(index));
        throw;
    }
    LibraryLoadFailed = false;
    return index;
}

void TRoutePlan::EditLibraryWaypoint(size_t index, const std::string& wpName, double latitude, double longitude,
                                     const std::string& description)
{
    TLibraryWaypoint& wp = tblLibrary.at(index);
    wp.WpName = CutText(wpName, kWpNameSize);
    wp.Latitude = latitude;
    wp.Longitude = longitude;
    wp.Description = CutText(description, kLibraryDescriptionSize);
    LibraryLoadFailed = false;
    Changed();
}

void TRoutePlan::DeleteLibraryWaypoint(size_t index)
{
    if (index >= tblLibrary.size())
        return;
    tblLibrary.erase(tblLibrary.begin() + static_cast<std::ptrdiff_t>(index));
    LibraryLoadFailed = false;
    Changed();
}

void TRoutePlan::DeleteAllLibraryWaypoints()
{
    if (tblLibrary.empty())
        return;
    tblLibrary.clear();
    LibraryLoadFailed = false;
    Changed();
}

void TRoutePlan::NewLibrary(const std::string& typedName)
{
    SetLibraryFileName(WaypointsFolder + shell::Trim(typedName) + ".xml");
    LibraryStamp = shell::FileStampOf(LibraryFileName());
    NewLibraryContent();
}

std::string TRoutePlan::OpenLibraryFile(const std::string& fileName)
{
    const shell::TFileStamp stamp = shell::FileStampOf(fileName);
    shell::TXmlDocument doc;
    doc.LoadFromFile(fileName);
    doc.RequireRoot();
    if (!shell::SameText(doc.Root().Name(), "Library"))
        return "Unknown file format: " + fileName;

    // The settings file remembers only the library's file name, looked up in the
    // Waypoints folder at the next start: keep a copy there, never replacing one.
    if (!WaypointsFolder.empty()) {
        const std::string copy = WaypointsFolder + shell::ExtractFileName(fileName);
        if (!shell::FileExists(copy)) {
            std::error_code ec;
            std::filesystem::copy_file(fileName, copy, std::filesystem::copy_options::none, ec);
        }
    }
    // Loaded before the path changes: a file that fails keeps the previous library and
    // its path, so nothing of either is lost.
    ReplaceLibrary(doc);
    SetLibraryFileName(fileName);
    LibraryStamp = stamp;
    return {};
}

// ---------------------------------------------------------------------------------------
// Route commands

namespace {

// Two degrees as the route plan file writes them (the same float text); a value no file
// can hold is only ever the same as itself.
bool SameStoredDegrees(double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return a == b;
    return shell::FloatToXmlText(a) == shell::FloatToXmlText(b);
}

} // namespace

bool TRoutePlan::HasRouteWaypoint(const std::string& wpName, double latitude, double longitude) const
{
    const std::string name = CutText(wpName, kWpNameSize); // as the route stores it
    for (const TRouteWaypoint& wp : tblRouteDetails)
        if (wp.WpName == name && SameStoredDegrees(wp.Latitude, latitude) &&
            SameStoredDegrees(wp.Longitude, longitude))
            return true;
    return false;
}

size_t TRoutePlan::AddRouteWaypoint(TRouteWaypoint wp)
{
    wp.WpName = CutText(wp.WpName, kWpNameSize);
    wp.Description = CutText(wp.Description, kRouteWpDescriptionSize);
    wp.OrdNumber = static_cast<int>(tblRouteDetails.size()) + 1;
    wp.RouteId = tblRoute.RouteId;
    wp.CalcCourse = 0;
    wp.CalcDistance = 0;
    // After the waypoints with a number not above the new one: at the end, as a rule.
    // Searched from the end, which also stays well defined should a calculation stopped
    // by a bad position have left the numbers out of order.
    size_t index = tblRouteDetails.size();
    while (index > 0 && tblRouteDetails[index - 1].OrdNumber > wp.OrdNumber)
        --index;
    InsertRouteRow(index, std::move(wp));
    try {
        Changed();
    } catch (...) {
        // An append that fails is cancelled: the table is as it was before.
        RemoveRouteRows(index, 1);
        throw;
    }
    return index;
}

void TRoutePlan::EditRouteWaypoint(size_t index, const std::string& wpName, double latitude, double longitude,
                                   const std::string& description)
{
    TRouteWaypoint& wp = tblRouteDetails.at(index);
    wp.WpName = CutText(wpName, kWpNameSize);
    wp.Latitude = latitude;
    wp.Longitude = longitude;
    wp.Description = CutText(description, kRouteWpDescriptionSize);
    Changed();
    CalculateAll();
}

void TRoutePlan::DeleteRouteWaypoint(size_t index)
{
    if (index >= tblRouteDetails.size())
        return;
    RemoveRouteRows(index, 1);
    Changed();
    CalculateAll();
}

void TRoutePlan::DeleteAllRouteWaypoints()
{
    RemoveRouteRows(0, tblRouteDetails.size());
    tblRoute.WpCount = 0;
    tblRoute.Distance = 0;
    CalculationFailed = false;
    Changed();
}

size_t TRoutePlan::Move(size_t index, int by)
{
    const size_t count = tblRouteDetails.size();
    size_t result = index;
    if (count >= 2 && index < count) {
        // The neighbour's place and number: below for a move down, above for a move up.
        const int n = tblRouteDetails[index].OrdNumber;
        const bool can = by > 0 ? n < static_cast<int>(count) && index + 1 < count : n > 1 && index > 0;
        if (can) {
            const size_t other = by > 0 ? index + 1 : index - 1;
            tblRouteDetails[other].OrdNumber = n;
            tblRouteDetails[index].OrdNumber = n + by;
            std::swap(tblRouteDetails[index], tblRouteDetails[other]);
            result = other;
            Changed();
        }
    }
    if (count >= 2)
        CalculateAll();
    return result;
}

// ---------------------------------------------------------------------------------------
// Opening a file as the program does

std::string ReadDocumentContents(const shell::TXmlDocument& doc)
{
    shell::TXmlNode n = doc.Root().FindNode("Contents");
    return n ? n.ValueAsString() : std::string();
}

void OpenRoutePlanAsProgram(TRoutePlan& plan, const std::string& fileName)
{
    shell::TXmlDocument doc;
    doc.LoadFromFile(fileName);
    OpenRoutePlanAsProgram(plan, doc);
}

void OpenRoutePlanAsProgram(TRoutePlan& plan, const shell::TXmlDocument& doc)
{
    const std::string& fileName = doc.FileName();
    doc.RequireRoot();
    if (ReadDocumentContents(doc) != "Marovin")
        throw TOpenError("Can't load file: " + fileName, "the file is not a Marovin route plan");
    try {
        plan.OpenVoyage(doc);
    } catch (const std::bad_alloc&) {
        throw TOpenError("Can't load file: " + fileName, "The file is too large to open: " + fileName);
    } catch (const shell::Error& e) {
        throw TOpenError("Can't load file: " + fileName, e.what());
    }
    plan.CalculateAll();
}

} // namespace marovin
