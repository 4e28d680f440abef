#pragma once
// The ship tables editor: one ship file of the Data folder loaded into the dialog's own
// TDM, edited in place and saved back to the same file, whose name never changes.

#include "kelvara/ui/ShipDialog.h"
#include "shell/core/AtomicFile.h"

#include <string>

class QTabWidget;

namespace kelvara {

class TfrmShipTables : public TShipDialog {
    Q_OBJECT
public:
    // AShipName: the full path of the ship file. A file that cannot be loaded has its
    // error shown by the application-wide error display; the editor is then not to be
    // shown (Loaded() is false), so that a partly read ship can never be saved over it.
    TfrmShipTables(QWidget* AOwner, const std::string& AShipName);

    bool Loaded() const { return loaded_; }
    QTabWidget* Pages() const { return pcShipTables; }

    const std::string MPathToShip;

protected:
    bool Save() override;

private:
    bool loaded_ = false;
    shell::TFileStamp shipStamp_; // the ship file as it was read or last saved here
    QTabWidget* pcShipTables = nullptr;
};

} // namespace kelvara
