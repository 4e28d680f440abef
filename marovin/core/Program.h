#pragma once
// Marovin's place in the suite folder tree, shared by the window and the command line.

#include "shell/core/Folders.h"

#include <string>

namespace marovin {

inline constexpr const char* ProgramName = "Marovin";

// Templates, Archive, then Waypoints (the waypoint libraries); the settings file
// Marovin.ini.
inline shell::TFolderSet FolderSet()
{
    return {ProgramName, {"Waypoints"}};
}

// "<documents>/Orvanel/Waypoints/", where the waypoint libraries live.
inline std::string WaypointsFolder(const shell::TFolders& folders)
{
    return folders.Folder("Waypoints");
}

} // namespace marovin
