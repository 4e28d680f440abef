#include "ShipList.h"

#include "kelvara/core/DataModule.h"
#include "shell/core/AtomicFile.h"
#include "shell/core/Error.h"
#include "shell/core/Xml.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace kelvara {

namespace {

namespace fs = std::filesystem;

// A ship file holds tens of rows; anything far larger is not one, and reading it whole
// would hold up the dialog that lists the ships.
constexpr std::uintmax_t kMaxShipFileBytes = 64u * 1024u * 1024u;

// The longest list of unreadable files one message names; the rest are counted.
constexpr size_t kMaxNamedFiles = 20;

char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool HasShipExtension(const std::string& name)
{
    static constexpr std::string_view ext = ".xml";
    if (name.size() < ext.size())
        return false;
    for (size_t i = 0; i < ext.size(); ++i)
        if (FoldAscii(name[name.size() - ext.size() + i]) != ext[i])
            return false;
    return true;
}

std::string ErrorText(const shell::Error& e)
{
    std::string text = e.what();
    if (!e.Reason().empty() && text.find(e.Reason()) == std::string::npos)
        text += " (" + e.Reason() + ")";
    return text;
}

void RefuseHugeFile(const std::string& path)
{
    std::error_code ec;
    std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > kMaxShipFileBytes)
        throw shell::Error("The file is too large for a ship file: " + path);
}

// Creates `target` with the bytes, failing when a file of that name exists (the check and
// the creation are one step, "x" mode). A partial file left by a failed write is removed:
// it is ours, just created.
bool WriteNewFile(const std::string& target, const std::string& bytes)
{
    std::FILE* f = std::fopen(target.c_str(), "wbx");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::error_code ec;
        fs::remove(target, ec);
    }
    return ok;
}

} // namespace

bool ShipFileNameLess(const std::string& a, const std::string& b)
{
    auto folded = [](char x, char y) {
        return static_cast<unsigned char>(FoldAscii(x)) < static_cast<unsigned char>(FoldAscii(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded))
        return false;
    return a < b;
}

void InsertShipSorted(std::vector<TShipEntry>& ships, TShipEntry entry)
{
    auto pos = std::upper_bound(ships.begin(), ships.end(), entry, [](const TShipEntry& x, const TShipEntry& y) {
        return ShipFileNameLess(x.FileName, y.FileName);
    });
    ships.insert(pos, std::move(entry));
}

std::vector<std::string> TShipListing::FileNames(TShipUnits units) const
{
    std::vector<std::string> names;
    for (const TShipEntry& s : Ships)
        if (units == TShipUnits::Any || (units == TShipUnits::Metric) == s.IsMetric)
            names.push_back(s.FileName);
    return names;
}

TShipEntry ReadShipEntry(const std::string& path)
{
    RefuseHugeFile(path);

    TDM dm;
    dm.FillAllTables(path);
    if (dm.tblOptions.empty())
        throw shell::Error("The ship file has no Options record (MctType): " + path);

    TShipEntry entry;
    entry.FileName = fs::path(path).filename().string();
    if (!dm.tblParticulars.empty())
        entry.ShipName = dm.tblParticulars.front().ShipName;
    entry.MctType = dm.tblOptions.front().MctType;
    entry.IsMetric = dm.IsMetric();
    return entry;
}

TShipListing ListShips(const std::string& dataFolder)
{
    TShipListing listing;
    std::error_code ec;
    fs::path folder(dataFolder);
    if (!fs::exists(folder, ec) && !ec)
        return listing;

    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code typeError;
        // Regular files only (a link to one counts): a directory or a pipe named *.xml is
        // no ship, and reading a pipe would wait forever.
        if (!HasShipExtension(name) || !it->is_regular_file(typeError))
            continue;
        try {
            listing.Ships.push_back(ReadShipEntry(it->path().string()));
        } catch (const shell::Error& e) {
            listing.Unreadable.push_back({name, ErrorText(e)});
        } catch (const std::exception& e) {
            listing.Unreadable.push_back({name, e.what()});
        }
    }
    if (ec)
        listing.FolderError = "Cannot read the folder " + dataFolder + ": " + ec.message();

    std::sort(listing.Ships.begin(), listing.Ships.end(),
              [](const TShipEntry& a, const TShipEntry& b) { return ShipFileNameLess(a.FileName, b.FileName); });
    std::sort(listing.Unreadable.begin(), listing.Unreadable.end(),
              [](const TUnreadableShip& a, const TUnreadableShip& b) { return ShipFileNameLess(a.FileName, b.FileName); });
    return listing;
}

std::string UnreadableShipsMessage(const TShipListing& listing)
{
    std::string text;
    if (!listing.FolderError.empty())
        text = listing.FolderError;
    if (listing.Unreadable.empty())
        return text;
    if (!text.empty())
        text += "\n\r\n\r";
    text += listing.Unreadable.size() == 1 ? "This ship file cannot be read and is not listed:"
                                           : "These ship files cannot be read and are not listed:";
    size_t named = std::min(listing.Unreadable.size(), kMaxNamedFiles);
    for (size_t i = 0; i < named; ++i)
        text += "\n\r" + listing.Unreadable[i].FileName + ": " + listing.Unreadable[i].Reason;
    if (listing.Unreadable.size() > named)
        text += "\n\r... and " + std::to_string(listing.Unreadable.size() - named) + " more.";
    return text;
}

TShipImport ImportShipFile(const std::string& sourcePath, const std::string& dataFolder,
                           const std::function<bool(int mctType)>& accept)
{
    RefuseHugeFile(sourcePath);
    // The bytes are read once: the copy is the very file that was checked.
    std::string bytes = shell::ReadRegularFile(sourcePath);
    shell::TXmlDocument doc;
    try {
        doc.LoadFromString(bytes);
    } catch (const shell::Error& e) {
        // The reader's own words, with the file named as it names a file it loads.
        throw shell::Error("Invalid XML in \"" + sourcePath + "\": " + e.Reason(), e.Reason());
    }
    if (doc.IsEmpty())
        throw shell::Error("Unable to load the file: " + sourcePath);

    TShipImport import;
    import.FileName = fs::path(sourcePath).filename().string();
    shell::TXmlNode mct = doc.Root().FindNode("MctType");
    if (!mct)
        return import;
    import.MctType = mct.ValueAsInteger() & 0xFF;
    if (!accept || !accept(import.MctType))
        return import;

    if (import.FileName.empty() || !WriteNewFile((fs::path(dataFolder) / import.FileName).string(), bytes)) {
        import.Result = TShipImportResult::CopyFailed;
        import.Message = "Unable to copy the file: " + sourcePath;
        return import;
    }
    import.Result = TShipImportResult::Imported;
    return import;
}

} // namespace kelvara
