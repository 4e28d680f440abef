#include "FormRoutePlan.h"

#include "marovin/core/Gpx.h"
#include "marovin/core/Program.h"
#include "marovin/core/RouteCsv.h"
#include "marovin/core/RouteFields.h"
#include "marovin/core/RouteReportData.h"
#include "marovin/core/WaypointDialogs.h"
#include "marovin/ui/FormWaypoints.h"
#include "marovin/ui/MarovinProgram.h"
#include "marovin/ui/RouteChart.h"

#include "shell/core/ReportFormat.h"
#include "shell/core/Utils.h"
#include "shell/core/Xml.h"
#include "shell/ui/Binder.h"
#include "shell/ui/FormMain.h"
#include "shell/ui/Grid.h"
#include "shell/ui/NumberEdit.h"
#include "shell/ui/Platform.h"
#include "shell/ui/ReportOutput.h"
#include "shell/ui/RowModel.h"
#include "shell/ui/Utils.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace marovin {

namespace {

using shell::TMsgButtons;
using shell::TMsgResult;
using shell::TMsgType;

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// The grids only show: no editing, no new-row line, no row deletion from the keyboard
// or a context menu; a whole row is selected; a double click runs the edit command.
class TReadOnlyGrid : public shell::TGridView {
public:
    using shell::TGridView::TGridView;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Delete) {
            event->ignore();
            return;
        }
        QTableView::keyPressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override { event->ignore(); }
};

void MakeReadOnlyGrid(shell::TGridView* grid)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(false);
    grid->horizontalHeader()->setSectionsClickable(false);
}

// One line high, like every edit box of the window.
template <class W>
W* Compact(W* w)
{
    w->setFixedHeight(w->fontMetrics().height() + 8);
    return w;
}

QLineEdit* HeaderBox(const char* name, int maxLength, QWidget* parent)
{
    auto* edit = Compact(new QLineEdit(parent));
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QLineEdit* ShowBox(const char* name, QWidget* parent)
{
    auto* edit = Compact(new QLineEdit(parent));
    edit->setObjectName(name);
    edit->setReadOnly(true);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    edit->setPalette(p);
    return edit;
}

QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The window's own copy of a table's fields: the grid shows every value read-only, the
// computed ones on the same white as the rest (they are the route's results, not inputs
// waiting to be filled).
template <class Row>
shell::TFieldTable<Row> ShownFields(const shell::TFieldTable<Row>& table)
{
    shell::TFieldTable<Row> out = table;
    for (shell::TField<Row>& f : out)
        f.Computed = false;
    return out;
}

std::string DisplaySpeed(double knots)
{
    return knots == 0 ? std::string() : shell::FormatReportNumber(knots, "0.0#");
}

} // namespace

// Columns fitted to the grid's width: each column gets the room its widest value (given
// as a sample text) needs, and the rest of the width is shared out by weight. Hidden
// columns take none. When even the samples do not fit, the grid scrolls sideways.
class TColumnFitter : public QObject {
public:
    struct TFit {
        QString Sample; // the widest text the column shows
        double Weight;  // share of the width left over
    };
    TColumnFitter(QTableView* view, std::vector<TFit> fits)
        : QObject(view), view_(view), viewport_(view->viewport()), fits_(std::move(fits))
    {
        for (int c = 0; c < view->horizontalHeader()->count(); ++c)
            view->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
        viewport_->installEventFilter(this);
    }
    void Fit()
    {
        QHeaderView* header = view_->horizontalHeader();
        const QFontMetrics fm = view_->fontMetrics();
        const int count = std::min(header->count(), static_cast<int>(fits_.size()));
        std::vector<int> least(static_cast<size_t>(count), 0);
        int needed = 0;
        double weights = 0;
        for (int c = 0; c < count; ++c) {
            if (view_->isColumnHidden(c))
                continue;
            const TFit& f = fits_[static_cast<size_t>(c)];
            least[static_cast<size_t>(c)] = fm.horizontalAdvance(f.Sample) + 14;
            needed += least[static_cast<size_t>(c)];
            weights += f.Weight;
        }
        const int spare = std::max(0, view_->viewport()->width() - needed);
        int used = 0;
        int last = -1;
        for (int c = 0; c < count; ++c) {
            if (view_->isColumnHidden(c))
                continue;
            const int w = least[static_cast<size_t>(c)] +
                          (weights > 0 ? static_cast<int>(spare * fits_[static_cast<size_t>(c)].Weight / weights) : 0);
            header->resizeSection(c, w);
            used += w;
            last = c;
        }
        if (last >= 0 && spare > 0)
            header->resizeSection(last, header->sectionSize(last) + (needed + spare) - used);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The viewport is compared by the pointer kept at creation: while the grid is being
        // destroyed its viewport still sends events, and the grid is no table view any more.
        if (watched == viewport_ && event->type() == QEvent::Resize)
            Fit();
        return false;
    }

private:
    QTableView* view_;
    QWidget* viewport_;
    std::vector<TFit> fits_;
};

// ---------------------------------------------------------------------------------------
// Creation

TfrmRoutePlan::TfrmRoutePlan(shell::TfrmMain& main, TMarovinDriver& driver)
    : TfrmBase(&main), main_(main), driver_(driver), templatesFolder_(main.Folders().TemplatesFolder),
      archiveFolder_(main.Folders().ArchiveFolder)
{
    setObjectName("frmRoutePlan");
    plan_.WaypointsFolder = WaypointsFolder(main.Folders());
    plan_.OnChanged = [this] { emit Changed(); };
    // Another window may hold the same library: its saves are not written over unasked.
    plan_.MayOverwriteLibrary = shell::MayOverwrite;
    plan_.Init();
    Build();
    plan_.LibraryFileName = driver_.LibraryFileName;
    try {
        plan_.LoadLibraryAtCreation();
    } catch (const std::exception& e) {
        // The window opens with the library as it stands.
        shell::ShowApplicationError(e.what(), ProgramName);
    }
    PublishLibraryPath();
    ShowLibrary(0);
    ShowHeader();
    ShowRoute(0);
}

TfrmRoutePlan::~TfrmRoutePlan()
{
    plan_.OnChanged = nullptr;
}

void TfrmRoutePlan::Build()
{
    // The grids' fields: the table's own, plus the passage times of the route's waypoints.
    routeFields_ = ShownFields(RouteWaypointFieldTable());
    auto rowOf = [this](const TRouteWaypoint& wp) -> int {
        // The row model hands over the record itself; its place in the table is its row.
        const auto& rows = plan_.tblRouteDetails;
        if (rows.empty() || &wp < rows.data() || &wp >= rows.data() + rows.size())
            return -1;
        return static_cast<int>(&wp - rows.data());
    };
    routeFields_.push_back(
        shell::Field<TRouteWaypoint>(
            "", shell::TFieldKind::Text,
            [this, rowOf](const TRouteWaypoint& wp) -> shell::TFieldValue {
                const int row = rowOf(wp);
                if (!timing_.Valid || row < 0 || row >= static_cast<int>(timing_.Eta.size()))
                    return std::monostate{};
                return FormatLocalTime(timing_.Eta[static_cast<size_t>(row)]);
            },
            [](TRouteWaypoint&, const shell::TFieldValue&) {})
            .Names("colEta"));
    routeFields_.push_back(
        shell::Field<TRouteWaypoint>(
            "", shell::TFieldKind::Text,
            [this, rowOf](const TRouteWaypoint& wp) -> shell::TFieldValue {
                const int row = rowOf(wp);
                // The last waypoint has no leg to steam.
                if (!timing_.Valid || row < 0 || row + 1 >= static_cast<int>(timing_.LegMinutes.size()))
                    return std::monostate{};
                return FormatDuration(timing_.LegMinutes[static_cast<size_t>(row)]);
            },
            [](TRouteWaypoint&, const shell::TFieldValue&) {})
            .Names("colTime"));
    libraryFields_ = ShownFields(LibraryWaypointFields());

    tabMain = new QTabWidget(this);
    tabMain->setObjectName("tabMain");
    tabMain->setDocumentMode(false);
    QWidget* route = BuildRouteTab();
    QWidget* library = BuildLibraryTab();
    tabMain->addTab(route, "&Route");
    tabMain->addTab(library, "&Library");
    chart_ = new TRouteChart(tabMain);
    chart_->setObjectName("chartRoute");
    tabMain->addTab(chart_, "&Chart");
    tabMain->setCurrentIndex(0);
    connect(tabMain, &QTabWidget::currentChanged, this, [this] { RefreshChart(); });
    connect(chart_, &TRouteChart::WaypointClicked, this, [this](int index) { SetCurrentRouteRow(index); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tabMain);
}

QPushButton* TfrmRoutePlan::CommandButton(const char* name, const QString& caption, QWidget* parent,
                                          void (TfrmRoutePlan::*command)())
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, command] { Guarded([this, command] { (this->*command)(); }); });
    return button;
}

QWidget* TfrmRoutePlan::BuildRouteTab()
{
    auto* page = new QWidget(this); // below the form already, where the binder looks
    page->setObjectName("tabRoute");

    // The route header.
    auto* pnlTop = new QWidget(page);
    pnlTop->setObjectName("pnlRouteHeader");
    auto* top = new QGridLayout(pnlTop);
    top->setContentsMargins(2, 2, 2, 2);
    top->setHorizontalSpacing(6);
    top->setVerticalSpacing(3);
    QLineEdit* txtRouteNumber = HeaderBox("txtRouteNumber", static_cast<int>(kRouteNoSize), pnlTop);
    QLineEdit* txtRouteName = HeaderBox("txtRouteName", static_cast<int>(kRouteNameSize), pnlTop);
    QLineEdit* txtDeparture = HeaderBox("txtDeparture", static_cast<int>(kDepartureSize), pnlTop);
    QLineEdit* txtDestination = HeaderBox("txtDestination", static_cast<int>(kDestinationSize), pnlTop);
    QLineEdit* txtDescription = HeaderBox("txtDescription", static_cast<int>(kRouteDescriptionSize), pnlTop);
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
    top->setColumnStretch(1, 2);
    top->setColumnStretch(3, 3);
    txtPlannedSpeed->setFixedWidth(txtPlannedSpeed->fontMetrics().horizontalAdvance("0000.00") + 16);

    // The route grid.
    routeModel_ = shell::TRowModel::Over(
        plan_.tblRouteDetails, routeFields_,
        {{"colOrdNumber", "Wpt No.", "Wpt No.", shell::TColumn::ReadOnly},
         {"colWpName", "Wpt Name", "Wpt Name", shell::TColumn::ReadOnly},
         {"colCalcLatitude", "Latitude", "Latitude", shell::TColumn::ReadOnly},
         {"colCalcLongitude", "Longitude", "Longitude", shell::TColumn::ReadOnly},
         {"colCalcCourse", QString::fromUtf8("Course [\u00B0]"), QString::fromUtf8("Course [\u00B0]"),
          shell::TColumn::ReadOnly},
         {"colCalcDistance", "Distance [nm]", "Distance [nm]", shell::TColumn::ReadOnly | shell::TColumn::Sum, {},
          "Total: 0.00 nm"},
         {"colTime", "Time", "Steaming time of the leg (h:mm)", shell::TColumn::ReadOnly},
         {"colEta", "ETA", "Estimated time of arrival, in the departure's time zone", shell::TColumn::ReadOnly},
         {"colRouteWpId", "RouteWpId", "RouteWpId", shell::TColumn::ReadOnly},
         {"colLatitude", "Latitude", "Latitude", shell::TColumn::ReadOnly},
         {"colLongitude", "Longitude", "Longitude", shell::TColumn::ReadOnly},
         {"colRouteId", "RouteId", "RouteId", shell::TColumn::ReadOnly},
         {"colDescription", "Description", "Description", shell::TColumn::ReadOnly}},
        {}, this);
    gvDetails = new TReadOnlyGrid(page);
    gvDetails->setObjectName("gvDetails");
    gvDetails->setModel(routeModel_);
    MakeReadOnlyGrid(gvDetails);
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
    connect(gvDetails, &QAbstractItemView::doubleClicked, this,
            [this] { Guarded([this] { btnDetailsEditClick(); }); });
    connect(gvDetails->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        if (!chartStale_)
            chart_->SetCurrentWaypoint(i.isValid() ? i.row() : -1);
    });
    connect(routeModel_, &QAbstractItemModel::modelReset, routeFit_, [this] { routeFit_->Fit(); });

    // The command column.
    auto* commands = new QVBoxLayout;
    commands->setSpacing(4);
    commands->addWidget(CommandButton("btnDetailsDBNew", "&Add DB Wpt", page, &TfrmRoutePlan::btnDetailsDBNewClick));
    commands->addWidget(CommandButton("btnDetailsNew", "Add &Wpt", page, &TfrmRoutePlan::btnDetailsNewClick));
    commands->addWidget(CommandButton("btnDetailsEdit", "Ed&it Wpt", page, &TfrmRoutePlan::btnDetailsEditClick));
    commands->addWidget(CommandButton("btnDetailsDelete", "De&lete Wpt", page, &TfrmRoutePlan::btnDetailsDeleteClick));
    commands->addWidget(
        CommandButton("btnDetailsDeleteAll", "Dele&te All Wpts", page, &TfrmRoutePlan::btnDetailsDeleteAllClick));
    commands->addWidget(CommandButton("btnMoveUp", "Move &Up", page, &TfrmRoutePlan::btnMoveUpClick));
    commands->addWidget(CommandButton("btnMoveDown", "Move &Down", page, &TfrmRoutePlan::btnMoveDownClick));
    commands->addSpacing(14);
    commands->addWidget(CommandButton("btnRouteExport", "&Export", page, &TfrmRoutePlan::btnRouteExportClick));
    commands->addWidget(CommandButton("btnRoutePreview", "P&rint Preview", page, &TfrmRoutePlan::btnRoutePreviewClick));
    commands->addWidget(CommandButton("btnRoutePrint", "&Print", page, &TfrmRoutePlan::btnRoutePrintClick));
    commands->addSpacing(14);
    auto* exchange = new QPushButton("E&xchange", page);
    exchange->setObjectName("btnRouteExchange");
    exchange->setAutoDefault(false);
    auto* menu = new QMenu(exchange);
    auto addAction = [this, menu](const char* name, const QString& caption, void (TfrmRoutePlan::*command)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, command] { Guarded([this, command] { (this->*command)(); }); });
    };
    addAction("actRouteExportGpx", "Export Route as &GPX...", &TfrmRoutePlan::ExportRouteGpx);
    addAction("actRouteImportGpx", "&Import Route from GPX...", &TfrmRoutePlan::ImportRouteGpx);
    addAction("actRouteExportCsv", "Export Route as &CSV...", &TfrmRoutePlan::ExportRouteCsv);
    exchange->setMenu(menu);
    commands->addWidget(exchange);
    commands->addStretch(1);

    auto* body = new QHBoxLayout;
    body->setSpacing(6);
    body->addWidget(gvDetails, 1);
    body->addLayout(commands);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(pnlTop);
    layout->addLayout(body, 1);

    // The header boxes edit the route record directly and mark the document changed. The
    // charts list keeps its lines apart with a carriage return, as the file has them.
    binder_ = new shell::TBinder(this, [] {});
    static const shell::TFieldTable<TRouteHeader> headerFields = [] {
        shell::TFieldTable<TRouteHeader> t = RouteHeaderFields();
        for (auto& f : t)
            if (f.Control == "txtCharts")
                f.Control.clear();
        return t;
    }();
    binder_->Bind(plan_.tblRoute, headerFields, [](const shell::TFieldInfo&) { return shell::MarksChanged; });
    connect(txtCharts, &QPlainTextEdit::textChanged, this, [this] {
        std::string text = txtCharts->toPlainText().toStdString();
        std::replace(text.begin(), text.end(), '\n', '\r');
        if (text != plan_.tblRoute.Charts) {
            plan_.tblRoute.Charts = text;
            emit Changed();
        }
    });
    connect(txtPlannedSpeed, &QLineEdit::editingFinished, this, [this] { Guarded([this] { PassageTimingEdited(); }); });
    connect(txtDepartureTime, &QLineEdit::editingFinished, this, [this] { Guarded([this] { PassageTimingEdited(); }); });
    // The timing is taken when its box is left (or the route saved); what is typed there
    // marks the route changed at once, so that closing asks instead of dropping it.
    for (QLineEdit* box : {txtPlannedSpeed, txtDepartureTime})
        connect(box, &QLineEdit::textEdited, this, [this] { emit Changed(); });
    return page;
}

QWidget* TfrmRoutePlan::BuildLibraryTab()
{
    auto* page = new QWidget(this); // below the form already, where the binder looks
    page->setObjectName("tabLibrary");

    auto* pnlTop = new QWidget(page);
    pnlTop->setObjectName("pnlLibraryWaypoint");
    auto* top = new QGridLayout(pnlTop);
    top->setContentsMargins(2, 2, 2, 2);
    top->setHorizontalSpacing(6);
    top->setVerticalSpacing(3);
    txtLibWpNumber = ShowBox("txtLibWpNumber", pnlTop);
    txtLibWpName = ShowBox("txtLibWpName", pnlTop);
    txtLibLatitude = ShowBox("txtLibLatitude", pnlTop);
    txtLibLongitude = ShowBox("txtLibLongitude", pnlTop);
    txtLibDescription = ShowBox("txtLibDescription", pnlTop);
    top->addWidget(Caption("Waypoint No:", txtLibWpNumber, pnlTop), 0, 0);
    top->addWidget(txtLibWpNumber, 0, 1);
    top->addWidget(Caption("Waypoint Name:", txtLibWpName, pnlTop), 0, 2);
    top->addWidget(txtLibWpName, 0, 3);
    top->addWidget(Caption("Latitude:", txtLibLatitude, pnlTop), 1, 0);
    top->addWidget(txtLibLatitude, 1, 1);
    top->addWidget(Caption("Longitude:", txtLibLongitude, pnlTop), 1, 2);
    top->addWidget(txtLibLongitude, 1, 3);
    top->addWidget(Caption("Description:", txtLibDescription, pnlTop), 2, 0);
    top->addWidget(txtLibDescription, 2, 1, 1, 3);
    top->setColumnStretch(1, 2);
    top->setColumnStretch(3, 3);

    libraryModel_ = shell::TRowModel::Over(plan_.tblLibrary, libraryFields_,
                                           {{"colWpId", "Wp. No.", "Wp. No.", shell::TColumn::ReadOnly},
                                            {"colWpName", "Wpt Name", "Wpt Name", shell::TColumn::ReadOnly},
                                            {"colCalcLatitude", "Latitude", "Latitude", shell::TColumn::ReadOnly},
                                            {"colCalcLongitude", "Longitude", "Longitude", shell::TColumn::ReadOnly},
                                            {"colLatitude", "Latitude", "Latitude", shell::TColumn::ReadOnly},
                                            {"colLongitude", "Longitude", "Longitude", shell::TColumn::ReadOnly},
                                            {"colDescription", "Description", "Description", shell::TColumn::ReadOnly}},
                                           {}, this);
    // Sorting by a column header orders the grid only; the library keeps its WpId order.
    librarySort_ = new QSortFilterProxyModel(this);
    librarySort_->setObjectName("librarySort");
    librarySort_->setSourceModel(libraryModel_);
    librarySort_->setSortRole(Qt::EditRole);
    librarySort_->setDynamicSortFilter(false);
    gvLibrary = new TReadOnlyGrid(page);
    gvLibrary->setObjectName("gvLibrary");
    gvLibrary->setModel(librarySort_);
    MakeReadOnlyGrid(gvLibrary);
    gvLibrary->horizontalHeader()->setSectionsClickable(true);
    gvLibrary->horizontalHeader()->setSortIndicatorShown(true);
    gvLibrary->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(gvLibrary->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                const int current = CurrentLibraryIndex();
                librarySort_->sort(column, order);
                SetCurrentLibraryIndex(current);
            });
    for (const char* hidden : {"colLatitude", "colLongitude", "colDescription"})
        gvLibrary->setColumnHidden(libraryModel_->ColumnByName(hidden), true);
    libraryFit_ = new TColumnFitter(gvLibrary, {{"Wp. No.", 0.5},
                                                {"Waypoint", 3},
                                                {QString::fromUtf8("00\u00B0 00.000' N"), 1},
                                                {QString::fromUtf8("000\u00B0 00.000' E"), 1},
                                                {{}, 0}, {{}, 0}, {{}, 0}});
    connect(libraryModel_, &QAbstractItemModel::modelReset, libraryFit_, [this] { libraryFit_->Fit(); });
    connect(gvLibrary, &QAbstractItemView::doubleClicked, this, [this] { Guarded([this] { btnLibEditClick(); }); });
    connect(gvLibrary->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        libraryModel_->SetCurrentRow(i.isValid() ? librarySort_->mapToSource(i).row() : -1);
        ShowLibraryWaypoint();
    });

    auto* commands = new QVBoxLayout;
    commands->setSpacing(4);
    commands->addWidget(CommandButton("btnNewLibrary", "&New Library", page, &TfrmRoutePlan::btnNewLibraryClick));
    commands->addWidget(CommandButton("btnOpenLibrary", "&Open Library", page, &TfrmRoutePlan::btnOpenLibraryClick));
    commands->addWidget(CommandButton("btnSaveLibrary", "&Save Library", page, &TfrmRoutePlan::btnSaveLibraryClick));
    commands->addWidget(
        CommandButton("btnSaveLibraryAs", "S&ave Library As", page, &TfrmRoutePlan::btnSaveLibraryAsClick));
    commands->addSpacing(14);
    commands->addWidget(CommandButton("btnLibNew", "Ne&w Wpt", page, &TfrmRoutePlan::btnLibNewClick));
    commands->addWidget(CommandButton("btnLibEdit", "E&dit Wpt", page, &TfrmRoutePlan::btnLibEditClick));
    commands->addWidget(CommandButton("btnLibDelete", "De&lete Wpt", page, &TfrmRoutePlan::btnLibDeleteClick));
    commands->addWidget(CommandButton("btnLibDeleteAll", "Dele&te All Wpts", page, &TfrmRoutePlan::btnLibDeleteAllClick));
    commands->addSpacing(14);
    commands->addWidget(CommandButton("btnLibExport", "&Export", page, &TfrmRoutePlan::btnLibExportClick));
    commands->addWidget(CommandButton("btnLibPreview", "P&rint Preview", page, &TfrmRoutePlan::btnLibPreviewClick));
    commands->addWidget(CommandButton("btnLibPrint", "&Print", page, &TfrmRoutePlan::btnLibPrintClick));
    commands->addSpacing(14);
    auto* exchange = new QPushButton("E&xchange", page);
    exchange->setObjectName("btnLibExchange");
    exchange->setAutoDefault(false);
    auto* menu = new QMenu(exchange);
    auto addAction = [this, menu](const char* name, const QString& caption, void (TfrmRoutePlan::*command)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, command] { Guarded([this, command] { (this->*command)(); }); });
    };
    addAction("actLibExportGpx", "Export Library as &GPX...", &TfrmRoutePlan::ExportLibraryGpx);
    addAction("actLibImportGpx", "&Import Waypoints from GPX...", &TfrmRoutePlan::ImportLibraryGpx);
    exchange->setMenu(menu);
    commands->addWidget(exchange);
    commands->addStretch(1);

    auto* body = new QHBoxLayout;
    body->setSpacing(6);
    body->addWidget(gvLibrary, 1);
    body->addLayout(commands);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(pnlTop);
    layout->addLayout(body, 1);
    return page;
}

// ---------------------------------------------------------------------------------------
// Display

void TfrmRoutePlan::Guarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        ShowRoute(CurrentRouteRow());
        ShowLibrary(CurrentLibraryIndex());
        shell::ShowApplicationError(e.what(), ProgramName);
    }
}

int TfrmRoutePlan::CurrentRouteRow() const
{
    const QModelIndex i = gvDetails->currentIndex();
    return i.isValid() && i.row() < static_cast<int>(plan_.tblRouteDetails.size()) ? i.row() : -1;
}

void TfrmRoutePlan::SetCurrentRouteRow(int row)
{
    const int count = static_cast<int>(plan_.tblRouteDetails.size());
    if (row < 0 || row >= count) {
        gvDetails->selectionModel()->clearCurrentIndex();
        routeModel_->SetCurrentRow(-1);
        return;
    }
    const QModelIndex index = routeModel_->index(row, 0);
    gvDetails->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    gvDetails->scrollTo(index);
}

int TfrmRoutePlan::CurrentLibraryIndex() const
{
    const QModelIndex i = librarySort_->mapToSource(gvLibrary->currentIndex());
    return i.isValid() && i.row() < static_cast<int>(plan_.tblLibrary.size()) ? i.row() : -1;
}

void TfrmRoutePlan::SetCurrentLibraryIndex(int index)
{
    const int count = static_cast<int>(plan_.tblLibrary.size());
    if (index < 0 || index >= count) {
        gvLibrary->selectionModel()->clearCurrentIndex();
        libraryModel_->SetCurrentRow(-1);
        ShowLibraryWaypoint();
        return;
    }
    const QModelIndex shown = librarySort_->mapFromSource(libraryModel_->index(index, 0));
    gvLibrary->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
    gvLibrary->scrollTo(shown);
    ShowLibraryWaypoint();
}

void TfrmRoutePlan::ShowRoute(int currentRow)
{
    const int count = static_cast<int>(plan_.tblRouteDetails.size());
    ShowTiming();
    if (routeModel_->rowCount() != count)
        routeModel_->Reload();
    else
        routeModel_->RefreshAll();
    const bool timed = timing_.Valid;
    for (const char* column : {"colEta", "colTime"})
        gvDetails->setColumnHidden(routeModel_->ColumnByName(column), !timed);
    SetCurrentRouteRow(currentRow < 0 || currentRow >= count ? count - 1 : currentRow);
    gvDetails->Footer()->update();
    routeFit_->Fit();
    chartStale_ = true;
    RefreshChart();
}

void TfrmRoutePlan::ShowLibrary(int currentIndex)
{
    const int count = static_cast<int>(plan_.tblLibrary.size());
    libraryModel_->Reload();
    if (librarySort_->sortColumn() >= 0)
        librarySort_->sort(librarySort_->sortColumn(), librarySort_->sortOrder());
    SetCurrentLibraryIndex(currentIndex >= 0 && currentIndex < count ? currentIndex : (count > 0 ? 0 : -1));
    chartStale_ = true;
    RefreshChart();
}

void TfrmRoutePlan::ShowHeader()
{
    binder_->Show();
    {
        QSignalBlocker block(txtCharts);
        std::string charts = plan_.tblRoute.Charts;
        std::replace(charts.begin(), charts.end(), '\r', '\n');
        if (txtCharts->toPlainText().toStdString() != charts)
            txtCharts->setPlainText(Q(charts));
    }
    txtPlannedSpeed->setText(Q(DisplaySpeed(plan_.tblRoute.PlannedSpeed)));
    const std::optional<TZonedTime> departure = DepartureOf(plan_.tblRoute);
    txtDepartureTime->setText(departure ? Q(FormatZonedTime(*departure)) : QString());
}

void TfrmRoutePlan::ShowTiming()
{
    // A calculation stopped by a position leaves legs that were not computed: no times
    // are worked out from them.
    timing_ = calcFailed_ ? TPassageTiming{} : CalcPassageTiming(plan_.tblRoute, plan_.tblRouteDetails);
    QString text;
    if (timing_.Valid && !timing_.Eta.empty())
        text = Q("Passage time: " + FormatDuration(timing_.TotalMinutes) + " h;  arrival " +
                 FormatLocalTime(timing_.Eta.back()) + " (" + FormatUtcOffset(timing_.Departure.OffsetMinutes) + ")");
    else if (!timing_.Message.empty())
        text = Q(timing_.Message);
    else if (calcFailed_ && HasPassageTiming(plan_.tblRoute))
        text = "No passage times: the route could not be calculated.";
    lblPassage->setText(text);
    lblPassage->setVisible(!text.isEmpty());
}

void TfrmRoutePlan::ShowLibraryWaypoint()
{
    const int index = CurrentLibraryIndex();
    if (index < 0) {
        for (QLineEdit* box : {txtLibWpNumber, txtLibWpName, txtLibLatitude, txtLibLongitude, txtLibDescription})
            box->clear();
        return;
    }
    const TLibraryWaypoint& wp = plan_.tblLibrary[static_cast<size_t>(index)];
    txtLibWpNumber->setText(QString::number(wp.WpId));
    txtLibWpName->setText(Q(wp.WpName));
    txtLibLatitude->setText(Q(wp.CalcLatitude()));
    txtLibLongitude->setText(Q(wp.CalcLongitude()));
    txtLibDescription->setText(Q(wp.Description));
    txtLibDescription->setCursorPosition(0);
}

void TfrmRoutePlan::RefreshChart()
{
    // The sketch copies the route and library; it is brought up to date when it is seen.
    if (!chartStale_ || tabMain->currentWidget() != chart_)
        return;
    chartStale_ = false;
    chart_->SetRoute(plan_.tblRouteDetails);
    chart_->SetLibrary(plan_.tblLibrary);
    chart_->SetCurrentWaypoint(CurrentRouteRow());
}

void TfrmRoutePlan::SyncLibraryPath()
{
    plan_.LibraryFileName = driver_.LibraryFileName;
}

void TfrmRoutePlan::PublishLibraryPath()
{
    driver_.LibraryFileName = plan_.LibraryFileName;
    driver_.SetStatusBar(main_);
}

// ---------------------------------------------------------------------------------------
// Document operations

void TfrmRoutePlan::Init()
{
    plan_.Init();
    calcFailed_ = false;
    ShowHeader();
    ShowRoute(0);
}

void TfrmRoutePlan::OpenLibrary(const std::string& fileName)
{
    try {
        plan_.OpenLibrary(fileName);
    } catch (...) {
        ShowLibrary(0);
        throw;
    }
    ShowLibrary(0);
}

void TfrmRoutePlan::SaveLibrary(const std::string& fileName)
{
    plan_.SaveLibrary(fileName);
}

bool TfrmRoutePlan::MayOverwriteLibrary(const std::string& fileName)
{
    return fileName != plan_.LibraryFileName || shell::MayOverwrite(fileName, plan_.LibraryStamp);
}

void TfrmRoutePlan::SaveVoyage(const std::string& fileName)
{
    // A speed or departure still in its box (saved with the keyboard) is saved as shown.
    if (txtPlannedSpeed->isModified() || txtDepartureTime->isModified())
        PassageTimingEdited();
    SyncLibraryPath();
    plan_.SaveVoyage(fileName);
}

void TfrmRoutePlan::OpenVoyage(const std::string& fileName)
{
    shell::TXmlDocument doc;
    doc.LoadFromFile(fileName);
    doc.RequireRoot();
    OpenVoyageDocument(doc);
}

void TfrmRoutePlan::OpenVoyageDocument(const shell::TXmlDocument& doc)
{
    plan_.OpenVoyage(doc);
    calcFailed_ = false;
    ShowHeader();
    ShowRoute(0);
}

bool TfrmRoutePlan::CalcDistAndBearing()
{
    bool done = false;
    try {
        done = plan_.CalcDistAndBearing();
    } catch (...) {
        calcFailed_ = true;
        ShowRoute(CurrentRouteRow());
        throw;
    }
    if (done) {
        calcFailed_ = false;
        ShowRoute(-1);
    }
    return done;
}

void TfrmRoutePlan::CalculateAll()
{
    try {
        plan_.CalculateAll();
    } catch (...) {
        calcFailed_ = true;
        ShowRoute(CurrentRouteRow());
        throw;
    }
    calcFailed_ = false;
    ShowRoute(-1);
}

// ---------------------------------------------------------------------------------------
// Route commands

void TfrmRoutePlan::btnDetailsDBNewClick()
{
    {
        TfrmNewRouteWp dialog(plan_, CurrentLibraryIndex(), this);
        connect(&dialog, &TfrmNewRouteWp::Inserted, this, [this] { ShowRoute(-1); });
        connect(&dialog, &TfrmNewRouteWp::LibraryRecordChanged, this,
                [this](int libraryIndex) { SetCurrentLibraryIndex(libraryIndex); });
        dialog.exec();
    }
    ShowRoute(-1);
    CalculateAll();
}

void TfrmRoutePlan::btnDetailsNewClick()
{
    {
        TfrmNewRouteWpDir dialog(plan_, this);
        connect(&dialog, &TfrmNewRouteWpDir::Inserted, this, [this] { ShowRoute(-1); });
        dialog.exec();
    }
    ShowRoute(-1);
    CalculateAll();
}

void TfrmRoutePlan::btnDetailsEditClick()
{
    if (plan_.tblRouteDetails.empty()) {
        shell::Platform().MessageBox("", kNoWaypointsToEdit, TMsgType::Information, TMsgButtons::OK);
        return;
    }
    const int row = std::max(0, CurrentRouteRow());
    const TRouteWaypoint& wp = plan_.tblRouteDetails[static_cast<size_t>(row)];
    TfrmEditRouteWp dialog(this);
    dialog.SetWaypoint(Q(EditDialogCaption(wp.RouteWpId)), EditBoxesOf(wp));
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        ApplyRouteWaypointEdit(plan_, static_cast<size_t>(row), dialog.Boxes());
    } catch (...) {
        calcFailed_ = true;
        throw;
    }
    calcFailed_ = false;
    ShowRoute(-1);
}

void TfrmRoutePlan::btnDetailsDeleteClick()
{
    if (plan_.tblRouteDetails.empty())
        return;
    const int row = std::max(0, CurrentRouteRow());
    if (shell::Platform().MessageBox("", DeleteRouteWaypointQuestion(plan_.tblRouteDetails[static_cast<size_t>(row)]),
                                     TMsgType::Confirmation, TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    try {
        plan_.DeleteRouteWaypoint(static_cast<size_t>(row));
    } catch (...) {
        calcFailed_ = true;
        throw;
    }
    calcFailed_ = false;
    ShowRoute(-1);
}

void TfrmRoutePlan::btnDetailsDeleteAllClick()
{
    if (plan_.tblRouteDetails.empty())
        return;
    if (shell::Platform().MessageBox("", kDeleteAllRouteWaypointsQuestion, TMsgType::Confirmation,
                                     TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    plan_.DeleteAllRouteWaypoints();
    calcFailed_ = false;
    ShowRoute(-1);
}

// The moved waypoint stays current, so that pressing the button again moves it further.
void TfrmRoutePlan::btnMoveUpClick()
{
    const int row = CurrentRouteRow();
    if (plan_.tblRouteDetails.size() < 2 || row < 0)
        return;
    size_t moved = static_cast<size_t>(row);
    try {
        moved = plan_.MoveUp(static_cast<size_t>(row));
    } catch (...) {
        calcFailed_ = true;
        throw;
    }
    calcFailed_ = false;
    ShowRoute(static_cast<int>(moved));
}

void TfrmRoutePlan::btnMoveDownClick()
{
    const int row = CurrentRouteRow();
    if (plan_.tblRouteDetails.size() < 2 || row < 0)
        return;
    size_t moved = static_cast<size_t>(row);
    try {
        moved = plan_.MoveDown(static_cast<size_t>(row));
    } catch (...) {
        calcFailed_ = true;
        throw;
    }
    calcFailed_ = false;
    ShowRoute(static_cast<int>(moved));
}

void TfrmRoutePlan::RunRouteReport(TReportRun run)
{
    const bool found = shell::FileExists(templatesFolder_ + kRouteTemplate);
    const shell::TReportSource source = RouteReportSource(plan_, templatesFolder_);
    switch (run) {
    case TReportRun::Export: shell::ExportReportAsText(source); break;
    case TReportRun::Preview: {
        shell::TReportOptions options;
        options.QuickExport = false;
        shell::PreviewReport(source, options);
        break;
    }
    case TReportRun::Print: shell::PrintReport(source); break;
    }
    if (found)
        SetCurrentRouteRow(0);
}

void TfrmRoutePlan::btnRouteExportClick() { RunRouteReport(TReportRun::Export); }
void TfrmRoutePlan::btnRoutePreviewClick() { RunRouteReport(TReportRun::Preview); }
void TfrmRoutePlan::btnRoutePrintClick() { RunRouteReport(TReportRun::Print); }

// ---------------------------------------------------------------------------------------
// Library commands

void TfrmRoutePlan::btnNewLibraryClick()
{
    SyncLibraryPath();
    plan_.SaveCurrentLibrary();
    TfrmNewLibrary dialog(plan_.WaypointsFolder, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    plan_.NewLibrary(dialog.LibraryName().toStdString());
    PublishLibraryPath();
    ShowLibrary(0);
}

void TfrmRoutePlan::btnOpenLibraryClick()
{
    SyncLibraryPath();
    plan_.SaveCurrentLibrary();
    shell::TFileDialogOptions options;
    options.Title = "Open";
    options.DefaultExt = "xml";
    options.Filter = "Library files (*.xml)|*.xml|All files (*.*)|*.*";
    options.InitialDir = plan_.WaypointsFolder;
    std::string fileName;
    if (!shell::Platform().OpenFileDialog(options, fileName))
        return;
    const std::string refused = plan_.OpenLibraryFile(fileName);
    if (!refused.empty()) {
        shell::Platform().MessageBox("", refused, TMsgType::Plain, TMsgButtons::OK);
        return;
    }
    PublishLibraryPath();
    ShowLibrary(0);
}

void TfrmRoutePlan::btnSaveLibraryClick()
{
    driver_.SaveLibrary(main_, TSaveType::stSave);
    SyncLibraryPath();
}

void TfrmRoutePlan::btnSaveLibraryAsClick()
{
    driver_.SaveLibrary(main_, TSaveType::stSaveAs);
    SyncLibraryPath();
}

void TfrmRoutePlan::btnLibNewClick()
{
    {
        TfrmNewLibWp dialog(plan_, this);
        connect(&dialog, &TfrmNewLibWp::Inserted, this, [this] { ShowLibrary(CurrentLibraryIndex()); });
        dialog.exec();
    }
    ShowLibrary(CurrentLibraryIndex());
}

void TfrmRoutePlan::btnLibEditClick()
{
    if (plan_.tblLibrary.empty()) {
        shell::Platform().MessageBox("", kNoWaypointsToEdit, TMsgType::Information, TMsgButtons::OK);
        return;
    }
    const int index = std::max(0, CurrentLibraryIndex());
    const TLibraryWaypoint& wp = plan_.tblLibrary[static_cast<size_t>(index)];
    TfrmEditLibWp dialog(this);
    dialog.SetWaypoint(Q(EditDialogCaption(wp.WpId)), EditBoxesOf(wp));
    if (dialog.exec() != QDialog::Accepted)
        return;
    ApplyLibraryWaypointEdit(plan_, static_cast<size_t>(index), dialog.Boxes());
    ShowLibrary(index);
}

void TfrmRoutePlan::btnLibDeleteClick()
{
    if (plan_.tblLibrary.empty())
        return;
    const int index = std::max(0, CurrentLibraryIndex());
    if (shell::Platform().MessageBox("", DeleteLibraryWaypointQuestion(plan_.tblLibrary[static_cast<size_t>(index)]),
                                     TMsgType::Confirmation, TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    plan_.DeleteLibraryWaypoint(static_cast<size_t>(index));
    ShowLibrary(std::min(index, static_cast<int>(plan_.tblLibrary.size()) - 1));
}

void TfrmRoutePlan::btnLibDeleteAllClick()
{
    if (plan_.tblLibrary.empty())
        return;
    if (shell::Platform().MessageBox("", kDeleteAllLibraryWaypointsQuestion, TMsgType::Confirmation,
                                     TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    plan_.DeleteAllLibraryWaypoints();
    ShowLibrary(-1);
}

void TfrmRoutePlan::RunLibraryReport(TReportRun run)
{
    const bool found = shell::FileExists(templatesFolder_ + kLibraryTemplate);
    const shell::TReportSource source = LibraryReportSource(plan_, templatesFolder_);
    switch (run) {
    case TReportRun::Export: shell::ExportReportAsText(source); break;
    case TReportRun::Preview: shell::PreviewReport(source); break;
    case TReportRun::Print: shell::PrintReport(source); break;
    }
    if (found && !plan_.tblLibrary.empty())
        SetCurrentLibraryIndex(0);
}

void TfrmRoutePlan::btnLibExportClick() { RunLibraryReport(TReportRun::Export); }
void TfrmRoutePlan::btnLibPreviewClick() { RunLibraryReport(TReportRun::Preview); }
void TfrmRoutePlan::btnLibPrintClick() { RunLibraryReport(TReportRun::Print); }

// ---------------------------------------------------------------------------------------
// Passage timing and exchange

void TfrmRoutePlan::PassageTimingEdited()
{
    const std::string speedText = shell::Trim(txtPlannedSpeed->text().toStdString());
    const std::string departureText = shell::Trim(txtDepartureTime->text().toStdString());
    double speed = 0;
    if (!speedText.empty()) {
        bool ok = false;
        speed = QString::fromStdString(speedText).toDouble(&ok);
        if (!ok || !std::isfinite(speed))
            speed = -1; // refused below with the range in the message
    }
    TRouteHeader route = plan_.tblRoute;
    try {
        SetPassageTiming(route, speed, departureText);
    } catch (const shell::Error& e) {
        ShowHeader(); // the boxes show the timing as it stands
        shell::Platform().MessageBox("", e.what(), TMsgType::Error, TMsgButtons::OK);
        return;
    }
    if (route.PlannedSpeed == plan_.tblRoute.PlannedSpeed && route.DepartureTime == plan_.tblRoute.DepartureTime) {
        ShowHeader();
        return;
    }
    plan_.tblRoute.PlannedSpeed = route.PlannedSpeed;
    plan_.tblRoute.DepartureTime = route.DepartureTime;
    emit Changed();
    ShowHeader();
    ShowRoute(CurrentRouteRow());
}

namespace {

bool AskSaveFile(const std::string& title, const std::string& ext, const std::string& filter,
                 const std::string& folder, const std::string& proposed, std::string& fileName)
{
    shell::TFileDialogOptions options;
    options.Title = title;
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
    options.Filter = "GPX files (*.gpx)|*.gpx|All files (*.*)|*.*";
    options.InitialDir = folder;
    return shell::Platform().OpenFileDialog(options, fileName);
}

// Writes an export file; a failure is the plain "Can't save file: " message.
void SaveExport(const std::string& fileName, const std::function<void()>& write)
{
    try {
        write();
    } catch (const std::exception&) {
        shell::Platform().MessageBox("", "Can't save file: " + fileName, TMsgType::Plain, TMsgButtons::OK);
    }
}

const char* const kGpxFilter = "GPX files (*.gpx)|*.gpx|All files (*.*)|*.*";

// "1 waypoint", "3 waypoints".
std::string Count(size_t n, const std::string& noun)
{
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// A step of an import whose failure is the file's: the error then says which file could
// not be imported and why, as the command line does.
template <typename F>
auto ImportCheck(const std::string& fileName, F step) -> decltype(step())
{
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

std::string BaseName(const std::string& documentFile, const std::string& fallback)
{
    std::string name = shell::ExtractFileName(documentFile);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name.empty() ? fallback : name;
}

} // namespace

void TfrmRoutePlan::ExportRouteGpx()
{
    std::string fileName;
    if (!AskSaveFile("Save", "gpx", kGpxFilter, archiveFolder_, BaseName(main_.CurrentFileName(), "Untitled") + ".gpx",
                     fileName))
        return;
    SaveExport(fileName, [&] {
        shell::TXmlDocument doc;
        BuildRouteGpx(plan_, doc);
        doc.SaveToFile(fileName);
    });
}

void TfrmRoutePlan::ExportRouteCsv()
{
    std::string fileName;
    if (!AskSaveFile("Save", "csv", "CSV files (*.csv)|*.csv|All files (*.*)|*.*", archiveFolder_,
                     BaseName(main_.CurrentFileName(), "Untitled") + ".csv", fileName))
        return;
    SaveExport(fileName, [&] { WriteRouteCsv(plan_, fileName); });
}

void TfrmRoutePlan::ImportRouteGpx()
{
    std::string fileName;
    if (!AskOpenFile(archiveFolder_, fileName))
        return;
    const TGpxData gpx = ReadImport(fileName);
    const size_t points = ImportCheck(fileName, [&] { return GpxRoutePointCount(gpx); });
    const size_t current = plan_.tblRouteDetails.size();
    if (current > 0 &&
        shell::Platform().MessageBox("",
                                     "Replace the " + Count(current, "route waypoint") + " by the " +
                                         Count(points, "point") + " of " + shell::ExtractFileName(fileName) +
                                         "?\n\rThe route number, names, departure, destination, description, "
                                         "charts, speed and departure time stay as they are.",
                                     TMsgType::Confirmation, TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    // The waypoints only: the header the user wrote and the library stay as they are.
    const TGpxImport import = ReplaceRouteFromGpx(plan_, gpx);
    ShowHeader();
    CalculateAll();
    if (!import.Cut.empty())
        shell::Platform().MessageBox("", CutTextsMessage(import), TMsgType::Information, TMsgButtons::OK);
}

void TfrmRoutePlan::ExportLibraryGpx()
{
    std::string fileName;
    if (!AskSaveFile("Save", "gpx", kGpxFilter, plan_.WaypointsFolder,
                     BaseName(driver_.LibraryFileName, "Untitled") + ".gpx", fileName))
        return;
    SaveExport(fileName, [&] {
        shell::TXmlDocument doc;
        BuildLibraryGpx(plan_.tblLibrary, doc);
        doc.SaveToFile(fileName);
    });
}

void TfrmRoutePlan::ImportLibraryGpx()
{
    std::string fileName;
    if (!AskOpenFile(plan_.WaypointsFolder, fileName))
        return;
    const TGpxData gpx = ReadImport(fileName);
    const size_t before = plan_.tblLibrary.size();
    const TGpxImport import = ImportCheck(fileName, [&] { return ImportGpxWaypoints(plan_, gpx); });
    ShowLibrary(static_cast<int>(before));
    std::string text = Count(import.Added, "waypoint") + " added to the library.";
    if (!import.Cut.empty())
        text += "\n\r" + CutTextsMessage(import);
    shell::Platform().MessageBox("", text, TMsgType::Information, TMsgButtons::OK);
}

} // namespace marovin
