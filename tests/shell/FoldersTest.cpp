/*
 * Checks that PrepareFolders, given a program's folder set and a callback for the documents
 * folder, builds that program's paths under the shared Orvanel folder and leaves the folders of
 * other programs empty. It also checks that it creates only that program's folders, never the
 * settings file, and keeps building paths when creation fails. The last test pins the zero
 * threshold and the number texts of the Utils helpers.
 */
#include "kelvara/core/Program.h"
#include "marovin/core/Program.h"
#include "shell/core/Folders.h"
#include "tessaly/core/Program.h"
#include "shell/core/Utils.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace shell;
namespace fs = std::filesystem;

TEST(Folders, EachProgramCreatesItsOwnTree)
{
    std::string tmpl = (fs::temp_directory_path() / "orvanel-folders-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place and creates a unique folder, which is why it needs
    // the writable buffer of tmpl.
    const std::string docs = mkdtemp(tmpl.data());
    // Counts calls to the callback, so the test can tell whether the documents folder is fetched
    // once or once per path.
    int asked = 0;
    auto documents = [&] {
        ++asked;
        return docs;
    };

    TFolders k = PrepareFolders(kelvara::FolderSet(), documents);
    EXPECT_EQ(k.TemplatesFolder, docs + "/Orvanel/Templates/");
    EXPECT_EQ(k.ArchiveFolder, docs + "/Orvanel/Archive/");
    EXPECT_EQ(kelvara::DataFolder(k), docs + "/Orvanel/Data/");
    // A folder that only another program uses comes back as an empty string.
    EXPECT_EQ(marovin::WaypointsFolder(k), "");
    EXPECT_EQ(k.IniFileName, docs + "/Orvanel/Kelvara.ini");
    EXPECT_GE(asked, 3) << "the documents folder is asked anew for every path";

    TFolders m = PrepareFolders(marovin::FolderSet(), documents);
    EXPECT_EQ(marovin::WaypointsFolder(m), docs + "/Orvanel/Waypoints/");
    EXPECT_EQ(kelvara::DataFolder(m), "");
    EXPECT_EQ(m.IniFileName, docs + "/Orvanel/Marovin.ini");

    // Removed first so that the checks below see only what this PrepareFolders call created.
    fs::remove_all(docs + "/Orvanel");
    TFolders t = PrepareFolders(tessaly::FolderSet(), documents);
    EXPECT_EQ(t.IniFileName, docs + "/Orvanel/Tessaly.ini");
    EXPECT_TRUE(DirectoryExists(t.TemplatesFolder));
    EXPECT_TRUE(DirectoryExists(t.ArchiveFolder));
    EXPECT_FALSE(DirectoryExists(docs + "/Orvanel/Data"));
    EXPECT_FALSE(DirectoryExists(docs + "/Orvanel/Waypoints"));
    EXPECT_FALSE(FileExists(t.IniFileName)) << "settings are written at close, not at start";
    fs::remove_all(docs);
}

TEST(Folders, UncreatableFolderIsNotReported)
{
    // A file stands where the suite folder should be: paths are still built, nothing throws.
    std::string tmpl = (fs::temp_directory_path() / "orvanel-folders-XXXXXX").string();
    const std::string docs = mkdtemp(tmpl.data());
    { std::FILE* f = std::fopen((docs + "/Orvanel").c_str(), "w"); std::fclose(f); }
    TFolders t = PrepareFolders(tessaly::FolderSet(), [&] { return docs; });
    EXPECT_EQ(t.ArchiveFolder, docs + "/Orvanel/Archive/");
    EXPECT_FALSE(DirectoryExists(t.ArchiveFolder));
    fs::remove_all(docs);
}

TEST(Utils, ZeroTestAndNumberTexts)
{
    EXPECT_FALSE(IsZeroValue(1e-7));
    // The threshold lies between 9.99e-8 and 1e-7, and 1e-7 itself is not zero.
    EXPECT_TRUE(IsZeroValue(9.99e-8));
    EXPECT_TRUE(IsZeroValue(-9.99e-8));
    EXPECT_TRUE(IsEmptyString(""));
    EXPECT_FALSE(IsEmptyString(" "));
    EXPECT_EQ(FormatNumber15(165.265), "165.265");
    EXPECT_EQ(FormatNumber15(-0.0), "0");
    EXPECT_EQ(FormatNumber15(0.1 + 0.2), "0.3");
    EXPECT_EQ(FormatNumber15(1e20), "1e+20");
    EXPECT_TRUE(SameText("DataBase", "database"));
    EXPECT_FALSE(SameText("Data", "Database"));
}
