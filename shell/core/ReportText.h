#pragma once
// Plain-text export of a prepared report, as a surveyor pastes it into an e-mail: no page
// breaks, frames or empty lines; the page header and footer are left out (they belong to
// paper); the columns of a table come out aligned. UTF-8, lines end in "\n".

#include "ReportEngine.h"

#include <string>

namespace shell {

std::string ReportToText(const TPreparedReport& report);

// Writes the text export to a file through the atomic writer, with its rules: a link is
// followed, a read-only or non-regular target is refused, permissions are kept, and a
// failed write leaves the old file as it was. Throws shell::Error
// "Cannot create file "<name>". <reason>".
void SaveReportText(const TPreparedReport& report, const std::string& fileName);

} // namespace shell
