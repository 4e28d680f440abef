/*
 * Builds the suite's folder paths under the documents folder and creates those folders as it goes.
 * The filesystem checks report any failure as false instead of throwing.
 */
#include "Folders.h"

#include <filesystem>
#include <system_error>

namespace shell {

std::string TFolders::Folder(const std::string& name) const
{
    auto it = Own.find(name);
    // An unknown name gives an empty string; find is used rather than operator[], so no entry is
    // added to Own.
    return it == Own.end() ? std::string() : it->second;
}

bool ForceDirectories(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Errors go to ec instead of exceptions, and the result comes from checking the path again, so
    // a folder that already existed counts as success.
    return std::filesystem::is_directory(path, ec);
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

TFolders PrepareFolders(const TFolderSet& set, const std::function<std::string()>& documentsFolder)
{
    auto folder = [&](const std::string& name) {
        std::string path = documentsFolder() + "/Orvanel/" + name + "/";
        ForceDirectories(path); // result ignored on purpose
        return path;
    };
    TFolders f;
    f.TemplatesFolder = folder("Templates");
    f.ArchiveFolder = folder("Archive");
    for (const std::string& name : set.OwnFolders)
        f.Own[name] = folder(name);
    f.IniFileName = documentsFolder() + "/Orvanel/" + set.ProgramName + ".ini";
    return f;
}

} // namespace shell
