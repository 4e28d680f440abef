/*
 * Builds and drives the route tab: header boxes that edit `plan_.tblRoute`, a read-only grid over
 * `plan_.tblRouteDetails`, and the command column. Every command and each timing edit runs through
 * `form_.Run`. Commands do not redraw the grid themselves: they call ShowRouteAfter, which stores
 * a row in `pending_`, and ShowPending later shows the route once. ShowRoute first recomputes
 * `timing_`, since the grid's Time and ETA columns read it while refreshing, and then reloads or
 * refreshes the model. The plan's RouteRows callbacks tell the model about inserted and removed
 * waypoints as the table changes.
 */
#include "RouteTab.h"

#include "marovin/core/Program.h"
#include "marovin/core/RouteFields.h"
#include "marovin/core/RouteReportData.h"
#include "marovin/core/WaypointDialogs.h"
#include "marovin/ui/FormRoutePlan.h"
#include "marovin/ui/FormWaypoints.h"
#include "marovin/ui/RouteExchange.h"
#include "marovin/ui/RoutePlanWidgets.h"

#include "shell/core/ReportFormat.h"
#include "shell/core/Utils.h"
#include "shell/ui/Binder.h"
#include "shell/ui/FormMain.h"
#include "shell/ui/NumberEdit.h"
#include "shell/ui/Platform.h"
#include "shell/ui/RowModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace marovin {

namespace {

using shell::TMsgButtons;
using shell::TMsgResult;
using shell::TMsgType;

// Zero is the unset speed and shows as an empty box, so the placeholder "not set" appears instead
// of a 0.
std::string DisplaySpeed(double knots)
{
    return knots == 0 ? std::string() : shell::FormatReportNumber(knots, "0.0#");
}

} // namespace

// The header and the grid are built before the command column because LayOutTab needs `pnlTop` and
// `gvDetails` to exist.
TRouteTab::TRouteTab(TfrmRoutePlan& form, TRoutePlan& plan) : QWidget(&form), form_(form), plan_(plan)
{
    setObjectName("tabRoute"); // below the form already, where the binder looks
    BuildHeader();
    BuildGrid();

    // Each command goes through the form's runner, so errors are reported and a pending route
    // display is shown once the command returns.
    const std::function<void(const std::function<void()>&)> run = [this](const std::function<void()>& command) {
        form_.Run(command);
    };
    // There are two button groups, the waypoint commands and then the route report, followed by
    // the Exchange menu. GPX and CSV export take the archive folder and the current file name from
    // the form.
    QVBoxLayout* commands = CommandColumn(
        this,
        {{{"btnDetailsDBNew", "&Add DB Wpt", [this] { AddFromLibrary(); }},
          {"btnDetailsNew", "Add &Wpt", [this] { AddTyped(); }},
          {"btnDetailsEdit", "Ed&it Wpt", [this] { Edit(); }},
          {"btnDetailsDelete", "&Delete Wpt", [this] { Delete(); }},
          {"btnDetailsDeleteAll", "Dele&te All Wpts", [this] { DeleteAll(); }},
          {"btnMoveUp", "Move &Up", [this] { Move(-1); }},
          {"btnMoveDown", "Move Dow&n", [this] { Move(+1); }}},
         {{"btnRouteExport", "&Export", [this] { Report(TReportRun::Export); }},
          {"btnRoutePreview", "Print Pre&view", [this] { Report(TReportRun::Preview); }},
          {"btnRoutePrint", "&Print", [this] { Report(TReportRun::Print); }}}},
        "btnRouteExchange",
        {{"actRouteExportGpx", "Export Route as &GPX...",
          [this] { ExportRouteGpx(plan_, form_.ArchiveFolder(), form_.Main().CurrentFileName()); }},
         {"actRouteImportGpx", "&Import Route from GPX...", [this] { ImportGpx(); }},
         {"actRouteExportCsv", "Export Route as &CSV...",
          [this] { ExportRouteCsv(plan_, form_.ArchiveFolder(), form_.Main().CurrentFileName()); }}},
        run);
    LayOutTab(this, pnlTop, gvDetails, commands);
}

void TRouteTab::BuildHeader()
{
    // The route header.
    pnlTop = new QWidget(this);
    pnlTop->setObjectName("pnlRouteHeader");
    auto* top = new QGridLayout(pnlTop);
    top->setContentsMargins(2, 2, 2, 2);
    top->setHorizontalSpacing(6);
    top->setVerticalSpacing(3);
    // Each box's length limit comes from the size constant of its route field, so typed text
    // cannot grow past it.
    QLineEdit* txtRouteNumber = HeaderBox("txtRouteNumber", static_cast<int>(kRouteNoSize), pnlTop);
    QLineEdit* txtRouteName = HeaderBox("txtRouteName", static_cast<int>(kRouteNameSize), pnlTop);
    QLineEdit* txtDeparture = HeaderBox("txtDeparture", static_cast<int>(kDepartureSize), pnlTop);
    QLineEdit* txtDestination = HeaderBox("txtDestination", static_cast<int>(kDestinationSize), pnlTop);
    QLineEdit* txtDescription = HeaderBox("txtDescription", static_cast<int>(kRouteDescriptionSize), pnlTop);
    // The 8 characters cover the validator's longest input: three digits, the point and two
    // decimals.
    txtPlannedSpeed = HeaderBox("txtPlannedSpeed", 8, pnlTop);
    txtPlannedSpeed->setPlaceholderText("not set");
    // Knots with up to two decimals; the range is checked when the box is left.
    txtPlannedSpeed->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}(\\.[0-9]{0,2})?"), txtPlannedSpeed));
    shell::AcceptDecimalComma(txtPlannedSpeed);
    txtPlannedSpeed->setToolTip("Planned speed in knots (0.1 to 100); empty: no passage timing");
    txtDepartureTime = HeaderBox("txtDepartureTime", 32, pnlTop);
    txtDepartureTime->setPlaceholderText("e.g. 2026-12-12T08:00+01:00");
    txtDepartureTime->setToolTip("Departure date and time with its offset from UTC; empty: no passage timing");
    txtCharts = new QPlainTextEdit(pnlTop);
    txtCharts->setObjectName("txtCharts");
    txtCharts->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCharts->setTabChangesFocus(true);
    // The box is four lines of text high, plus 10 pixels for the frame and margins.
    txtCharts->setFixedHeight(txtCharts->fontMetrics().lineSpacing() * 4 + 10);
    lblPassage = new QLabel(pnlTop);
    lblPassage->setObjectName("lblPassage");

    top->addWidget(Caption("Route No:", txtRouteNumber, pnlTop), 0, 0);
    top->addWidget(txtRouteNumber, 0, 1);
    top->addWidget(Caption("Route Name:", txtRouteName, pnlTop), 0, 2);
    top->addWidget(txtRouteName, 0, 3);
    top->addWidget(Caption("Departure:", txtDeparture, pnlTop), 1, 0);
    top->addWidget(txtDeparture, 1, 1);
    top->addWidget(Caption("Destination:", txtDestination, pnlTop), 1, 2);
    top->addWidget(txtDestination, 1, 3);
    top->addWidget(Caption("Description:", txtDescription, pnlTop), 2, 0);
    top->addWidget(txtDescription, 2, 1, 1, 3);
    top->addWidget(Caption("Planned Speed [kn]:", txtPlannedSpeed, pnlTop), 3, 0);
    // The speed box keeps a fixed width while the departure time takes the rest of the row
    // (stretch 1).
    auto* timingRow = new QHBoxLayout;
    timingRow->setSpacing(6);
    timingRow->addWidget(txtPlannedSpeed);
    timingRow->addWidget(Caption("Departure Time:", txtDepartureTime, pnlTop));
    timingRow->addWidget(txtDepartureTime, 1);
    top->addLayout(timingRow, 3, 1, 1, 3);
    top->addWidget(lblPassage, 4, 1, 1, 3);
    auto* lblCharts = Caption("Charts and Publications:", txtCharts, pnlTop);
    lblCharts->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblCharts->setWordWrap(true);
    top->addWidget(lblCharts, 5, 0);
    top->addWidget(txtCharts, 5, 1, 1, 3);
    // The two box columns share the spare width 2:3, so the right-hand boxes are wider.
    top->setColumnStretch(1, 2);
    top->setColumnStretch(3, 3);
    // This width fits the sample "0000.00" plus 16 pixels of frame.
    txtPlannedSpeed->setFixedWidth(txtPlannedSpeed->fontMetrics().horizontalAdvance("0000.00") + 16);

    // The header boxes edit the route record directly and mark the document changed. The
    // charts list keeps its lines apart with a carriage return, as the file has them.
    binder_ = new shell::TBinder(&form_, [] {});
    // The field table is built once and kept for every later tab. Clearing txtCharts's control
    // keeps the binder away from the charts box, which is handled by hand below because of its
    // line-break conversion.
    static const shell::TFieldTable<TRouteHeader> headerFields = [] {
        shell::TFieldTable<TRouteHeader> t = RouteHeaderFields();
        for (auto& f : t)
            if (f.Control == "txtCharts")
                f.Control.clear();
        return t;
    }();
    binder_->Bind(plan_.tblRoute, headerFields, [](const shell::TFieldInfo&) { return shell::MarksChanged; });
    // Changed is emitted only when the converted text differs from the record. Setting the same
    // text therefore does not mark the document changed.
    connect(txtCharts, &QPlainTextEdit::textChanged, this, [this] {
        std::string text = txtCharts->toPlainText().toStdString();
        std::replace(text.begin(), text.end(), '\n', '\r');
        if (text != plan_.tblRoute.Charts) {
            plan_.tblRoute.Charts = text;
            emit form_.Changed();
        }
    });
    // Leaving either timing box runs PassageTimingEdited like a command, so its error box and the
    // pending route display come from the runner.
    connect(txtPlannedSpeed, &QLineEdit::editingFinished, this, [this] { form_.Run([this] { PassageTimingEdited(); }); });
    connect(txtDepartureTime, &QLineEdit::editingFinished, this,
            [this] { form_.Run([this] { PassageTimingEdited(); }); });
    // The timing is taken when its box is left (or the route saved); what is typed there
    // marks the route changed at once, so that closing asks instead of dropping it.
    for (QLineEdit* box : {txtPlannedSpeed, txtDepartureTime})
        connect(box, &QLineEdit::textEdited, this, [this] { emit form_.Changed(); });
}

void TRouteTab::BuildGrid()
{
    // The grid's fields: the table's own; the passage times are worked out per row.
    fields_ = ShownFields(RouteWaypointFieldTable());
    // The ETA is empty while the timing is invalid or the row lies beyond `timing_.Eta`, for
    // example after rows were added but before ShowRoute recalculated.
    shell::TColumn eta("colEta", "ETA", "Estimated time of arrival, in the departure's time zone",
                       shell::TColumn::ReadOnly);
    eta.Value = [this](int row) -> shell::TFieldValue {
        if (!timing_.Valid || row < 0 || row >= static_cast<int>(timing_.Eta.size()))
            return std::monostate{};
        return FormatLocalTime(timing_.Eta[static_cast<size_t>(row)]);
    };
    shell::TColumn time("colTime", "Time", "Steaming time of the leg (h:mm)", shell::TColumn::ReadOnly);
    // Only rows with a later entry show a leg. With four entries in LegMinutes, rows 0 to 2 show
    // their leg and row 3 is blank.
    time.Value = [this](int row) -> shell::TFieldValue {
        // The last waypoint has no leg to steam.
        if (!timing_.Valid || row < 0 || row + 1 >= static_cast<int>(timing_.LegMinutes.size()))
            return std::monostate{};
        return FormatDuration(timing_.LegMinutes[static_cast<size_t>(row)]);
    };
    // There are thirteen columns here, and the fitter below lists thirteen samples in the same
    // order. The last five columns are hidden and take no width.
    routeModel_ = shell::TRowModel::Over(
        plan_.tblRouteDetails, fields_,
        {{"colOrdNumber", "Wpt No.", "Wpt No.", shell::TColumn::ReadOnly},
         {"colWpName", "Wpt Name", "Wpt Name", shell::TColumn::ReadOnly},
         {"colCalcLatitude", "Latitude", "Latitude", shell::TColumn::ReadOnly},
         {"colCalcLongitude", "Longitude", "Longitude", shell::TColumn::ReadOnly},
         {"colCalcCourse", QString::fromUtf8("Course [\u00B0]"), QString::fromUtf8("Course [\u00B0]"),
          shell::TColumn::ReadOnly},
         {"colCalcDistance", "Distance [nm]", "Distance [nm]", shell::TColumn::ReadOnly | shell::TColumn::Sum, {},
          "Total: 0.00 nm"},
         time,
         eta,
         {"colRouteWpId", "RouteWpId", "RouteWpId", shell::TColumn::ReadOnly},
         {"colLatitude", "Latitude", "Latitude", shell::TColumn::ReadOnly},
         {"colLongitude", "Longitude", "Longitude", shell::TColumn::ReadOnly},
         {"colRouteId", "RouteId", "RouteId", shell::TColumn::ReadOnly},
         {"colDescription", "Description", "Description", shell::TColumn::ReadOnly}},
        {}, this);
    // This hook is called only when the form has set it.
    if (TfrmRoutePlan::ModelCreated)
        TfrmRoutePlan::ModelCreated(*routeModel_);
    // The model announces the waypoints that come and go, so the grid keeps its rows.
    plan_.RouteRows.Inserting = [this](size_t first, size_t last) {
        routeModel_->RowsInserting(static_cast<int>(first), static_cast<int>(last));
    };
    plan_.RouteRows.Inserted = [this] { routeModel_->RowsInserted(); };
    plan_.RouteRows.Removing = [this](size_t first, size_t last) {
        routeModel_->RowsRemoving(static_cast<int>(first), static_cast<int>(last));
    };
    plan_.RouteRows.Removed = [this] { routeModel_->RowsRemoved(); };

    // The ids, the raw positions and the description stay in the model but are never shown.
    gvDetails = NewReadOnlyGrid("gvDetails", routeModel_, this);
    for (const char* hidden : {"colRouteWpId", "colLatitude", "colLongitude", "colRouteId", "colDescription"})
        gvDetails->setColumnHidden(routeModel_->ColumnByName(hidden), true);
    routeFit_ = new TColumnFitter(gvDetails, {{"Wpt", 0.3},
                                              {"Waypoint", 3},
                                              {QString::fromUtf8("00\u00B0 00.000' N"), 0.6},
                                              {QString::fromUtf8("000\u00B0 00.000' E"), 0.6},
                                              {"Course", 0.4},
                                              {"00000.00", 0.4},
                                              {"000:00", 0.2},
                                              {"0000-00-00 00:00", 0.4},
                                              {{}, 0}, {{}, 0}, {{}, 0}, {{}, 0}, {{}, 0}});
    connect(gvDetails, &QAbstractItemView::doubleClicked, this, [this] { form_.Run([this] { Edit(); }); });
    // The form learns the current waypoint's row, or -1 when there is none.
    connect(gvDetails->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) { form_.RouteWaypointPicked(i.isValid() ? i.row() : -1); });
    // A Reload resets the model, after which the columns are fitted again.
    connect(routeModel_, &QAbstractItemModel::modelReset, routeFit_, [this] { routeFit_->Fit(); });
}

// ---------------------------------------------------------------------------------------
// Display

int TRouteTab::CurrentRow() const
{
    // An index past the table's end, as after a deletion before the model reloads, counts as no
    // current row (-1).
    const QModelIndex i = gvDetails->currentIndex();
    return i.isValid() && i.row() < static_cast<int>(plan_.tblRouteDetails.size()) ? i.row() : -1;
}

void TRouteTab::SetCurrentRow(int row)
{
    const int count = static_cast<int>(plan_.tblRouteDetails.size());
    // An out-of-range row, including any row of an empty table, clears the current row in both the
    // grid and the model.
    if (row < 0 || row >= count) {
        gvDetails->selectionModel()->clearCurrentIndex();
        routeModel_->SetCurrentRow(-1);
        return;
    }
    const QModelIndex index = routeModel_->index(row, 0);
    // ClearAndSelect with Rows selects the whole row and drops any earlier selection.
    gvDetails->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    gvDetails->scrollTo(index);
}

void TRouteTab::ShowPending(bool failed)
{
    // Take returns a row only when a command asked for one, or when the command failed.
    if (const std::optional<int> row = pending_.Take(failed, CurrentRow()))
        ShowRoute(*row);
}

void TRouteTab::ShowRoute(int currentRow)
{
    const int count = static_cast<int>(plan_.tblRouteDetails.size());
    ShowTiming();
    // The rows came and went with the table; a table changed behind the plan's back is
    // shown anew.
    if (routeModel_->rowCount() != count)
        routeModel_->Reload();
    else
        routeModel_->RefreshAll();
    const bool timed = timing_.Valid;
    // The Time and ETA columns are hidden whenever there is no valid timing.
    for (const char* column : {"colEta", "colTime"})
        gvDetails->setColumnHidden(routeModel_->ColumnByName(column), !timed);
    // A row of -1 or one out of range means the last row. With count 0 that is -1, which clears
    // the current row.
    SetCurrentRow(currentRow < 0 || currentRow >= count ? count - 1 : currentRow);
    // The footer is repainted so it matches the refreshed distances.
    gvDetails->Footer()->update();
    routeFit_->Fit();
    form_.SketchStale();
}

void TRouteTab::ShowHeader()
{
    binder_->Show();
    {
        // The blocker stops textChanged from writing the text back into the record. The text is
        // replaced only when it differs, which spares the cursor position.
        QSignalBlocker block(txtCharts);
        std::string charts = plan_.tblRoute.Charts;
        std::replace(charts.begin(), charts.end(), '\r', '\n');
        if (txtCharts->toPlainText().toStdString() != charts)
            txtCharts->setPlainText(Q(charts));
    }
    // QLineEdit::setText also clears the boxes' modified flags, so TakeTypedTiming then sees only
    // what was typed afterwards.
    txtPlannedSpeed->setText(Q(DisplaySpeed(plan_.tblRoute.PlannedSpeed)));
    const std::optional<TZonedTime> departure = DepartureOf(plan_.tblRoute);
    txtDepartureTime->setText(departure ? Q(FormatZonedTime(*departure)) : QString());
}

void TRouteTab::ShowTiming()
{
    // A calculation stopped by a position leaves legs that were not computed: no times
    // are worked out from them.
    const bool failed = plan_.CalculationFailed;
    // A failed calculation gives an empty, invalid timing instead of times built from legs that
    // were not computed.
    timing_ = failed ? TPassageTiming{} : CalcPassageTiming(plan_.tblRoute, plan_.tblRouteDetails);
    // The label text is chosen in this order: the passage summary, the timing's own message, a
    // notice when the calculation failed and the route has timing set, and otherwise nothing.
    QString text;
    if (timing_.Valid && !timing_.Eta.empty())
        text = Q("Passage time: " + FormatDuration(timing_.TotalMinutes) + " h;  arrival " +
                 FormatLocalTime(timing_.Eta.back()) + " (" + FormatUtcOffset(timing_.Departure.OffsetMinutes) + ")");
    else if (!timing_.Message.empty())
        text = Q(timing_.Message);
    else if (failed && HasPassageTiming(plan_.tblRoute))
        text = "No passage times: the route could not be calculated.";
    lblPassage->setText(text);
    // An empty label is hidden so it takes up no row in the header.
    lblPassage->setVisible(!text.isEmpty());
}

// ---------------------------------------------------------------------------------------
// Commands

void TRouteTab::AddFromLibrary()
{
    {
        // The dialog lives in this scope so it is closed and destroyed before the redisplay
        // request and the calculation. Inserted redraws at once while it is still open, so each
        // insertion appears there.
        TfrmNewRouteWp dialog(plan_, form_.CurrentLibraryIndex(), &form_);
        connect(&dialog, &TfrmNewRouteWp::Inserted, this, [this] { ShowRoute(-1); });
        connect(&dialog, &TfrmNewRouteWp::LibraryRecordChanged, this,
                [this](int libraryIndex) { form_.SetCurrentLibraryIndex(libraryIndex); });
        dialog.exec();
    }
    ShowRouteAfter(-1);
    // The calculation runs before the pending display, which the runner shows only after this
    // command returns.
    plan_.CalculateAll();
}

void TRouteTab::AddTyped()
{
    {
        TfrmNewRouteWpDir dialog(plan_, &form_);
        connect(&dialog, &TfrmNewRouteWpDir::Inserted, this, [this] { ShowRoute(-1); });
        dialog.exec();
    }
    ShowRouteAfter(-1);
    plan_.CalculateAll();
}

void TRouteTab::Edit()
{
    if (plan_.tblRouteDetails.empty()) {
        shell::Platform().MessageBox("", kNoWaypointsToEdit, TMsgType::Information, TMsgButtons::OK);
        return;
    }
    // With no current row, the first waypoint is edited (max(0, -1) = 0).
    const int row = std::max(0, CurrentRow());
    const TRouteWaypoint& wp = plan_.tblRouteDetails[static_cast<size_t>(row)];
    TfrmEditRouteWp dialog(&form_);
    dialog.SetWaypoint(Q(EditDialogCaption(wp.RouteWpId)), EditBoxesOf(wp));
    // A cancelled dialog leaves the route and its display untouched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    ApplyRouteWaypointEdit(plan_, static_cast<size_t>(row), dialog.Entry());
    ShowRouteAfter(-1);
}

void TRouteTab::Delete()
{
    if (plan_.tblRouteDetails.empty())
        return;
    // As in Edit, the first waypoint is the one asked about when no row is current.
    const int row = std::max(0, CurrentRow());
    if (shell::Platform().MessageBox("", DeleteRouteWaypointQuestion(plan_.tblRouteDetails[static_cast<size_t>(row)]),
                                     TMsgType::Confirmation, TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    plan_.DeleteRouteWaypoint(static_cast<size_t>(row));
    ShowRouteAfter(-1);
}

void TRouteTab::DeleteAll()
{
    if (plan_.tblRouteDetails.empty())
        return;
    if (shell::Platform().MessageBox("", kDeleteAllRouteWaypointsQuestion, TMsgType::Confirmation,
                                     TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    plan_.DeleteAllRouteWaypoints();
    ShowRouteAfter(-1);
}

// The moved waypoint stays current, so that pressing the button again moves it further.
void TRouteTab::Move(int by)
{
    const int row = CurrentRow();
    // Moving needs at least two waypoints and a current row.
    if (plan_.tblRouteDetails.size() < 2 || row < 0)
        return;
    // The waypoint's new index from plan_.Move becomes the row shown as current.
    ShowRouteAfter(static_cast<int>(plan_.Move(static_cast<size_t>(row), by)));
}

void TRouteTab::ImportGpx()
{
    const std::optional<TGpxImport> import = ImportRouteGpx(plan_, form_.ArchiveFolder());
    // When no import is returned, nothing is redisplayed or recalculated.
    if (!import)
        return;
    // The import may change the route record as well, so the header boxes are shown anew.
    ShowHeader();
    ShowRouteAfter(-1);
    plan_.CalculateAll();
    // Texts shortened by the import are reported after the command.
    if (!import->Cut.empty())
        form_.NoteAfter(CutTextsMessage(*import));
}

void TRouteTab::Report(TReportRun run)
{
    // Only when the template was found does the first waypoint become current.
    if (RunReport(run, RouteReportSource(plan_, form_.TemplatesFolder()), false))
        SetCurrentRow(0);
}

void TRouteTab::TakeTypedTiming()
{
    // Only boxes typed into since they were last set are taken; otherwise nothing is checked.
    if (txtPlannedSpeed->isModified() || txtDepartureTime->isModified())
        PassageTimingEdited();
}

void TRouteTab::PassageTimingEdited()
{
    const std::string speedText = shell::Trim(txtPlannedSpeed->text().toStdString());
    const std::string departureText = shell::Trim(txtDepartureTime->text().toStdString());
    // An empty speed stays 0, the value for no planned speed.
    double speed = 0;
    if (!speedText.empty()) {
        bool ok = false;
        speed = QString::fromStdString(speedText).toDouble(&ok);
        if (!ok || !std::isfinite(speed))
            speed = -1; // refused below with the range in the message
    }
    // The checks work on a copy, so a refused speed or departure leaves the route record
    // untouched.
    TRouteHeader route = plan_.tblRoute;
    try {
        SetPassageTiming(route, speed, departureText);
    } catch (const shell::Error& e) {
        // After an error the boxes are rewritten from the record, so the refused text disappears.
        ShowHeader(); // the boxes show the timing as it stands
        shell::Platform().MessageBox("", e.what(), TMsgType::Error, TMsgButtons::OK);
        return;
    }
    // When neither value changed, only the boxes are rewritten, in the record's format. The
    // document stays unchanged and the grid is not redrawn.
    if (route.PlannedSpeed == plan_.tblRoute.PlannedSpeed && route.DepartureTime == plan_.tblRoute.DepartureTime) {
        ShowHeader();
        return;
    }
    plan_.tblRoute.PlannedSpeed = route.PlannedSpeed;
    plan_.tblRoute.DepartureTime = route.DepartureTime;
    emit form_.Changed();
    ShowHeader();
    // The new timing changes the ETA and Time columns, so the route is shown again with the
    // current row kept.
    ShowRouteAfter(CurrentRow());
}

} // namespace marovin
