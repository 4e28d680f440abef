/*
 * Runs the Exchange menu commands of the route plan window. Each command asks for a file through
 * the platform's dialogs. It then either writes the plan's route or library with the GPX and CSV
 * builders, or reads a GPX file into the plan. A write failure in an export ends in a message box
 * inside SaveExport. An import failure is rethrown by ImportCheck as a shell::Error naming the
 * file, for the caller to report. A cancelled dialog or a declined replacement returns early,
 * before anything is written or changed.
 */
#include "RouteExchange.h"

#include "marovin/core/RouteCsv.h"
#include "marovin/core/RoutePlan.h"

#include "shell/core/Utils.h"
#include "shell/core/Xml.h"
#include "shell/ui/Platform.h"

#include <functional>

namespace marovin {

namespace {

using shell::TMsgButtons;
using shell::TMsgResult;
using shell::TMsgType;

// Pairs of description and pattern separated by '|', shared by the GPX exports and the open
// dialog.
const char* const kGpxFilter = "GPX files (*.gpx)|*.gpx|All files (*.*)|*.*";

// The callers treat false as a cancelled dialog and return without writing; `proposed` is the name
// offered to the user.
bool AskSaveFile(const std::string& ext, const std::string& filter, const std::string& folder,
                 const std::string& proposed, std::string& fileName)
{
    shell::TFileDialogOptions options;
    options.Title = "Save";
    options.DefaultExt = ext;
    options.Filter = filter;
    options.InitialDir = folder;
    options.FileName = proposed;
    return shell::Platform().SaveFileDialog(options, fileName);
}

bool AskOpenFile(const std::string& folder, std::string& fileName)
{
    shell::TFileDialogOptions options;
    options.Title = "Open";
    options.DefaultExt = "gpx";
    options.Filter = kGpxFilter;
    options.InitialDir = folder;
    return shell::Platform().OpenFileDialog(options, fileName);
}

// Writes an export file; a failure is the plain "Can't save file: " message.
void SaveExport(const std::string& fileName, const std::function<void()>& write)
{
    // Only the file name reaches the user; the exception's text is not shown.
    try {
        write();
    } catch (const std::exception&) {
        shell::Platform().MessageBox("", "Can't save file: " + fileName, TMsgType::Plain, TMsgButtons::OK);
    }
}

// "1 waypoint", "3 waypoints".
std::string Count(size_t n, const std::string& noun)
{
    // Only exactly one drops the plural, so Count(0, "point") gives "0 points".
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// A step of an import whose failure is the file's: the error then says which file could
// not be imported and why, as the command line does.
template <typename F>
auto ImportCheck(const std::string& fileName, F step) -> decltype(step())
{
    // Only std::exception is caught; the file line and the cause are joined by "\n\r", the
    // separator the message boxes here use.
    try {
        return step();
    } catch (const std::exception& e) {
        throw shell::Error("Can't import file: " + fileName + "\n\r" + e.what());
    }
}

TGpxData ReadImport(const std::string& fileName)
{
    return ImportCheck(fileName, [&] { return LoadGpxFile(fileName); });
}

// Strips the folder and the last extension, so "leg.2.rte" gives "leg.2". A name whose only dot is
// its first character keeps it, because the dot must be past position 0. An empty result falls
// back to `fallback`.
std::string BaseName(const std::string& documentFile, const std::string& fallback)
{
    std::string name = shell::ExtractFileName(documentFile);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name.empty() ? fallback : name;
}

} // namespace

void ExportRouteGpx(const TRoutePlan& plan, const std::string& folder, const std::string& documentFile)
{
    std::string fileName;
    if (!AskSaveFile("gpx", kGpxFilter, folder, BaseName(documentFile, "Untitled") + ".gpx", fileName))
        return;
    SaveExport(fileName, [&] {
        // The document is built inside SaveExport, so a failure in BuildRouteGpx is reported the
        // same way as a failure to write.
        shell::TXmlDocument doc;
        BuildRouteGpx(plan, doc);
        doc.SaveToFile(fileName);
    });
}

void ExportRouteCsv(const TRoutePlan& plan, const std::string& folder, const std::string& documentFile)
{
    std::string fileName;
    if (!AskSaveFile("csv", "CSV files (*.csv)|*.csv|All files (*.*)|*.*", folder,
                     BaseName(documentFile, "Untitled") + ".csv", fileName))
        return;
    SaveExport(fileName, [&] { WriteRouteCsv(plan, fileName); });
}

std::optional<TGpxImport> ImportRouteGpx(TRoutePlan& plan, const std::string& folder)
{
    std::string fileName;
    if (!AskOpenFile(folder, fileName))
        return std::nullopt;
    const TGpxData gpx = ReadImport(fileName);
    // The count is needed for the confirmation text, and a failure in counting is reported as the
    // file's before the plan is touched.
    const size_t points = ImportCheck(fileName, [&] { return GpxRoutePointCount(gpx); });
    // An empty route is replaced without asking, since no waypoint would be lost.
    const size_t current = plan.tblRouteDetails.size();
    if (current > 0 &&
        shell::Platform().MessageBox("",
                                     "Replace the " + Count(current, "route waypoint") + " by the " +
                                         Count(points, "point") + " of " + shell::ExtractFileName(fileName) +
                                         "?\n\rThe route number, names, departure, destination, description, "
                                         "charts, speed and departure time stay as they are.",
                                     TMsgType::Confirmation, TMsgButtons::YesNo) != TMsgResult::Yes)
        return std::nullopt;
    // The waypoints only: the header the user wrote and the library stay as they are.
    return ReplaceRouteFromGpx(plan, gpx);
}

void ExportLibraryGpx(const TRoutePlan& plan)
{
    std::string fileName;
    // Unlike the route exports, the folder and the proposed name come from the plan itself.
    if (!AskSaveFile("gpx", kGpxFilter, plan.WaypointsFolder, BaseName(plan.LibraryFileName(), "Untitled") + ".gpx",
                     fileName))
        return;
    SaveExport(fileName, [&] {
        shell::TXmlDocument doc;
        BuildLibraryGpx(plan.tblLibrary, doc);
        doc.SaveToFile(fileName);
    });
}

std::optional<TGpxImport> ImportLibraryGpx(TRoutePlan& plan)
{
    std::string fileName;
    if (!AskOpenFile(plan.WaypointsFolder, fileName))
        return std::nullopt;
    const TGpxData gpx = ReadImport(fileName);
    // Both reading and adding turn their failures into the same "Can't import file" error.
    return ImportCheck(fileName, [&] { return ImportGpxWaypoints(plan, gpx); });
}

std::string LibraryImportMessage(const TGpxImport& import)
{
    // With 3 added and nothing cut this gives "3 waypoints added to the library."; when texts were
    // cut, CutTextsMessage follows on a new line.
    std::string text = Count(import.Added, "waypoint") + " added to the library.";
    if (!import.Cut.empty())
        text += "\n\r" + CutTextsMessage(import);
    return text;
}

} // namespace marovin
