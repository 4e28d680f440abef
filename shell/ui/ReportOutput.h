#pragma once
// The three report outputs of every document form. Each loads the template from the
// Templates folder anew; a missing template shows "Unable to find '<name>' file." with a
// single OK button and nothing else happens. Errors inside a template are shown in the
// engine's own words; the document is never affected.

#include "shell/core/ReportData.h"

#include <string>

namespace shell {

struct TPreparedReport;

struct TReportOptions {
    bool QuickExport = true; // the preview's quick-export button (a program may leave it out)
};

// The modal preview window (print, export, zoom, page setup, navigation), at zoom 1.0.
void PreviewReport(const TReportSource& source, const TReportOptions& options = {});
// The print dialog, then the printer chosen there (the default printer unless changed).
void PrintReport(const TReportSource& source);
// Asks for a file name (an existing file is replaced only when the user says so), writes
// the plain text and opens the file with its associated program.
void ExportReportAsText(const TReportSource& source);
// The same for a PDF file.
void ExportReportAsPdf(const TReportSource& source);

// The document the report commands run for, as the main window keeps it: its file, or the
// untitled name in the Archive folder for a document never saved. The export dialogs open
// in its folder and propose its name with ".txt" or ".pdf". Empty (no main window): the
// report's title is proposed.
void SetReportDocument(const std::string& documentFile);

// The export steps on a report already prepared (the preview's export buttons).
void ExportPreparedReportAsText(const TPreparedReport& report);
void ExportPreparedReportAsPdf(const TPreparedReport& report);

} // namespace shell
