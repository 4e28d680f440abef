/*
 * Builds the ship tables editor on the shared TShipDialog pages and loads one ship file into dm_.
 * Unsaved edits are found by comparing ShipText, the text the dialog would write now, with
 * savedText_, taken after loading and after each save. The file stamp taken before reading lets
 * Save refuse to write over a file changed elsewhere. reject asks before discarding edits.
 */
#include "FormShipTables.h"

#include "kelvara/ui/ShipGrid.h"

#include "shell/ui/FormMain.h"
#include "shell/ui/Platform.h"
#include "shell/ui/Utils.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvara {

TfrmShipTables::TfrmShipTables(QWidget* AOwner, const std::string& AShipName)
    : TShipDialog(AOwner, false), MPathToShip(AShipName)
{
    setWindowTitle("Ship Tables");
    setMinimumSize(676, 496);
    resize(676, 496);

    pcShipTables = new QTabWidget(Content());
    pcShipTables->setObjectName("pcShipTables");

    auto* particulars = new QWidget(pcShipTables);
    auto* particularsLayout = new QVBoxLayout(particulars);
    particularsLayout->setContentsMargins(12, 12, 12, 12);
    particularsLayout->addWidget(ParticularsEditors(), 0, Qt::AlignLeft);
    particularsLayout->addSpacing(12);
    QWidget* units = UnitsGroup();
    units->setMaximumWidth(240);
    particularsLayout->addWidget(units);
    particularsLayout->addStretch(1);

    pcShipTables->addTab(particulars, "&Particulars Table");
    QWidget* options = OptionsPage();
    pcShipTables->addTab(options, "Op&tions Table");
    pcShipTables->addTab(HydrostaticPage(), "&Hydrostatic Table");
    pcShipTables->addTab(BallastPage(), "&Ballast Table");
    pcShipTables->addTab(CurvesPage(), "C&urves");

    auto* contentLayout = new QVBoxLayout(Content());
    contentLayout->setContentsMargins(8, 8, 8, 0);
    contentLayout->addWidget(pcShipTables);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(6);
    layout->addWidget(Content(), 1);
    QWidget* buttons = Buttons();
    buttons->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(buttons);

    Bind();
    try {
        shipStamp_ = shell::FileStampOf(MPathToShip); // before reading: a change meanwhile counts
        dm_.FillAllTables(MPathToShip);
        loaded_ = true;
    } catch (const std::exception& e) {
        shell::ShowApplicationError(e.what());
    }
    // This and the lines after it run even when loading failed; loaded_ then stays false, so
    // reject closes without asking.
    particulars_ = ParticularsOf(dm_);
    ShowShip();
    // The baseline is the same serialisation ShipText produces of what is shown, not the raw file,
    // so a freshly opened ship compares equal.
    savedText_ = ShipText();
    pcShipTables->setCurrentWidget(options);
}

std::string TfrmShipTables::ShipText() const
{
    // The work is done on a copy, so checking for edits never changes dm_ or the particulars.
    TDM ship = dm_;
    kelvara::StoreParticulars(ship, particulars_, ShipShape(), MctType(), LcfType());
    return ship.SaveAllTablesToString();
}

bool TfrmShipTables::HasUnsavedEdits() const
{
    // A grid row still in edit is an edit too, though the table does not hold it yet.
    return HydrostaticModel()->EditRow() >= 0 || BallastModel()->EditRow() >= 0 || ShipText() != savedText_;
}

void TfrmShipTables::reject()
{
    // There is no prompt when the ship was not loaded or nothing changed. No is the default
    // answer, so Enter keeps the dialog open.
    if (loaded_ && HasUnsavedEdits() &&
        shell::Platform().MessageBox("", "The changes to the ship tables are not saved. Discard them?",
                                     shell::TMsgType::Confirmation, shell::TMsgButtons::YesNo,
                                     shell::TMsgResult::No) != shell::TMsgResult::Yes)
        return;
    TShipDialog::reject();
}

bool TfrmShipTables::Save()
{
    // Another editor or program may have saved this ship since it was read here.
    if (!shell::MayOverwrite(MPathToShip, shipStamp_))
        return false;
    // If StoreParticulars or SaveAllTables throws, savedText_ and shipStamp_ keep their old
    // values, so the edits still count as unsaved.
    StoreParticulars();
    dm_.SaveAllTables(MPathToShip);
    savedText_ = ShipText();
    // The stamp is retaken after the write, so the next Save compares against this file and not
    // the one first read.
    shipStamp_ = shell::FileStampOf(MPathToShip);
    shell::Platform().MessageBox("", "The ship \"" + particulars_.ShipName + "\" was successfully updated.",
                                 shell::TMsgType::Information, shell::TMsgButtons::OK);
    return true;
}

} // namespace kelvara
