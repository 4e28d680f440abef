#pragma once
// Report drawing for the windows: everything of shell/render, plus printing, which needs
// Qt's print support and so stays out of the command-line programs.

#include "shell/render/ReportRender.h"

class QPrinter;

namespace shell {

// Prints the pages the printer's range selects (all when none). Throws shell::Error when
// the printer cannot be started.
void PrintPreparedReport(QPrinter& printer, const TPreparedReport& report);

} // namespace shell
