#pragma once
// The new-ship wizard: a picture strip, pages with their tabs on the left, sample rows in
// both tables. OK checks the values and writes the ship file named after the ship into
// the Data folder, replacing a ship of that name only when the user says so; the dialog
// then closes with OK.

#include "kelvara/ui/ShipDialog.h"

#include <string>

class QTabWidget;

namespace kelvara {

class TfrmWizard : public TShipDialog {
    Q_OBJECT
public:
    // dataFolder: where the ship file is written (ending in "/").
    explicit TfrmWizard(const std::string& dataFolder, QWidget* parent = nullptr);

    QTabWidget* Pages() const { return pcWizard; }
    // The ship file written by OK; empty before.
    const std::string& ShipFile() const { return shipFile_; }

protected:
    bool Save() override;

private:
    std::string dataFolder_;
    std::string shipFile_;
    QTabWidget* pcWizard = nullptr;
};

} // namespace kelvara
