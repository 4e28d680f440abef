#pragma once
// Special folders of the user, found the way the desktop publishes them.

#include "shell/core/Folders.h"

#include <string>

namespace shell {

constexpr int CSIDL_PERSONAL = 5;  // the documents folder
constexpr int CSIDL_APPDATA = 26;  // the per-user application data folder

// Path of the special folder (without a trailing separator), created when missing.
// The documents folder is the XDG documents folder (XDG_DOCUMENTS_DIR / user-dirs,
// else $HOME/Documents); when it cannot be had, the application data folder is used.
std::string GetSpecialFolderPath(int folder);

// The suite's folders of a program below the user's documents folder, created when
// missing: the same for the program's window and its command-line companion.
TFolders SuiteFolders(const TFolderSet& set);

} // namespace shell
