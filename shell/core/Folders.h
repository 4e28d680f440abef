#pragma once
// The suite folder tree below the user's documents folder, and the settings-file path.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace shell {

// What one program keeps below "<documents>/Orvanel/": the shared Templates and Archive
// folders, its own folders after them (in creation order) and "<ProgramName>.ini".
struct TFolderSet {
    std::string ProgramName;             // "Kelvara"
    std::vector<std::string> OwnFolders; // {"Data"}
};

// Folder paths of one program; each folder path ends with "/".
struct TFolders {
    std::string TemplatesFolder;
    std::string ArchiveFolder;
    std::string IniFileName;
    std::map<std::string, std::string> Own; // "Data" -> "<documents>/Orvanel/Data/"

    // Path of one of the program's own folders; empty for a folder it does not keep.
    std::string Folder(const std::string& name) const;
};

// Builds the paths "<documents>/Orvanel/<Folder>/" for Templates, Archive, then the
// program's own folders, asking documentsFolder() anew for every path, and creates each
// missing folder with all its parents. A folder that cannot be created is not reported
// here; the failure shows when a command uses it.
TFolders PrepareFolders(const TFolderSet& set, const std::function<std::string()>& documentsFolder);

// Creates a directory and every missing parent; false when it does not exist afterwards.
bool ForceDirectories(const std::string& path);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

} // namespace shell
