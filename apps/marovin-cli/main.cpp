// marovin-cli: Marovin's positions, route plans and waypoint libraries without a window.
//
//   marovin-cli leg LAT1 LON1 LAT2 LON2     course and distance of one rhumb-line leg
//   marovin-cli values FILE.mvx             open as the program does, calculate, print values
//   marovin-cli resave FILE.mvx OUT.mvx     open as the program does, write the route plan
//   (a position the calculation refuses: `values` prints what the program shows of such a
//   route; a command that writes a file writes nothing; both print the error, status 1)
//   marovin-cli library FILE.xml OUT.xml    load a waypoint library and save it to OUT
//   marovin-cli export-route FILE.mvx OUT.txt, pdf-route FILE.mvx OUT.pdf    the route report
//   marovin-cli export-library LIB.xml OUT.txt, pdf-library LIB.xml OUT.pdf  the library report
//   marovin-cli export-gpx FILE.mvx OUT.gpx, import-gpx FILE.gpx OUT.mvx      route <-> GPX
//   marovin-cli export-library-gpx LIB.xml OUT.gpx, import-library-gpx FILE.gpx LIB.xml
//   marovin-cli export-csv FILE.mvx OUT.csv                                    the route as CSV
//
// Exit status: 0 success, 1 a file or position error, 2 wrong usage. A command that exits
// with 1 leaves its output file as it was (absent, or unchanged).
// Each subcommand is one function in the command table below.

#include "marovin/core/Gpx.h"
#include "marovin/core/PassageTiming.h"
#include "marovin/core/Program.h"
#include "marovin/core/RouteCsv.h"
#include "marovin/core/RoutePlan.h"
#include "marovin/core/RouteReportData.h"
#include "marovin/core/UtilsMarovin.h"
#include "marovin/core/UtilsMarovinCalc.h"

#include "shell/core/Cli.h"
#include "shell/core/Error.h"
#include "shell/core/Folders.h"
#include "shell/core/Utils.h"
#include "shell/core/Xml.h"
#include "shell/platform/UserFolders.h"
#include "shell/render/ReportCli.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using shell::cli::ExitFailure;
using shell::cli::ExitOk;
using shell::cli::Escape;
using shell::cli::PrintError;
using shell::cli::TArgs;
using shell::cli::TCommand;



// The suite folders, found exactly as the program finds them (created when missing).
// Only commands that need the Templates or Waypoints folder ask for them.
[[maybe_unused]] const shell::TFolders& SuiteFolders()
{
    static const shell::TFolders folders = shell::SuiteFolders(marovin::FolderSet());
    return folders;
}

// A route plan opened as the program opens it. A position the route calculation refuses
// does not close the plan: the program shows it with the legs it could compute and reports
// the error, so the commands do their work and then report it (exit status 1).
struct TOpenedRoute {
    std::unique_ptr<marovin::TRoutePlan> Plan; // none when the file could not be opened
    std::string CalcError;                     // the calculation's error, if any
};

// The program's Open: the "Marovin" header, OpenVoyage, then the calculation that follows
// every open. Prints the error and returns no plan when the file cannot be opened.
TOpenedRoute OpenRoutePlan(const std::string& fileName)
{
    TOpenedRoute opened;
    auto plan = std::make_unique<marovin::TRoutePlan>();
    try {
        marovin::OpenRoutePlanAsProgram(*plan, fileName);
    } catch (const marovin::TOpenError& e) {
        PrintError(e);
        return opened;
    } catch (const marovin::EConvertError& e) {
        // Only the calculation after a complete OpenVoyage throws this: the plan is open.
        opened.CalcError = e.what();
    } catch (const std::exception& e) {
        PrintError(e);
        return opened;
    }
    opened.Plan = std::move(plan);
    return opened;
}

// The status of a command that did its work on an opened route: its own failure first,
// then the calculation error of the open.
int Finish(const TOpenedRoute& opened, int status)
{
    if (opened.CalcError.empty())
        return status;
    PrintError(opened.CalcError);
    return ExitFailure;
}

// After a refused position the legs beyond it keep no calculated distance, so times
// worked out from them would be false: the values of such a route show no passage timing.
void DropStaleTiming(TOpenedRoute& opened)
{
    if (!opened.CalcError.empty() && opened.Plan)
        marovin::SetPassageTiming(opened.Plan->tblRoute, 0, "");
}

// A route plan for a command that writes a file: opened as the program opens it, and only
// when its calculation ran through. A refused position is printed and no plan comes back,
// so the command fails without writing (with the same name in and out, the source would
// lose its stored distance and count).
std::unique_ptr<marovin::TRoutePlan> OpenCalculatedRoute(const std::string& fileName)
{
    TOpenedRoute opened = OpenRoutePlan(fileName);
    if (opened.Plan && !opened.CalcError.empty()) {
        PrintError(opened.CalcError);
        return nullptr;
    }
    return std::move(opened.Plan);
}

// A waypoint library as OpenLibrary reads it. Prints the error and returns none on failure.
std::unique_ptr<marovin::TRoutePlan> OpenLibrary(const std::string& fileName)
{
    auto plan = std::make_unique<marovin::TRoutePlan>();
    try {
        plan->OpenLibrary(fileName);
        plan->SetLibraryFileName(fileName); // the library report names it
        return plan;
    } catch (const std::exception& e) {
        PrintError(e);
    }
    return nullptr;
}

bool Save(const std::string& fileName, const std::function<void()>& write)
{
    try {
        write();
        return true;
    } catch (const std::exception& e) {
        PrintError(shell::Error("Can't save file: " + fileName, e.what()));
        return false;
    }
}

void PrintDataset(std::string& out, const shell::TReportDataset& ds, bool indexed)
{
    for (size_t r = 0; r < ds.Rows.size(); ++r) {
        const std::string prefix = indexed ? ds.UserName + "[" + std::to_string(r + 1) + "]." : ds.UserName + ".";
        for (size_t f = 0; f < ds.Fields.size(); ++f)
            out += prefix + ds.Fields[f] + "=" + Escape(marovin::ReportValueText(ds.Rows[r][f])) + "\n";
    }
}

int RunLeg(const TArgs& args)
{
    try {
        const double lat1 = marovin::ParseLatitude(args[0]);
        const double lon1 = marovin::ParseLongitude(args[1]);
        const double lat2 = marovin::ParseLatitude(args[2]);
        const double lon2 = marovin::ParseLongitude(args[3]);
        const marovin::TGeoPosition from = marovin::MakePosition(lat1, lon1);
        const marovin::TGeoPosition to = marovin::MakePosition(lat2, lon2);
        const marovin::TCourseDistance r = marovin::CalcCourseDistance(from, to);
        std::cout << "Course=" << shell::FormatC("%.10g", r.Course + 0.0) << "\n"
                  << "Distance=" << shell::FormatC("%.10g", r.Distance + 0.0) << "\n";
        return ExitOk;
    } catch (const std::exception& e) {
        PrintError(e);
        return ExitFailure;
    }
}

int RunValues(const TArgs& args)
{
    TOpenedRoute opened = OpenRoutePlan(args[0]);
    if (!opened.Plan)
        return ExitFailure;
    DropStaleTiming(opened);
    const std::vector<shell::TReportDataset> datasets = marovin::RouteDatasets(*opened.Plan);
    std::string out;
    PrintDataset(out, datasets[0], false); // frxDsRoute: the one header record
    PrintDataset(out, datasets[1], true);  // frxDsRouteWaypoints[N], N from 1
    // Passage timing, when the route has it (otherwise these have no rows).
    const std::vector<shell::TReportDataset> timing = marovin::RouteTimingDatasets(*opened.Plan);
    PrintDataset(out, timing[0], false); // frxDsRouteTiming
    PrintDataset(out, timing[1], true);  // frxDsRouteTimes[N]
    std::cout << out << std::flush;
    return Finish(opened, ExitOk);
}

int RunResave(const TArgs& args)
{
    const std::unique_ptr<marovin::TRoutePlan> plan = OpenCalculatedRoute(args[0]);
    if (!plan)
        return ExitFailure;
    return Save(args[1], [&] { plan->WriteRoutePlan(args[1]); }) ? ExitOk : ExitFailure;
}

int RunLibrary(const TArgs& args)
{
    std::unique_ptr<marovin::TRoutePlan> plan = OpenLibrary(args[0]);
    if (!plan)
        return ExitFailure;
    return Save(args[1], [&] { plan->SaveLibrary(args[1]); }) ? ExitOk : ExitFailure;
}

// The route report (RepRoute.fr3) or the library report (RepLibrary.fr3) from the
// Templates folder; the missing-template message on failure.
int RunRouteReport(const TArgs& args, shell::TReportCliFormat format)
{
    const std::unique_ptr<marovin::TRoutePlan> plan = OpenCalculatedRoute(args[0]);
    if (!plan)
        return ExitFailure;
    return shell::RunReportCommand(marovin::RouteReportSource(*plan, SuiteFolders().TemplatesFolder), args[1], format);
}

int RunLibraryReport(const TArgs& args, shell::TReportCliFormat format)
{
    std::unique_ptr<marovin::TRoutePlan> plan = OpenLibrary(args[0]);
    if (!plan)
        return ExitFailure;
    return shell::RunReportCommand(marovin::LibraryReportSource(*plan, SuiteFolders().TemplatesFolder), args[1], format);
}

// A GPX file read whole; prints "Can't import file: <path>" and the reason on failure.
std::optional<marovin::TGpxData> ImportGpx(const std::string& fileName)
{
    try {
        return marovin::LoadGpxFile(fileName);
    } catch (const std::exception& e) {
        PrintError("Can't import file: " + fileName);
        PrintError(e.what());
    }
    return std::nullopt;
}

// The texts an import cut to their field sizes, one line each on standard error.
void PrintCutTexts(const marovin::TGpxImport& import)
{
    const std::string message = marovin::CutTextsMessage(import);
    size_t start = 0;
    while (start < message.size()) {
        const size_t end = std::min(message.find('\n', start), message.size());
        std::cerr << "warning: " << message.substr(start, end - start) << "\n";
        start = end + 1;
    }
}

int RunExportGpx(const TArgs& args)
{
    const std::unique_ptr<marovin::TRoutePlan> plan = OpenCalculatedRoute(args[0]);
    if (!plan)
        return ExitFailure;
    return Save(args[1], [&] {
        shell::TXmlDocument doc;
        marovin::BuildRouteGpx(*plan, doc);
        doc.SaveToFile(args[1]);
    }) ? ExitOk : ExitFailure;
}

int RunImportGpx(const TArgs& args)
{
    const std::optional<marovin::TGpxData> gpx = ImportGpx(args[0]);
    if (!gpx)
        return ExitFailure;
    marovin::TRoutePlan plan;
    marovin::TGpxImport import;
    try {
        import = marovin::RoutePlanFromGpx(plan, *gpx);
    } catch (const std::exception& e) {
        PrintError("Can't import file: " + args[0]);
        PrintError(e.what());
        return ExitFailure;
    }
    if (!Save(args[1], [&] { plan.WriteRoutePlan(args[1]); }))
        return ExitFailure;
    PrintCutTexts(import);
    return ExitOk;
}

int RunExportLibraryGpx(const TArgs& args)
{
    std::unique_ptr<marovin::TRoutePlan> plan = OpenLibrary(args[0]);
    if (!plan)
        return ExitFailure;
    return Save(args[1], [&] {
        shell::TXmlDocument doc;
        marovin::BuildLibraryGpx(plan->tblLibrary, doc);
        doc.SaveToFile(args[1]);
    }) ? ExitOk : ExitFailure;
}

// Adds the GPX's waypoints to LIB.xml, which is created when missing. Nothing is written
// unless the GPX file and the library were both read whole.
int RunImportLibraryGpx(const TArgs& args)
{
    const std::string& library = args[1];
    const std::optional<marovin::TGpxData> gpx = ImportGpx(args[0]);
    if (!gpx)
        return ExitFailure;
    marovin::TRoutePlan plan;
    if (shell::FileExists(library)) {
        try {
            shell::TXmlDocument doc;
            doc.LoadFromFile(library);
            if (!doc.IsEmpty() && !shell::SameText(doc.Root().Name(), "Library")) {
                PrintError("Unknown file format: " + library);
                return ExitFailure;
            }
            plan.OpenLibrary(library);
        } catch (const std::exception& e) {
            PrintError(e.what());
            return ExitFailure;
        }
    }
    marovin::TGpxImport import;
    try {
        import = marovin::ImportGpxWaypoints(plan, *gpx);
    } catch (const std::exception& e) {
        PrintError("Can't import file: " + args[0]);
        PrintError(e.what());
        return ExitFailure;
    }
    if (!Save(library, [&] { plan.SaveLibrary(library); }))
        return ExitFailure;
    PrintCutTexts(import);
    return ExitOk;
}

int RunExportCsv(const TArgs& args)
{
    const std::unique_ptr<marovin::TRoutePlan> plan = OpenCalculatedRoute(args[0]);
    if (!plan)
        return ExitFailure;
    return Save(args[1], [&] { marovin::WriteRouteCsv(*plan, args[1]); }) ? ExitOk : ExitFailure;
}

const TCommand Commands[] = {
    {"leg", 4, "LAT1 LON1 LAT2 LON2",
     "course and distance from LAT1 LON1 to LAT2 LON2, positions as typed (22-12.3N 122-12.3W)", RunLeg},
    {"values", 1, "FILE.mvx",
     "open and calculate as Marovin does; print frxDsRoute and frxDsRouteWaypoints values, and the "
     "passage timing (frxDsRouteTiming, frxDsRouteTimes) when set",
     RunValues},
    {"resave", 2, "FILE.mvx OUT.mvx", "open as Marovin does and write the route plan file to OUT.mvx",
     RunResave},
    {"library", 2, "FILE.xml OUT.xml", "load a waypoint library and save it to OUT.xml", RunLibrary},
    {"export-route", 2, "FILE.mvx OUT.txt", "write the route report (RepRoute.fr3) as plain text",
     [](const TArgs& a) { return RunRouteReport(a, shell::TReportCliFormat::Text); }},
    {"pdf-route", 2, "FILE.mvx OUT.pdf", "write the route report (RepRoute.fr3) as PDF",
     [](const TArgs& a) { return RunRouteReport(a, shell::TReportCliFormat::Pdf); }},
    {"export-library", 2, "LIB.xml OUT.txt", "write the library report (RepLibrary.fr3) as plain text",
     [](const TArgs& a) { return RunLibraryReport(a, shell::TReportCliFormat::Text); }},
    {"pdf-library", 2, "LIB.xml OUT.pdf", "write the library report (RepLibrary.fr3) as PDF",
     [](const TArgs& a) { return RunLibraryReport(a, shell::TReportCliFormat::Pdf); }},
    {"export-gpx", 2, "FILE.mvx OUT.gpx", "write the route as one GPX 1.1 route (<rte>)", RunExportGpx},
    {"import-gpx", 2, "FILE.gpx OUT.mvx",
     "write a new route plan from the GPX file's first route, or from its waypoints when it has none",
     RunImportGpx},
    {"export-library-gpx", 2, "LIB.xml OUT.gpx", "write the waypoint library as GPX 1.1 waypoints (<wpt>)",
     RunExportLibraryGpx},
    {"import-library-gpx", 2, "FILE.gpx LIB.xml",
     "add the GPX file's waypoints to the library LIB.xml (created when missing), numbered after the highest",
     RunImportLibraryGpx},
    {"export-csv", 2, "FILE.mvx OUT.csv", "write the route as comma-separated values for spreadsheets",
     RunExportCsv},
};

const char* const kUsageNote =
    "Values print one per line; a line break inside a text shows as \\r or \\n, a backslash as \\\\.\n";

} // namespace

int main(int argc, char** argv)
{
    return shell::cli::Dispatch(argc, argv, "marovin-cli", Commands, kUsageNote);
}
