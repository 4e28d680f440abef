#pragma once
// Drawing of prepared reports with QPainter: on screen, on paged devices, into PDF. Needs
// only Qt Gui (a QGuiApplication, no widgets), so the command-line programs use it too.

#include "shell/core/ReportEngine.h"

#include <string>

class QByteArray;
class QPageLayout;
class QPagedPaintDevice;
class QPainter;

namespace shell {

// Text widths from the real fonts, so wrapped text fits the lines it is drawn on.
TTextMeasure QtTextMeasure();

// Draws one page; `pxPerMm` maps the paper's millimetres to the painter's pixels, whose
// top-left is the paper's top-left corner.
void RenderReportPage(QPainter& painter, const TPreparedReport& report, int page, double pxPerMm);

// The paper of the report for a printer or PDF writer: its size, its orientation, no
// margins (the report's own margins are part of its pages).
QPageLayout ReportPageLayout(const TPreparedReport& report);

// The report pages first..last (1-based, inclusive) as a PDF document, one PDF page per
// report page.
QByteArray ReportPdf(const TPreparedReport& report, int first, int last);

// Writes the report pages first..last (all of them by default; a last of 0 means the
// report's last page) as a PDF file through the atomic writer, with its rules: a link is
// followed, a read-only or non-regular target is refused, permissions are kept, and a
// failed write leaves the old file as it was. Throws shell::Error
// "Cannot create file "<name>". <reason>".
void SaveReportPdf(const TPreparedReport& report, const std::string& fileName, int first = 1, int last = 0);

// Draws the report pages first..last (1-based, inclusive) on a paged device whose painter
// was begun: one device page per report page. pxPerMm as for RenderReportPage.
void RenderReportPages(QPainter& painter, QPagedPaintDevice& device, const TPreparedReport& report,
                       int first, int last, double pxPerMm);

// Loads and prepares the source's report with the real font metrics. Throws shell::Error
// (the missing-template message, or the engine's message for a faulty template).
TPreparedReport RunReportWithFonts(const TReportSource& source, const TReportPageSetup& setup = {});

} // namespace shell
