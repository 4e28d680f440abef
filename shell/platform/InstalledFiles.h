#pragma once
// Files shipped with the programs, found from the folder of the running executable. The
// installed layout is <prefix>/lib/orvanel/<program> beside "OrvanelSuite.chm", with
// <prefix>/share/orvanel/templates and <prefix>/share/doc/orvanel/html; the build folder
// mirrors it around build/bin.

#include <string>

namespace shell {

// The shipped report templates ("" when none is found).
std::string InstalledTemplatesFolder();

// What the help command opens for the help file `chmFile`: the file itself, unless no
// program on this desktop shows CHM files and the manual's HTML copy is installed beside
// it (<chm folder>/../../share/doc/orvanel/html/index.html): then that page.
std::string HelpTarget(const std::string& chmFile);
// The same decision with the viewer question answered.
std::string HelpTarget(const std::string& chmFile, bool chmViewerInstalled);

} // namespace shell
