#pragma once
// Printers and the print dialogs for the windows. Qt's print support is loaded with the
// printing module (printing/PrintingModule.h) when a program first prints or sets up a
// page, not when it starts; nothing else in the programs touches a QPrinter. A module
// that cannot be loaded throws shell::Error, and nothing is printed.

#include <memory>

class QPagedPaintDevice;
class QPageLayout;
class QPrinter;
class QString;
class QWidget;

namespace shell {

struct TPrinterDeleter {
    void operator()(QPrinter* printer) const;
};
using TPrinterPtr = std::unique_ptr<QPrinter, TPrinterDeleter>;

// A printer at high resolution, the default printer of the system until a dialog changes it.
TPrinterPtr NewPrinter();
QPageLayout PrinterPageLayout(QPrinter& printer);
void SetPrinterPageLayout(QPrinter& printer, const QPageLayout& layout);
// The printer writes that PDF file instead of paper (the scripted platform of the tests).
void PrintToPdfFile(QPrinter& printer, const QString& file);
// Qt's own dialogs, over `parent`.
bool ShowPrintDialog(QPrinter& printer, int pageCount, QWidget* parent);
bool ShowPageSetupDialog(QPrinter& printer, QWidget* parent);

} // namespace shell
