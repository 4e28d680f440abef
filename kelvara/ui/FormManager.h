#pragma once
// The ship manager: the ship files of the Data folder, with the commands that create a
// ship (the wizard), edit one (the ship tables editor), import a file and delete one.

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

namespace kelvara {

class TfrmManager : public QDialog {
    Q_OBJECT
public:
    // Lists the ship files of dataFolder (ending in "/"), sorted by name without regard to
    // case. Files that cannot be read are named in one message and left out; the others
    // are listed. openShip: the file name of the ship the survey open in the main window
    // uses (empty when none), named in the question before it is deleted.
    explicit TfrmManager(const std::string& dataFolder, QWidget* parent = nullptr, std::string openShip = {});

    // The file names shown, in list order.
    const std::vector<std::string>& Ships() const { return AList; }

    void btnNewShipClick();
    void btnShipTablesClick();
    void btnAddClick();
    void btnDeleteClick();

private:
    void ShowList();
    std::string Selected() const;

    std::string dataFolder_;
    std::string openShip_;
    std::vector<std::string> AList;
    QListWidget* lbShips = nullptr;
};

} // namespace kelvara
