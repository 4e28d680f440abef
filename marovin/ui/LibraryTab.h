#pragma once
// The route plan window's "&Library" tab: the current library waypoint's boxes, the
// search box, the library grid (sortable by a column header, which orders the grid only;
// the search box narrows it to the waypoints whose name or description holds the typed
// text) and the library commands (new, open and save the library, its waypoints, its
// report and its exchange).

#include "marovin/core/RoutePlan.h"
#include "marovin/ui/RoutePlanWidgets.h"
#include "shell/core/Fields.h"

#include <QWidget>

class QLineEdit;
class QAbstractProxyModel;

namespace shell {
class TGridView;
class TRowModel;
} // namespace shell

namespace marovin {

class TColumnFitter;
class TLibraryView;
class TfrmRoutePlan;

class TLibraryTab : public QWidget {
    Q_OBJECT
public:
    TLibraryTab(TfrmRoutePlan& form, TRoutePlan& plan);

    shell::TGridView* Grid() const { return gvLibrary; }
    shell::TRowModel* Model() const { return libraryModel_; }
    QAbstractProxyModel* View() const;

    // The library after the table changed; the current index is kept when it still
    // exists, else the first.
    void ShowLibrary(int currentIndex);
    // As the route tab's: shown once by the command runner when a command asked for it.
    void ShowLibraryAfter(int currentIndex) { pending_.Ask(currentIndex); }
    void ShowPending(bool failed);
    // The library path changed: the main window's status bar names the new library.
    void ShowLibraryPath();

    // The library index of the grid's current row; -1 when none.
    int CurrentIndex() const;
    // Makes a waypoint the grid's current row; none when the search hides it.
    void SetCurrentIndex(int index);

private:
    void BuildWaypointBoxes();
    void BuildGrid();
    void ShowWaypoint();
    // The waypoint as the current row, or the first row shown when the search hides it.
    void ShowCurrentOrFirst(int index);
    // The library index of the grid's row (in the grid's order); -1 when none.
    int IndexAtRow(int row) const;
    // The waypoint a command acts on: the current one, else the first one shown; -1 when
    // the grid shows none.
    int CommandIndex() const;

    // Commands.
    void NewLibrary();
    void OpenLibrary();
    void SaveLibrary(bool saveAs);
    void AddWaypoint();
    void Edit();
    void Delete();
    void DeleteAll();
    void ImportGpx();
    void Report(TReportRun run);

    TfrmRoutePlan& form_;
    TRoutePlan& plan_;
    // The grid's fields: the library waypoints' own, shown read-only.
    shell::TFieldTable<TLibraryWaypoint> fields_;
    TPendingShow pending_;

    QWidget* pnlTop = nullptr;
    shell::TGridView* gvLibrary = nullptr;
    shell::TRowModel* libraryModel_ = nullptr;
    TLibraryView* librarySort_ = nullptr;
    QLineEdit* txtLibSearch = nullptr;
    QLineEdit* txtLibWpNumber = nullptr;
    QLineEdit* txtLibWpName = nullptr;
    QLineEdit* txtLibLatitude = nullptr;
    QLineEdit* txtLibLongitude = nullptr;
    QLineEdit* txtLibDescription = nullptr;
    TColumnFitter* libraryFit_ = nullptr;
};

} // namespace marovin
