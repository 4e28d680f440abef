#pragma once
// The properties of an open automatic survey: condition, perpendicular corrections and
// list correction. The caller sets the public fields, calls Init, runs exec() and, when it
// returns Accepted, reads the fields back.

#include "kelvara/core/Types.h"

#include <QDialog>

class QCheckBox;

namespace kelvara {

class TRadioGroup;

class TfrmAutoProperties : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAutoProperties(QWidget* parent);

    bool IsLoading = true;
    bool IsListCorrection = false;
    TPerpCorrection PerpCorrection = TPerpCorrection::pcNoDeflection;

    // Shows the fields' values in the groups.
    void Init();

private:
    void btnOKClick();

    TRadioGroup* rgCondition;
    TRadioGroup* rgCorrections;
    QCheckBox* cbListCorrection;
};

} // namespace kelvara
