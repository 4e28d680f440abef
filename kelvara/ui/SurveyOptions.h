#pragma once
// The option groups the new-survey and properties dialogs share (units, condition,
// perpendicular corrections, list correction, ship shape, LCF, MCT), their hints, and the
// frame of those dialogs: "&OK" and "&Cancel" with Cancel the default button, only a close
// box, a minimum size and a place centred on the main window.

#include "kelvara/core/Types.h"

#include <QGroupBox>
#include <QStringList>

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QDialog;
class QPushButton;
class QRadioButton;

namespace kelvara {

// A captioned group of radio items of which one is chosen; ItemIndex counts from 0.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const char* name, const QString& caption, const QStringList& items, QWidget* parent);

    int ItemIndex() const; // -1 while no item is chosen
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const;

signals:
    // The user chose an item (not sent by SetItemIndex).
    void Clicked(int index);

private:
    QButtonGroup* buttons_;
};

// Hints of the groups; "\n\r" breaks the lines, as the message texts do.
extern const char* const CorrectionsHint;
extern const char* const ListCorrectionHint;           // new-survey dialogs
extern const char* const ListCorrectionPropertiesHint; // properties dialogs
extern const char* const ShipShapeHint;
extern const char* const LcfHint;
extern const char* const MctHint;

// Sets a control's hint: kept exactly in the property "hint", shown as its tool tip with
// the line breaks the screen knows.
void SetHint(QWidget* w, const char* hint);

// The groups, named and captioned as the dialogs show them, on their default item.
TRadioGroup* UnitsGroup(QWidget* parent);       // rgUnits: Metric Units
TRadioGroup* ConditionGroup(QWidget* parent);   // rgCondition: Loading
TRadioGroup* CorrectionsGroup(QWidget* parent); // rgCorrections: without hull deflection
TRadioGroup* ShipShapeGroup(QWidget* parent);   // gbShipShape: Finer lined
TRadioGroup* LcfGroup(QWidget* parent);         // gbLCF: From Aft Perpendicular
// gbMCT: tm/cm. The properties dialogs spell the units "t m/cm", "t m/m".
TRadioGroup* MctGroup(bool properties, QWidget* parent);
// cbListCorrection: unchecked.
QCheckBox* ListCorrectionBox(bool properties, QWidget* parent);

// Item of rgCorrections for a correction mode and back.
int CorrectionIndex(TPerpCorrection c);
TPerpCorrection CorrectionOf(int index);

// The "&OK" (btnOK) and "&Cancel" (btnCancel) row under a dialog's groups. Cancel is the
// default button, so Enter cancels; Escape cancels as in every dialog. OK is the caller's
// to connect.
struct TDialogButtons {
    QPushButton* OK;
    QPushButton* Cancel;
};
TDialogButtons AddDialogButtons(QDialog* dialog, QBoxLayout* layout);

// Caption, only a close box, a minimum size (never smaller than the groups need), the
// size itself, and the place centred on the parent window.
void FinishDialog(QDialog* dialog, const QString& caption, int minHeight, int minWidth);

} // namespace kelvara
