#pragma once
// The properties of an open manual survey: condition, the ship's shape, LCF reference, MCT
// unit (metric surveys only) and list correction. The caller sets the public fields, calls
// Init, runs exec() and, when it returns Accepted, reads the fields back.

#include "kelvara/core/Types.h"

#include <QDialog>

class QCheckBox;

namespace kelvara {

class TRadioGroup;

class TfrmManualProperties : public QDialog {
    Q_OBJECT
public:
    explicit TfrmManualProperties(QWidget* parent);

    bool IsMetric = true; // in only: the survey's units
    bool IsLoading = true;
    bool IsListCorrection = false;
    TShipShape ShipShape = TShipShape::ssFinerShape;
    TLcfType LcfType = TLcfType::ltFromAftPerp;
    TMctType MctType = TMctType::mtSantimeters; // mtInches after OK on an imperial survey

    // Shows the fields' values in the groups; the MCT group only for a metric survey.
    void Init();

private:
    void btnOKClick();

    TRadioGroup* rgCondition;
    TRadioGroup* gbShipShape;
    TRadioGroup* gbLCF;
    TRadioGroup* gbMCT;
    QCheckBox* cbListCorrection;
};

} // namespace kelvara
