#include "LibraryTab.h"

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
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

#include <algorithm>

namespace marovin {

namespace {

using shell::TMsgButtons;
using shell::TMsgResult;
using shell::TMsgType;

} // namespace

TLibraryTab::TLibraryTab(TfrmRoutePlan& form, TRoutePlan& plan) : QWidget(&form), form_(form), plan_(plan)
{
    setObjectName("tabLibrary");
    BuildWaypointBoxes();
    BuildGrid();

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
    LayOutTab(this, pnlTop, gvLibrary, commands);
}

void TLibraryTab::BuildWaypointBoxes()
{
    pnlTop = new QWidget(this);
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
    librarySort_ = new QSortFilterProxyModel(this);
    librarySort_->setObjectName("librarySort");
    librarySort_->setSourceModel(libraryModel_);
    librarySort_->setSortRole(Qt::EditRole);
    librarySort_->setDynamicSortFilter(false);
    if (TfrmRoutePlan::ModelCreated) {
        TfrmRoutePlan::ModelCreated(*libraryModel_);
        TfrmRoutePlan::ModelCreated(*librarySort_);
    }
    gvLibrary = NewReadOnlyGrid("gvLibrary", librarySort_, this);
    gvLibrary->horizontalHeader()->setSectionsClickable(true);
    gvLibrary->horizontalHeader()->setSortIndicatorShown(true);
    gvLibrary->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(gvLibrary->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                const int current = CurrentIndex();
                librarySort_->sort(column, order);
                SetCurrentIndex(current);
            });
    for (const char* hidden : {"colLatitude", "colLongitude", "colDescription"})
        gvLibrary->setColumnHidden(libraryModel_->ColumnByName(hidden), true);
    libraryFit_ = new TColumnFitter(gvLibrary, {{"Wp. No.", 0.5},
                                                {"Waypoint", 3},
                                                {QString::fromUtf8("00\u00B0 00.000' N"), 1},
                                                {QString::fromUtf8("000\u00B0 00.000' E"), 1},
                                                {{}, 0}, {{}, 0}, {{}, 0}});
    connect(libraryModel_, &QAbstractItemModel::modelReset, libraryFit_, [this] { libraryFit_->Fit(); });
    connect(gvLibrary, &QAbstractItemView::doubleClicked, this, [this] { form_.Run([this] { Edit(); }); });
    connect(gvLibrary->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        libraryModel_->SetCurrentRow(i.isValid() ? librarySort_->mapToSource(i).row() : -1);
        ShowWaypoint();
    });
}

// ---------------------------------------------------------------------------------------
// Display

int TLibraryTab::CurrentIndex() const
{
    const QModelIndex i = librarySort_->mapToSource(gvLibrary->currentIndex());
    return i.isValid() && i.row() < static_cast<int>(plan_.tblLibrary.size()) ? i.row() : -1;
}

void TLibraryTab::SetCurrentIndex(int index)
{
    const int count = static_cast<int>(plan_.tblLibrary.size());
    if (index < 0 || index >= count) {
        gvLibrary->selectionModel()->clearCurrentIndex();
        libraryModel_->SetCurrentRow(-1);
        ShowWaypoint();
        return;
    }
    const QModelIndex shown = librarySort_->mapFromSource(libraryModel_->index(index, 0));
    gvLibrary->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
    gvLibrary->scrollTo(shown);
    ShowWaypoint();
}

void TLibraryTab::ShowPending(bool failed)
{
    if (const std::optional<int> row = pending_.Take(failed, CurrentIndex()))
        ShowLibrary(*row);
}

void TLibraryTab::ShowLibrary(int currentIndex)
{
    const int count = static_cast<int>(plan_.tblLibrary.size());
    libraryModel_->Reload();
    if (librarySort_->sortColumn() >= 0)
        librarySort_->sort(librarySort_->sortColumn(), librarySort_->sortOrder());
    SetCurrentIndex(currentIndex >= 0 && currentIndex < count ? currentIndex : (count > 0 ? 0 : -1));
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
    txtLibDescription->setCursorPosition(0);
}

void TLibraryTab::ShowLibraryPath()
{
    form_.Driver().SetStatusBar(form_.Main());
}

// ---------------------------------------------------------------------------------------
// Commands

void TLibraryTab::NewLibrary()
{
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
    if (!shell::Platform().OpenFileDialog(options, fileName))
        return;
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
    if (plan_.tblLibrary.empty()) {
        shell::Platform().MessageBox("", kNoWaypointsToEdit, TMsgType::Information, TMsgButtons::OK);
        return;
    }
    const int index = std::max(0, CurrentIndex());
    const TLibraryWaypoint& wp = plan_.tblLibrary[static_cast<size_t>(index)];
    TfrmEditLibWp dialog(&form_);
    dialog.SetWaypoint(Q(EditDialogCaption(wp.WpId)), EditBoxesOf(wp));
    if (dialog.exec() != QDialog::Accepted)
        return;
    ApplyLibraryWaypointEdit(plan_, static_cast<size_t>(index), dialog.Entry());
    ShowLibraryAfter(index);
}

void TLibraryTab::Delete()
{
    if (plan_.tblLibrary.empty())
        return;
    const int index = std::max(0, CurrentIndex());
    if (shell::Platform().MessageBox("", DeleteLibraryWaypointQuestion(plan_.tblLibrary[static_cast<size_t>(index)]),
                                     TMsgType::Confirmation, TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    plan_.DeleteLibraryWaypoint(static_cast<size_t>(index));
    ShowLibraryAfter(std::min(index, static_cast<int>(plan_.tblLibrary.size()) - 1));
}

void TLibraryTab::DeleteAll()
{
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
    const size_t before = plan_.tblLibrary.size();
    const std::optional<TGpxImport> import = ImportLibraryGpx(plan_);
    if (!import)
        return;
    ShowLibraryAfter(static_cast<int>(before));
    form_.NoteAfter(LibraryImportMessage(*import));
}

void TLibraryTab::Report(TReportRun run)
{
    if (RunReport(run, LibraryReportSource(plan_, form_.TemplatesFolder()), true) && !plan_.tblLibrary.empty())
        SetCurrentIndex(0);
}

} // namespace marovin
