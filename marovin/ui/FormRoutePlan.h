#pragma once
// Marovin's document window: the route tab (RouteTab.h), the library tab (LibraryTab.h) and
// the route sketch, over one route plan model (TRoutePlan), which holds every value and
// decides every rule. The window runs the tabs' commands, carries out the main window's
// document operations and keeps the sketch up to date.

#include "marovin/core/RoutePlan.h"
#include "marovin/ui/FormBase.h"

#include <functional>
#include <string>

class QAbstractItemModel;
class QAbstractProxyModel;
class QTabWidget;

namespace shell {
class TfrmMain;
class TGridView;
class TRowModel;
class TXmlDocument;
} // namespace shell

namespace marovin {

class TLibraryTab;
class TMarovinDriver;
class TRouteChart;
class TRouteTab;
struct TPassageTiming;

class TfrmRoutePlan : public TfrmBase {
    Q_OBJECT
public:
    // Loads the current library of the driver (or "default.xml" of the Waypoints folder,
    // or a new library) and shows it in the status bar; a load error is shown by the
    // application-wide error display and the window opens all the same.
    TfrmRoutePlan(shell::TfrmMain& main, TMarovinDriver& driver);
    ~TfrmRoutePlan() override;

    // Called with each table model the window creates, before anything is shown in it
    // (tests attach a model checker here).
    static inline std::function<void(QAbstractItemModel&)> ModelCreated;

    void Init() override;
    void OpenLibrary(const std::string& fileName) override;
    void SaveLibrary(const std::string& fileName) override;
    bool MayOverwriteLibrary(const std::string& fileName) override;
    // The route plan file, then the library to the current library path.
    void SaveVoyage(const std::string& fileName) override;
    void OpenVoyage(const std::string& fileName) override;
    // The same from the file the main window has parsed already.
    void OpenVoyageDocument(const shell::TXmlDocument& doc) override;
    // Legs and totals; the last route waypoint is current afterwards. A position that
    // cannot be used is thrown after the display shows what was computed.
    void CalculateAll() override;
    // Legs only; false (nothing changed) with fewer than two route waypoints.
    bool CalcDistAndBearing();

    TRoutePlan& Plan() { return plan_; }
    const TPassageTiming& Timing() const;
    shell::TGridView* RouteGrid() const;
    shell::TGridView* LibraryGrid() const;
    shell::TRowModel* RouteModel() const;
    shell::TRowModel* LibraryModel() const;
    QAbstractProxyModel* LibraryView() const;
    TRouteChart* Chart() const { return chart_; }

    // Current records: an index into tblRouteDetails / tblLibrary, -1 for none.
    int CurrentRouteRow() const;
    int CurrentLibraryIndex() const;
    void SetCurrentRouteRow(int row);
    void SetCurrentLibraryIndex(int index);

    // Runs a tab's command: errors it does not handle reach the application-wide error
    // display; either way each tab then shows its table once, as the command left it.
    void Run(const std::function<void()>& command);
    // The main window and its driver, which keeps the library's path, settings entry,
    // status panel and save flow.
    shell::TfrmMain& Main() const { return main_; }
    TMarovinDriver& Driver() const { return driver_; }
    const std::string& TemplatesFolder() const { return templatesFolder_; }
    const std::string& ArchiveFolder() const { return archiveFolder_; }
    // An information message the running command shows once the tables are on screen.
    void NoteAfter(std::string text) { note_ = std::move(text); }
    // The tables changed: the sketch is redrawn when it is next seen.
    void SketchStale();
    // The route's current waypoint moved: the sketch marks it.
    void RouteWaypointPicked(int row);

private:
    void RefreshChart();

    shell::TfrmMain& main_;
    TMarovinDriver& driver_;
    TRoutePlan plan_;
    std::string templatesFolder_;
    std::string archiveFolder_;
    bool chartStale_ = true;
    std::string note_;

    QTabWidget* tabMain = nullptr;
    TRouteTab* routeTab_ = nullptr;
    TLibraryTab* libraryTab_ = nullptr;
    TRouteChart* chart_ = nullptr;
};

} // namespace marovin
