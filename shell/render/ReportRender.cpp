/*
 * Turns a prepared report into painted pages and PDF bytes. Every item's position and size is in
 * millimetres and is multiplied by the caller's pxPerMm, so the same drawing code serves a screen,
 * a printer or the PDF writer. ReportPdf puts a 600 dpi QPdfWriter over an in-memory buffer, gives
 * it the layout from ReportPageLayout, and passes its painter to RenderReportPages, which opens
 * one device page per report page and draws each one with RenderReportPage. SaveReportPdf clamps
 * the page range and hands the bytes to the atomic file. QtTextMeasure gives the engine real font
 * widths through RunReportWithFonts.
 */
#include "ReportRender.h"

#include "shell/core/AtomicFile.h"
#include "shell/core/Error.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace shell {

namespace {

// A point is 1/72 inch and an inch is 25.4 mm, so one point is about 0.3528 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;
// Room between a frame and its text, mm.
constexpr double kPadding = 0.8;

// The size is not set here; each caller sets it in its own unit: a pixel size for measuring, a
// point size for drawing.
QFont MakeFont(const TReportFont& f)
{
    QFont font(QString::fromStdString(f.Family));
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

QPageLayout ReportPageLayout(const TPreparedReport& report)
{
    // The size is always given short side by long side, and the orientation says which one runs
    // across. A 297 by 210 report becomes a 210 by 297 page in landscape; FuzzyMatch lets a
    // near-standard size snap to the standard one.
    double w = std::min(report.PageWidth, report.PageHeight);
    double h = std::max(report.PageWidth, report.PageHeight);
    return QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       report.PageWidth > report.PageHeight ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

TTextMeasure QtTextMeasure()
{
    return [](const std::string& text, const TReportFont& f) {
        // Measured at 100 pixels per point, so hinting at small sizes does not distort it.
        QFont font = MakeFont(f);
        // Example: a 10 pt font is measured at 1000 px. An advance of 5000 px gives 50 pt, 50 ×
        // 0.3528 = 17.64 mm, plus 0.8 mm of padding on each side = 19.24 mm.
        font.setPixelSize(static_cast<int>(std::lround(f.Size * 100)));
        QFontMetricsF metrics(font);
        return metrics.horizontalAdvance(QString::fromStdString(text)) / 100.0 * kMmPerPoint + 2 * kPadding;
    };
}

void RenderReportPage(QPainter& painter, const TPreparedReport& report, int page, double pxPerMm)
{
    // A page number outside the report draws nothing.
    if (page < 0 || page >= static_cast<int>(report.Pages.size()))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    auto rectOf = [&](const TPreparedItem& item) {
        return QRectF(item.X * pxPerMm, item.Y * pxPerMm, item.W * pxPerMm, item.H * pxPerMm);
    };
    auto penOf = [&](double widthMm) {
        QPen pen(Qt::black);
        // A width below 0.05 mm, including zero, is raised to 0.05 mm, so every frame and line
        // stays visible.
        pen.setWidthF(std::max(0.05, widthMm) * pxPerMm);
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    };
    for (const auto& item : report.Pages[page].Items) {
        QRectF rect = rectOf(item);
        switch (item.Kind) {
        case TReportItem::TKind::Line:
            painter.setPen(penOf(item.LineWidth));
            painter.drawLine(QPointF(item.X * pxPerMm, item.Y * pxPerMm),
                             QPointF((item.X + item.W) * pxPerMm, (item.Y + item.H) * pxPerMm));
            break;
        case TReportItem::TKind::Box:
            if (item.Shade)
                painter.fillRect(rect, QColor(230, 230, 230));
            painter.setPen(penOf(item.LineWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
            break;
        case TReportItem::TKind::Text: {
            if (item.Shade)
                painter.fillRect(rect, QColor(230, 230, 230));
            if (item.Frame) {
                painter.setPen(penOf(item.LineWidth));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect);
            }
            QFont font = MakeFont(item.Font);
            // Point sizes are relative to the device's resolution; pxPerMm carries the zoom.
            double deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 96;
            // Example: on a 600 dpi PDF, pxPerMm is 600/25.4 ≈ 23.62, so 10 × 23.62 × 25.4 / 600 =
            // 10 pt. On a 96 dpi screen at 96/25.4 px per mm it is also 10 pt. Doubling pxPerMm
            // doubles the size.
            font.setPointSizeF(item.Font.Size * pxPerMm * 25.4 / deviceDpi);
            painter.setFont(font);
            painter.setPen(Qt::black);
            QStringList lines = QString::fromStdString(item.Text).split('\n');
            // This is the same spacing the engine laid the lines out with. Each line gets its own
            // band of this height.
            double lineHeight = ReportLineHeight(item.Font) * pxPerMm;
            double blockHeight = lineHeight * lines.size();
            // Padding narrows the box only at the sides. If Middle or Bottom is used with a block
            // taller than the box, the offset turns negative and the block starts above the box.
            QRectF inner = rect.adjusted(kPadding * pxPerMm, 0, -kPadding * pxPerMm, 0);
            double top = inner.top();
            if (item.VAlign == TVAlign::Middle)
                top += (inner.height() - blockHeight) / 2;
            else if (item.VAlign == TVAlign::Bottom)
                top += inner.height() - blockHeight;
            // Each line is centred in its own band and is never wrapped here, because the engine
            // has already split the text at '\n'.
            int flags = Qt::AlignVCenter | Qt::TextSingleLine;
            flags |= item.HAlign == THAlign::Right ? Qt::AlignRight
                     : item.HAlign == THAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft;
            painter.save();
            // The clip is the box grown by 0.2 mm at the sides and 0.5 mm at top and bottom. Glyph
            // overhangs survive, but text cannot run far into its neighbours.
            painter.setClipRect(rect.adjusted(-0.2 * pxPerMm, -0.5 * pxPerMm, 0.2 * pxPerMm, 0.5 * pxPerMm));
            for (int k = 0; k < lines.size(); ++k)
                painter.drawText(QRectF(inner.left(), top + k * lineHeight, inner.width(), lineHeight), flags, lines[k]);
            painter.restore();
            break;
        }
        }
    }
    painter.restore();
}

QByteArray ReportPdf(const TPreparedReport& report, int first, int last)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setTitle(QString::fromStdString(report.Title));
        writer.setCreator(QStringLiteral("Orvanel"));
        writer.setPageLayout(ReportPageLayout(report));
        QPainter painter;
        // If painting cannot start, the function throws and no bytes are returned.
        if (!painter.begin(&writer))
            throw Error("The PDF writer could not be started.");
        // At 600 dpi this is about 23.62 pixels per millimetre.
        RenderReportPages(painter, writer, report, first, last, writer.resolution() / 25.4);
        painter.end();
    }
    return pdf;
}

void SaveReportPdf(const TPreparedReport& report, const std::string& fileName, int first, int last)
{
    // The target is judged before the pages are drawn: a file that may not be replaced is
    // refused at once. The PDF is made in memory and goes to disk in one piece.
    TAtomicFile file(fileName);
    const int pages = static_cast<int>(report.Pages.size());
    // Example for a 5-page report: first 0 becomes 1, and last 0 or last 9 becomes 5. An empty
    // report gives 1..0, which draws no page.
    const QByteArray pdf = ReportPdf(report, std::max(first, 1), last <= 0 ? pages : std::min(last, pages));
    file.Write(std::string_view(pdf.constData(), static_cast<size_t>(pdf.size())));
    file.Commit();
}

void RenderReportPages(QPainter& painter, QPagedPaintDevice& device, const TPreparedReport& report,
                       int first, int last, double pxPerMm)
{
    for (int p = first; p <= last; ++p) {
        // A new page is started only between pages, because painter.begin already opened the first
        // one.
        if (p > first)
            device.newPage();
        // Report pages are numbered from 1, but the Pages vector is indexed from 0.
        RenderReportPage(painter, report, p - 1, pxPerMm);
    }
}

TPreparedReport RunReportWithFonts(const TReportSource& source, const TReportPageSetup& setup)
{
    // Wrapping is measured with the same Qt fonts that RenderReportPage draws with, so wrapped
    // lines fit their boxes.
    return RunReport(source, setup, QtTextMeasure());
}

} // namespace shell
