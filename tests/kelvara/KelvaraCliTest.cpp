// kelvara-cli run as a separate process, with HOME and the documents folder pointing at a
// temporary folder whose Data folder holds the worked example's ship.

#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testing_support::ReadBytes;
using testing_support::Quote;

// Runs kelvara-cli as a child process through std::system and checks its exit status, standard
// output and standard error. SetUp makes a fresh temporary home, points HOME and the XDG
// documents, config and data variables into it, and copies the worked example's ship into
// Documents/Orvanel/Data, where a survey looks for the ship it names; TearDown deletes the whole
// folder. Run quotes each argument, redirects both output streams into files under that home and
// reads them back after the process ends. Data builds paths into the test data folder given at
// compile time.
std::string Data(const std::string& name)
{
    return std::string(ORVANEL_TEST_DATA) + "/kelvara/" + name;
}

struct TRun {
    int status = -1;
    std::string out, err;
};

class KelvaraCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kelvara-cli-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable buffer, and each
        // test gets its own folder.
        home_ = mkdtemp(pattern.data());
        // setenv with overwrite set to 1 changes this process's environment, which the child
        // started by std::system inherits.
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (home_ + "/Documents").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home_ + "/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home_ + "/.local/share").c_str(), 1);
        dataFolder_ = home_ + "/Documents/Orvanel/Data/";
        fs::create_directories(dataFolder_);
        fs::copy_file(Data("WorkedExample.xml"), dataFolder_ + "WorkedExample.xml");
    }
    void TearDown() override { fs::remove_all(home_); }

    TRun Run(const std::vector<std::string>& args)
    {
        std::string cmd = Quote(KELVARA_CLI);
        for (const std::string& a : args)
            cmd += " " + Quote(a);
        // Output goes to files, not pipes, so both streams can be read after the run finishes.
        cmd += " >" + Quote(home_ + "/out.txt") + " 2>" + Quote(home_ + "/err.txt");
        TRun r;
        int raw = std::system(cmd.c_str());
        // std::system returns a raw wait status, which passes through ExitStatus before being
        // compared with an exit code.
        r.status = testing_support::ExitStatus(raw);
        r.out = ReadBytes(home_ + "/out.txt");
        r.err = ReadBytes(home_ + "/err.txt");
        return r;
    }

    std::string home_;
    std::string dataFolder_;
};

} // namespace

// The values command prints one Name=value line per report value, with lengths and weights at
// three decimals plus a unit, and ballast rows under indexed frxDsBallast names. The expected
// total is 83 value lines plus 2 × 9 more, 101 newlines in all.
TEST_F(KelvaraCli, ValuesOfTheWorkedExample)
{
    TRun r = Run({"values", Data("WorkedExample.kvx")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\nConstant=165.265 t\nTotalCargo=1645.848 t\n"), std::string::npos) << r.out;
    // rfind at position 0 matches only at the start, so the output must begin with the voyage,
    // vessel and LBP lines.
    EXPECT_EQ(r.out.rfind("VoyageNumber=V-12\nVesselName=Worked Example\nLBP=100.000 m\n", 0), 0u);
    EXPECT_NE(r.out.find("\nTrim=-0.825 m\n"), std::string::npos);
    EXPECT_NE(r.out.find("\nNetDesplacement2=11511.113 t\n"), std::string::npos);
    EXPECT_NE(r.out.find("\nfrxDsBallast[2].Tank=No.1 WBT P&S\nfrxDsBallast[2].Capacity=1200.5\n"),
              std::string::npos);
    size_t lines = 0;
    for (char c : r.out)
        lines += c == '\n';
    EXPECT_NE(r.out.find("\nRemarks=\nCargoOperation=Cargo loaded\n"), std::string::npos);
    EXPECT_EQ(lines, 83u + 2 * 9);
}

// Resaving a survey must reproduce the worked example byte for byte, and rewriting the hand-edited
// ship must match its prepared expected file exactly.
TEST_F(KelvaraCli, ResaveAndShipRewriteByteForByte)
{
    TRun r = Run({"resave", Data("WorkedExample.kvx"), home_ + "/out.kvx"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(home_ + "/out.kvx"), ReadBytes(Data("WorkedExample.kvx")));

    r = Run({"ship", Data("HandEditedShip.xml"), home_ + "/ship.xml"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(home_ + "/ship.xml"), ReadBytes(Data("HandEditedShip.expected.xml")));
}

// Load and save failures exit with 1, while a missing or extra argument or an unknown command
// exits with 2 and a usage message. The comparison is a prefix, so a failed load may add a second
// error line giving the cause.
TEST_F(KelvaraCli, Failures)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err; // start of standard error
    } cases[] = {
        {{"values", Data("MissingLightShip.kvx")}, 1,
         "error: Can't load file: " + Data("MissingLightShip.kvx") + "\nerror: Element 'LightShip' not found\n"},
        {{"values", Data("MissingShip.kvx")}, 1, "error: Can't find file: " + dataFolder_ + "Gone.xml\n"},
        // Its path leads to the real ship, but a survey reads ships from the Data folder only.
        {{"values", Data("ShipOutsideData.kvx")}, 1,
         "error: The survey's ship file \"../Data/WorkedExample.xml\" is not a file name of the Data folder: a "
         "survey reads its ship from the Data folder only.\n"},
        {{"values", Data("Empty.kvx")}, 1, "error: Unable to load the file: " + Data("Empty.kvx") + "\n"},
        {{"resave", Data("WorkedExample.kvx"), home_ + "/no/such/folder/out.kvx"}, 1,
         "error: Can't save file: " + home_ + "/no/such/folder/out.kvx\nerror: Cannot create file \"" + home_ +
             "/no/such/folder/out.kvx\". No such file or directory\n"},
        {{"ship", Data("ShipBadFloat.xml"), home_ + "/x.xml"}, 1,
         "error: Cannot convert value to float (Hydrostatic/TPC: '22..5')\n"},
        {{"ship", Data("ShipBadMctType.xml"), home_ + "/x.xml"}, 1,
         "error: Invalid value of 'MctType' in the ship file " + Data("ShipBadMctType.xml") + ": 4\n"},
        {{}, 2, "usage:"},
        {{"values"}, 2, "usage:"},
        {{"values", "a", "b"}, 2, "usage:"},
        {{"print", Data("WorkedExample.kvx")}, 2, "usage:"},
    };
    for (const Case& c : cases) {
        TRun r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // rfind with 0 matches only a prefix, so lines after the expected start are allowed.
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // The failed ship rewrites must leave no x.xml behind.
    EXPECT_FALSE(fs::exists(home_ + "/x.xml"));
}

// Lowering the initial survey's readings below the table's first draught still exits with 0, and
// the information line comes first on standard error.
TEST_F(KelvaraCli, RangeMessagesGoToStandardError)
{
    // Initial readings below the table's first draught of 4 m (first occurrences are the
    // initial survey's).
    std::string text = ReadBytes(Data("WorkedExample.kvx"));
    auto replace = [&](const std::string& from, const std::string& to) {
        // Each call to replace changes the first two occurrences of its text, one after the other.
        for (int i = 0; i < 2; ++i)
            text.replace(text.find(from), from.size(), to);
    };
    replace(">4.6<", ">3.6<");
    replace(">5.4<", ">3.8<");
    // 16 is the length of "<MidDraftPort>5<", so only that element's value changes.
    text.replace(text.find("<MidDraftPort>5<"), 16, "<MidDraftPort>3.7<");
    text.replace(text.find("<MidDraftStbd>5<"), 16, "<MidDraftStbd>3.7<");
    // Writing in binary mode keeps the edited survey's bytes as they are.
    std::ofstream(home_ + "/shallow.kvx", std::ios::binary) << text;
    TRun r = Run({"values", home_ + "/shallow.kvx"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err.rfind("information: Value of input draft less than minimum table draft value.\n\r", 0), 0u)
        << r.err;
}
