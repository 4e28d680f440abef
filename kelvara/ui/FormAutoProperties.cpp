/*
 * Dialog for an automatic survey's condition, perpendicular corrections and list correction, built
 * from shared option groups. Init copies the public fields into the groups; the OK button copies
 * them back and accepts.
 */
#include "FormAutoProperties.h"

#include "SurveyOptions.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvara {

TfrmAutoProperties::TfrmAutoProperties(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmAutoProperties");
    rgCondition = ConditionGroup(this);
    rgCorrections = CorrectionsGroup(this);
    cbListCorrection = ListCorrectionBox(true, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgCondition);
    layout->addWidget(rgCorrections);
    layout->addWidget(cbListCorrection);
    TDialogButtons buttons = AddDialogButtons(this, layout);
    connect(buttons.OK, &QPushButton::clicked, this, [this] { btnOKClick(); });

    FinishDialog(this, "Properties", 269, 290);
}

void TfrmAutoProperties::Init()
{
    // Index 0 stands for loading and 1 for the other condition; btnOKClick reads the group back
    // the same way.
    rgCondition->SetItemIndex(IsLoading ? 0 : 1);
    cbListCorrection->setChecked(IsListCorrection);
    rgCorrections->SetItemIndex(CorrectionIndex(PerpCorrection));
}

// Only this slot writes the fields, so the caller sees the user's choices only after exec returns
// Accepted.
void TfrmAutoProperties::btnOKClick()
{
    IsLoading = rgCondition->ItemIndex() == 0;
    IsListCorrection = cbListCorrection->isChecked();
    PerpCorrection = CorrectionOf(rgCorrections->ItemIndex());
    accept();
}

} // namespace kelvara
