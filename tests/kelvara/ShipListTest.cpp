// Listing the ship files of the Data folder: units, order, and files that cannot be read.

#include "kelvara/core/ShipList.h"

#include "kelvara/core/DataModule.h"
#include "shell/core/Error.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using kelvara::ListShips;
using kelvara::TShipListing;
using kelvara::TShipUnits;
using kelvara_test::TTempFolder;

namespace {

// Tests ListShips, which scans a Data folder for .xml files in any letter case and reads each as a
// ship. Readable ships go to Ships, sorted by file name without regard to case; the others go to
// Unreadable with a reason, which UnreadableShipsMessage joins into one message. It also tests
// ImportShipFile, which reads a chosen file's MctType, asks the caller's callback whether to
// accept it, and copies an accepted file into the Data folder under its own name, never over a
// file already there. WriteShip saves a minimal ship through TDM, WriteText writes raw bytes, and
// UnreadableNames collects the file names of a listing's Unreadable entries.
void WriteShip(const std::string& path, const std::string& name, int mctType)
{
    kelvara::TDM dm;
    dm.tblParticulars.push_back({1, name, 100, 2000});
    dm.tblOptions.push_back({1, 1.025, 0, mctType, 0});
    dm.SaveAllTables(path);
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> UnreadableNames(const TShipListing& listing)
{
    std::vector<std::string> names;
    for (const auto& u : listing.Unreadable)
        names.push_back(u.FileName);
    return names;
}

} // namespace

// MctType 0 and 1 list as metric, 2 and 3 as imperial. ship.kvx, the folder Folder.xml and the
// pipe are left out without errors; opening a pipe with no writer would block. A symlink to a ship
// lists under its own name, echo.xml.
TEST(ShipList, ListsByUnitsSortedWithoutCase)
{
    TTempFolder temp;
    WriteShip(temp.Data() + "bravo.xml", "Bravo", 1);
    WriteShip(temp.Data() + "Alpha.xml", "Alpha", 0);
    WriteShip(temp.Data() + "charlie.XML", "Charlie", 3); // extension in any case
    WriteShip(temp.Data() + "Delta.xml", "Delta", 2);
    WriteShip(temp.Data() + "alpha2.xml", "Alpha Two", 0);
    WriteShip(temp.Data() + "ship.kvx", "Not a ship file", 0);
    std::filesystem::create_directory(temp.Data() + "Folder.xml");
    ASSERT_EQ(mkfifo((temp.Data() + "pipe.xml").c_str(), 0600), 0); // must not be opened
    std::filesystem::create_symlink(temp.Data() + "Delta.xml", temp.Data() + "echo.xml");

    TShipListing listing = ListShips(temp.Data());
    EXPECT_TRUE(listing.Unreadable.empty());
    EXPECT_TRUE(listing.FolderError.empty());
    EXPECT_TRUE(kelvara::UnreadableShipsMessage(listing).empty());

    using V = std::vector<std::string>;
    // Sorting ignores case, so Alpha.xml comes before alpha2.xml and charlie.XML before Delta.xml.
    EXPECT_EQ(listing.FileNames(), (V{"Alpha.xml", "alpha2.xml", "bravo.xml", "charlie.XML", "Delta.xml", "echo.xml"}));
    EXPECT_EQ(listing.FileNames(TShipUnits::Metric), (V{"Alpha.xml", "alpha2.xml", "bravo.xml"}));
    EXPECT_EQ(listing.FileNames(TShipUnits::Imperial), (V{"charlie.XML", "Delta.xml", "echo.xml"}));
    ASSERT_EQ(listing.Ships.size(), 6u);
    // Index 3 in that sorted order is charlie.XML.
    EXPECT_EQ(listing.Ships[3].ShipName, "Charlie");
    EXPECT_EQ(listing.Ships[3].MctType, 3);
    EXPECT_FALSE(listing.Ships[3].IsMetric);

    // The same without the trailing separator.
    EXPECT_EQ(ListShips(temp.Path() + "/Data").FileNames(), listing.FileNames());
}

TEST(ShipList, UnreadableFilesAreNamedAndTheRestListed)
{
    // A file that fails to read goes to Unreadable with its error text, and the other ships are
    // still listed. A ship file without an Options record counts as unreadable too.
    TTempFolder temp;
    temp.CopyShip("WorkedExample.xml", "zulu.xml");
    temp.CopyShip("HandEditedShip.xml", "Hand.xml");
    temp.CopyShip("ShipBadFloat.xml", "Bad float.xml");
    temp.CopyShip("ShipEmpty.xml", "empty.xml");
    temp.CopyShip("NotXml.kvx", "Mangled.xml");
    WriteText(temp.Data() + "no options.xml",
              "<Data><Particulars><ParticularsID>1</ParticularsID><ShipName>X</ShipName>"
              "<LBP>1</LBP><LightShip>1</LightShip></Particulars></Data>");

    TShipListing listing = ListShips(temp.Data());
    using V = std::vector<std::string>;
    EXPECT_EQ(listing.FileNames(), (V{"Hand.xml", "zulu.xml"}));
    EXPECT_EQ(listing.FileNames(TShipUnits::Metric), (V{"zulu.xml"}));
    // Unreadable keeps the same case-blind order as Ships.
    EXPECT_EQ(UnreadableNames(listing), (V{"Bad float.xml", "empty.xml", "Mangled.xml", "no options.xml"}));

    struct Case {
        size_t index;
        const char* reason; // the start of the reason
    } cases[] = {
        {0, "Cannot convert value to float"},
        {1, "Unable to load the file: "},
        {2, "Invalid XML"},
        {3, "The ship file has no Options record"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listing.Unreadable[c.index].Reason.rfind(c.reason, 0), 0u) << listing.Unreadable[c.index].Reason;

    // One message names every file with its reason.
    std::string message = kelvara::UnreadableShipsMessage(listing);
    EXPECT_EQ(message.rfind("These ship files cannot be read and are not listed:\n\rBad float.xml: Cannot convert", 0), 0u)
        << message;
    for (const std::string& name : UnreadableNames(listing))
        EXPECT_NE(message.find("\n\r" + name + ": "), std::string::npos) << name;
}

// With more than 20 files, the message lists f0 to f19 and then counts the rest: 25 − 20 = 5 more.
// With a single file, the lead sentence is in the singular.
TEST(ShipList, LongListsOfUnreadableFilesAreCounted)
{
    TShipListing listing;
    for (int i = 0; i < 25; ++i)
        listing.Unreadable.push_back({"f" + std::to_string(i) + ".xml", "broken"});
    std::string message = kelvara::UnreadableShipsMessage(listing);
    EXPECT_NE(message.find("f19.xml: broken"), std::string::npos);
    EXPECT_EQ(message.find("f20.xml"), std::string::npos);
    EXPECT_NE(message.find("\n\r... and 5 more."), std::string::npos);

    listing.Unreadable.resize(1);
    EXPECT_EQ(kelvara::UnreadableShipsMessage(listing), "This ship file cannot be read and is not listed:\n\rf0.xml: broken");
}

TEST(ShipList, MissingFolderListsNothing)
{
    // A folder that does not exist is not an error: the listing is empty and FolderError stays
    // empty. An existing but empty Data folder also lists nothing.
    TTempFolder temp;
    TShipListing listing = ListShips(temp.Path() + "/NoSuchFolder/");
    EXPECT_TRUE(listing.Ships.empty());
    EXPECT_TRUE(listing.Unreadable.empty());
    EXPECT_TRUE(listing.FolderError.empty());
    EXPECT_TRUE(ListShips(temp.Data()).Ships.empty());
}

TEST(ShipList, ReadShipEntryAndSortedInsert)
{
    // ReadShipEntry keeps only the file name, without the folder, and throws shell::Error when LBP
    // is missing.
    kelvara::TShipEntry entry = kelvara::ReadShipEntry(kelvara_test::DataPath("HandEditedShip.xml"));
    EXPECT_EQ(entry.FileName, "HandEditedShip.xml");
    EXPECT_EQ(entry.ShipName, "Sea & Sky");
    EXPECT_EQ(entry.MctType, 2);
    EXPECT_FALSE(entry.IsMetric);
    EXPECT_THROW(kelvara::ReadShipEntry(kelvara_test::DataPath("ShipMissingLBP.xml")), shell::Error);

    std::vector<kelvara::TShipEntry> ships;
    // InsertShipSorted places each entry by name without regard to case; B.xml, inserted after
    // b.xml, lands before it.
    for (const char* name : {"b.xml", "D.xml", "a.xml", "C.xml", "B.xml"})
        kelvara::InsertShipSorted(ships, {name, "", 0, true});
    std::vector<std::string> names;
    for (const auto& s : ships)
        names.push_back(s.FileName);
    EXPECT_EQ(names, (std::vector<std::string>{"a.xml", "B.xml", "b.xml", "C.xml", "D.xml"}));
}

namespace {

// The ship manager's rule: the four known MctType values.
bool AnyKnownUnits(int mctType)
{
    return mctType >= 0 && mctType <= 3;
}

} // namespace

TEST(ShipImport, CopiesAcceptedShipsUnderTheirOwnName)
{
    // The callback receives the MctType read from the file, and its answer decides the result. A
    // file with no MctType is refused without asking, and MctType is reported as -1. The first
    // MctType in document order counts even when it is nested, so 257 reaches the callback as 1.
    TTempFolder temp;
    std::filesystem::create_directories(temp.Path() + "/chosen");
    struct Case {
        const char* name;
        std::string content;
        int mctType;                 // what the caller is asked about (-1: not asked)
        bool accepted;               // the caller's answer
        kelvara::TShipImportResult result;
    } cases[] = {
        {"Metric.xml", kelvara_test::ReadBytes(kelvara_test::DataPath("WorkedExample.xml")), 0, true,
         kelvara::TShipImportResult::Imported},
        {"Feet.xml", "<Data><Options><MctType>3</MctType></Options></Data>", 3, true,
         kelvara::TShipImportResult::Imported},
        // Only the low 8 bits of the value count.
        {"Wide.xml", "<Data><Deep><MctType>257</MctType></Deep><MctType>2</MctType></Data>", 1, true,
         kelvara::TShipImportResult::Imported},
        {"Unknown.xml", "<Data><MctType>7</MctType></Data>", 7, false, kelvara::TShipImportResult::Refused},
        {"NoUnits.xml", "<Data><Particulars/></Data>", -1, false, kelvara::TShipImportResult::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = temp.Path() + "/chosen/" + c.name;
        WriteText(source, c.content);
        int asked = -1;
        // The lambda records what it was asked, so a refusal made without asking can be told apart
        // from one made after asking.
        kelvara::TShipImport import = kelvara::ImportShipFile(source, temp.Data(), [&](int mct) {
            asked = mct;
            return c.accepted;
        });
        EXPECT_EQ(import.Result, c.result);
        EXPECT_EQ(import.FileName, c.name);
        EXPECT_EQ(import.MctType, c.mctType);
        EXPECT_EQ(asked, c.mctType);
        EXPECT_TRUE(import.Message.empty());
        const std::string copy = temp.Data() + c.name;
        // An imported copy holds the chosen file's exact bytes, and a refused file leaves no copy.
        if (c.result == kelvara::TShipImportResult::Imported)
            EXPECT_EQ(kelvara_test::ReadBytes(copy), c.content);
        else
            EXPECT_FALSE(std::filesystem::exists(copy));
    }
    // An imported metric ship is listed like any other.
    EXPECT_EQ(ListShips(temp.Data()).FileNames(TShipUnits::Metric), (std::vector<std::string>{"Metric.xml"}));
}

TEST(ShipImport, NeverReplacesAFileOfTheDataFolder)
{
    // A name already in the Data folder gives CopyFailed and leaves that file's bytes as they
    // were, whether the source is a different file with the same name or the Data folder's own
    // file. A missing destination folder also fails.
    TTempFolder temp;
    std::filesystem::create_directories(temp.Path() + "/chosen");
    WriteShip(temp.Data() + "Ocean.xml", "Ocean in the Data folder", 0);
    const std::string before = kelvara_test::ReadBytes(temp.Data() + "Ocean.xml");
    const std::string other = temp.Path() + "/chosen/Ocean.xml";
    WriteShip(other, "Another Ocean", 2);

    // A file of the same name elsewhere, and the Data folder's own file chosen again.
    for (const std::string& source : {other, temp.Data() + "Ocean.xml"}) {
        SCOPED_TRACE(source);
        kelvara::TShipImport import = kelvara::ImportShipFile(source, temp.Data(), AnyKnownUnits);
        EXPECT_EQ(import.Result, kelvara::TShipImportResult::CopyFailed);
        EXPECT_EQ(import.Message, "Unable to copy the file: " + source);
        EXPECT_EQ(kelvara_test::ReadBytes(temp.Data() + "Ocean.xml"), before);
    }
    // A Data folder that is not there takes no copy either.
    kelvara::TShipImport import = kelvara::ImportShipFile(other, temp.Path() + "/NoData/", AnyKnownUnits);
    EXPECT_EQ(import.Result, kelvara::TShipImportResult::CopyFailed);
    // The first entry is Ocean.xml and the count is 1, so nothing was added to the Data folder.
    EXPECT_EQ(std::filesystem::directory_iterator(temp.Data())->path().filename(), "Ocean.xml");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Data()), {}), 1);
}

TEST(ShipImport, FilesThatDoNotReadAreErrorsAndNothingIsCopied)
{
    // A file that cannot be read as a ship throws shell::Error before the callback runs, so
    // nothing is asked and nothing is copied. The @ in an expected text is replaced with the
    // chosen path before comparing.
    TTempFolder temp;
    struct Case {
        const char* fixture;
        const char* expected; // the error's text ("@" stands for the chosen path)
        bool whole;           // the whole text, or only its start
    } cases[] = {
        {"ShipEmpty.xml", "Unable to load the file: @", true},
        {"NotXml.kvx", "Invalid XML in \"@\": ", false},
        {"ShipBadInteger.xml", "'0.5' is not a valid integer value (Options/MctType)", true},
        {"NoSuchFile.xml", "Cannot open file \"@\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string source = kelvara_test::DataPath(c.fixture);
        std::string expected = c.expected;
        if (size_t at = expected.find('@'); at != std::string::npos)
            expected.replace(at, 1, source);
        bool asked = false;
        try {
            // The assignment inside the return marks the callback as called, and the callback
            // answers true.
            kelvara::ImportShipFile(source, temp.Data(), [&](int) { return asked = true; });
            ADD_FAILURE() << "no error";
        } catch (const shell::Error& e) {
            const std::string text = e.what();
            if (c.whole)
                EXPECT_EQ(text, expected);
            else
                EXPECT_EQ(text.rfind(expected, 0), 0u) << text;
        }
        EXPECT_FALSE(asked);
    }
    EXPECT_TRUE(std::filesystem::is_empty(temp.Data()));
    // A folder or a pipe chosen in the dialog is refused without being opened.
    ASSERT_EQ(mkfifo(temp.File("pipe.xml").c_str(), 0600), 0);
    EXPECT_THROW(kelvara::ImportShipFile(temp.File("pipe.xml"), temp.Data(), AnyKnownUnits), shell::Error);
    // Passing the Data folder itself as the source covers a chosen directory.
    EXPECT_THROW(kelvara::ImportShipFile(temp.Data(), temp.Data(), AnyKnownUnits), shell::Error);
    EXPECT_TRUE(std::filesystem::is_empty(temp.Data()));
}
