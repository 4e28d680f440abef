/*
 * Runs a document form's report commands. Each entry point prepares the report anew from its
 * source; any failure is shown in an error box and ends the command, and otherwise the report is
 * previewed, printed or exported. Both exports go through ExportTo. It proposes a name, either
 * from the document set by SetReportDocument or from the report title, then asks through the
 * platform's save dialog and confirms before overwriting. Finally it writes the file and opens it
 * with its associated program. All user interaction goes through Platform(), so the scripted
 * platform can drive every step in tests.
 */
#include "ReportOutput.h"

#include "Platform.h"
#include "Printing.h"
#include "ReportPreview.h"
#include "ReportRender.h"

#include "shell/core/Error.h"
#include "shell/core/ReportText.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>

#include <exception>
#include <filesystem>
#include <optional>

namespace shell {

namespace {

void ShowError(const std::string& text)
{
    Platform().MessageBox("", text, TMsgType::Error, TMsgButtons::OK);
}

// Loads the template anew and prepares the report; any fault is shown and ends the run.
std::optional<TPreparedReport> Prepare(const TReportSource& source, const TReportPageSetup& setup = {})
{
    // The template is checked before the run, so a missing template shows its own message rather
    // than the engine's exception text.
    if (!ReportTemplateExists(source)) {
        ShowError(source.MissingTemplateMessage());
        return std::nullopt;
    }
    try {
        return RunReportWithFonts(source, setup);
    } catch (const std::exception& e) {
        ShowError(e.what());
        return std::nullopt;
    }
}

// Set by SetReportDocument; empty when no document is known.
std::string g_reportDocument;

std::string ProposedName(const TPreparedReport& report, const char* extension)
{
    // The document's stem is used with the new extension. Example: "C:/Docs/Orders.dat" proposes
    // "Orders.pdf".
    if (!g_reportDocument.empty())
        return std::filesystem::path(g_reportDocument).stem().string() + "." + extension;
    std::string base = report.Title.empty() ? "Report" : report.Title;
    // Characters that are not allowed in file names are replaced. Example: the title "Sales 1/2"
    // proposes "Sales 1_2.txt".
    for (char& c : base)
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
            c = '_';
    return base + "." + extension;
}

// An existing file is replaced only when the user says so; otherwise the dialog comes back
// with the name chosen, as a desktop save dialog does.
bool MayReplace(const std::string& fileName)
{
    std::error_code ec;
    // If the existence check itself fails, ec is set and the file is treated as absent, so the
    // save goes ahead without asking.
    if (!std::filesystem::exists(fileName, ec))
        return true;
    // Only Yes allows the overwrite. No, or a closed box, sends the user back to the save dialog.
    return Platform().MessageBox("Confirm Save As",
                                 std::filesystem::path(fileName).filename().string() +
                                     " already exists.\nDo you want to replace it?",
                                 TMsgType::Warning, TMsgButtons::YesNo) == TMsgResult::Yes;
}

// Asks for the file, writes it through `save` and opens it with its associated program.
template <class TSave>
void ExportTo(const TPreparedReport& report, const char* title, const char* extension, const char* filter, TSave save)
{
    TFileDialogOptions options;
    options.Title = title;
    options.DefaultExt = extension;
    options.Filter = filter;
    options.FileName = ProposedName(report, extension);
    if (!g_reportDocument.empty())
        options.InitialDir = std::filesystem::path(g_reportDocument).parent_path().string() + "/";
    std::string fileName;
    // Repeats until the user cancels or chooses a name that is new or confirmed for replacing.
    for (;;) {
        if (!Platform().SaveFileDialog(options, fileName) || fileName.empty())
            return;
        if (MayReplace(fileName))
            break;
        // The dialog reopens in the folder and with the name just refused, rather than the
        // original proposal.
        std::filesystem::path chosen(fileName);
        options.InitialDir = chosen.parent_path().string() + "/";
        options.FileName = chosen.filename().string();
    }
    try {
        // If the write fails, the error is shown and the file is not opened.
        save(report, fileName);
    } catch (const std::exception& e) {
        ShowError(e.what());
        return;
    }
    int code = 0;
    std::string reason;
    // A failure to open is reported, but the written file is kept.
    if (!Platform().ShellOpen(fileName, code, reason))
        ShowError("The file " + fileName + " was written but could not be opened" +
                  (reason.empty() ? std::string(".") : ": " + reason));
}

} // namespace

void SetReportDocument(const std::string& documentFile)
{
    g_reportDocument = documentFile;
}

void ExportPreparedReportAsText(const TPreparedReport& report)
{
    ExportTo(report, "Export to Text", "txt", "Text file (*.txt)|*.txt|All files (*.*)|*.*", SaveReportText);
}

void ExportPreparedReportAsPdf(const TPreparedReport& report)
{
    // A lambda is needed because SaveReportPdf is also called elsewhere with a page range, and
    // default arguments cannot pass through a function pointer.
    ExportTo(report, "Export to PDF", "pdf", "PDF file (*.pdf)|*.pdf|All files (*.*)|*.*",
             [](const TPreparedReport& r, const std::string& fileName) { SaveReportPdf(r, fileName); });
}

void PreviewReport(const TReportSource& source, const TReportOptions& options)
{
    auto report = Prepare(source);
    if (!report)
        return;
    // The preview lays the report out again after a page setup; the source's data belongs
    // to the calling form, which waits for the modal preview to close.
    TfrmReportPreview preview(std::move(*report),
                              [&source](const TReportPageSetup& setup) { return RunReportWithFonts(source, setup); },
                              options.QuickExport, QApplication::activeWindow());
    preview.exec();
}

void PrintReport(const TReportSource& source)
{
    auto report = Prepare(source);
    if (!report)
        return;
    TPrinterPtr printer = NewPrinter();
    // The printer gets the report's paper before the dialog, so the dialog opens with that paper.
    SetPrinterPageLayout(*printer, ReportPageLayout(*report));
    // If the dialog is cancelled, nothing is printed and no message is shown.
    if (!Platform().PrintDialog(*printer, static_cast<int>(report->Pages.size())))
        return;
    try {
        PrintPreparedReport(*printer, *report);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

void ExportReportAsText(const TReportSource& source)
{
    if (auto report = Prepare(source))
        ExportPreparedReportAsText(*report);
}

void ExportReportAsPdf(const TReportSource& source)
{
    if (auto report = Prepare(source))
        ExportPreparedReportAsPdf(*report);
}

} // namespace shell
