#pragma once
// The new automatic survey dialog: units, condition, a ship of the Data folder (listed by
// units, with "&Add..." to import one), perpendicular corrections and list correction.
// After exec() returns Accepted the public fields hold the choices.

#include "kelvara/core/Types.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace kelvara {

class TRadioGroup;

class TfrmNewAuto : public QDialog {
    Q_OBJECT
public:
    // dataFolder: the Data folder, where the ship files are listed and imported to. An
    // unreadable ship file there is named in one message and left out of the lists.
    TfrmNewAuto(const std::string& dataFolder, QWidget* parent);

    TProgramState ProgramState = TProgramState::psEmpty; // psAutoMetric or psAutoImperial
    bool IsLoading = true;
    bool IsListCorrection = false;
    TPerpCorrection PerpCorrection = TPerpCorrection::pcNoDeflection;
    std::string PathToDB; // the Data folder followed by the chosen ship file's name

private:
    const std::vector<std::string>& ShownList() const; // of the units chosen
    void ShowShipList();   // the list of the chosen units, its first entry selected
    void btnAddClick();    // imports a ship file into the Data folder
    void btnOKClick();

    std::string dataFolder_;
    std::vector<std::string> AListMetric;   // file names, sorted case-insensitively
    std::vector<std::string> AListImperial;

    TRadioGroup* rgUnits;
    TRadioGroup* rgCondition;
    QComboBox* cmbShips;
    QPushButton* btnAdd;
    TRadioGroup* rgCorrections;
    QCheckBox* cbListCorrection;
};

} // namespace kelvara
