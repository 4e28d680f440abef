#pragma once
// The ship files of the Data folder, as the new-survey dialogs and the ship manager list them.
//
// Every regular file directly in the folder whose name ends in ".xml" (any case) is a ship
// file. Each is read with the ship database's own loader, so a file listed here is one a
// survey can open. A file that cannot be read does not stop the listing: it is reported
// with its reason beside the ships that could be read.

#include <functional>
#include <string>
#include <vector>

namespace kelvara {

// Which ships a list shows; a ship is metric when its MctType is 0 or 1.
enum class TShipUnits { Any, Metric, Imperial };

struct TShipEntry {
    std::string FileName; // name in the Data folder, without folder ("Ocean Star.xml")
    std::string ShipName; // ShipName of the ship's particulars
    int MctType = 0;      // TMctType ordinal of the ship's options
    bool IsMetric = true;
};

struct TUnreadableShip {
    std::string FileName; // without folder
    std::string Reason;   // the loader's message (and the system's reason, when it gave one)
};

struct TShipListing {
    std::vector<TShipEntry> Ships;           // sorted by file name, case-insensitively
    std::vector<TUnreadableShip> Unreadable; // sorted the same way
    std::string FolderError;                 // set when the folder itself could not be read

    // File names of the ships of the given units, in listing order.
    std::vector<std::string> FileNames(TShipUnits units = TShipUnits::Any) const;
};

// Reads one ship file (full path) for a list. Throws shell::Error when it cannot be loaded
// or has no options record (its units are then unknown).
TShipEntry ReadShipEntry(const std::string& path);

// Lists the ship files of dataFolder (with or without a trailing "/"). A missing folder
// gives an empty listing; a folder that cannot be read sets FolderError. Never throws for
// what is on disk.
TShipListing ListShips(const std::string& dataFolder);

// Case-insensitive order of file names (ASCII letters folded; equal names compare by bytes,
// so the order is total and the same on every system).
bool ShipFileNameLess(const std::string& a, const std::string& b);

// Puts an entry (a ship just imported) at its place in a sorted list.
void InsertShipSorted(std::vector<TShipEntry>& ships, TShipEntry entry);

// One message naming every unreadable file with its reason; empty when there is none.
std::string UnreadableShipsMessage(const TShipListing& listing);

// What importing a ship file did.
enum class TShipImportResult {
    Imported,   // copied into the Data folder
    Refused,    // not copied: no MctType in the file, or the caller did not accept its value
    CopyFailed, // accepted, but the copy could not be made (see TShipImport::Message)
};

struct TShipImport {
    TShipImportResult Result = TShipImportResult::Refused;
    std::string FileName; // the file's own name, which it has (or would have) in the Data folder
    int MctType = -1;     // low 8 bits of the file's first MctType; -1 when the file has none
    std::string Message;  // CopyFailed: "Unable to copy the file: " + the chosen file's path
};

// Imports a ship file the user chose (full path) into dataFolder under its own name, never
// replacing a file there; a file chosen from the Data folder itself therefore fails to copy.
// The file is read as XML: the reader's shell::Error when it cannot be read or parsed,
// "Unable to load the file: " + path when it holds no element, and the integer error when
// the first MctType anywhere in it is not an integer. `accept` gets that MctType's low 8
// bits and decides whether such a ship is wanted; a file without MctType is refused without
// asking. Nothing is written unless accepted, and a failed copy leaves no file behind.
TShipImport ImportShipFile(const std::string& sourcePath, const std::string& dataFolder,
                           const std::function<bool(int mctType)>& accept);

} // namespace kelvara
