#include "FormBase.h"

#include "kelvara/core/Program.h"
#include "kelvara/core/ReportValues.h"
#include "kelvara/report/SurveyReport.h"
#include "kelvara/ui/HullSketch.h"

#include "shell/core/Folders.h"
#include "shell/core/ReportData.h"
#include "shell/ui/Binder.h"
#include "shell/ui/CoreText.h"
#include "shell/ui/FormLayout.h"
#include "shell/ui/Grid.h"
#include "shell/ui/NumberEdit.h"
#include "shell/ui/ReportOutput.h"
#include "shell/ui/RowModel.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace kelvara {

namespace {

using shell::Compact;
using shell::Q;

// Every editor is one text line high (Compact), so that a whole survey fits its page at
// the default window size; labels keep this gap to their editors.
constexpr int kLabelGap = 6;

// Wide enough for the longest value a survey shows with its unit.
int EditorWidth(const QWidget* w)
{
    return w->fontMetrics().horizontalAdvance("-00000.000 tft/in") + 14;
}

shell::TNumberEdit* NumberEditor(const QString& name, QWidget* parent)
{
    auto* edit = new shell::TNumberEdit(3, {}, std::nullopt, parent);
    edit->setObjectName(name);
    Compact(edit);
    edit->setMinimumWidth(EditorWidth(edit));
    return edit;
}

QLineEdit* TextEditor(const QString& name, const QString& hint, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(hint);
    Compact(edit);
    return edit;
}

// A labelled row; the label's accelerator focuses the editor.
QLabel* AddRow(QFormLayout* form, const QString& caption, QWidget* editor)
{
    auto* label = new QLabel(caption, editor->parentWidget());
    label->setBuddy(editor);
    form->addRow(label, editor);
    return label;
}

// The labels of forms stacked in one column share one width, so that their editors line up.
void AlignLabels(const QList<QFormLayout*>& forms)
{
    int width = 0;
    for (QFormLayout* form : forms)
        for (int row = 0; row < form->rowCount(); ++row)
            if (QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole))
                if (QWidget* w = item->widget())
                    width = std::max(width, w->sizeHint().width());
    for (QFormLayout* form : forms)
        for (int row = 0; row < form->rowCount(); ++row)
            if (QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole))
                if (QWidget* w = item->widget())
                    w->setMinimumWidth(width);
}

// Where a stored value of the survey comes from when the user does not type it. The
// survey's options decide which of these are typed, and a number typed is one the survey
// reads: its edit recalculates.
enum class TOrigin {
    User,         // typed in every survey: texts, dates, densities, readings, deductibles
    Ship,         // the ship's particulars: from the ship file in automatic surveys, read
                  // by the survey whichever kind
    Corrections,  // the perpendicular corrections: computed unless made by hand
    Hydrostatics, // looked up in the ship's table; typed from it in manual surveys
    ListTpc,      // the TPC at the port and starboard draughts: typed in manual surveys
                  // with the list correction
};

TOrigin OriginOf(const std::string& element)
{
    static const std::map<std::string, TOrigin> origins = {
        {"ShipName", TOrigin::Ship},        {"LBP", TOrigin::Ship},           {"LightShip", TOrigin::Ship},
        {"FwdPerpCorr", TOrigin::Corrections}, {"AftPerpCorr", TOrigin::Corrections},
        {"MidPerpCorr", TOrigin::Corrections}, {"Displ", TOrigin::Hydrostatics},
        {"Lcf", TOrigin::Hydrostatics},     {"Tpc", TOrigin::Hydrostatics},   {"MctPlus", TOrigin::Hydrostatics},
        {"MctMinus", TOrigin::Hydrostatics}, {"TpcPort", TOrigin::ListTpc},    {"TpcStbd", TOrigin::ListTpc},
    };
    const auto it = origins.find(element);
    return it == origins.end() ? TOrigin::User : it->second;
}

} // namespace

TfrmBase::TfrmBase(std::unique_ptr<TSurvey> survey, const shell::TFolders& folders, QWidget* owner)
    : shell::TDocumentForm(owner), survey_(std::move(survey)), templatesFolder_(folders.TemplatesFolder),
      isMetric_(survey_->IsMetric())
{
    if (survey_->DataFolder.empty())
        survey_->DataFolder = DataFolder(folders);
    // The engine's messages ("outside the table", an empty table) are the user's; those
    // of a number still being typed wait until its editor is left.
    survey_->Notify = [this](TMessageType type, const std::string& text) { binder_->Message(type, text); };
    // A recalculation that ran tells the main window that the survey changed.
    survey_->SetDirty = [this](bool dirty) {
        if (dirty)
            emit Changed();
    };
    Build();
}

TfrmBase::~TfrmBase() = default;

// ---------------------------------------------------------------------------------------
// Pages

void TfrmBase::Build()
{
    pages_ = new QTabWidget(this);
    pages_->setObjectName("pcMain");
    pages_->addTab(BuildGeneralPage(), "&General");
    pages_->addTab(BuildSurveyPage(1), "&Initial Survey");
    pages_->addTab(BuildSurveyPage(2), "Fi&nal Survey");

    auto* ballastPage = new QWidget;
    ballastPage->setObjectName("tsBallast");
    gvBallast = new shell::TGridView(ballastPage);
    gvBallast->setObjectName("gvBallast");
    auto* ballastLayout = new QVBoxLayout(ballastPage);
    ballastLayout->setContentsMargins(6, 6, 6, 6);
    ballastLayout->addWidget(gvBallast);
    pages_->addTab(ballastPage, "&Ballast Table");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(2);
    layout->addWidget(pages_, 1);
    layout->addWidget(BuildBottomPanel());

    // Every value is written into the survey as it is typed, and marks it changed: a
    // remark or a density typed before the readings is as much the user's work as a
    // reading. Which editors may be typed into and which edits recalculate follow the
    // survey's options (ApplyOptions); texts never recalculate.
    binder_ = new shell::TBinder(this, [this] { EditValueChanged(); });
    binder_->Bind(*survey_, SurveyFields(isMetric_), [](const shell::TFieldInfo& f) {
        return f.Computed ? shell::Quietly : shell::MarksChanged;
    });
}

QWidget* TfrmBase::BuildGeneralPage()
{
    auto* page = new QWidget;
    page->setObjectName("tsGeneral");

    auto* gbVoyage = new QGroupBox("&Voyage Particulars", page);
    gbVoyage->setObjectName("gbVoyage");
    auto* voyage = shell::CompactForm(gbVoyage, kLabelGap);
    AddRow(voyage, "Voyage N&o:", TextEditor("txtVoyageNumber", "<Voyage Number>", gbVoyage));
    AddRow(voyage, "Port of Loading:", TextEditor("txtLoadingPort", "<Port of Loading>", gbVoyage));
    AddRow(voyage, "Port of Discharge:", TextEditor("txtDischargingPort", "<Port of Discharge>", gbVoyage));
    AddRow(voyage, "Cargo:", TextEditor("txtCargo", "<Cargo Name>", gbVoyage));

    auto* gbShip = new QGroupBox("Ship &Particulars", page);
    gbShip->setObjectName("gbShip");
    auto* ship = shell::CompactForm(gbShip, kLabelGap);
    AddRow(ship, "Ship Name:", TextEditor("txtShipName", "<Ship Name>", gbShip));
    AddRow(ship, "L.B.P:", NumberEditor("txtLBP", gbShip));
    AddRow(ship, "Light Ship:", NumberEditor("txtLightShip", gbShip));

    auto* lblRemarks = new QLabel("&Remarks:", page);
    auto* txtRemarks = new QPlainTextEdit(page);
    txtRemarks->setObjectName("txtRemarks");
    txtRemarks->setPlaceholderText("<Remarks>");
    txtRemarks->setTabChangesFocus(true);
    lblRemarks->setBuddy(txtRemarks);

    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setHorizontalSpacing(8);
    layout->addWidget(gbVoyage, 0, 0, Qt::AlignTop);
    layout->addWidget(gbShip, 0, 1, Qt::AlignTop);
    layout->addWidget(lblRemarks, 1, 0, 1, 2);
    layout->addWidget(txtRemarks, 2, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);
    return page;
}

QWidget* TfrmBase::BuildSurveyPage(int survey)
{
    auto* page = new QWidget;
    page->setObjectName(survey == 1 ? "tsInitial" : "tsFinal");
    const QString n = QString::number(survey);
    auto name = [&n](const char* base) { return QString(base) + n; };
    auto group = [&](const QString& caption, const char* objectName) {
        auto* gb = new QGroupBox(caption, page);
        gb->setObjectName(name(objectName));
        return gb;
    };
    auto number = [&](QFormLayout* form, const QString& caption, const char* editor) {
        return AddRow(form, caption, NumberEditor(name(editor), form->parentWidget()));
    };

    // First column: the readings at the three marks.
    auto* head = shell::CompactForm(nullptr, kLabelGap);
    head->setContentsMargins(9, 0, 9, 0); // in line with the groups' editors below
    AddRow(head, "Date/Time:", TextEditor(name("txtDate"), "<Date/Time>", page));
    AddRow(head, "Density:", NumberEditor(name("txtDensity"), page));
    QList<QFormLayout*> firstColumn;
    auto marks = [&](const QString& caption, const char* objectName, const char* port, const char* stbd,
                     const char* cor, const char* trueDraft) {
        QGroupBox* gb = group(caption, objectName);
        auto* form = shell::CompactForm(gb, kLabelGap);
        number(form, "Port Side:", port);
        number(form, "Stbd Side:", stbd);
        number(form, "Correction:", cor);
        number(form, "True Draft:", trueDraft);
        firstColumn << form;
        return gb;
    };
    QGroupBox* gbForward = marks("F&orward Draft", "gbForward", "txtFwdPort", "txtFwdStbd", "txtFdwCor", "txtFwdTrue");
    QGroupBox* gbAft = marks("&Aft Draft", "gbAft", "txtAftPort", "txtAftStbd", "txtAftCor", "txtAftTrue");
    QGroupBox* gbMid = marks("A&midships Draft", "gbMidships", "txtMidPort", "txtMidStbd", "txtMidCor", "txtMidTrue");

    // Second column: date, density, deductibles and the list correction's TPC values.
    QGroupBox* gbDeductibles = group("&Deductibles", "gbDeductibles");
    auto* deductibles = shell::CompactForm(gbDeductibles, kLabelGap);
    number(deductibles, "Fuel Oil:", "txtFuelOil");
    number(deductibles, "Diesel/Gas Oil:", "txtDieselOil");
    number(deductibles, "Lubrication Oil:", "txtLubOil");
    number(deductibles, "Sludge:", "txtSludge");
    number(deductibles, "Ballast Water:", "txtBallastWater");
    number(deductibles, "Fresh Water:", "txtFreshWater");
    number(deductibles, "Other:", "txtOther");
    number(deductibles, "Total Deductibles:", "txtTotalDeductibles");
    QGroupBox* gbList = group("&List Correction", "gbListCorrection");
    auto* list = shell::CompactForm(gbList, kLabelGap);
    number(list, "T.P.C. Port:", "txtTpcPort");
    number(list, "T.P.C. Stbd:", "txtTpcStbd");
    auto* sketch = new THullSketch(page);
    sketch->setObjectName(name("pbHull"));
    (survey == 1 ? sketch1_ : sketch2_) = sketch;

    // Third column: the values at the mean of means and the results.
    QGroupBox* gbCalculations = group("&Calculations", "gbCalculations");
    auto* calculations = shell::CompactForm(gbCalculations, kLabelGap);
    number(calculations, "Mean of Means:", "txtMeanOfMeans");
    number(calculations, "M of M (+ 0.5 m):", "txtMeanOfMeansPlus");
    number(calculations, "M of M (- 0.5 m):", "txtMeanOfMeansMinus");
    number(calculations, "Displacement:", "txtDispl");
    QLabel* lblLcf = number(calculations, "LCF from A.P:", "txtLcf");
    lblLcf->setObjectName(name("lblLcf"));
    (survey == 1 ? lblLcf1 : lblLcf2) = lblLcf;
    number(calculations, "T.P.C:", "txtTpc");
    number(calculations, "M.C.T. (+ 0.5 m):", "txtMctcPlus");
    number(calculations, "M.C.T. (- 0.5 m):", "txtMctcMinus");
    QGroupBox* gbResults = group("&Results", "gbResults");
    auto* results = shell::CompactForm(gbResults, kLabelGap);
    number(results, "True Trim:", "txtTrim");
    AddRow(results, "Hull Deflection:", TextEditor(name("txtHull"), {}, gbResults));
    number(results, "List Correction:", "txtListCor");
    number(results, "1st Trim Correction:", "txt1stCor");
    number(results, "2nd Trim Correction:", "txt2ndCor");
    number(results, "Density Correction:", "txtDensityCor");
    number(results, "Corrected Displ:", "txtCorrectedDispl");
    number(results, "Net Displacement:", "txtNetDispl");

    AlignLabels(firstColumn);
    AlignLabels({head, deductibles, list});
    AlignLabels({calculations, results});

    // The readings and the deductibles side by side, the hull sketch below them, the
    // results on the right beside it.
    auto* column1 = new QVBoxLayout;
    column1->setSpacing(4);
    column1->addWidget(gbForward);
    column1->addWidget(gbAft);
    column1->addWidget(gbMid);
    column1->addStretch(1);
    auto* column2 = new QVBoxLayout;
    column2->setSpacing(4);
    column2->addLayout(head);
    column2->addWidget(gbDeductibles);
    column2->addWidget(gbList);
    column2->addStretch(1);
    auto* column3 = new QVBoxLayout;
    column3->setSpacing(4);
    column3->addWidget(gbCalculations);
    column3->addWidget(gbResults);
    column3->addStretch(1);

    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(4);
    layout->addLayout(column1, 0, 0);
    layout->addLayout(column2, 0, 1);
    layout->addLayout(column3, 0, 2, 2, 1);
    layout->addWidget(sketch, 1, 0, 1, 2);
    layout->setRowStretch(1, 1);
    return page;
}

QWidget* TfrmBase::BuildBottomPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName("pnlBottom");
    auto* txtConstant = NumberEditor("txtConstant", panel);
    auto* txtTotalCargo = NumberEditor("txtTotalCargo", panel);
    auto* lblConstant = new QLabel("Constant:", panel);
    auto* lblTotalCargo = new QLabel("Total Cargo:", panel);
    QFont bold = lblConstant->font();
    bold.setBold(true);
    for (QWidget* w : std::initializer_list<QWidget*>{lblConstant, lblTotalCargo, txtConstant, txtTotalCargo})
        w->setFont(bold);
    lblConstant->setBuddy(txtConstant);
    lblTotalCargo->setBuddy(txtTotalCargo);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addStretch(1);
    layout->addWidget(lblConstant);
    layout->addWidget(txtConstant);
    layout->addSpacing(24);
    layout->addWidget(lblTotalCargo);
    layout->addWidget(txtTotalCargo);
    return panel;
}

// ---------------------------------------------------------------------------------------
// Set-up

void TfrmBase::SetupUI(bool IsMetric)
{
    isMetric_ = IsMetric;
    // The formats carry the unit: lengths in m or ft, TPC in t/cm or t/in, MCT in tm/cm
    // or tft/in; weights in t and densities in t/m3 alike.
    for (const shell::TField<TSurvey>& f : SurveyFields(IsMetric))
        if (auto* edit = qobject_cast<shell::TNumberEdit*>(binder_->Control(Q(f.Control))))
            edit->SetFormat(Q(f.Format));
    if (model_) {
        model_->SetHeader("colCapacity", IsMetric ? "Capacity [m3]" : "Capacity [ft3]");
        for (const char* column : {"colInitSounding", "colFinalSounding"})
            model_->SetHeader(column, IsMetric ? "Sounding [m]" : "Sounding [ft]");
        for (const char* column : {"colInitVolume", "colFinalVolume"})
            model_->SetHeader(column, IsMetric ? "Volume [m3]" : "Volume [ft3]");
    }
}

void TfrmBase::SetupGrid(bool IsManual)
{
    using shell::TColumn;
    const int tank = IsManual ? TColumn::None : TColumn::ReadOnly;
    const QString weight = "0.000 t";
    shell::TRowModel* old = model_; // none: the grid is set up once
    model_ = shell::TRowModel::Over(
        survey_->tblBallast, BallastFields(),
        {{"colTank", "Tank", "Tank", tank},
         {"colCapacity", isMetric_ ? "Capacity [m3]" : "Capacity [ft3]", "Capacity"},
         {"colDensity", "Density [t/m3]", "Density"},
         {"colInitSounding", isMetric_ ? "Sounding [m]" : "Sounding [ft]", "Sounding", TColumn::None, "Initial Survey"},
         {"colInitVolume", isMetric_ ? "Volume [m3]" : "Volume [ft3]", "Volume", TColumn::None, "Initial Survey"},
         {"colInitWeight", "Weight [t]", "Weight", TColumn::Sum, "Initial Survey", weight},
         {"colFinalSounding", isMetric_ ? "Sounding [m]" : "Sounding [ft]", "Sounding", TColumn::None, "Final Survey"},
         {"colFinalVolume", isMetric_ ? "Volume [m3]" : "Volume [ft3]", "Volume", TColumn::None, "Final Survey"},
         {"colFinalWeight", "Weight [t]", "Weight", TColumn::Sum, "Final Survey", weight}},
        // A tank added in a manual survey: no name yet, fresh ballast water, nothing in it.
        IsManual ? std::function<TBallastRow()>([] { return TBallastRow{}; }) : nullptr, this);
    model_->SetNewRowHint("Type into this row to add a tank");
    gvBallast->setModel(model_);
    delete old;
    // A tank's edit is kept in the survey whether or not the survey can be computed yet.
    connect(model_, &shell::TGridModel::CellEdited, this, [this] {
        emit Changed();
        gvBallastEditChanged();
    });
    // Deleting a tank changes the survey as much as editing one.
    disconnect(gvBallast, &shell::TGridView::RowDeleted, this, nullptr);
    connect(gvBallast, &shell::TGridView::RowDeleted, this, [this] {
        emit Changed();
        gvBallastEditChanged();
    });
    // Nine columns in the window's width: the numbers take what their values need and
    // their headers wrap after the first word; the tank names take the rest.
    const QFontMetrics fm(gvBallast->font());
    for (int c = 1; c < model_->columnCount(); ++c)
        gvBallast->setColumnWidth(c, std::max(fm.horizontalAdvance("00000.000"), fm.horizontalAdvance("Capacity")) + 16);
    // "[t/m3]" would break after its slash.
    gvBallast->setColumnWidth(2, fm.horizontalAdvance("Density [t/m3]") + 16);
}

void TfrmBase::SetupLcfCaption(TLcfType ALcfType)
{
    const QString caption = ALcfType == TLcfType::ltFromAftPerp ? "LCF from A.P:" : "LCF fm Amidships:";
    lblLcf1->setText(caption);
    lblLcf2->setText(caption);
}

void TfrmBase::ApplyOptions()
{
    SetupLcfCaption(survey_->LcfType);
    const bool manual = survey_->IsManual();
    // A manual survey's corrections are always typed, whatever a hand-edited file says.
    const bool typedCorrections = manual || survey_->PerpCorrection == TPerpCorrection::pcManual;
    // An automatic survey looks the TPC at the port and starboard draughts up in the
    // ship's table and overwrites what was typed.
    const bool typedListTpc = manual && survey_->IsListCorrection;
    for (const shell::TField<TSurvey>& f : SurveyFields(isMetric_)) {
        if (f.Control.empty() || f.Computed)
            continue;
        bool typed = true; // the user may type it
        bool read = true;  // the survey reads it
        switch (OriginOf(f.Element)) {
        case TOrigin::User: break;
        case TOrigin::Ship: typed = manual; break;
        case TOrigin::Corrections: typed = read = typedCorrections; break;
        case TOrigin::Hydrostatics: typed = read = manual; break;
        case TOrigin::ListTpc: typed = read = typedListTpc; break;
        }
        const QString name = Q(f.Control);
        binder_->SetEditable(name, typed);
        binder_->SetOnEdit(name, read && f.Kind != shell::TFieldKind::Text ? shell::Recalculates : shell::MarksChanged);
    }
}

bool TfrmBase::IsWatched(const QString& editorName) const
{
    return binder_->Control(editorName) && binder_->OnEdit(editorName) == shell::Recalculates;
}

void TfrmBase::InitNew()
{
    survey_->InitNew();
    ApplyOptions();
    ShowDocument();
}

void TfrmBase::InitOpen()
{
    if (needsInitOpen_) {
        needsInitOpen_ = false;
        survey_->InitOpen();
    }
    ApplyOptions();
    ShowDocument();
}

// ---------------------------------------------------------------------------------------
// Recalculation

void TfrmBase::EditValueChanged()
{
    CalculateAll();
}

void TfrmBase::gvBallastEditChanged()
{
    CalculateAll();
}

void TfrmBase::CalculateAll()
{
    // The grid posts every cell as it is typed: there is never an edit left to post.
    if (recalculating_)
        return;
    recalculating_ = true;
    survey_->CalculateAll();
    ShowResults();
    recalculating_ = false;
}

void TfrmBase::ShowDocument()
{
    binder_->Show();
    model_->Reload();
    ShowFigures();
}

void TfrmBase::ShowResults()
{
    binder_->ShowComputed();
    model_->RefreshAll();
    ShowFigures();
}

void TfrmBase::ShowFigures()
{
    gvBallast->Footer()->update();
    sketch1_->SetValues(HullSketchValues(survey_->Survey1, isMetric_, survey_->LBP));
    sketch2_->SetValues(HullSketchValues(survey_->Survey2, isMetric_, survey_->LBP));
}

// ---------------------------------------------------------------------------------------
// File and reports

void TfrmBase::SaveVoyage(const std::string& fileName)
{
    survey_->SaveVoyage(fileName);
}

void TfrmBase::OpenVoyage(const std::string& fileName)
{
    survey_->OpenVoyage(fileName);
    needsInitOpen_ = true;
    ShowDocument();
}

shell::TReportSource TfrmBase::ReportSource()
{
    return SurveyReportSource(*survey_, templatesFolder_);
}

void TfrmBase::PreviewReport()
{
    shell::PreviewReport(ReportSource());
}

void TfrmBase::PrintReport()
{
    shell::PrintReport(ReportSource());
}

void TfrmBase::ExportAsText()
{
    shell::ExportReportAsText(ReportSource());
}

} // namespace kelvara
