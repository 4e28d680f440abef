/*
 * Shows a prepared report in a modal dialog: a toolbar of print, export, zoom, page setup and page
 * navigation commands above a scroll area holding a TReportPagesView. The view reads the report
 * and the zoom from its owner on every call, so after either one changes the dialog only has to
 * call UpdateSize and scroll. The current page is not stored; it is derived from the vertical
 * scroll position. CurrentPage computes it, GoToPage scrolls to it, and UpdateNavigation refreshes
 * the spin box and label. Page setup runs the prepare callback again with the chosen paper and
 * replaces the report shown.
 */
#include "ReportPreview.h"

#include "Platform.h"
#include "ReportOutput.h"
#include "ReportRender.h"

#include "shell/core/Error.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace shell {

namespace {
// This gap also sets the page pitch: each page occupies its height plus kGap vertically.
constexpr int kGap = 12; // pixels around and between pages
}

// The pages one under another on a grey desk, drawn at the preview's zoom.
class TReportPagesView : public QWidget {
public:
    // Created without a parent, because QScrollArea::setWidget reparents it into the scroll area.
    explicit TReportPagesView(TfrmReportPreview* owner) : QWidget(nullptr), owner_(owner)
    {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(pal);
    }

    // Converts millimetres to screen pixels at the current zoom. Example: at 96 dpi and zoom 1
    // this gives 3.78, so an A4 width of 210 mm is 794 pixels.
    double PxPerMm() const { return logicalDpiX() / 25.4 * owner_->Zoom(); }
    int PageWidthPx() const { return static_cast<int>(std::lround(owner_->Report().PageWidth * PxPerMm())); }
    int PageHeightPx() const { return static_cast<int>(std::lround(owner_->Report().PageHeight * PxPerMm())); }
    // Example: with pages 1123 pixels high, page index 2 starts at 12 + 2 × 1135 = 2282.
    int PageTop(int index) const { return kGap + index * (PageHeightPx() + kGap); }

    void UpdateSize()
    {
        int pages = static_cast<int>(owner_->Report().Pages.size());
        // The height fits every page plus a gap below each one. Example: 3 pages of 1123 pixels
        // give 12 + 3 × 1135 = 3417.
        resize(PageWidthPx() + 2 * kGap, kGap + pages * (PageHeightPx() + kGap));
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const auto& report = owner_->Report();
        // Centres the page column horizontally, but never closer than kGap to the left edge when
        // the view is narrow.
        int x = std::max(kGap, (width() - PageWidthPx()) / 2);
        for (int p = 0; p < static_cast<int>(report.Pages.size()); ++p) {
            QRect page(x, PageTop(p), PageWidthPx(), PageHeightPx());
            // Only pages that touch the area being repainted are drawn.
            if (!page.intersects(event->rect()))
                continue;
            // A shadow offset by 3 pixels is drawn before the white page, so the page covers all
            // of it except the lower-right edges.
            painter.fillRect(page.translated(3, 3), QColor(90, 90, 90));
            painter.fillRect(page, Qt::white);
            painter.save();
            // Translating and clipping let the renderer draw from the origin without spilling onto
            // neighbouring pages or the desk.
            painter.translate(page.topLeft());
            painter.setClipRect(QRect(QPoint(0, 0), page.size()));
            RenderReportPage(painter, report, p, PxPerMm());
            painter.restore();
        }
    }

private:
    TfrmReportPreview* owner_;
};

TfrmReportPreview::TfrmReportPreview(TPreparedReport report, TPrepare prepare, bool quickExport, QWidget* parent)
    : QDialog(parent), report_(std::move(report)), prepare_(std::move(prepare))
{
    setObjectName("frmReportPreview");
    setWindowTitle(report_.Title.empty() ? QStringLiteral("Preview") : QString::fromStdString(report_.Title) + " - Preview");
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setModal(true);

    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName("tbPreview");
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);

    QAction* actPrint = toolBar_->addAction("&Print...", this, &TfrmReportPreview::PrintCommand);
    actPrint->setObjectName("actPrint");
    actPrint->setShortcut(QKeySequence::Print);

    auto* exportMenu = new QMenu(this);
    QAction* actText = exportMenu->addAction("Plain &Text File...", this, &TfrmReportPreview::ExportTextCommand);
    actText->setObjectName("actExportText");
    QAction* actPdf = exportMenu->addAction("P&DF File...", this, &TfrmReportPreview::ExportPdfCommand);
    actPdf->setObjectName("actExportPdf");
    auto* btnExport = new QToolButton(this);
    btnExport->setObjectName("btnExport");
    btnExport->setText("&Export");
    btnExport->setMenu(exportMenu);
    btnExport->setPopupMode(QToolButton::InstantPopup);
    toolBar_->addWidget(btnExport);
    if (quickExport) {
        // Quick export runs the same PDF export as the Export menu's PDF entry.
        QAction* actQuick = toolBar_->addAction("&Quick Export (PDF)...", this, &TfrmReportPreview::ExportPdfCommand);
        actQuick->setObjectName("actQuickExport");
    }
    toolBar_->addSeparator();

    // Each zoom step multiplies or divides by 1.25. Example: zooming out from 100% gives 80%, then
    // 64%.
    QAction* actZoomOut = toolBar_->addAction("Zoom &Out", this, [this] { SetZoom(zoom_ / 1.25); });
    actZoomOut->setObjectName("actZoomOut");
    actZoomOut->setShortcut(QKeySequence::ZoomOut);
    cmbZoom_ = new QComboBox(this);
    cmbZoom_->setObjectName("cmbZoom");
    cmbZoom_->setEditable(true);
    cmbZoom_->addItems({"25%", "50%", "75%", "100%", "125%", "150%", "200%", "300%", "Page Width", "Whole Page"});
    // NoInsert keeps typed zoom values from being added to the list of choices.
    cmbZoom_->setInsertPolicy(QComboBox::NoInsert);
    toolBar_->addWidget(cmbZoom_);
    // Picking an entry from the list and pressing Enter in the edit field both go through
    // ZoomFromCombo.
    connect(cmbZoom_, &QComboBox::textActivated, this, [this] { ZoomFromCombo(); });
    connect(cmbZoom_->lineEdit(), &QLineEdit::returnPressed, this, [this] { ZoomFromCombo(); });
    QAction* actZoomIn = toolBar_->addAction("Zoom &In", this, [this] { SetZoom(zoom_ * 1.25); });
    actZoomIn->setObjectName("actZoomIn");
    actZoomIn->setShortcut(QKeySequence::ZoomIn);
    toolBar_->addSeparator();
    QAction* actSetup = toolBar_->addAction("Page &Setup...", this, &TfrmReportPreview::PageSetupCommand);
    actSetup->setObjectName("actPageSetup");
    toolBar_->addSeparator();

    QAction* actFirst = toolBar_->addAction("|<", this, [this] { GoToPage(1); });
    actFirst->setObjectName("actFirstPage");
    actFirst->setToolTip("First page");
    // Steps are relative to the derived current page. GoToPage clamps the target, so at the first
    // or last page the view stays where it is.
    QAction* actPrior = toolBar_->addAction("<", this, [this] { GoToPage(CurrentPage() - 1); });
    actPrior->setObjectName("actPriorPage");
    actPrior->setToolTip("Previous page");
    actPrior->setShortcut(QKeySequence::MoveToPreviousPage);
    spnPage_ = new QSpinBox(this);
    spnPage_->setObjectName("spnPage");
    // The maximum is set later, by UpdateNavigation, once the page count is applied.
    spnPage_->setMinimum(1);
    toolBar_->addWidget(spnPage_);
    lblPages_ = new QLabel(this);
    lblPages_->setObjectName("lblPages");
    toolBar_->addWidget(lblPages_);
    connect(spnPage_, &QSpinBox::editingFinished, this, [this] { GoToPage(spnPage_->value()); });
    QAction* actNext = toolBar_->addAction(">", this, [this] { GoToPage(CurrentPage() + 1); });
    actNext->setObjectName("actNextPage");
    actNext->setToolTip("Next page");
    actNext->setShortcut(QKeySequence::MoveToNextPage);
    QAction* actLast = toolBar_->addAction(">|", this, [this] { GoToPage(static_cast<int>(report_.Pages.size())); });
    actLast->setObjectName("actLastPage");
    actLast->setToolTip("Last page");
    toolBar_->addSeparator();
    // Close rejects the dialog, which ends the caller's exec().
    QAction* actClose = toolBar_->addAction("&Close", this, &QDialog::reject);
    actClose->setObjectName("actClose");

    view_ = new TReportPagesView(this);
    view_->setObjectName("viewPages");
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("scrollPages");
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // Every scroll updates the page number and the page count label.
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { UpdateNavigation(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(scroll_);

    // Large enough to show a page at its real size where the screen allows.
    QSize want(static_cast<int>(report_.PageWidth / 25.4 * logicalDpiX()) + 80, 900);
    if (QScreen* screen = this->screen())
        want = want.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(want);
    // This comes last because SetZoom uses the view, the scroll area, the spin box and the combo
    // box, and it sets the first size, the zoom text and the page.
    SetZoom(1.0);
}

TfrmReportPreview::~TfrmReportPreview() = default;

void TfrmReportPreview::SetZoom(double zoom)
{
    // The zoom is kept between 10% and 500%, whatever the source.
    zoom_ = std::clamp(zoom, 0.1, 5.0);
    // Until UpdateNavigation first sets the label, as during construction, page 1 is used. After
    // that, the page being viewed stays in view across zoom changes.
    int page = spnPage_ && lblPages_ && !lblPages_->text().isEmpty() ? CurrentPage() : 1;
    view_->UpdateSize();
    // The combo shows the rounded percentage. Example: zoom 0.64 shows "64%".
    cmbZoom_->setEditText(QString::number(std::lround(zoom_ * 100)) + "%");
    GoToPage(page);
}

void TfrmReportPreview::ZoomFromCombo()
{
    QString text = cmbZoom_->currentText().trimmed();
    // The usable width and height are the viewport's size minus a gap on each side.
    double viewportW = scroll_->viewport()->width() - 2 * kGap;
    double viewportH = scroll_->viewport()->height() - 2 * kGap;
    double pxPerMmAt1 = logicalDpiX() / 25.4;
    if (text == "Page Width") {
        // Example: a 900-pixel viewport leaves 876 pixels, and a 210 mm page at 3.78 pixels per mm
        // is 794 pixels, so the zoom becomes about 1.10.
        SetZoom(viewportW / (report_.PageWidth * pxPerMmAt1));
    } else if (text == "Whole Page") {
        // Takes the smaller of the width and height fits, so the whole page is visible in both
        // directions.
        SetZoom(std::min(viewportW / (report_.PageWidth * pxPerMmAt1), viewportH / (report_.PageHeight * pxPerMmAt1)));
    } else {
        // Example: "150%" zooms to 1.5. Text that does not parse, or is zero or negative, calls
        // SetZoom(zoom_) so the combo shows the current value again.
        text.remove('%');
        bool ok = false;
        double percent = text.toDouble(&ok);
        if (ok && std::isfinite(percent) && percent > 0)
            SetZoom(percent / 100.0);
        else
            SetZoom(zoom_);
    }
}

int TfrmReportPreview::CurrentPage() const
{
    int pages = static_cast<int>(report_.Pages.size());
    // The current page is the one under a point one third of the way down the viewport. Example:
    // with a step of 1135, a scroll of 1200 and a viewport of 600, y is 1400, giving (1400 − 12) /
    // 1135 + 1 = page 2.
    int y = scroll_->verticalScrollBar()->value() + scroll_->viewport()->height() / 3;
    int step = view_->PageHeightPx() + kGap;
    // A step of zero or less is guarded against, to avoid dividing by zero.
    int page = step > 0 ? (y - kGap) / step + 1 : 1;
    // The result is always a valid page number; an empty report gives page 1.
    return std::clamp(page, 1, std::max(1, pages));
}

void TfrmReportPreview::GoToPage(int page)
{
    int pages = static_cast<int>(report_.Pages.size());
    page = std::clamp(page, 1, std::max(1, pages));
    // Scrolls so that half a gap shows above the page. Example: page 2 scrolls to PageTop(1) − 6.
    scroll_->verticalScrollBar()->setValue(view_->PageTop(page - 1) - kGap / 2);
    // UpdateNavigation runs first so the spin box maximum is current; the later setValue then sets
    // the target page even while the spin box has focus.
    UpdateNavigation();
    spnPage_->setValue(page);
}

void TfrmReportPreview::UpdateNavigation()
{
    int pages = static_cast<int>(report_.Pages.size());
    spnPage_->setMaximum(std::max(1, pages));
    // While the user is typing in the spin box, scrolling does not overwrite the number being
    // typed.
    if (!spnPage_->hasFocus())
        spnPage_->setValue(CurrentPage());
    lblPages_->setText(QString(" of %1 ").arg(pages));
}

void TfrmReportPreview::PrintCommand()
{
    // The printer is created on the first Print or Page Setup and kept for the dialog's lifetime,
    // so a later print starts from the choices made earlier.
    if (!printer_)
        printer_ = NewPrinter();
    // The layout is reset to the report's paper before every print dialog.
    SetPrinterPageLayout(*printer_, ReportPageLayout(report_));
    if (!Platform().PrintDialog(*printer_, static_cast<int>(report_.Pages.size())))
        return;
    try {
        PrintPreparedReport(*printer_, report_);
    } catch (const Error& e) {
        Platform().MessageBox("", e.what(), TMsgType::Error, TMsgButtons::OK);
    }
}

void TfrmReportPreview::ExportTextCommand()
{
    ExportPreparedReportAsText(report_);
}

void TfrmReportPreview::ExportPdfCommand()
{
    ExportPreparedReportAsPdf(report_);
}

void TfrmReportPreview::PageSetupCommand()
{
    if (!printer_)
        printer_ = NewPrinter();
    // The dialog shows the report's paper; its answer becomes the paper of a new layout.
    double portraitW = std::min(report_.PageWidth, report_.PageHeight);
    double portraitH = std::max(report_.PageWidth, report_.PageHeight);
    // FuzzyMatch lets Qt match a size close to a standard paper size to that standard size.
    SetPrinterPageLayout(*printer_, QPageLayout(QPageSize(QSizeF(portraitW, portraitH), QPageSize::Millimeter, QString(),
                                                  QPageSize::FuzzyMatch),
                                        report_.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                        QMarginsF(report_.MarginLeft, report_.MarginTop, report_.MarginRight,
                                                  report_.MarginBottom),
                                        QPageLayout::Millimeter));
    // If the dialog is cancelled, the report is unchanged; the printer keeps the layout set just
    // above.
    if (!Platform().PageSetupDialog(*printer_))
        return;
    QPageLayout layout = PrinterPageLayout(*printer_);
    QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    TReportPageSetup setup;
    // The chosen paper is converted back to portrait width and height plus an orientation flag,
    // the same form the report itself uses.
    setup.PageWidth = std::min(size.width(), size.height());
    setup.PageHeight = std::max(size.width(), size.height());
    setup.Landscape = layout.orientation() == QPageLayout::Landscape ? 1 : 0;
    setup.MarginLeft = margins.left();
    setup.MarginTop = margins.top();
    setup.MarginRight = margins.right();
    setup.MarginBottom = margins.bottom();
    // Without a prepare callback, the chosen layout stays on the printer only and the report is
    // not laid out again.
    if (!prepare_)
        return;
    try {
        // The report is prepared first. setup_ and report_ are replaced only if that succeeds, so
        // a failed run keeps the previous report on screen.
        TPreparedReport again = prepare_(setup);
        setup_ = setup;
        report_ = std::move(again);
        Relayout();
    } catch (const Error& e) {
        Platform().MessageBox("", e.what(), TMsgType::Error, TMsgButtons::OK);
    }
}

void TfrmReportPreview::Relayout()
{
    // Resizes the view for the new paper and page count, then returns to page 1.
    view_->UpdateSize();
    GoToPage(1);
}

} // namespace shell
