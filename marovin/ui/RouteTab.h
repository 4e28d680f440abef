#pragma once
// The route plan window's "&Route" tab: the route header's boxes with the passage timing,
// the read-only route grid with its total, and the route commands (waypoints from the
// library or typed in, edit, delete, move, the route report and the route's exchange).

#include "marovin/core/PassageTiming.h"
#include "marovin/core/RoutePlan.h"
#include "marovin/ui/RoutePlanWidgets.h"
#include "shell/core/Fields.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace shell {
class TBinder;
class TGridView;
class TRowModel;
} // namespace shell

namespace marovin {

class TColumnFitter;
class TfrmRoutePlan;

class TRouteTab : public QWidget {
    Q_OBJECT
public:
    // Announces the route's rows through its model from now on (the form stops that when
    // it goes).
    TRouteTab(TfrmRoutePlan& form, TRoutePlan& plan);

    shell::TGridView* Grid() const { return gvDetails; }
    shell::TRowModel* Model() const { return routeModel_; }
    const TPassageTiming& Timing() const { return timing_; }

    // The route after the tables changed: passage times, grid, footer, the sketch; the
    // current row is `currentRow` (-1: the last).
    void ShowRoute(int currentRow = -1);
    // The header's boxes from the route record.
    void ShowHeader();
    // The route is shown once, by the command runner after the command, when the command
    // has asked for it (ShowRouteAfter); after an error it is shown all the same, with the
    // current row kept unless the command had asked for another.
    void ShowRouteAfter(int currentRow) { pending_.Ask(currentRow); }
    void ShowPending(bool failed);

    int CurrentRow() const;
    void SetCurrentRow(int row);
    // A speed or departure still in its box (a save from the keyboard) is taken as shown.
    void TakeTypedTiming();

private:
    void BuildHeader();
    void BuildGrid();
    void ShowTiming();
    void PassageTimingEdited();

    // Commands.
    void AddFromLibrary();
    void AddTyped();
    void Edit();
    void Delete();
    void DeleteAll();
    void Move(int by);
    void ImportGpx();
    void Report(TReportRun run);

    TfrmRoutePlan& form_;
    TRoutePlan& plan_;
    TPassageTiming timing_;
    // The grid's fields: the route waypoints' own, shown read-only.
    shell::TFieldTable<TRouteWaypoint> fields_;
    TPendingShow pending_;

    QWidget* pnlTop = nullptr;
    shell::TBinder* binder_ = nullptr;
    QPlainTextEdit* txtCharts = nullptr;
    QLineEdit* txtPlannedSpeed = nullptr;
    QLineEdit* txtDepartureTime = nullptr;
    QLabel* lblPassage = nullptr;
    shell::TGridView* gvDetails = nullptr;
    shell::TRowModel* routeModel_ = nullptr;
    TColumnFitter* routeFit_ = nullptr;
};

} // namespace marovin
