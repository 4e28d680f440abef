#include "FormLashing.h"

#include "tessaly/report/LashingReport.h"

#include "shell/core/Folders.h"
#include "shell/core/ReportData.h"
#include "shell/ui/Binder.h"
#include "shell/ui/FormLayout.h"
#include "shell/ui/Grid.h"
#include "shell/ui/NumberEdit.h"
#include "shell/ui/ReportOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaly {

namespace {

// The editors are one text line high and no more (Compact), so that the particulars leave
// the grid and the results their room at the default window size.
using shell::Compact;
using shell::CompactForm;

// Number fields take their format and limits from the particulars' field table.
shell::TNumberEdit* NumberField(const char* name, QWidget* parent)
{
    auto* edit = new shell::TNumberEdit(parent);
    edit->setObjectName(name);
    Compact(edit);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance("000000.00 kt") + 12);
    return edit;
}

QLineEdit* TextField(const char* name, const QString& hint, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(hint);
    edit->setToolTip(hint);
    Compact(edit);
    return edit;
}

// The binder fills the list from the field's entries.
QComboBox* ListField(const char* name, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(false);
    Compact(combo);
    return combo;
}

// Shows tab-separated lines with their cells in columns: lines between two lines without
// tabs (the rule) form a block, and in each block the n-th cell of every line starts at
// the same place, however many tabs the line puts before it.
void ShowInColumns(QTextEdit* edit, const QStringList& lines)
{
    edit->setPlainText(lines.join('\n'));
    const QFontMetricsF fm(edit->font());
    const qreal gap = fm.horizontalAdvance(QString(3, ' '));
    std::vector<QStringList> cells;
    for (const QString& line : lines)
        cells.push_back(line.split('\t', Qt::SkipEmptyParts));
    std::vector<std::vector<qreal>> starts(lines.size());
    for (qsizetype first = 0; first < lines.size();) {
        qsizetype last = first;
        while (last < lines.size() && lines[last].contains('\t'))
            ++last;
        std::vector<qreal> x(1, 0.0);
        for (size_t k = 1;; ++k) {
            qreal next = 0;
            bool any = false;
            for (qsizetype i = first; i < last; ++i)
                if (static_cast<size_t>(cells[static_cast<size_t>(i)].size()) > k) {
                    next = std::max(next, x[k - 1] + fm.horizontalAdvance(cells[static_cast<size_t>(i)][static_cast<qsizetype>(k - 1)]) + gap);
                    any = true;
                }
            if (!any)
                break;
            x.push_back(next);
        }
        for (qsizetype i = first; i < last; ++i)
            starts[static_cast<size_t>(i)] = x;
        first = std::max(last, first + 1);
    }
    QTextBlock block = edit->document()->begin();
    for (qsizetype i = 0; i < lines.size() && block.isValid(); ++i, block = block.next()) {
        const std::vector<qreal>& x = starts[static_cast<size_t>(i)];
        if (x.size() < 2)
            continue;
        // A run of n tabs ends at its column; the tabs before the last of the run stop at
        // even steps across the gap after the text, so each moves a little.
        QList<QTextOption::Tab> tabs;
        const QString& line = lines[i];
        size_t column = 0;
        QString cell;
        for (qsizetype c = 0; c < line.size();) {
            if (line[c] != '\t') {
                cell += line[c++];
                continue;
            }
            qsizetype run = 0;
            while (c + run < line.size() && line[c + run] == '\t')
                ++run;
            const qreal end = x[column] + fm.horizontalAdvance(cell);
            cell.clear();
            ++column;
            const qreal target = column < x.size() ? x[column] : end + gap;
            for (qsizetype j = 1; j <= run; ++j)
                tabs.append(QTextOption::Tab(end + (target - end) * static_cast<qreal>(j) / static_cast<qreal>(run),
                                             QTextOption::LeftTab));
            c += run;
        }
        QTextBlockFormat format = block.blockFormat();
        format.setTabPositions(tabs);
        QTextCursor(block).setBlockFormat(format);
    }
}

} // namespace

TfrmLashing::TfrmLashing(std::unique_ptr<TLashingDocument> doc, const QString& caption,
                         const shell::TFolders& folders, QWidget* owner)
    : TfrmBase(owner), doc_(std::move(doc)), templatesFolder_(folders.TemplatesFolder)
{
    setWindowTitle(caption);
}

void TfrmLashing::Build(shell::TGridModel* model)
{
    model_ = model;

    // Particulars: three groups side by side; the friction, lever arms and check box to
    // their right below the stowage group; the remarks line across the bottom.
    auto* pnlTop = new QWidget(this);
    pnlTop->setObjectName("pnlTop");

    auto* gbShip = new QGroupBox("&Ship Particulars", pnlTop);
    gbShip->setObjectName("gbShip");
    auto* shipLayout = CompactForm(gbShip);
    shipLayout->addRow("Name:", TextField("txtShipName", "<Ship Name>", gbShip));
    shipLayout->addRow("Length:", NumberField("txtShipLength", gbShip));
    shipLayout->addRow("Breadth:", NumberField("txtShipBreadth", gbShip));
    shipLayout->addRow("Speed:", NumberField("txtShipSpeed", gbShip));
    shipLayout->addRow("GM:", NumberField("txtShipGM", gbShip));

    auto* gbCargo = new QGroupBox("&Cargo Unit Data", pnlTop);
    gbCargo->setObjectName("gbCargo");
    auto* cargoLayout = CompactForm(gbCargo);
    cargoLayout->addRow("Name:", TextField("txtCargoName", "<Cargo Name>", gbCargo));
    cargoLayout->addRow("Mass:", NumberField("txtCargoMass", gbCargo));
    cargoLayout->addRow("Length:", NumberField("txtCargoLength", gbCargo));
    cargoLayout->addRow("Width:", NumberField("txtCargoWidth", gbCargo));
    cargoLayout->addRow("Height:", NumberField("txtCargoHeight", gbCargo));

    auto* gbStowage = new QGroupBox("Stowage &Position", pnlTop);
    gbStowage->setObjectName("gbStowage");
    auto* lblL = new QLabel("L", gbStowage);
    lblL->setObjectName("lblL");
    QFont bold = lblL->font();
    bold.setBold(true);
    lblL->setFont(bold);
    QComboBox* cmbVertical = ListField("cmbVertical", gbStowage); // created in tab order
    auto* longRow = new QHBoxLayout;
    longRow->addWidget(ListField("cmbLongitudinal", gbStowage), 1);
    longRow->addWidget(lblL);
    auto* stowageLayout = CompactForm(gbStowage);
    stowageLayout->addRow("Vertical:", cmbVertical);
    stowageLayout->addRow("Longitudinal:", longRow);

    lblFriction = new QLabel(pnlTop);
    lblFriction->setObjectName("lblFriction");
    QComboBox* cmbFriction = ListField("cmbFriction", pnlTop);
    lblFriction->setBuddy(cmbFriction);
    auto* armsLayout = CompactForm();
    armsLayout->setContentsMargins(0, 0, 0, 0);
    armsLayout->addRow(lblFriction, cmbFriction);
    armsLayout->addRow("Lever arm of tipping ( a ):", NumberField("txtTippingArm", pnlTop));
    armsLayout->addRow("Lever arm of stableness ( b ):", NumberField("txtStableArm", pnlTop));
    auto* ckRestrictedArea = new QCheckBox("Restricted Area", pnlTop);
    ckRestrictedArea->setObjectName("ckRestrictedArea");

    auto* rightColumn = new QVBoxLayout;
    rightColumn->setSpacing(2);
    rightColumn->addWidget(gbStowage);
    rightColumn->addLayout(armsLayout);
    rightColumn->addStretch(1);

    auto* lblRemarks = new QLabel("&Remarks:", pnlTop);
    QLineEdit* txtRemarks = TextField("txtRemarks", "<Remarks>", pnlTop);
    lblRemarks->setBuddy(txtRemarks);

    auto* top = new QGridLayout(pnlTop);
    top->setContentsMargins(6, 4, 6, 2);
    top->setVerticalSpacing(2);
    top->addWidget(gbShip, 0, 0, Qt::AlignTop);
    top->addWidget(gbCargo, 0, 1, Qt::AlignTop);
    top->addLayout(rightColumn, 0, 2);
    auto* remarksRow = new QHBoxLayout;
    remarksRow->addWidget(ckRestrictedArea);
    remarksRow->addSpacing(12);
    remarksRow->addWidget(lblRemarks);
    remarksRow->addWidget(txtRemarks, 1);
    top->addLayout(remarksRow, 1, 0, 1, 3);
    top->setColumnStretch(0, 3);
    top->setColumnStretch(1, 3);
    top->setColumnStretch(2, 4);

    // The lashing grid, a splitter, and the result area below.
    gvData = new shell::TGridView(this);
    gvData->setObjectName("gvData");
    gvData->setModel(model_);

    auto* pnlBottom = new QWidget(this);
    pnlBottom->setObjectName("pnlBottom");
    txtResult = new QTextEdit(pnlBottom);
    txtResult->setObjectName("txtResult");
    txtResult->setReadOnly(true);
    txtResult->setAcceptRichText(false);
    txtResult->setLineWrapMode(QTextEdit::NoWrap);
    txtResult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette resultPalette = txtResult->palette();
    resultPalette.setColor(QPalette::Base, resultPalette.color(QPalette::Button));
    resultPalette.setColor(QPalette::Text, resultPalette.color(QPalette::ButtonText));
    txtResult->setPalette(resultPalette);
    txtResult->document()->setDocumentMargin(2);
    auto* bottomLayout = new QVBoxLayout(pnlBottom);
    bottomLayout->setContentsMargins(6, 0, 6, 4);
    bottomLayout->addWidget(txtResult);

    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setObjectName("splitter");
    auto* gridHost = new QWidget(splitter_);
    auto* gridLayout = new QVBoxLayout(gridHost);
    gridLayout->setContentsMargins(6, 2, 6, 0);
    gridLayout->addWidget(gvData);
    splitter_->addWidget(gridHost);
    splitter_->addWidget(pnlBottom);
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(4);
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    pnlBottom->setMinimumHeight(60);
    gridHost->setMinimumHeight(90);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTop);
    layout->addWidget(splitter_, 1);

    // The particulars: numbers, lists and the check box recalculate; names and remarks
    // only mark the document changed.
    binder_ = new shell::TBinder(this, [this] { CalculateAll(); });
    binder_->Bind(doc_->Particulars, ParticularsFields(), [](const shell::TFieldInfo& f) {
        return f.Kind == shell::TFieldKind::Text ? shell::MarksChanged : shell::Recalculates;
    });
    connect(model_, &shell::TGridModel::CellEdited, this, [this] { gvDataEditValueChanged(); });
    // Deleting a row changes the document as much as editing one: it is marked changed
    // and recalculated, so that closing never drops a deletion without asking.
    connect(gvData, &shell::TGridView::RowDeleted, this, [this] { gvDataEditValueChanged(); });

    FormCreate();
    ShowDocument();
    FitResultArea();
}

void TfrmLashing::FormCreate()
{
    lblFriction->setText(QString::fromUtf8("Coefficient of friction ( \u03BC )"));
}

void TfrmLashing::ShowDocument()
{
    loading_ = true;
    binder_->Show();
    model_->Reload();
    ShowResults();
    loading_ = false;
}

void TfrmLashing::ShowResults()
{
    QStringList lines;
    for (const std::string& line : doc_->ResultLines)
        lines << QString::fromStdString(line);
    txtResult->setUpdatesEnabled(false);
    ShowInColumns(txtResult, lines);
    txtResult->setUpdatesEnabled(true);
    model_->RefreshAll();
}

void TfrmLashing::FitResultArea()
{
    // Room for the eleven result lines; the grid takes the rest and, with the rows and
    // the new-row line of a new document, needs no more than what is left at the default
    // window size.
    const int lines = 11;
    const QFontMetrics fm(txtResult->font());
    const int text = lines * fm.lineSpacing() + 2 * static_cast<int>(txtResult->document()->documentMargin()) +
                     2 * txtResult->frameWidth() + 4;
    QWidget* bottom = splitter_->widget(1);
    const QMargins m = bottom->layout()->contentsMargins();
    const int wanted = text + m.top() + m.bottom();
    const int total = std::max(splitter_->height(), wanted + gvData->FullHeight());
    splitter_->setSizes({total - wanted, wanted});
}

void TfrmLashing::resizeEvent(QResizeEvent* event)
{
    TfrmBase::resizeEvent(event);
    if (!fitted_ && isVisible()) {
        fitted_ = true;
        FitResultArea();
    }
}

void TfrmLashing::gvDataEditValueChanged()
{
    if (loading_)
        return;
    emit Changed();
    CalculateAll();
}

void TfrmLashing::SetupUI()
{
    doc_->SetupUI();
    ShowDocument();
}

void TfrmLashing::SaveVoyage(const std::string& fileName)
{
    doc_->SaveVoyage(fileName);
}

void TfrmLashing::OpenVoyage(const std::string& fileName)
{
    doc_->OpenVoyage(fileName);
    ShowDocument();
}

void TfrmLashing::CalculateAll()
{
    // Shown either way: a calculation that cannot run has cleared its results.
    doc_->CalculateAll();
    ShowResults();
    gvData->Footer()->update(); // the totals follow the rows
}

void TfrmLashing::FillReportTable()
{
    tblData_ = doc_->FillReportTable();
}

shell::TReportSource TfrmLashing::ReportSource()
{
    return LashingReportSource(*doc_, templatesFolder_);
}

void TfrmLashing::PreviewReport()
{
    FillReportTable();
    shell::PreviewReport(ReportSource());
}

void TfrmLashing::PrintReport()
{
    FillReportTable();
    shell::PrintReport(ReportSource());
}

void TfrmLashing::ExportAsText()
{
    FillReportTable();
    shell::ExportReportAsText(ReportSource());
}

} // namespace tessaly
