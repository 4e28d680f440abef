#include "TemplateCopy.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace shell {

namespace fs = std::filesystem;

namespace {

// Something (even a broken link) already stands at the path.
bool Occupied(const fs::path& p)
{
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

bool CopyOne(const fs::path& source, const fs::path& target)
{
    std::error_code ec;
    fs::path temp = target.parent_path() / ("." + target.filename().string() + ".part~");
    fs::remove(temp, ec);
    if (!fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec)) {
        fs::remove(temp, ec);
        return false;
    }
    // A hard link never replaces a file that appeared meanwhile; where the file system
    // has no hard links, a rename after one more look.
    bool done = false;
    fs::create_hard_link(temp, target, ec);
    if (!ec) {
        done = true;
    } else if (!Occupied(target)) {
        fs::rename(temp, target, ec);
        done = !ec;
    }
    fs::remove(temp, ec);
    return done;
}

} // namespace

std::vector<std::string> CopyMissingTemplates(const std::string& sourceFolder, const std::string& templatesFolder)
{
    std::vector<std::string> copied;
    std::error_code ec;
    if (sourceFolder.empty() || templatesFolder.empty() || !fs::is_directory(sourceFolder, ec))
        return copied;
    std::vector<fs::path> sources;
    for (fs::directory_iterator it(sourceFolder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".fr3" && it->is_regular_file(ec))
            sources.push_back(it->path());
    std::sort(sources.begin(), sources.end());
    if (sources.empty())
        return copied;
    fs::create_directories(templatesFolder, ec);
    for (const fs::path& source : sources) {
        fs::path target = fs::path(templatesFolder) / source.filename();
        if (!Occupied(target) && CopyOne(source, target))
            copied.push_back(source.filename().string());
    }
    return copied;
}

} // namespace shell
