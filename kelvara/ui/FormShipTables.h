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

    // Cancel, Escape and the close box: edits not saved are thrown away only after the
    // user has said so.
    void reject() override;
    // Whether anything shown differs from the ship file as loaded (or last saved).
    bool HasUnsavedEdits() const;

protected:
    bool Save() override;

private:
    // The ship file as the dialog would write it now.
    std::string ShipText() const;

    bool loaded_ = false;
    std::string savedText_;
    shell::TFileStamp shipStamp_; // the ship file as it was read or last saved here
    QTabWidget* pcShipTables = nullptr;
};

} // namespace kelvara
