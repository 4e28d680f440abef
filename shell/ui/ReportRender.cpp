/*
 * Prints a prepared report on a QPrinter: the print dialog's page range narrows the pages, and
 * RenderReportPages draws them at the printer's resolution divided by 25.4, that is, in dots per
 * millimetre.
 */
#include "ReportRender.h"

#include "shell/core/Error.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace shell {

void PrintPreparedReport(QPrinter& printer, const TPreparedReport& report)
{
    printer.setFullPage(true);
    printer.setDocName(QString::fromStdString(report.Title));
    int first = 1, last = static_cast<int>(report.Pages.size());
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        // A range of 3 to 0 on a 10-page report prints pages 3 to 10.
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error("The printer could not be started.");
    RenderReportPages(painter, printer, report, first, last, printer.resolution() / 25.4);
    painter.end();
}

} // namespace shell
