/*
 * Runs the route plan window's library tab: waypoint display boxes over a search box and a
 * sortable read-only grid, beside a column of commands. The grid shows the library's row model
 * through TLibraryView, which holds the sort order and search result as two index arrays, from
 * grid row to library index and back. Positions in the grid, the current row and the boxes are all
 * kept as library indexes: CurrentIndex, IndexAtRow and SetCurrentIndex move between the two.
 * Commands open the waypoint dialogs, change the plan, then reload the grid and restore a current
 * waypoint.
 */
#include "LibraryTab.h"

#include "marovin/core/LibrarySearch.h"
#include "marovin/core/RouteFields.h"
#include "marovin/core/RouteReportData.h"
#include "marovin/core/WaypointDialogs.h"
#include "marovin/ui/FormRoutePlan.h"
#include "marovin/ui/FormWaypoints.h"
#include "marovin/ui/MarovinProgram.h"
#include "marovin/ui/RouteExchange.h"

#include "shell/ui/Platform.h"
#include "shell/ui/RowModel.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QAbstractProxyModel>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <optional>

namespace marovin {

namespace {

using shell::TMsgButtons;
using shell::TMsgResult;
using shell::TMsgType;

} // namespace

// The library grid's rows: the waypoints the search finds, in the order of the sorted
// column. The core works out both (LibrarySortOrder, TLibrarySearch) over the table's
// values; this model only applies them, so a position column sorts by the position and
// not by its text, and a 50,000-waypoint library sorts without formatting a cell. A new
// order or search is shown as a new set of rows (a reset) rather than as thousands of
// single row moves and removals, which a view handles one by one; the tab puts the
// current waypoint back afterwards.
class TLibraryView : public QAbstractProxyModel {
public:
    // The library and the row model are held by reference and must outlive the view;
    // setSourceModel needs a non-const model, hence the cast.
    TLibraryView(const std::vector<TLibraryWaypoint>& library, const shell::TRowModel& model, QObject* parent)
        : QAbstractProxyModel(parent), library_(library), model_(model)
    {
        setSourceModel(const_cast<shell::TRowModel*>(&model));
        // Every reset, row insert or removal and layout change of the table becomes one reset of
        // the view, with the cached order and search dropped, since the values they were built on
        // may have changed.
        connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { Begin(true); });
        connect(&model, &QAbstractItemModel::modelReset, this, [this] { End(); });
        connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { Begin(true); });
        connect(&model, &QAbstractItemModel::rowsInserted, this, [this] { End(); });
        connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { Begin(true); });
        connect(&model, &QAbstractItemModel::rowsRemoved, this, [this] { End(); });
        connect(&model, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { Begin(true); });
        connect(&model, &QAbstractItemModel::layoutChanged, this, [this] { End(); });
        // A change to one row is mapped and dropped when the search hides it. A change over
        // several rows is sent for every shown row, because those source rows can sit anywhere in
        // the sorted grid: rows 2 to 5 may show at grid rows 0, 8, 3 and 6.
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                    if (rows_.empty())
                        return;
                    const QModelIndex one = mapFromSource(topLeft);
                    if (topLeft.row() == bottomRight.row() && !one.isValid())
                        return; // a hidden row
                    if (topLeft.row() == bottomRight.row())
                        emit dataChanged(one, index(one.row(), bottomRight.column()), roles);
                    else
                        emit dataChanged(index(0, topLeft.column()),
                                         index(static_cast<int>(rows_.size()) - 1, bottomRight.column()), roles);
                });
        // Vertical header rows follow the grid's order, so any vertical change is sent for every
        // shown row.
        connect(&model, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation orientation, int first, int last) {
                    if (orientation == Qt::Horizontal)
                        emit headerDataChanged(orientation, first, last);
                    else if (!rows_.empty())
                        emit headerDataChanged(orientation, 0, static_cast<int>(rows_.size()) - 1);
                });
        // Builds the first rows directly; no view is attached yet, so no reset is sent.
        Rebuild();
    }

    // Orders the rows by a column (-1: the library's order).
    void SortBy(int column, Qt::SortOrder order)
    {
        // False: the search index stays valid; only the order is dropped and worked out again in
        // Rebuild.
        Begin(false);
        column_ = column;
        descending_ = order == Qt::DescendingOrder;
        order_.reset();
        End();
    }
    // Shows only the waypoints whose name or description holds the text; all for "".
    void Search(const std::string& text)
    {
        // Keeps both the order and the search index; only the text filter changes.
        Begin(false);
        text_ = text;
        End();
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        // A flat table: no children, and rows are limited to the shown ones.
        if (parent.isValid() || row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 ||
            column >= columnCount())
            return {};
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : model_.columnCount();
    }
    // Only the root has children, and only while any row is shown.
    bool hasChildren(const QModelIndex& parent = {}) const override { return !parent.isValid() && !rows_.empty(); }
    QModelIndex mapToSource(const QModelIndex& proxy) const override
    {
        // An index of another model, or a row no longer shown, maps to nothing.
        if (!proxy.isValid() || proxy.model() != this || proxy.row() >= static_cast<int>(rows_.size()))
            return {};
        return model_.index(rows_[static_cast<size_t>(proxy.row())], proxy.column());
    }
    QModelIndex mapFromSource(const QModelIndex& source) const override
    {
        // Source rows past shownAt_ (a row added before the next Rebuild) map to nothing.
        if (!source.isValid() || source.row() >= static_cast<int>(shownAt_.size()))
            return {};
        const int row = shownAt_[static_cast<size_t>(source.row())];
        return row < 0 ? QModelIndex() : index(row, source.column());
    }

private:
    // A change of the rows: announced, then the rows are worked out again at End.
    void Begin(bool tableChanged)
    {
        // The reset begins before any state changes, so attached views never read a half-built row
        // list.
        beginResetModel();
        if (tableChanged) {
            order_.reset();
            search_.reset();
        }
    }
    void End()
    {
        Rebuild();
        endResetModel();
    }
    // Fills rows_ (grid row to library index) and shownAt_ (library index to grid row, -1 when
    // hidden) from the model's row count, the cached order and the search.
    void Rebuild()
    {
        const int count = model_.rowCount();
        rows_.clear();
        shownAt_.assign(static_cast<size_t>(count), -1);
        // Example: the model has 10 rows and the library 11; rows_ becomes 0 to 9 in table order,
        // unsorted and unfiltered, until the model reloads.
        if (count != static_cast<int>(library_.size())) {
            // The table and its model disagree only between a change and its reload.
            rows_.resize(static_cast<size_t>(count));
            std::iota(rows_.begin(), rows_.end(), 0);
        } else {
            if (!order_) {
                // The sort key is the column's name; a column of -1 or out of range gives "", the
                // library's own order.
                const std::string column = column_ >= 0 && column_ < model_.columnCount()
                                               ? model_.Columns()[static_cast<size_t>(column_)].Name.toStdString()
                                               : std::string();
                order_ = LibrarySortOrder(library_, column, descending_);
            }
            if (text_.empty()) {
                rows_ = *order_;
            } else {
                if (!search_)
                    search_.emplace(library_);
                // Matches are marked, then the sorted order is walked, so the found rows keep the
                // sort order.
                std::vector<char> found(library_.size(), 0);
                for (int row : search_->Match(text_))
                    found[static_cast<size_t>(row)] = 1;
                // Example: order {4, 1, 0, 3, 2} and matches {0, 4} give rows_ {4, 0} and shownAt_
                // {1, -1, -1, -1, 0}.
                for (int row : *order_)
                    if (found[static_cast<size_t>(row)])
                        rows_.push_back(row);
            }
        }
        for (size_t i = 0; i < rows_.size(); ++i)
            shownAt_[static_cast<size_t>(rows_[i])] = static_cast<int>(i);
    }

    const std::vector<TLibraryWaypoint>& library_;
    const shell::TRowModel& model_;
    int column_ = -1;
    bool descending_ = false;
    std::string text_;
    // Kept across searches; dropped on a new sort column or a change of the table.
    std::optional<std::vector<int>> order_; // the sorted order of the whole library
    std::optional<TLibrarySearch> search_;  // prepared at the first search after a change
    std::vector<int> rows_;                 // per grid row: its library index
    std::vector<int> shownAt_;              // per waypoint: its grid row; -1 when hidden
};

// Builds the boxes and the grid first; the command column and layout below use them.
TLibraryTab::TLibraryTab(TfrmRoutePlan& form, TRoutePlan& plan) : QWidget(&form), form_(form), plan_(plan)
{
    setObjectName("tabLibrary");
    BuildWaypointBoxes();
    BuildGrid();

    // Every command button runs through the form's Run wrapper.
    const std::function<void(const std::function<void()>&)> run = [this](const std::function<void()>& command) {
        form_.Run(command);
    };
    QVBoxLayout* commands = CommandColumn(
        this,
        {{{"btnNewLibrary", "&New Library", [this] { NewLibrary(); }},
          {"btnOpenLibrary", "&Open Library", [this] { OpenLibrary(); }},
          {"btnSaveLibrary", "&Save Library", [this] { SaveLibrary(false); }},
          {"btnSaveLibraryAs", "S&ave Library As", [this] { SaveLibrary(true); }}},
         {{"btnLibNew", "Ne&w Wpt", [this] { AddWaypoint(); }},
          {"btnLibEdit", "Ed&it Wpt", [this] { Edit(); }},
          {"btnLibDelete", "&Delete Wpt", [this] { Delete(); }},
          {"btnLibDeleteAll", "Dele&te All Wpts", [this] { DeleteAll(); }}},
         {{"btnLibExport", "&Export", [this] { Report(TReportRun::Export); }},
          {"btnLibPreview", "Print Pre&view", [this] { Report(TReportRun::Preview); }},
          {"btnLibPrint", "&Print", [this] { Report(TReportRun::Print); }}}},
        "btnLibExchange",
        {{"actLibExportGpx", "Export Library as &GPX...", [this] { ExportLibraryGpx(plan_); }},
         {"actLibImportGpx", "&Import Waypoints from GPX...", [this] { ImportGpx(); }}},
        run);
    auto* gridPanel = new QWidget(this);
    gridPanel->setObjectName("pnlLibraryGrid");
    auto* gridColumn = new QVBoxLayout(gridPanel);
    gridColumn->setContentsMargins(0, 0, 0, 0);
    gridColumn->setSpacing(3);
    // The search box sits directly above the grid, which takes all the extra height.
    gridColumn->addWidget(txtLibSearch);
    gridColumn->addWidget(gvLibrary, 1);
    LayOutTab(this, pnlTop, gridPanel, commands);
}

void TLibraryTab::BuildWaypointBoxes()
{
    pnlTop = new QWidget(this);
    pnlTop->setObjectName("pnlLibraryWaypoint");
    auto* top = new QGridLayout(pnlTop);
    top->setContentsMargins(2, 2, 2, 2);
    top->setHorizontalSpacing(6);
    top->setVerticalSpacing(3);
    // The boxes show the current waypoint; ShowWaypoint fills them.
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
    // The description spans the three columns to the right of its label.
    top->addWidget(txtLibDescription, 2, 1, 1, 3);
    // The name and longitude columns get 3 shares of the extra width for every 2 of the number and
    // latitude columns.
    top->setColumnStretch(1, 2);
    top->setColumnStretch(3, 3);
}

void TLibraryTab::BuildGrid()
{
    fields_ = ShownFields(LibraryWaypointFields());
    libraryModel_ = shell::TRowModel::Over(plan_.tblLibrary, fields_,
                                           {{"colWpId", "Wp. No.", "Wp. No.", shell::TColumn::ReadOnly},
                                            {"colWpName", "Wpt Name", "Wpt Name", shell::TColumn::ReadOnly},
                                            {"colCalcLatitude", "Latitude", "Latitude", shell::TColumn::ReadOnly},
                                            {"colCalcLongitude", "Longitude", "Longitude", shell::TColumn::ReadOnly},
                                            {"colLatitude", "Latitude", "Latitude", shell::TColumn::ReadOnly},
                                            {"colLongitude", "Longitude", "Longitude", shell::TColumn::ReadOnly},
                                            {"colDescription", "Description", "Description", shell::TColumn::ReadOnly}},
                                           {}, this);
    // Sorting by a column header orders the grid only; the library keeps its WpId order.
    librarySort_ = new TLibraryView(plan_.tblLibrary, *libraryModel_, this);
    librarySort_->setObjectName("librarySort");
    // The hook, when set, is told about both models.
    if (TfrmRoutePlan::ModelCreated) {
        TfrmRoutePlan::ModelCreated(*libraryModel_);
        TfrmRoutePlan::ModelCreated(*librarySort_);
    }
    gvLibrary = NewReadOnlyGrid("gvLibrary", librarySort_, this);
    gvLibrary->horizontalHeader()->setSectionsClickable(true);
    gvLibrary->horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 shows no column as sorted, matching the view's starting library order.
    gvLibrary->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(gvLibrary->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                // The current waypoint is kept by library index across the sort, since its grid
                // row moves.
                const int current = CurrentIndex();
                librarySort_->SortBy(column, order);
                SetCurrentIndex(current);
            });
    // The raw positions and the description are kept in the model but hidden; the grid shows the
    // formatted positions.
    for (const char* hidden : {"colLatitude", "colLongitude", "colDescription"})
        gvLibrary->setColumnHidden(libraryModel_->ColumnByName(hidden), true);
    // Column widths come from sample texts and shares; the three hidden columns get none.
    libraryFit_ = new TColumnFitter(gvLibrary, {{"Wp. No.", 0.5},
                                                {"Waypoint", 3},
                                                {QString::fromUtf8("00\u00B0 00.000' N"), 1},
                                                {QString::fromUtf8("000\u00B0 00.000' E"), 1},
                                                {{}, 0}, {{}, 0}, {{}, 0}});
    // Widths are fitted again after each reload of the row model.
    connect(libraryModel_, &QAbstractItemModel::modelReset, libraryFit_, [this] { libraryFit_->Fit(); });
    connect(gvLibrary, &QAbstractItemView::doubleClicked, this, [this] { form_.Run([this] { Edit(); }); });
    connect(gvLibrary->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        // The grid row is mapped to its library row before it is given to the model, so the
        // model's current row is a library index.
        libraryModel_->SetCurrentRow(i.isValid() ? librarySort_->mapToSource(i).row() : -1);
        ShowWaypoint();
    });

    // The search box above the grid narrows it as one types; the current waypoint stays
    // current while it is found, else the first one found becomes current.
    txtLibSearch = new QLineEdit(this);
    txtLibSearch->setObjectName("txtLibSearch");
    txtLibSearch->setPlaceholderText("Search name or description");
    txtLibSearch->setClearButtonEnabled(true);
    connect(txtLibSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Example: record 7 current and still found stays current; otherwise the first found row
        // becomes current, or none when nothing is found.
        const int current = CurrentIndex();
        librarySort_->Search(text.toStdString());
        ShowCurrentOrFirst(current);
    });
    auto* find = new QShortcut(QKeySequence::Find, this);
    // The Find shortcut works only while focus is inside this tab.
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, txtLibSearch, [this] {
        txtLibSearch->setFocus(Qt::ShortcutFocusReason);
        txtLibSearch->selectAll();
    });
}

QAbstractProxyModel* TLibraryTab::View() const
{
    return librarySort_;
}

// ---------------------------------------------------------------------------------------
// Display

int TLibraryTab::CurrentIndex() const
{
    // Maps the grid's current row to its library index; -1 with no current row, or while the model
    // has more rows than the library.
    const QModelIndex i = librarySort_->mapToSource(gvLibrary->currentIndex());
    return i.isValid() && i.row() < static_cast<int>(plan_.tblLibrary.size()) ? i.row() : -1;
}

// Returns the library index shown at a grid row, or -1 for a row outside the grid.
int TLibraryTab::IndexAtRow(int row) const
{
    if (row < 0 || row >= librarySort_->rowCount())
        return -1;
    const int index = librarySort_->mapToSource(librarySort_->index(row, 0)).row();
    return index >= 0 && index < static_cast<int>(plan_.tblLibrary.size()) ? index : -1;
}

// The current waypoint, else the first shown one; -1 only when the grid shows nothing.
int TLibraryTab::CommandIndex() const
{
    const int current = CurrentIndex();
    return current >= 0 ? current : IndexAtRow(0);
}

// The index stays current only when it is in range and not hidden by the search.
void TLibraryTab::ShowCurrentOrFirst(int index)
{
    const bool shown = index >= 0 && index < static_cast<int>(plan_.tblLibrary.size()) &&
                       librarySort_->mapFromSource(libraryModel_->index(index, 0)).isValid();
    SetCurrentIndex(shown ? index : IndexAtRow(0));
}

// A waypoint that is out of range or hidden leaves no current row and empty boxes.
void TLibraryTab::SetCurrentIndex(int index)
{
    const int count = static_cast<int>(plan_.tblLibrary.size());
    const QModelIndex shown =
        index >= 0 && index < count ? librarySort_->mapFromSource(libraryModel_->index(index, 0)) : QModelIndex();
    if (!shown.isValid()) {
        gvLibrary->selectionModel()->clearCurrentIndex();
        libraryModel_->SetCurrentRow(-1);
        ShowWaypoint();
        return;
    }
    // The whole row is selected and scrolled into view.
    gvLibrary->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
    gvLibrary->scrollTo(shown);
    // Called as well because currentChanged, and its ShowWaypoint, does not fire when the row was
    // already current.
    ShowWaypoint();
}

void TLibraryTab::ShowPending(bool failed)
{
    // pending_.Take decides from the failure flag and the current index whether a row is to be
    // shown.
    if (const std::optional<int> row = pending_.Take(failed, CurrentIndex()))
        ShowLibrary(*row);
}

void TLibraryTab::ShowLibrary(int currentIndex)
{
    const int count = static_cast<int>(plan_.tblLibrary.size());
    // The model reload resets the view through its signals, so the rows are rebuilt before the
    // current one is chosen.
    libraryModel_->Reload();
    // An index out of range falls back to the first waypoint, or -1 in an empty library: with 3
    // waypoints, index 5 becomes 0.
    ShowCurrentOrFirst(currentIndex >= 0 && currentIndex < count ? currentIndex : (count > 0 ? 0 : -1));
    form_.SketchStale();
}

void TLibraryTab::ShowWaypoint()
{
    const int index = CurrentIndex();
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
    // Shows the start of a long description, not its end.
    txtLibDescription->setCursorPosition(0);
}

void TLibraryTab::ShowLibraryPath()
{
    // The status bar is updated to the library now open.
    form_.Driver().SetStatusBar(form_.Main());
}

// ---------------------------------------------------------------------------------------
// Commands

void TLibraryTab::NewLibrary()
{
    // The open library is saved before the dialog, so it is saved even when the dialog is
    // cancelled.
    plan_.SaveCurrentLibrary();
    TfrmNewLibrary dialog(plan_.WaypointsFolder, &form_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    plan_.NewLibrary(dialog.LibraryName().toStdString());
    ShowLibraryPath();
    ShowLibraryAfter(0);
}

void TLibraryTab::OpenLibrary()
{
    plan_.SaveCurrentLibrary();
    shell::TFileDialogOptions options;
    options.Title = "Open";
    options.DefaultExt = "xml";
    options.Filter = "Library files (*.xml)|*.xml|All files (*.*)|*.*";
    options.InitialDir = plan_.WaypointsFolder;
    std::string fileName;
    // A cancelled file dialog changes nothing.
    if (!shell::Platform().OpenFileDialog(options, fileName))
        return;
    // An empty string means the file opened; otherwise it is the message to show.
    const std::string refused = plan_.OpenLibraryFile(fileName);
    if (!refused.empty()) {
        shell::Platform().MessageBox("", refused, TMsgType::Plain, TMsgButtons::OK);
        return;
    }
    ShowLibraryPath();
    ShowLibraryAfter(0);
}

void TLibraryTab::SaveLibrary(bool saveAs)
{
    form_.Driver().SaveLibrary(form_.Main(), saveAs ? TSaveType::stSaveAs : TSaveType::stSave);
}

void TLibraryTab::AddWaypoint()
{
    {
        TfrmNewLibWp dialog(plan_, &form_);
        connect(&dialog, &TfrmNewLibWp::Inserted, this, [this] { ShowLibrary(CurrentIndex()); });
        dialog.exec();
    }
    ShowLibraryAfter(CurrentIndex());
}

void TLibraryTab::Edit()
{
    // The waypoint shown current (or the first shown), never one the search hides.
    const int index = CommandIndex();
    if (index < 0) {
        shell::Platform().MessageBox("", kNoWaypointsToEdit, TMsgType::Information, TMsgButtons::OK);
        return;
    }
    const TLibraryWaypoint& wp = plan_.tblLibrary[static_cast<size_t>(index)];
    TfrmEditLibWp dialog(&form_);
    // The dialog gets the caption and boxes of the waypoint at index.
    dialog.SetWaypoint(Q(EditDialogCaption(wp.WpId)), EditBoxesOf(wp));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only after OK is the checked entry written back to the same library index.
    ApplyLibraryWaypointEdit(plan_, static_cast<size_t>(index), dialog.Entry());
    ShowLibraryAfter(index);
}

void TLibraryTab::Delete()
{
    const int index = CommandIndex();
    if (index < 0)
        return;
    if (shell::Platform().MessageBox("", DeleteLibraryWaypointQuestion(plan_.tblLibrary[static_cast<size_t>(index)]),
                                     TMsgType::Confirmation, TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    // The row below the deleted one in the grid's order becomes current (the one above
    // for the last row); its library index moves up by one when it came after.
    const int row = librarySort_->mapFromSource(libraryModel_->index(index, 0)).row();
    int next = IndexAtRow(row + 1 < librarySort_->rowCount() ? row + 1 : row - 1);
    if (next > index)
        --next;
    plan_.DeleteLibraryWaypoint(static_cast<size_t>(index));
    ShowLibraryAfter(next);
}

void TLibraryTab::DeleteAll()
{
    // An empty library asks nothing.
    if (plan_.tblLibrary.empty())
        return;
    if (shell::Platform().MessageBox("", kDeleteAllLibraryWaypointsQuestion, TMsgType::Confirmation,
                                     TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    plan_.DeleteAllLibraryWaypoints();
    ShowLibraryAfter(-1);
}

void TLibraryTab::ImportGpx()
{
    // The old size is the index just past the waypoints that were already there.
    const size_t before = plan_.tblLibrary.size();
    const std::optional<TGpxImport> import = ImportLibraryGpx(plan_);
    // No import result leaves the grid as it was.
    if (!import)
        return;
    ShowLibraryAfter(static_cast<int>(before));
    // The import summary is handed to the form as a note.
    form_.NoteAfter(LibraryImportMessage(*import));
}

void TLibraryTab::Report(TReportRun run)
{
    // After a report run that reports success, with waypoints present, record 0 becomes current if
    // it is shown, else the first shown row.
    if (RunReport(run, LibraryReportSource(plan_, form_.TemplatesFolder()), true) && !plan_.tblLibrary.empty())
        ShowCurrentOrFirst(0);
}

} // namespace marovin
