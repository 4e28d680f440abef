#pragma once
// Marovin's document window: the route (header boxes, the read-only route grid with its
// total, the route commands and reports), the waypoint library (the current waypoint, the
// sortable library grid, the library commands and reports) and the route sketch. The
// route plan model (TRoutePlan) holds every value and decides every rule; the window shows
// it, asks the user and hands the answers on.

#include "marovin/core/PassageTiming.h"
#include "marovin/core/RoutePlan.h"
#include "marovin/ui/FormBase.h"
#include "shell/core/Fields.h"

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTabWidget;

namespace shell {
class TBinder;
class TfrmMain;
class TGridView;
class TRowModel;
class TXmlDocument;
} // namespace shell

namespace marovin {

class TColumnFitter;
class TMarovinDriver;
class TRouteChart;

class TfrmRoutePlan : public TfrmBase {
    Q_OBJECT
public:
    // Loads the current library of the driver (or "default.xml" of the Waypoints folder,
    // or a new library) and shows it in the status bar; a load error is shown by the
    // application-wide error display and the window opens all the same.
    TfrmRoutePlan(shell::TfrmMain& main, TMarovinDriver& driver);
    ~TfrmRoutePlan() override;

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
    const TPassageTiming& Timing() const { return timing_; }
    shell::TGridView* RouteGrid() const { return gvDetails; }
    shell::TGridView* LibraryGrid() const { return gvLibrary; }
    shell::TRowModel* RouteModel() const { return routeModel_; }
    shell::TRowModel* LibraryModel() const { return libraryModel_; }
    QSortFilterProxyModel* LibraryView() const { return librarySort_; }
    TRouteChart* Chart() const { return chart_; }

    // Current records: an index into tblRouteDetails / tblLibrary, -1 for none.
    int CurrentRouteRow() const;
    int CurrentLibraryIndex() const;
    void SetCurrentRouteRow(int row);
    void SetCurrentLibraryIndex(int index);

private:
    void Build();
    QWidget* BuildRouteTab();
    QWidget* BuildLibraryTab();
    QPushButton* CommandButton(const char* name, const QString& caption, QWidget* parent,
                               void (TfrmRoutePlan::*command)());

    // Runs a command; errors it does not handle reach the application-wide error display,
    // and the display shows the tables as they are afterwards.
    void Guarded(const std::function<void()>& command);

    // The display after the tables changed: the route (current row: -1 the last), the
    // library (current index kept when it still exists, else the first), the sketch.
    void ShowRoute(int currentRow = -1);
    void ShowLibrary(int currentIndex);
    void ShowHeader();
    void ShowTiming();
    void ShowLibraryWaypoint();
    void RefreshChart();
    void SyncLibraryPath();     // the model takes the driver's library path
    void PublishLibraryPath();  // the driver takes the model's, and the status bar shows it

    // Route commands.
    void btnDetailsDBNewClick();
    void btnDetailsNewClick();
    void btnDetailsEditClick();
    void btnDetailsDeleteClick();
    void btnDetailsDeleteAllClick();
    void btnMoveUpClick();
    void btnMoveDownClick();
    void btnRouteExportClick();
    void btnRoutePreviewClick();
    void btnRoutePrintClick();
    // Library commands.
    void btnNewLibraryClick();
    void btnOpenLibraryClick();
    void btnSaveLibraryClick();
    void btnSaveLibraryAsClick();
    void btnLibNewClick();
    void btnLibEditClick();
    void btnLibDeleteClick();
    void btnLibDeleteAllClick();
    void btnLibExportClick();
    void btnLibPreviewClick();
    void btnLibPrintClick();
    // Exchange with chart plotters and spreadsheets.
    void ExportRouteGpx();
    void ImportRouteGpx();
    void ExportRouteCsv();
    void ExportLibraryGpx();
    void ImportLibraryGpx();

    enum class TReportRun { Export, Preview, Print };
    void RunRouteReport(TReportRun run);
    void RunLibraryReport(TReportRun run);
    void PassageTimingEdited();

    shell::TfrmMain& main_;
    TMarovinDriver& driver_;
    TRoutePlan plan_;
    TPassageTiming timing_;
    // The grids' fields: the tables' own, shown read-only, and the route's passage times.
    shell::TFieldTable<TRouteWaypoint> routeFields_;
    shell::TFieldTable<TLibraryWaypoint> libraryFields_;
    std::string templatesFolder_;
    std::string archiveFolder_;
    bool calcFailed_ = false; // the last calculation stopped at a position it could not use
    bool chartStale_ = true;

    QTabWidget* tabMain = nullptr;
    shell::TBinder* binder_ = nullptr;
    QPlainTextEdit* txtCharts = nullptr;
    QLineEdit* txtPlannedSpeed = nullptr;
    QLineEdit* txtDepartureTime = nullptr;
    QLabel* lblPassage = nullptr;
    shell::TGridView* gvDetails = nullptr;
    shell::TRowModel* routeModel_ = nullptr;
    shell::TGridView* gvLibrary = nullptr;
    shell::TRowModel* libraryModel_ = nullptr;
    QSortFilterProxyModel* librarySort_ = nullptr;
    QLineEdit* txtLibWpNumber = nullptr;
    QLineEdit* txtLibWpName = nullptr;
    QLineEdit* txtLibLatitude = nullptr;
    QLineEdit* txtLibLongitude = nullptr;
    QLineEdit* txtLibDescription = nullptr;
    TRouteChart* chart_ = nullptr;
    TColumnFitter* routeFit_ = nullptr;
    TColumnFitter* libraryFit_ = nullptr;
};

} // namespace marovin
