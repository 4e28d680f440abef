/*
 * Builds the new manual survey dialog from the shared option groups and, on OK, maps each group's
 * checked index onto a public field. The units group's click handler shows the MCT group for index
 * 0 and hides it for any other index.
 */
#include "FormNewManual.h"

#include "SurveyOptions.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvara {

TfrmNewManual::TfrmNewManual(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmNewManual");
    rgUnits = UnitsGroup(this);
    rgCondition = ConditionGroup(this);
    gbShipShape = ShipShapeGroup(this);
    gbLCF = LcfGroup(this);
    gbMCT = MctGroup(false, this);
    cbListCorrection = ListCorrectionBox(false, this);

    auto* top = new QHBoxLayout;
    top->addWidget(rgUnits, 1);
    top->addWidget(rgCondition, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(gbShipShape);
    layout->addWidget(gbLCF);
    layout->addWidget(gbMCT);
    layout->addWidget(cbListCorrection);
    TDialogButtons buttons = AddDialogButtons(this, layout);

    // The MCT unit is a metric choice; an imperial survey's MCT is in tons-feet per inch.
    connect(rgUnits, &TRadioGroup::Clicked, this, [this](int index) { gbMCT->setVisible(index == 0); });
    connect(buttons.OK, &QPushButton::clicked, this, [this] { btnOKClick(); });

    FinishDialog(this, "New Kelvara (Manual)", 368, 287);
}

void TfrmNewManual::btnOKClick()
{
    // Any index but 1 counts as metric, so a units group with nothing checked gives a metric
    // survey.
    const bool metric = rgUnits->ItemIndex() != 1;
    ProgramState = metric ? TProgramState::psManualMetric : TProgramState::psManualImperial;
    IsLoading = rgCondition->ItemIndex() == 0;
    IsListCorrection = cbListCorrection->isChecked();
    // Index 1 picks the box shape and index 1 of the LCF group picks midships; any other index,
    // including none checked, keeps the first choice.
    ShipShape = gbShipShape->ItemIndex() == 1 ? TShipShape::ssBoxShape : TShipShape::ssFinerShape;
    LcfType = gbLCF->ItemIndex() == 1 ? TLcfType::ltFromMidships : TLcfType::ltFromAftPerp;
    // An imperial survey always gets inches, whatever the hidden MCT group still holds.
    if (!metric)
        MctType = TMctType::mtInches;
    else
        MctType = gbMCT->ItemIndex() == 1 ? TMctType::mtMeters : TMctType::mtSantimeters;
    accept();
}

} // namespace kelvara
