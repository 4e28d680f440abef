// The printing module: Qt's print support behind the functions of PrintingModule.h.
#include "PrintingModule.h"

#include <QDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace shell {

namespace {

QPrinter* NewPrinter()
{
    // Printers made here are freed by DeletePrinter, so new and delete stay within the same
    // module.
    return new QPrinter(QPrinter::HighResolution);
}

void DeletePrinter(QPrinter* printer)
{
    delete printer;
}

QPagedPaintDevice* Device(QPrinter* printer)
{
    // A QPrinter is a QPagedPaintDevice, so this is only an upcast, which the programs cannot do
    // without Qt's print headers.
    return printer;
}

void StartDocument(QPrinter* printer, const QString& name)
{
    printer->setFullPage(true);
    printer->setDocName(name);
}

bool SelectedPages(const QPrinter* printer, int* from, int* to)
{
    // Anything but an explicit page range, or a range starting at 0, counts as all pages; from and
    // to are written only when true is returned.
    if (printer->printRange() != QPrinter::PageRange || printer->fromPage() <= 0)
        return false;
    *from = printer->fromPage();
    *to = printer->toPage();
    return true;
}

int Resolution(const QPrinter* printer)
{
    return printer->resolution();
}

void PrintToPdfFile(QPrinter* printer, const QString& file)
{
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
}

QString OutputFile(const QPrinter* printer)
{
    return printer->outputFormat() == QPrinter::PdfFormat ? printer->outputFileName() : QString();
}

bool PrintDialog(QPrinter* printer, int pageCount, QWidget* parent)
{
    QPrintDialog dialog(printer, parent);
    // Limits the pages the dialog offers to 1 through pageCount.
    dialog.setMinMax(1, pageCount);
    return dialog.exec() == QDialog::Accepted;
}

bool PageSetupDialog(QPrinter* printer, QWidget* parent)
{
    QPageSetupDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// Aggregate initialisation: the functions must follow the order of TPrintingModule's members.
const TPrintingModule kModule = {kPrintingModuleVersion, NewPrinter, DeletePrinter, Device, StartDocument,
                                 SelectedPages, Resolution, PrintToPdfFile, OutputFile, PrintDialog,
                                 PageSetupDialog};

} // namespace

} // namespace shell

// C linkage keeps the name unmangled so it can be looked up by that name; the table is a
// namespace-scope constant, so the returned pointer stays valid.
extern "C" Q_DECL_EXPORT const shell::TPrintingModule* OrvanelPrintingModule()
{
    return &shell::kModule;
}
