/*
 * Lets the user manage the ship files of one data folder in a dialog. The constructor reads the
 * folder once into AList, and each command then changes that vector together with the files on
 * disk. ShowList rebuilds the list widget from AList after every change, so a list row and a
 * vector index name the same ship. Selected maps the highlighted row back to a file name, which
 * Ship Tables and Delete act on. New Ship and Add insert their names at the sorted place.
 */
#include "FormManager.h"

#include "kelvara/core/ShipList.h"
#include "kelvara/ui/FormShipTables.h"
#include "kelvara/ui/FormWizard.h"

#include "shell/ui/Platform.h"
#include "shell/ui/Utils.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kelvara {

TfrmManager::TfrmManager(const std::string& dataFolder, QWidget* parent, std::string openShip)
    : QDialog(parent), dataFolder_(dataFolder), openShip_(std::move(openShip))
{
    setWindowTitle("Ship Manager");
    // Customising the hints keeps only the title bar and its close button, so the dialog has no
    // minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMinimumSize(340, 320);
    resize(340, 320);

    auto* label = new QLabel("Available Ships:", this);
    lbShips = new QListWidget(this);
    lbShips->setObjectName("lbShips");
    label->setBuddy(lbShips);

    // autoDefault is off for each command button, so a button that has focus does not capture
    // Enter.
    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* btnNewShip = button("btnNewShip", "&New Ship");
    QPushButton* btnShipTables = button("btnShipTables", "&Ship Tables");
    QPushButton* btnAdd = button("btnAdd", "&Add...");
    QPushButton* btnDelete = button("btnDelete", "&Delete");
    QPushButton* btnClose = button("btnClose", "&Close");
    // Close is the default button and the cancel button: Enter and Escape both close.
    btnClose->setDefault(true);

    auto* buttons = new QVBoxLayout;
    // The commands stack in a column beside the list, and the stretch keeps them at the top when
    // the dialog grows.
    for (QPushButton* b : {btnNewShip, btnShipTables, btnAdd, btnDelete})
        buttons->addWidget(b);
    buttons->addStretch(1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(lbShips, 1, 0);
    layout->addLayout(buttons, 1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom, 2, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    // Column 0 and row 1 stretch, so the list takes all extra room when the dialog is resized.
    layout->setRowStretch(1, 1);

    connect(btnNewShip, &QPushButton::clicked, this, &TfrmManager::btnNewShipClick);
    connect(btnShipTables, &QPushButton::clicked, this, &TfrmManager::btnShipTablesClick);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmManager::btnAddClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmManager::btnDeleteClick);
    // Close rejects the dialog, just as Escape does.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Double-clicking an item selects it first, so Ship Tables then finds it through Selected.
    connect(lbShips, &QListWidget::itemDoubleClicked, this, &TfrmManager::btnShipTablesClick);

    // A file that cannot be read is named with its reason; it does not hide the others.
    const TShipListing listing = ListShips(dataFolder_);
    // AList holds bare file names. Full paths are formed as dataFolder_ + name, which needs
    // dataFolder_ to end in a separator.
    AList = listing.FileNames();
    ShowList();
    // An empty message means every ship file could be read.
    const std::string unreadable = UnreadableShipsMessage(listing);
    if (!unreadable.empty())
        shell::Platform().MessageBox("", unreadable, shell::TMsgType::Warning, shell::TMsgButtons::OK);
}

void TfrmManager::ShowList()
{
    // Clearing and re-adding keeps row i equal to AList[i], but it drops the current selection.
    lbShips->clear();
    for (const std::string& name : AList)
        lbShips->addItem(QString::fromStdString(name));
}

std::string TfrmManager::Selected() const
{
    // Returns an empty name when nothing is selected or the row lies outside AList, and the
    // commands treat an empty name as no selection. For example, with three ships and row 1
    // highlighted it returns AList[1].
    const QList<QListWidgetItem*> items = lbShips->selectedItems();
    const int row = items.isEmpty() ? -1 : lbShips->row(items.first());
    return row >= 0 && row < static_cast<int>(AList.size()) ? AList[static_cast<size_t>(row)] : std::string();
}

void TfrmManager::btnNewShipClick()
{
    TfrmWizard wizard(dataFolder_, this);
    // A cancelled wizard, or one that saved no file, leaves the list unchanged.
    if (wizard.exec() != QDialog::Accepted || wizard.ShipFile().empty())
        return;
    // The new ship is listed and selected at once (a ship it replaced is listed already).
    const std::string name = std::filesystem::path(wizard.ShipFile()).filename().string();
    if (std::find(AList.begin(), AList.end(), name) == AList.end())
        AList.insert(std::upper_bound(AList.begin(), AList.end(), name, ShipFileNameLess), name);
    ShowList();
    // The find always succeeds, because the name was inserted if it was missing. The row is
    // selected after ShowList because ShowList clears the selection.
    lbShips->setCurrentRow(static_cast<int>(std::find(AList.begin(), AList.end(), name) - AList.begin()));
}

void TfrmManager::btnShipTablesClick()
{
    const std::string name = Selected();
    if (name.empty()) {
        shell::Platform().MessageBox("", "Please select the ship to edit.", shell::TMsgType::Information,
                                     shell::TMsgButtons::OK);
        return;
    }
    // The editor dialog is shown only when it loaded the file; otherwise the click ends here.
    TfrmShipTables editor(this, dataFolder_ + name);
    if (editor.Loaded())
        editor.exec();
}

void TfrmManager::btnAddClick()
{
    shell::TFileDialogOptions options;
    options.Title = "Open";
    options.DefaultExt = "xml";
    options.Filter = "XML Files (*.xml)|*.xml|All files (*.*)|*.*";
    // The file dialog starts in the application's own directory.
    options.InitialDir = QCoreApplication::applicationDirPath().toStdString();
    std::string path;
    if (!shell::Platform().OpenFileDialog(options, path))
        return;
    try {
        const TShipImport import =
            ImportShipFile(path, dataFolder_, [](int mctType) { return mctType >= 0 && mctType <= 3; });
        // Only an Imported result changes AList; the other two results only show a message.
        switch (import.Result) {
        case TShipImportResult::Imported: {
            auto pos = std::upper_bound(AList.begin(), AList.end(), import.FileName, ShipFileNameLess);
            // The imported name goes in at its sorted place, so the list stays in ShipFileNameLess
            // order.
            AList.insert(pos, import.FileName);
            ShowList();
            break;
        }
        case TShipImportResult::Refused:
            shell::Platform().MessageBox("", "Unknown file format: " + path, shell::TMsgType::Plain,
                                         shell::TMsgButtons::OK);
            break;
        case TShipImportResult::CopyFailed:
            shell::Platform().MessageBox("", import.Message, shell::TMsgType::Plain, shell::TMsgButtons::OK);
            break;
        }
    } catch (const std::exception& e) {
        shell::ShowApplicationError(e.what());
    }
}

void TfrmManager::btnDeleteClick()
{
    const std::string name = Selected();
    if (name.empty()) {
        shell::Platform().MessageBox("", "Please select the ship to delete.", shell::TMsgType::Information,
                                     shell::TMsgButtons::OK);
        return;
    }
    std::string question = "Delete selected ship?";
    // Deleting the ship used by the open survey only adds a warning line to the question; the
    // delete is still allowed.
    if (name == openShip_)
        question += "\n\rThe survey open in the window uses this ship.";
    // Enter keeps the ship: only a deliberate OK deletes it.
    if (shell::Platform().MessageBox("", question, shell::TMsgType::Confirmation, shell::TMsgButtons::OKCancel,
                                     shell::TMsgResult::Cancel) != shell::TMsgResult::OK)
        return;
    // A file that stays (no permission, a folder of that name) is said so and stays
    // listed, rather than vanishing from the list until the manager opens again.
    std::error_code ec;
    // The error_code overload reports a failure through ec instead of throwing.
    std::filesystem::remove(dataFolder_ + name, ec);
    // A file that is already missing counts as deleted, so it also leaves the list.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        shell::Platform().MessageBox("", "Cannot delete the file \"" + dataFolder_ + name + "\". " + ec.message(),
                                     shell::TMsgType::Error, shell::TMsgButtons::OK);
        return;
    }
    // The name came from Selected, so it is in AList and the find hits an entry.
    AList.erase(std::find(AList.begin(), AList.end(), name));
    ShowList();
}

} // namespace kelvara
