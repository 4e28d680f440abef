/*
 * Reaches Qt's print support only through a printing module, which is loaded from a library beside
 * the program the first time anything here needs it. Each function resolves Module() and forwards
 * the QPrinter pointer to one of the module's functions, so this file never calls QPrinter members
 * itself. PrintPreparedReport combines the module's chosen page range and output file with the
 * report renderer. A print to file is written through SaveReportPdf; otherwise the pages are
 * painted on the module's paint device.
 */
#include "Printing.h"

#include "ReportRender.h"
#include "printing/PrintingModule.h"
#include "shell/core/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace shell {

namespace {

// The module beside the program (in the build folder, beside the test programs too),
// loaded once and kept.
const TPrintingModule& Module()
{
    // Set only after a successful load and version check. A failed load throws and leaves it null,
    // so the next call tries again.
    static const TPrintingModule* module = nullptr;
    if (module)
        return *module;
    QLibrary library(QDir(QCoreApplication::applicationDirPath()).filePath("orvanel-printing"));
    using TEntry = const TPrintingModule* (*)();
    auto entry = reinterpret_cast<TEntry>(library.resolve("OrvanelPrintingModule"));
    // Without the entry point, nothing is printed. The library's error text is carried in the
    // thrown Error.
    if (!entry)
        throw Error("Printing is not available: " + library.errorString().toStdString(),
                    library.errorString().toStdString());
    const TPrintingModule* found = entry();
    // A module built against a different kPrintingModuleVersion is refused, because its function
    // table may not match the layout this program expects.
    if (!found || found->Version != kPrintingModuleVersion)
        throw Error("Printing is not available: the printing module does not match the program.");
    module = found;
    return *module;
}

} // namespace

void TPrinterDeleter::operator()(QPrinter* printer) const
{
    // A null printer is ignored. Otherwise the module that created the printer also deletes it.
    if (printer)
        Module().DeletePrinter(printer);
}

TPrinterPtr NewPrinter()
{
    return TPrinterPtr(Module().NewPrinter());
}

QPageLayout PrinterPageLayout(QPrinter& printer)
{
    // The page layout is read from the printer's paint device, as returned by the module.
    return Module().Device(&printer)->pageLayout();
}

void SetPrinterPageLayout(QPrinter& printer, const QPageLayout& layout)
{
    Module().Device(&printer)->setPageLayout(layout);
}

void PrintToPdfFile(QPrinter& printer, const QString& file)
{
    Module().PrintToPdfFile(&printer, file);
}

bool ShowPrintDialog(QPrinter& printer, int pageCount, QWidget* parent)
{
    return Module().PrintDialog(&printer, pageCount, parent);
}

bool ShowPageSetupDialog(QPrinter& printer, QWidget* parent)
{
    return Module().PageSetupDialog(&printer, parent);
}

void PrintPreparedReport(QPrinter& printer, const TPreparedReport& report)
{
    const TPrintingModule& module = Module();
    module.StartDocument(&printer, QString::fromStdString(report.Title));
    // The default range is the whole report, 1 to the page count.
    int first = 1, last = static_cast<int>(report.Pages.size());
    int from = 0, to = 0;
    // Applies the user's page range. A `to` of 0 or less leaves the end of the range open.
    // Example: with 10 pages, 3..0 prints pages 3 to 10, and 2..50 prints pages 2 to 10.
    if (module.SelectedPages(&printer, &from, &to)) {
        first = std::max(first, from);
        last = std::min(last, to > 0 ? to : last);
    }
    // "Print to file" writes a PDF: through the suite's own writer, with the rules of every
    // file the programs write, rather than the printer's plain overwrite.
    const QString file = module.OutputFile(&printer);
    // A chosen output file bypasses painting entirely and returns once the PDF is written.
    if (!file.isEmpty()) {
        SaveReportPdf(report, file.toStdString(), first, last);
        return;
    }
    QPagedPaintDevice* device = module.Device(&printer);
    QPainter painter;
    // If the painter cannot begin on the device, an Error is thrown and nothing is printed.
    if (!painter.begin(device))
        throw Error("The printer could not be started.");
    // The renderer takes dots per millimetre: a 1200 dpi printer gives 1200 / 25.4 ≈ 47.2.
    RenderReportPages(painter, *device, report, first, last, module.Resolution(&printer) / 25.4);
    painter.end();
}

} // namespace shell
