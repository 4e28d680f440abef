#pragma once
// Kelvara's place in the suite folder tree, shared by the window and the command line.

#include "shell/core/Folders.h"

#include <string>

namespace kelvara {

inline constexpr const char* ProgramName = "Kelvara";

// Templates, Archive, then Data (the ship files); the settings file Kelvara.ini.
inline shell::TFolderSet FolderSet()
{
    return {ProgramName, {"Data"}};
}

// "<documents>/Orvanel/Data/", where the ship files live.
inline std::string DataFolder(const shell::TFolders& folders)
{
    return folders.Folder("Data");
}

} // namespace kelvara
