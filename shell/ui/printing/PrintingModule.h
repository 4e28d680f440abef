#pragma once
// The functions of the printing module (PrintingModule.cpp, built as a module of its own):
// all the programs do with Qt's print support. The programs load the module when they
// first print or set up a page (shell/ui/Printing.h), so that starting one does not load
// and relocate Qt's print support. A QPrinter is opaque to the programs: they paint on
// it as the QPagedPaintDevice it is.

class QPagedPaintDevice;
class QPrinter;
class QString;
class QWidget;

namespace shell {

struct TPrintingModule {
    int Version; // kPrintingModuleVersion of the module's build
    QPrinter* (*NewPrinter)(); // high resolution
    void (*DeletePrinter)(QPrinter* printer);
    QPagedPaintDevice* (*Device)(QPrinter* printer);
    // Full-page drawing (the report has its own margins), the document's name in the queue.
    void (*StartDocument)(QPrinter* printer, const QString& name);
    // The pages the print dialog selected; false when it selected all.
    bool (*SelectedPages)(const QPrinter* printer, int* from, int* to);
    int (*Resolution)(const QPrinter* printer); // dots per inch
    void (*PrintToPdfFile)(QPrinter* printer, const QString& file);
    // The PDF file the printer writes instead of paper ("print to file"); empty for paper.
    QString (*OutputFile)(const QPrinter* printer);
    bool (*PrintDialog)(QPrinter* printer, int pageCount, QWidget* parent);
    bool (*PageSetupDialog)(QPrinter* printer, QWidget* parent);
};

constexpr int kPrintingModuleVersion = 2;

} // namespace shell

// The module's one entry point.
extern "C" const shell::TPrintingModule* OrvanelPrintingModule();
