/*
 * Builds Marovin's document window as three tabs over one TRoutePlan, wiring the plan's change
 * callback and the library path the driver keeps. The main window's document operations go to the
 * plan and then redraw the tabs; calculation errors still redraw the route table before they are
 * rethrown. Tab commands go through Run, which clears the pending note, reports errors and tells
 * each tab its pending state. The sketch is redrawn lazily: SketchStale marks it, and RefreshChart
 * copies the tables in only while the chart tab is on screen.
 */
#include "FormRoutePlan.h"

#include "marovin/core/Program.h"
#include "marovin/ui/LibraryTab.h"
#include "marovin/ui/MarovinProgram.h"
#include "marovin/ui/RouteChart.h"
#include "marovin/ui/RouteTab.h"

#include "shell/core/Xml.h"
#include "shell/ui/FormMain.h"
#include "shell/ui/Platform.h"
#include "shell/ui/RowModel.h"
#include "shell/ui/Utils.h"

#include <QAbstractProxyModel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace marovin {

// ---------------------------------------------------------------------------------------
// Creation

TfrmRoutePlan::TfrmRoutePlan(shell::TfrmMain& main, TMarovinDriver& driver)
    : TfrmBase(&main), main_(main), driver_(driver), templatesFolder_(main.Folders().TemplatesFolder),
      archiveFolder_(main.Folders().ArchiveFolder)
{
    setObjectName("frmRoutePlan");
    // The folder, library path and callbacks are set before plan_.Init() and LoadLibraryAtCreation
    // below.
    plan_.WaypointsFolder = WaypointsFolder(main.Folders());
    // The driver keeps the library's path (the settings file remembers it); the plan
    // reads and changes it there.
    plan_.ShareLibraryPath(driver_.LibraryFileName);
    // Each plan change reaches the main window as the form's Changed signal.
    plan_.OnChanged = [this] { emit Changed(); };
    // Another window may hold the same library: its saves are not written over unasked.
    plan_.MayOverwriteLibrary = shell::MayOverwrite;
    // Run before the tabs are built, so they start from the plan's defaults.
    plan_.Init();

    tabMain = new QTabWidget(this);
    tabMain->setObjectName("tabMain");
    tabMain->setDocumentMode(false);
    routeTab_ = new TRouteTab(*this, plan_);
    libraryTab_ = new TLibraryTab(*this, plan_);
    tabMain->addTab(routeTab_, "&Route");
    tabMain->addTab(libraryTab_, "&Library");
    chart_ = new TRouteChart(tabMain);
    chart_->setObjectName("chartRoute");
    tabMain->addTab(chart_, "&Chart");
    tabMain->setCurrentIndex(0);
    // A sketch marked stale is refreshed when its tab becomes current.
    connect(tabMain, &QTabWidget::currentChanged, this, [this] { RefreshChart(); });
    // Clicking a waypoint in the sketch makes that route row current.
    connect(chart_, &TRouteChart::WaypointClicked, this, [this](int index) { SetCurrentRouteRow(index); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tabMain);

    try {
        // Loaded after the tabs exist, so the ShowLibrary call below displays what was loaded.
        plan_.LoadLibraryAtCreation();
    } catch (const std::exception& e) {
        // The window opens with the library as it stands.
        shell::ShowApplicationError(e.what(), ProgramName);
    }
    libraryTab_->ShowLibraryPath();
    libraryTab_->ShowLibrary(0);
    routeTab_->ShowHeader();
    routeTab_->ShowRoute(0);
}

TfrmRoutePlan::~TfrmRoutePlan()
{
    // The callback captures this; clearing it keeps the plan from emitting on a form being
    // destroyed.
    plan_.OnChanged = nullptr;
    plan_.RouteRows = {};
}

const TPassageTiming& TfrmRoutePlan::Timing() const { return routeTab_->Timing(); }
shell::TGridView* TfrmRoutePlan::RouteGrid() const { return routeTab_->Grid(); }
shell::TGridView* TfrmRoutePlan::LibraryGrid() const { return libraryTab_->Grid(); }
shell::TRowModel* TfrmRoutePlan::RouteModel() const { return routeTab_->Model(); }
shell::TRowModel* TfrmRoutePlan::LibraryModel() const { return libraryTab_->Model(); }
QAbstractProxyModel* TfrmRoutePlan::LibraryView() const { return libraryTab_->View(); }

int TfrmRoutePlan::CurrentRouteRow() const { return routeTab_->CurrentRow(); }
int TfrmRoutePlan::CurrentLibraryIndex() const { return libraryTab_->CurrentIndex(); }
void TfrmRoutePlan::SetCurrentRouteRow(int row) { routeTab_->SetCurrentRow(row); }
void TfrmRoutePlan::SetCurrentLibraryIndex(int index) { libraryTab_->SetCurrentIndex(index); }

// ---------------------------------------------------------------------------------------
// Commands and the sketch

void TfrmRoutePlan::Run(const std::function<void()>& command)
{
    // Cleared first, so only the running command's NoteAfter text is shown.
    note_.clear();
    try {
        command();
    } catch (const std::exception& e) {
        // After an error each tab is told true and the error is shown; the note is not shown.
        routeTab_->ShowPending(true);
        libraryTab_->ShowPending(true);
        shell::ShowApplicationError(e.what(), ProgramName);
        return;
    }
    routeTab_->ShowPending(false);
    libraryTab_->ShowPending(false);
    // The note appears only after both tabs have shown their tables.
    if (!note_.empty())
        shell::Platform().MessageBox("", note_, shell::TMsgType::Information, shell::TMsgButtons::OK);
}

void TfrmRoutePlan::SketchStale()
{
    chartStale_ = true;
    RefreshChart();
}

void TfrmRoutePlan::RouteWaypointPicked(int row)
{
    // While stale, the sketch holds old tables; RefreshChart marks the current row once it copies
    // new ones.
    if (!chartStale_)
        chart_->SetCurrentWaypoint(row);
}

void TfrmRoutePlan::RefreshChart()
{
    // The sketch copies the route and library; it is brought up to date when it is seen.
    if (!chartStale_ || tabMain->currentWidget() != chart_)
        return;
    // Cleared before copying, so later tab switches do not copy again until SketchStale.
    chartStale_ = false;
    chart_->SetRoute(plan_.tblRouteDetails);
    chart_->SetLibrary(plan_.tblLibrary);
    chart_->SetCurrentWaypoint(CurrentRouteRow());
}

// ---------------------------------------------------------------------------------------
// Document operations

void TfrmRoutePlan::Init()
{
    plan_.Init();
    routeTab_->ShowHeader();
    routeTab_->ShowRoute(0);
}

void TfrmRoutePlan::OpenLibrary(const std::string& fileName)
{
    try {
        plan_.OpenLibrary(fileName);
    } catch (...) {
        // The library tab is redrawn from index 0 even when the open fails, before the error goes
        // on.
        libraryTab_->ShowLibrary(0);
        throw;
    }
    libraryTab_->ShowLibrary(0);
}

void TfrmRoutePlan::SaveLibrary(const std::string& fileName)
{
    plan_.SaveLibrary(fileName);
}

bool TfrmRoutePlan::MayOverwriteLibrary(const std::string& fileName)
{
    // A different file name passes; only the file the form holds is checked against its stamp.
    return fileName != plan_.LibraryFileName() || shell::MayOverwrite(fileName, plan_.LibraryStamp);
}

void TfrmRoutePlan::SaveVoyage(const std::string& fileName)
{
    // Timing typed in the route tab is taken into the plan before the file is written.
    routeTab_->TakeTypedTiming();
    plan_.SaveVoyage(fileName);
}

void TfrmRoutePlan::OpenVoyage(const std::string& fileName)
{
    shell::TXmlDocument doc;
    // Parsed here, then handled as if the main window had passed the parsed document.
    doc.LoadFromFile(fileName);
    doc.RequireRoot();
    OpenVoyageDocument(doc);
}

void TfrmRoutePlan::OpenVoyageDocument(const shell::TXmlDocument& doc)
{
    plan_.OpenVoyage(doc);
    routeTab_->ShowHeader();
    routeTab_->ShowRoute(0);
}

bool TfrmRoutePlan::CalcDistAndBearing()
{
    bool done = false;
    try {
        done = plan_.CalcDistAndBearing();
    } catch (...) {
        // On failure the route table shows what was computed, keeping the current row; after
        // success -1 is passed, leaving the last waypoint current.
        routeTab_->ShowRoute(CurrentRouteRow());
        throw;
    }
    if (done)
        routeTab_->ShowRoute(-1);
    return done;
}

void TfrmRoutePlan::CalculateAll()
{
    try {
        plan_.CalculateAll();
    } catch (...) {
        routeTab_->ShowRoute(CurrentRouteRow());
        throw;
    }
    routeTab_->ShowRoute(-1);
}

} // namespace marovin
