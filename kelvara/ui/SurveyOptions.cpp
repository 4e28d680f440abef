/*
 * Builds the option widgets of survey and properties dialogs: radio-button groups and a
 * list-correction check box, each with an object name and a hint kept both as a property and as a
 * tool tip. TRadioGroup wraps a QButtonGroup whose ids are the items' positions, so that
 * ItemIndex, SetItemIndex and Clicked all use the same index. The perpendicular-correction choice
 * converts between that index and TPerpCorrection. Dialogs then get a right-aligned OK/Cancel row
 * and a minimum size, and are centred on their parent's window.
 */
#include "SurveyOptions.h"

#include "shell/ui/Platform.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvara {

const char* const CorrectionsHint =
    "Perpendicular corrections:\n\rWhen the vessel is trimmed and the vessel's draft marks\n\r"
    "are not sited at the correct position on the perpendiculars.\n\rCorrections with hull deflection:\n\r"
    "The corrections to the perpendiculars and midships\n\rassume that the keel of the vessel is straight.\n\r"
    "When the vessel is hogged or sagged, these corrections may\n\rno longer be correct.";

const char* const ListCorrectionHint = "List correction may be ignored for small angles of list.";

const char* const ListCorrectionPropertiesHint =
    "List correction may be ignored for small angles of list.\n\r"
    "It should be calculated when the vessel\n\r"
    "has suffered a cargo shift\n\r"
    "or lies at a large angle of list.";

const char* const ShipShapeHint =
    "Finer lined vessel:\n\rwhen calculating mean of means draft 6 amidships drafts used.\n\r"
    "MeanOfMeanDraft = (6.0 * AmidshipsDraft + FwdDraft + AftDraft) / 8.0;\n\r"
    "Fuller form and box-shaped vessel:\n\rwhen calculating mean of means draft 4 amidships drafts used.\n\r"
    "MeanOfMeanDraft = (4.0 * AmidshipsDraft + FwdDraft + AftDraft) / 6.0;";

const char* const LcfHint = "Longitudinal distance of center of flotation.";

const char* const MctHint = "Moment to change trim one centimeter/meter/inch.";

// Each button gets the object name name_i and the id i. The group forwards idClicked, which fires
// on user clicks, while setChecked in SetItemIndex does not emit it.
TRadioGroup::TRadioGroup(const char* name, const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this))
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items[i], this);
        item->setObjectName(QString("%1_%2").arg(name).arg(i));
        buttons_->addButton(item, i);
        layout->addWidget(item);
    }
    // The stretch keeps the buttons together at the top when the box is taller than they need.
    layout->addStretch(1);
    connect(buttons_, &QButtonGroup::idClicked, this, &TRadioGroup::Clicked);
}

// Gives -1 while no button is checked.
int TRadioGroup::ItemIndex() const
{
    return buttons_->checkedId();
}

// An index without a button is ignored and leaves the current choice as it is.
void TRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton* b = buttons_->button(index))
        b->setChecked(true);
}

QRadioButton* TRadioGroup::Item(int index) const
{
    // Gives null for an index that has no button.
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}

// The raw hint text is kept in the "hint" property, and the tool tip shows it after DisplayText.
void SetHint(QWidget* w, const char* hint)
{
    w->setProperty("hint", QString::fromUtf8(hint));
    w->setToolTip(QString::fromStdString(shell::DisplayText(hint)));
}

namespace {

// Selects the default item before returning; a null hint leaves the group without one.
TRadioGroup* Group(const char* name, const QString& caption, const QStringList& items, int defaultIndex,
                   const char* hint, QWidget* parent)
{
    auto* g = new TRadioGroup(name, caption, items, parent);
    g->SetItemIndex(defaultIndex);
    if (hint)
        SetHint(g, hint);
    return g;
}

} // namespace

TRadioGroup* UnitsGroup(QWidget* parent)
{
    return Group("rgUnits", "Measure Units", {"Metric Units", "Imperial Units"}, 0, nullptr, parent);
}

TRadioGroup* ConditionGroup(QWidget* parent)
{
    return Group("rgCondition", "Condition", {"Loading", "Discharging"}, 0, nullptr, parent);
}

TRadioGroup* CorrectionsGroup(QWidget* parent)
{
    return Group("rgCorrections", "Corrections on Perpendiculars:",
                 {"Enter Perpendicular Corrections Manually", "Apply Corrections without Hull Deflection",
                  "Apply Corrections with Hull Deflection"},
                 CorrectionIndex(TPerpCorrection::pcNoDeflection), CorrectionsHint, parent);
}

TRadioGroup* ShipShapeGroup(QWidget* parent)
{
    return Group("gbShipShape", "Shape of the Vessel", {"Finer lined", "Box-shaped"}, 0, ShipShapeHint, parent);
}

TRadioGroup* LcfGroup(QWidget* parent)
{
    return Group("gbLCF", "LCF", {"From Aft Perpendicular", "From Amidships"}, 0, LcfHint, parent);
}

TRadioGroup* MctGroup(bool properties, QWidget* parent)
{
    // The two lists differ only in how the unit inside the brackets is spaced.
    QStringList items = properties ? QStringList{"In tons meters/centimeter [ t m/cm ]", "In tons meters/meter [ t m/m ]"}
                                   : QStringList{"In tons meters/centimeter [ tm/cm ]", "In tons meters/meter [ tm/m ]"};
    return Group("gbMCT", "MCT", items, 0, MctHint, parent);
}

QCheckBox* ListCorrectionBox(bool properties, QWidget* parent)
{
    auto* box = new QCheckBox("Apply List Correction", parent);
    box->setObjectName("cbListCorrection");
    // The properties variant gets the longer hint, which names the cases where the correction
    // should be calculated.
    SetHint(box, properties ? ListCorrectionPropertiesHint : ListCorrectionHint);
    return box;
}

int CorrectionIndex(TPerpCorrection c)
{
    return static_cast<int>(c);
}

TPerpCorrection CorrectionOf(int index)
{
    // Only 0 and 2 are mapped explicitly. Any other index, including -1 when no button is checked,
    // gives pcNoDeflection.
    switch (index) {
    case 0: return TPerpCorrection::pcManual;
    case 2: return TPerpCorrection::pcDeflection;
    default: return TPerpCorrection::pcNoDeflection;
    }
}

TDialogButtons AddDialogButtons(QDialog* dialog, QBoxLayout* layout)
{
    auto* ok = new QPushButton("&OK", dialog);
    ok->setObjectName("btnOK");
    auto* cancel = new QPushButton("&Cancel", dialog);
    cancel->setObjectName("btnCancel");
    // Enter cancels, unless the user has moved the focus onto OK: a focused button takes
    // Enter itself.
    cancel->setDefault(true);
    // Only Cancel is connected here; OK is returned with it for the caller to handle.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    // The stretch pushes the button row to the bottom of the dialog.
    layout->addStretch(1);
    layout->addLayout(row);
    return {ok, cancel};
}

void FinishDialog(QDialog* dialog, const QString& caption, int minHeight, int minWidth)
{
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The requested size grows to what the layout needs. For example, 400 high by 300 wide with a
    // layout needing 380 by 350 gives 400 by 350.
    QSize minimum(minWidth, minHeight);
    if (dialog->layout())
        minimum = minimum.expandedTo(dialog->layout()->minimumSize());
    dialog->setMinimumSize(minimum);
    dialog->resize(minimum);
    if (QWidget* parent = dialog->parentWidget()) {
        const QRect p = parent->window()->frameGeometry();
        // The dialog is centred on the frame of its parent's top-level window. Without a parent it
        // keeps its default position.
        dialog->move(p.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    }
}

} // namespace kelvara
