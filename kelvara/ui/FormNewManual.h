#pragma once
// The new manual survey dialog: units, condition and the ship's options typed for this
// survey (shape, LCF reference, MCT unit for metric surveys), and list correction. After
// exec() returns Accepted the public fields hold the choices.

#include "kelvara/core/Types.h"

#include <QDialog>

class QCheckBox;

namespace kelvara {

class TRadioGroup;

class TfrmNewManual : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewManual(QWidget* parent);

    TProgramState ProgramState = TProgramState::psEmpty; // psManualMetric or psManualImperial
    TShipShape ShipShape = TShipShape::ssFinerShape;
    TLcfType LcfType = TLcfType::ltFromAftPerp;
    TMctType MctType = TMctType::mtSantimeters; // mtInches for an imperial survey
    bool IsLoading = true;
    bool IsListCorrection = false;

private:
    void btnOKClick();

    TRadioGroup* rgUnits;
    TRadioGroup* rgCondition;
    TRadioGroup* gbShipShape;
    TRadioGroup* gbLCF;
    TRadioGroup* gbMCT;
    QCheckBox* cbListCorrection;
};

} // namespace kelvara
