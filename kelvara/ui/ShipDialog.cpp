/*
 * Builds the parts that the ship dialogs share and keeps them in step with the ship held in dm_.
 * The constructor makes the two table models over dm_'s hydrostatic and ballast tables. A derived
 * dialog then builds the parts it wants inside Content() and calls Bind, so the binder ties
 * particulars_ to the editors it finds there by name. ShowShip moves dm_'s options into the radio
 * groups and then calls ApplyUnits, which re-captions both grids, shows or hides the MCT group and
 * redraws the curves. Any change to the hydrostatic table also redraws the curves. OK posts the
 * grids, checks the particulars and hands over to the derived Save. TSvgPicture draws a resource
 * scaled to fit and keeps the last rendering.
 */
#include "ShipDialog.h"

#include "kelvara/core/HydrostaticPaste.h"
#include "kelvara/ui/HydrostaticCurves.h"
#include "kelvara/ui/ShipGrid.h"

#include "shell/core/Error.h"
#include "shell/ui/Binder.h"
#include "shell/ui/CoreText.h"
#include "shell/ui/DocumentForm.h"
#include "shell/ui/NumberEdit.h"
#include "shell/ui/Platform.h"
#include "shell/ui/Utils.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QImageReader>
#include <QVBoxLayout>

namespace kelvara {

namespace {

// The container of the bound editors. The binder finds its controls below a document
// form; the dialog's ship is no document of the main window, so this one does nothing
// with files.
class TShipContent final : public shell::TDocumentForm {
public:
    explicit TShipContent(QWidget* owner) : shell::TDocumentForm(owner) {}
    void SaveVoyage(const std::string&) override {}
    void OpenVoyage(const std::string&) override {}
    void CalculateAll() override {}
};

using shell::Q;

// Hints are the system's texts with their "\n\r" breaks; a tool tip shows each as one.
QString HintText(const char* text)
{
    return QString::fromStdString(shell::DisplayText(text));
}

// A group of radio buttons, the first chosen.
QGroupBox* RadioGroup(const char* name, const char* caption, const std::vector<std::pair<const char*, QString>>& items,
                      QButtonGroup*& group, QWidget* parent)
{
    auto* box = new QGroupBox(Q(caption), parent);
    box->setObjectName(name);
    group = new QButtonGroup(box);
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(4);
    // Button ids follow the order of the items from 0, so a check for id 1 in the accessors means
    // the second button, such as rbImperial, rbBoxShaped, rbFromAmidships or rbTmPerM.
    int id = 0;
    for (const auto& [buttonName, text] : items) {
        auto* button = new QRadioButton(text, box);
        button->setObjectName(buttonName);
        group->addButton(button, id++);
        layout->addWidget(button);
    }
    // The first item is checked at once, so an exclusive group reports checkedId 0 before any
    // click or ShowShip, not -1.
    group->button(0)->setChecked(true);
    return box;
}

// An id with no button is ignored, and the group keeps its previous choice.
void Choose(QButtonGroup* group, int id)
{
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
}

// Captions and header hints of the grid columns for the units (and, for metric, the
// MCT item).
struct TCaption {
    const char* Column;
    QString Header;
    QString Hint;
};

// Gives ten columns for both kinds of units; ApplyUnits sends colTank and colCapacity to the
// ballast grid and the rest to the hydrostatic grid. tmPerMetre matters only in metric: imperial
// MCT is always "tft/in". Example: metric with the second MCT item chosen gives "M.C.T. [tm/m]".
std::vector<TCaption> Captions(bool metric, bool tmPerMetre)
{
    const QString unit = metric ? "meters" : "feet";
    // The arguments fill %1 from, %2 mark, %3 unit and %4 forwardOf. In metric, the fore column
    // therefore reads "Distance from fore perpendicular till fore draft mark [meters]" and then
    // asks for a positive value forward of the fore perpendicular.
    auto distance = [&unit](const char* mark, const char* from, const char* forwardOf) {
        return QString("Distance from %1 till %2 draft mark [%3].\n\rIf draft mark is forward of %4 type positive value.")
            .arg(from, mark, unit, forwardOf);
    };
    if (metric)
        return {
            {"colTank", "Tank", "Tank name"},
            {"colCapacity", "Capacity [m3]", "Tank capacity [cubic meters]"},
            {"colDraft", "Draft [m]", "Draft [meters]"},
            {"colDisplacement", "Displacement [t]", "Displacement [tons]"},
            {"colTPC", "T.P.C. [t/cm]", "Tonnes per centimeter immersion [tons/centimeter]"},
            {"colMCT", tmPerMetre ? "M.C.T. [tm/m]" : "M.C.T. [tm/cm]",
             tmPerMetre ? "Moment to change trim one meter [tons meters/meter]"
                        : "Moment to change trim one centimeter [tons meters/centimeter]"},
            {"colLCF", "L.C.F. [m]", "Longitudinal center of flotation from aft perpendicular [meters]"},
            {"colFwdPPDist", "FwdPP_Dist [m]", distance("fore", "fore perpendicular", "fore perpendicular")},
            {"colAftPPDist", "AftPP_Dist [m]", distance("aft", "aft perpendicular", "aft perpendicular")},
            {"colMidPPDist", "MidPP_Dist [m]", distance("amidships", "amidships perpendicular", "amidships")},
        };
    return {
        {"colTank", "Tank", "Tank name"},
        {"colCapacity", "Capacity [ft3]", "Tank capacity [cubic feet]"},
        {"colDraft", "Draft [ft]", "Draft [feet]"},
        {"colDisplacement", "Displacement [t]", "Displacement [tons]"},
        {"colTPC", "T.P.I. [t/in]", "Tons per inch immersion [tons/inch]"},
        {"colMCT", "M.C.T. [tft/in]", "Moment to change trim one inch [tons feet/inch]"},
        {"colLCF", "L.C.F. [ft]", "Longitudinal center of flotation from aft perpendicular [feet]"},
        {"colFwdPPDist", "FwdPP_Dist [ft]", distance("fore", "fore perpendicular", "fore perpendicular")},
        {"colAftPPDist", "AftPP_Dist [ft]", distance("aft", "aft perpendicular", "aft perpendicular")},
        {"colMidPPDist", "MidPP_Dist [ft]", distance("amidships", "amidships perpendicular", "amidships")},
    };
}

// Wraps a grid or the curves in a plain widget with 6-pixel margins, ready for a tab page.
QWidget* Page(QWidget* content, QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(content);
    return page;
}

} // namespace

// The models are made here, before any page builder runs, because HydrostaticPage and BallastPage
// set them on their grids and ShowShip and ApplyUnits use them.
TShipDialog::TShipDialog(QWidget* parent, bool wizardTexts) : QDialog(parent), wizardTexts_(wizardTexts)
{
    // A close box only; the dialog may still be made larger than its minimum.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    content_ = new TShipContent(this);
    content_->setObjectName("pnlContent");
    content_->show();

    // The hydrostatic grid shows these eight columns in this order; the ballast grid shows only
    // tank and capacity.
    hydrostaticModel_ = TShipTableModel::Over(
        dm_.tblHydrostatic, HydrostaticFields(),
        {{"colDraft", "", "", true},
         {"colDisplacement", "", "", true},
         {"colTPC", "", "", true},
         {"colMCT", "", "", true},
         {"colLCF", "", "", true},
         {"colFwdPPDist", "", "", false},
         {"colAftPPDist", "", "", false},
         {"colMidPPDist", "", "", false}},
        0, "Type into this row to add a draught", this);
    ballastModel_ = TShipTableModel::Over(dm_.tblballast, ShipBallastFields(),
                                          {{"colTank", "", "", true}, {"colCapacity", "", "", true}}, -1,
                                          "Type into this row to add a tank", this);
    // Every change of the hydrostatic table, typed or pasted, redraws the curves and the order
    // marks. RefreshCurves does nothing until CurvesPage has been built.
    connect(hydrostaticModel_, &TShipTableModel::TableChanged, this, [this] { RefreshCurves(); });
}

QWidget* TShipDialog::Content() const
{
    return content_;
}

// units_ is created only here, yet IsMetric, MctType, ShowShip and ApplyUnits all dereference it.
// The same holds for mct_, shape_, lcf_ and gbMCT from OptionsPage and for txtLBP from
// ParticularsEditors. A derived dialog must therefore build all three before it calls ShowShip.
QWidget* TShipDialog::UnitsGroup()
{
    QGroupBox* box = RadioGroup("rgUnits", "Measure Units", {{"rbMetric", "Metric Units"}, {"rbImperial", "Imperial Units"}},
                                units_, content_);
    // idClicked comes only from user clicks, not from setChecked in Choose. For that reason
    // ShowShip calls ApplyUnits itself.
    connect(units_, &QButtonGroup::idClicked, this, [this] { ApplyUnits(); });
    return box;
}

QWidget* TShipDialog::ParticularsEditors()
{
    auto* box = new QWidget(content_);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    txtShipName = new QLineEdit(box);
    txtShipName->setObjectName("txtShipName");
    txtShipName->setPlaceholderText("<Ship Name>");
    txtShipName->setMaxLength(kMaxShipNameLength);
    // The minimum width is half the width of 30 'M's plus 16 pixels. Example: with 10-pixel Ms,
    // 300 / 2 + 16 = 166 pixels.
    const int width = txtShipName->fontMetrics().horizontalAdvance(QString(30, 'M')) / 2 + 16;
    txtShipName->setMinimumWidth(width);
    txtLBP = new shell::TNumberEdit(3, {}, std::nullopt, box);
    txtLBP->setObjectName("txtLBP");
    // Light ship is not kept as a member: only its object name ties it to its field, because the
    // binder finds editors below content_ by name.
    auto* txtLightShip = new shell::TNumberEdit(3, {}, std::nullopt, box);
    txtLightShip->setObjectName("txtLightShip");
    // Both number editors take the width of "000000.000 ft" plus 16 pixels, measured with txtLBP's
    // font.
    for (QWidget* w : {static_cast<QWidget*>(txtLBP), static_cast<QWidget*>(txtLightShip)})
        w->setMinimumWidth(txtLBP->fontMetrics().horizontalAdvance("000000.000 ft") + 16);
    form->addRow("Ship Name:", txtShipName);
    form->addRow("L.B.P:", txtLBP);
    form->addRow("Light Ship:", txtLightShip);
    return box;
}

QWidget* TShipDialog::OptionsPage()
{
    auto* page = new QWidget(content_);
    // Like txtLightShip, the density editor is reached only through its object name, txtDensity1.
    auto* density = new shell::TNumberEdit(4, {}, std::nullopt, page);
    density->setObjectName("txtDensity1");
    density->setMinimumWidth(density->fontMetrics().horizontalAdvance("00.0000 t/m3") + 16);
    auto* densityRow = new QFormLayout;
    densityRow->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    densityRow->addRow("Table Density:", density);

    // Shape ids are 0 for finer lined and 1 for box-shaped; the tool tip gives the mean-of-means
    // formula that each one selects.
    QGroupBox* gbShipShape = RadioGroup("gbShipShape", "Shape of the Vessel",
                                        {{"rbFinerLined", "Finer lined"}, {"rbBoxShaped", "Box-shaped"}}, shape_, page);
    gbShipShape->setToolTip(HintText(
        "Finer lined vessel:\n\rwhen calculating mean of means draft 6 amidships drafts used.\n\r"
        "MeanOfMeanDraft = (6.0 * AmidshipsDraft + FwdDraft + AftDraft) / 8.0;\n\r"
        "Fuller form and box-shaped vessel:\n\rwhen calculating mean of means draft 4 amidships drafts used.\n\r"
        "MeanOfMeanDraft = (4.0 * AmidshipsDraft + FwdDraft + AftDraft) / 6.0;"));
    QGroupBox* gbLCF = RadioGroup("gbLCF", "LCF",
                                  {{"rbFromAftPerp", "From Aft Perpendicular"}, {"rbFromAmidships", "From Amidships"}},
                                  lcf_, page);
    gbLCF->setToolTip(HintText("Longitudinal distance of center of flotation."));
    // gbMCT is kept as a member because ApplyUnits hides it for imperial units. Its item ids are 0
    // for tm/cm and 1 for tm/m.
    gbMCT = RadioGroup("gbMCT", "MCT",
                       {{"rbTmPerCm", wizardTexts_ ? "In tons meters/centimeter [ tm/cm ]"
                                                   : "In tons meters/centimeter [ t m/cm ]"},
                        {"rbTmPerM", wizardTexts_ ? "In tons meters/meter [ tm/m ]" : "In tons meters/meter [ t m/m ]"}},
                       mct_, page);
    gbMCT->setToolTip(HintText("Moment to change trim one centimeter/meter/inch."));
    // Choosing an MCT item re-captions only the MCT column and redraws the curves.
    connect(mct_, &QButtonGroup::idClicked, this, [this] { MctItemChosen(); });

    // Shape and LCF sit side by side with MCT under shape. The two columns stretch equally.
    auto* groups = new QGridLayout;
    groups->addWidget(gbShipShape, 0, 0);
    groups->addWidget(gbLCF, 0, 1);
    groups->addWidget(gbMCT, 1, 0);
    groups->setColumnStretch(0, 1);
    groups->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addLayout(densityRow);
    layout->addSpacing(6);
    layout->addLayout(groups);
    layout->addStretch(1);
    return page;
}

QWidget* TShipDialog::HydrostaticPage()
{
    gvHydrostatic = new TShipGridView(content_);
    gvHydrostatic->setObjectName("gvHydrostatic");
    gvHydrostatic->setModel(hydrostaticModel_);
    // The grid's copy and paste hooks call the dialog, which reads and writes dm_ through the
    // models.
    gvHydrostatic->Copy = [this] { CopyHydrostatic(); };
    gvHydrostatic->Paste = [this] { PasteHydrostatic(); };
    return Page(gvHydrostatic, content_);
}

QWidget* TShipDialog::BallastPage()
{
    gvBallast = new TShipGridView(content_);
    gvBallast->setObjectName("gvBallast");
    gvBallast->setModel(ballastModel_);
    gvBallast->Copy = [this] { CopyBallast(); };
    gvBallast->Paste = [this] { PasteBallast(); };
    return Page(gvBallast, content_);
}

QWidget* TShipDialog::CurvesPage()
{
    curves_ = new THydrostaticCurves(content_);
    curves_->setObjectName("hcCurves");
    return Page(curves_, content_);
}

QWidget* TShipDialog::Buttons()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    auto* btnOK = new QPushButton("&OK", row);
    btnOK->setObjectName("btnOK");
    auto* btnCancel = new QPushButton("&Cancel", row);
    btnCancel->setObjectName("btnCancel");
    // Enter cancels, as Escape does: nothing is written without a click on OK.
    btnOK->setAutoDefault(false);
    btnCancel->setDefault(true);
    layout->addWidget(btnOK);
    layout->addWidget(btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &TShipDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TShipDialog::reject);
    return row;
}

void TShipDialog::Bind()
{
    // Must run after every bound editor exists below content_, because the binder looks them up
    // when it is made and when it binds.
    binder_ = new shell::TBinder(content_, {});
    binder_->Bind(particulars_, ShipParticularsFields(), [](const shell::TFieldInfo&) { return shell::Quietly; });
}

bool TShipDialog::IsMetric() const
{
    // Id 1 is rbImperial; any other id counts as metric.
    return units_->checkedId() != 1;
}

int TShipDialog::ShipShape() const
{
    // Box-shaped (id 1) gives 1, and everything else gives 0. LcfType maps the LCF group the same
    // way.
    return shape_->checkedId() == 1 ? 1 : 0;
}

int TShipDialog::LcfType() const
{
    return lcf_->checkedId() == 1 ? 1 : 0;
}

int TShipDialog::MctType() const
{
    // Metric ships take their value from the MCT item chosen. Imperial ships keep
    // imperialMctType_, 2 by default, or the value ShowShip read from the file.
    return IsMetric() ? MctTypeOf(true, mct_->checkedId() == 1) : imperialMctType_;
}

void TShipDialog::ShowShip()
{
    binder_->Show();
    // A longer name from a file is shown whole and kept unless it is edited.
    txtShipName->setMaxLength(std::max(kMaxShipNameLength, static_cast<int>(txtShipName->text().size())));
    // Runs ChangeTable with no edit, so the grids are refreshed to the tables dm_ holds now.
    hydrostaticModel_->ChangeTable([] {});
    ballastModel_->ChangeTable([] {});
    // A ship with no options row is shown with the defaults of TOptionsRow.
    const TOptionsRow options = dm_.tblOptions.empty() ? TOptionsRow{} : dm_.tblOptions.front();
    // MctType 0 and 1 are metric, and any other value is imperial. Example: 3 selects Imperial,
    // leaves MCT item 0 checked and sets imperialMctType_ to 3, so MctType writes 3 back.
    const bool metric = options.MctType == 0 || options.MctType == 1;
    Choose(units_, metric ? 0 : 1);
    Choose(mct_, options.MctType == 1 ? 1 : 0);
    Choose(shape_, options.ShipShape == 0 ? 0 : 1);
    Choose(lcf_, options.LcfType == 0 ? 0 : 1);
    if (!metric)
        imperialMctType_ = options.MctType;
    // The Choose calls above send no click signals, so the captions, the MCT group's visibility
    // and the L.B.P format are applied here.
    ApplyUnits();
}

void TShipDialog::ApplyUnits()
{
    const bool metric = IsMetric();
    for (const TCaption& c : Captions(metric, mct_->checkedId() == 1)) {
        TShipTableModel* model = QString(c.Column) == "colTank" || QString(c.Column) == "colCapacity" ? ballastModel_
                                                                                                     : hydrostaticModel_;
        model->SetCaption(c.Column, c.Header, c.Hint);
    }
    // Only metric ships offer a choice of MCT unit; the imperial unit is fixed by
    // imperialMctType_.
    gbMCT->setVisible(metric);
    // The L.B.P editor's display format follows the units chosen.
    txtLBP->SetFormat(QString::fromStdString(LbpFormat(metric)));
    RefreshCurves();
}

void TShipDialog::MctItemChosen()
{
    // The MCT group is hidden in imperial, so this guard covers a call made while imperial units
    // are chosen.
    if (!IsMetric())
        return;
    for (const TCaption& c : Captions(true, mct_->checkedId() == 1))
        if (QString(c.Column) == "colMCT")
            hydrostaticModel_->SetCaption(c.Column, c.Header, c.Hint);
    RefreshCurves();
}

void TShipDialog::RefreshCurves()
{
    if (!curves_)
        return;
    // The curves read the MCT column in the unit chosen now.
    curves_->SetTable(dm_.tblHydrostatic, static_cast<TMctType>(MctType()));
    // The rows the curves name are marked in the grid too.
    std::vector<QString> tips(dm_.tblHydrostatic.size());
    for (const TDraftOrderProblem& p : curves_->OrderProblems()) {
        const QString text = QString::fromStdString(DraftOrderText({p}));
        for (size_t row : {p.PreviousRow, p.Row})
            tips[row] = tips[row].isEmpty() ? text : tips[row] + "\n" + text;
    }
    hydrostaticModel_->SetMarks(tips);
}

bool TShipDialog::Validate()
{
    // Pending grid edits are posted first. The first grid that cannot post stops OK, and the tab
    // holding it is brought to the front.
    for (TShipGridView* grid : {gvHydrostatic, gvBallast}) {
        if (grid->PostEdit())
            continue;
        // The row that waits for a value is shown on its page.
        if (auto* pages = content_->findChild<QTabWidget*>())
            for (int i = 0; i < pages->count(); ++i)
                if (pages->widget(i)->isAncestorOf(grid))
                    pages->setCurrentIndex(i);
        return false;
    }
    // An empty text means the particulars passed every check; otherwise all the errors appear in
    // one message.
    const std::string errors = ShipValidationErrors(particulars_);
    if (!errors.empty()) {
        shell::Platform().MessageBox("", "Errors:\r\n" + errors, shell::TMsgType::Error, shell::TMsgButtons::OK);
        return false;
    }
    return true;
}

void TShipDialog::StoreParticulars()
{
    // Writes the current choices, through the accessors above, together with particulars_ into
    // dm_.
    kelvara::StoreParticulars(dm_, particulars_, ShipShape(), MctType(), LcfType());
}

void TShipDialog::accept()
{
    if (!Validate())
        return;
    try {
        // The dialog closes only when Save returns true. A false result keeps it open with no
        // message from here.
        if (Save())
            QDialog::accept();
    } catch (const std::exception& e) {
        // The file error goes to the application-wide display; the dialog stays open
        // with everything as typed.
        shell::ShowApplicationError(e.what());
    }
}

namespace {

QString ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void Tell(const std::string& text, shell::TMsgType type)
{
    shell::Platform().MessageBox("", text, type, shell::TMsgButtons::OK);
}

// Whether pasted rows replace the table (Yes) or follow its rows (No); Cancel pastes
// nothing.
shell::TMsgResult AskReplace(size_t held, size_t pasted, const char* what)
{
    // An empty table needs no question: the pasted rows simply fill it.
    if (held == 0)
        return shell::TMsgResult::Yes;
    // Example: 12 rows held and 5 pasted ask "The table holds 12 hydrostatic rows. Replace them
    // with the 5 pasted rows?".
    return shell::Platform().MessageBox(
        "",
        "The table holds " + std::to_string(held) + " " + what + ".\n\rReplace them with the " +
            std::to_string(pasted) + " pasted rows?\n\r(No adds the pasted rows to them.)",
        shell::TMsgType::Confirmation, shell::TMsgButtons::YesNoCancel);
}

} // namespace

void TShipDialog::PasteHydrostatic()
{
    // A pending grid edit is posted first; if it cannot be posted, nothing is pasted.
    if (!gvHydrostatic->PostEdit())
        return;
    const THydrostaticPaste paste = ParseHydrostaticPaste(ClipboardText().toStdString());
    // Any parse error leaves the table untouched, with one message listing the errors.
    if (!paste.Errors.empty()) {
        Tell(PasteErrorMessage(paste.Errors), shell::TMsgType::Error);
        return;
    }
    if (paste.Rows.empty()) {
        Tell("Nothing was pasted: the clipboard holds no rows of a hydrostatic table.", shell::TMsgType::Information);
        return;
    }
    const shell::TMsgResult answer = AskReplace(dm_.tblHydrostatic.size(), paste.Rows.size(), "hydrostatic rows");
    // Cancel, or any answer other than Yes or No, pastes nothing.
    if (answer != shell::TMsgResult::Yes && answer != shell::TMsgResult::No)
        return;
    hydrostaticModel_->ChangeTable([&] {
        if (answer == shell::TMsgResult::Yes)
            dm_.tblHydrostatic.clear();
        // Each hydrostatic row goes through dm_.InsertHydrostatic, not the plain append used for
        // ballast.
        for (const THydrostaticRow& r : paste.Rows)
            dm_.InsertHydrostatic(r);
    });
}

void TShipDialog::PasteBallast()
{
    if (!gvBallast->PostEdit())
        return;
    const TBallastPaste paste = ParseBallastPaste(ClipboardText().toStdString());
    if (!paste.Errors.empty()) {
        Tell(PasteErrorMessage(paste.Errors), shell::TMsgType::Error);
        return;
    }
    if (paste.Rows.empty()) {
        Tell("Nothing was pasted: the clipboard holds no rows of a ballast table.", shell::TMsgType::Information);
        return;
    }
    const shell::TMsgResult answer = AskReplace(dm_.tblballast.size(), paste.Rows.size(), "tanks");
    if (answer != shell::TMsgResult::Yes && answer != shell::TMsgResult::No)
        return;
    ballastModel_->ChangeTable([&] {
        if (answer == shell::TMsgResult::Yes)
            dm_.tblballast.clear();
        // Pasted tanks follow the rows kept, in clipboard order; after Yes they are the only rows.
        dm_.tblballast.insert(dm_.tblballast.end(), paste.Rows.begin(), paste.Rows.end());
    });
}

void TShipDialog::CopyHydrostatic()
{
    // The whole table is copied, whatever is selected in the grid.
    QGuiApplication::clipboard()->setText(QString::fromStdString(CopyHydrostaticRows(dm_.tblHydrostatic, true)));
}

void TShipDialog::CopyBallast()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(CopyBallastRows(dm_.tblballast, true)));
}

// ---------------------------------------------------------------------------------------

TSvgPicture::TSvgPicture(const QString& resource, const QColor& background, QWidget* parent)
    : QWidget(parent), resource_(resource), background_(background)
{
}

bool TSvgPicture::IsLoaded() const
{
    // False when the image reader cannot read the resource or reports no valid size.
    QImageReader reader(resource_);
    return reader.canRead() && reader.size().isValid();
}

void TSvgPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The whole widget is filled first, so the margins around the picture show the background
    // colour.
    p.fillRect(rect(), background_);
    const QSizeF picture = QImageReader(resource_).size();
    if (picture.isEmpty())
        return;
    // The smaller ratio makes the picture fit while keeping its proportions. Example: a 400 by 200
    // picture in a 300 by 300 widget gives scale min(0.75, 1.5) = 0.75, so it is drawn 300 by 150.
    const qreal scale = std::min(width() / picture.width(), height() / picture.height());
    const QSize size = (picture * scale).toSize();
    const qreal ratio = devicePixelRatioF();
    // The stored rendering is read again only when the pixel size changes. At a ratio of 2 the 300
    // by 150 example is read at 600 by 300.
    if (drawn_.isNull() || drawn_.size() != size * ratio) {
        // Drawn afresh at the size shown, so lines and texts stay sharp at any size.
        QImageReader reader(resource_);
        reader.setScaledSize(size * ratio);
        drawn_ = reader.read();
        drawn_.setDevicePixelRatio(ratio);
    }
    // Centres the picture: in the example it starts at (0, 75).
    p.drawImage(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), drawn_);
}

} // namespace kelvara
