#pragma once
// Tessaly's place in the suite folder tree, shared by the window and the command line.

#include "shell/core/Folders.h"

namespace tessaly {

inline constexpr const char* ProgramName = "Tessaly";

// Templates and Archive only; the settings file Tessaly.ini.
inline shell::TFolderSet FolderSet()
{
    return {ProgramName, {}};
}

} // namespace tessaly
