#pragma once
// The list from which the user picks another ship of the Data folder for a survey whose
// own ship file cannot be used (gone, not a regular file, or not loadable).

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

namespace kelvara {

class TfrmPickShip : public QDialog {
    Q_OBJECT
public:
    // ships: file names of the Data folder the survey may take, in the order shown; the
    // first is selected. missingShip: the survey's own ship file name, for the caption text.
    TfrmPickShip(const std::vector<std::string>& ships, const std::string& missingShip, QWidget* parent = nullptr);

    // The file name chosen; empty when none is selected.
    std::string Chosen() const;

private:
    std::vector<std::string> ships_;
    QListWidget* lbShips = nullptr;
};

} // namespace kelvara
