/*
 * Tests TIniFile against real files in a fresh temporary folder for each test. Reads fall back to
 * the caller's default whenever the file, section or key is missing or unusable, and names match
 * without regard to case. Writes rewrite the file and keep every other line, comment and blank
 * line in place, and a failed write surfaces as an Error naming the file.
 */
#include "shell/core/Error.h"
#include "shell/core/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace shell;
namespace fs = std::filesystem;

namespace {

struct IniFixture : ::testing::Test {
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "orvanel-ini-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        file = dir + "/Marovin.ini";
    }
    void TearDown() override { fs::remove_all(dir); }
    // Binary mode writes the text byte for byte, so the CRLF endings in the case-and-integer test
    // reach the file unchanged.
    void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    std::string Read()
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string dir, file;
};

} // namespace

TEST_F(IniFixture, MissingFileSectionOrKeyGivesDefaults)
{
    // SetUp only made the folder, so the file does not exist yet.
    TIniFile missing(file);
    EXPECT_EQ(missing.ReadInteger("MainForm", "Height", 755), 755);
    EXPECT_EQ(missing.ReadString("Database", "DataBase", "default.xml"), "default.xml");
    Write("[MainForm]\nTop=10\n");
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Top", -1), 10);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Left", -1), -1);
    EXPECT_EQ(ini.ReadInteger("Other", "Top", -1), -1);
}

// A FIFO or folder in the settings file's place is not waited on: the defaults apply.
TEST_F(IniFixture, SomethingElseThanAFileGivesDefaults)
{
    // Opening a FIFO for reading with no writer blocks, so this test would hang if TIniFile waited
    // on it.
    mkfifo(file.c_str(), 0644);
    fs::create_directory(dir + "/Folder.ini");
    for (const std::string& path : {file, dir + "/Folder.ini"}) {
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadInteger("MainForm", "Height", 755), 755) << path;
    }
}

TEST_F(IniFixture, NamesIgnoreCaseAndBadIntegersGiveTheDefault)
{
    // Traced: "top = 12" gives 12 with the blanks around the value dropped, "abc" and an empty
    // value give the default, and 99999999999 is beyond the int range and also gives the default.
    Write("[mainform]\r\ntop = 12\r\nLEFT=abc\r\nHeight=\r\nWidth=99999999999\r\n[DATABASE]\r\ndatabase=route lib.xml\r\n");
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Top", -1), 12);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Left", -1), -1);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Height", 600), 600);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Width", 750), 750);
    EXPECT_EQ(ini.ReadString("Database", "DataBase", "default.xml"), "route lib.xml");
}

TEST_F(IniFixture, WritingKeepsEverythingElse)
{
    Write("; kept comment\n[MainForm]\nTop=1\nCustom=keep\n\n[Other]\nKey=Value\n");
    TIniFile ini(file);
    // The key is rewritten where it stands, in the case used here (top), while the section header
    // keeps its own case. Width goes at the end of MainForm, before its blank line, and Database
    // becomes a new section appended after a blank line.
    ini.WriteInteger("MAINFORM", "top", 5);
    ini.WriteInteger("MainForm", "Width", 800);
    ini.WriteString("Database", "DataBase", "a.xml");
    EXPECT_EQ(Read(), "; kept comment\n[MainForm]\ntop=5\nCustom=keep\nWidth=800\n\n[Other]\nKey=Value\n"
                      "\n[Database]\nDataBase=a.xml\n");
    TIniFile again(file);
    EXPECT_EQ(again.ReadInteger("MainForm", "Top", -1), 5);
    EXPECT_EQ(again.ReadString("Other", "Key", ""), "Value");
}

TEST_F(IniFixture, UnwritableFileRaisesTheWriteError)
{
    // Constructing on a path whose folder is missing does not throw; only the write does.
    TIniFile ini(dir + "/missing-folder/Tessaly.ini");
    try {
        ini.WriteInteger("MainForm", "Top", 1);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + dir + "/missing-folder/Tessaly.ini");
    }
}

// Found by fuzzing: a value line ending in a stray carriage return ("Top=112\r\r\n")
// read as no value, but read as 112 once any write had rewritten the file, so writing
// one key changed another. Control characters at the ends of a value are blanks.
TEST_F(IniFixture, StrayCarriageReturnIsABlankAndSurvivesAWrite)
{
    fs::copy_file(ORVANEL_TEST_DATA "/shell/settings/stray-carriage-return.ini", file);
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Top", -1), 112);
    ini.WriteInteger("MainForm", "Width", 800);
    TIniFile again(file);
    EXPECT_EQ(again.ReadInteger("MainForm", "Top", -1), 112);
    EXPECT_EQ(again.ReadInteger("MainForm", "Width", 0), 800);
    EXPECT_EQ(again.ReadString("Database", "DataBase", "default.xml"), "default.xml");
}
