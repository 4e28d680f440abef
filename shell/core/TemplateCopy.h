#pragma once
// The shipped report templates handed to a user: the ones missing from the user's
// Templates folder are copied there, so that every user of the machine gets them without
// an installer writing into anybody's home.

#include <string>
#include <vector>

namespace shell {

// Copies every template ("*.fr3", a regular file) of `sourceFolder` that has no file of
// the same name in `templatesFolder` (created when missing). An existing file is never
// replaced, whatever it holds: the user may have edited it. A copy appears whole or not
// at all. Faults (no source folder, a folder that cannot be written) copy nothing more
// and are not reported: a missing template shows when a report needs it. Returns the file
// names copied.
std::vector<std::string> CopyMissingTemplates(const std::string& sourceFolder, const std::string& templatesFolder);

} // namespace shell
