/*
 * Edits the options of a manual survey in a dialog. The caller sets the option fields and calls
 * Init, which copies them into the controls. If the user presses OK, btnOKClick writes the
 * controls back into those fields and accepts, so the caller reads them after an accepted exec.
 */
#include "FormManualProperties.h"

#include "SurveyOptions.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvara {

TfrmManualProperties::TfrmManualProperties(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmManualProperties");
    rgCondition = ConditionGroup(this);
    gbShipShape = ShipShapeGroup(this);
    gbLCF = LcfGroup(this);
    gbMCT = MctGroup(true, this);
    cbListCorrection = ListCorrectionBox(true, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgCondition);
    layout->addWidget(gbShipShape);
    layout->addWidget(gbLCF);
    layout->addWidget(gbMCT);
    layout->addWidget(cbListCorrection);
    TDialogButtons buttons = AddDialogButtons(this, layout);
    connect(buttons.OK, &QPushButton::clicked, this, [this] { btnOKClick(); });

    FinishDialog(this, "Properties", 368, 258);
}

void TfrmManualProperties::Init()
{
    // Init reads IsMetric and the other fields, so they must be set before it is called. An
    // imperial survey hides the MCT choice.
    gbMCT->setVisible(IsMetric);
    // Index 0 means loading and index 1 the other condition; the groups below map two values to
    // indexes 0 and 1 in the same way.
    rgCondition->SetItemIndex(IsLoading ? 0 : 1);
    gbShipShape->SetItemIndex(ShipShape == TShipShape::ssFinerShape ? 0 : 1);
    gbLCF->SetItemIndex(LcfType == TLcfType::ltFromAftPerp ? 0 : 1);
    cbListCorrection->setChecked(IsListCorrection);
    if (IsMetric)
        gbMCT->SetItemIndex(MctType == TMctType::mtSantimeters ? 0 : 1);
}

void TfrmManualProperties::btnOKClick()
{
    // The fields are written only here, so a cancelled dialog leaves the caller's values as they
    // were.
    IsLoading = rgCondition->ItemIndex() == 0;
    IsListCorrection = cbListCorrection->isChecked();
    ShipShape = gbShipShape->ItemIndex() == 1 ? TShipShape::ssBoxShape : TShipShape::ssFinerShape;
    LcfType = gbLCF->ItemIndex() == 1 ? TLcfType::ltFromMidships : TLcfType::ltFromAftPerp;
    // An imperial survey always gets mtInches, whatever the hidden MCT group holds.
    if (!IsMetric)
        MctType = TMctType::mtInches;
    else
        MctType = gbMCT->ItemIndex() == 1 ? TMctType::mtMeters : TMctType::mtSantimeters;
    accept();
}

} // namespace kelvara
