// The report commands of the three CLIs: text and PDF with the templates installed, the
// missing-template message and exit codes without them; and for every command of the
// three, that a command which fails leaves its output file as it was.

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

// The trailing slash lets each entry append a path relative to the test data folder.
const std::string kData = std::string(ORVANEL_TEST_DATA) + "/";

// Status stays -1 until Run sets it; Err holds the whole captured standard error of the run.
struct TRun {
    int Status = -1;
    std::string Err;
};

// An empty Expected marks a PDF command, checked through PdfText instead; Template is the file
// name the missing-template message must name.
struct TCommand {
    const char* Cli;
    const char* Command;
    std::string Document;
    const char* Template;
    const char* Expected;  // expected text export, in tests/data/report/expected
    const char* PdfText;   // a text the PDF must carry
};

const std::vector<TCommand>& Commands()
{
    // Each CLI appears with a text export and a PDF command on the same document and template.
    static const std::vector<TCommand> commands = {
        {KELVARA_CLI, "export", kData + "kelvara/WorkedExample.kvx", "RepKelvara.fr3", "RepKelvara.txt", ""},
        {KELVARA_CLI, "pdf", kData + "kelvara/WorkedExample.kvx", "RepKelvara.fr3", "", "TOTAL CARGO BY DRAUGHT SURVEY"},
        {MAROVIN_CLI, "export-route", kData + "marovin/route.mvx", "RepRoute.fr3", "RepRoute.txt", ""},
        {MAROVIN_CLI, "pdf-route", kData + "marovin/route.mvx", "RepRoute.fr3", "", "Cabo da Roca"},
        {MAROVIN_CLI, "export-library", kData + "marovin/library.xml", "RepLibrary.fr3", "RepLibrary.txt", ""},
        {MAROVIN_CLI, "pdf-library", kData + "marovin/library.xml", "RepLibrary.fr3", "", "Equator crossing"},
        {TESSALY_CLI, "export", kData + "tessaly/good/advanced-complete.tyx", "RepTessalyAdv.fr3", "RepTessalyAdv.txt", ""},
        {TESSALY_CLI, "pdf", kData + "tessaly/good/alternative-complete.tyx", "RepTessalyAlt.fr3", "",
         "Place More Lashing On P/Side."},
    };
    return commands;
}

class ReportCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place in the writable buffer of pattern and returns it,
        // giving a private folder per test.
        std::string pattern = (fs::temp_directory_path() / "report-cli-XXXXXX").string();
        home_ = mkdtemp(pattern.data());
        // The CLIs are started through std::system and inherit this environment, so home,
        // documents, config and runtime folders all resolve inside the temporary folder.
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (home_ + "/Documents").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home_ + "/.config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home_.c_str(), 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QT_QPA_PLATFORM"); // the CLI picks the offscreen platform itself
        // The Templates folder is created empty, so by default no template is found; tests that
        // need the installed templates copy them in.
        fs::create_directories(home_ + "/Documents/Orvanel/Data");
        fs::copy_file(kData + "kelvara/WorkedExample.xml", home_ + "/Documents/Orvanel/Data/WorkedExample.xml");
        templates_ = home_ + "/Documents/Orvanel/Templates/";
        fs::create_directories(templates_);
    }
    void TearDown() override { fs::remove_all(home_); }

    TRun Run(const std::string& cli, const std::vector<std::string>& args)
    {
        std::string cmd = Quote(cli);
        for (const auto& a : args)
            cmd += " " + Quote(a);
        // Standard output is discarded; "2>" truncates err.txt, so Err holds only this run's
        // errors.
        cmd += " >/dev/null 2>" + Quote(home_ + "/err.txt");
        TRun r;
        int raw = std::system(cmd.c_str());
        r.Status = testing_support::ExitStatus(raw);
        r.Err = ReadBytes(home_ + "/err.txt");
        return r;
    }

    std::string home_;
    std::string templates_;
};

TEST_F(ReportCli, MissingTemplateIsAnErrorAndWritesNothing)
{
    // With no templates installed, every command must exit 1, print exactly "error: Unable to find
    // '<template>' file." and create no output file.
    for (const auto& c : Commands()) {
        std::string out = home_ + "/out";
        TRun r = Run(c.Cli, {c.Command, c.Document, out});
        EXPECT_EQ(r.Status, 1) << c.Command;
        EXPECT_EQ(r.Err, std::string("error: Unable to find '") + c.Template + "' file.\n") << c.Command;
        EXPECT_FALSE(fs::exists(out)) << c.Command;
    }
}

TEST_F(ReportCli, TextAndPdfFromTheInstalledTemplates)
{
    // copy_file throws if the target exists; SetUp gives each test a fresh home, so the folder
    // starts empty.
    for (const auto& entry : fs::directory_iterator(ORVANEL_TEMPLATES))
        if (entry.path().extension() == ".fr3")
            fs::copy_file(entry.path(), templates_ + entry.path().filename().string());
    for (const auto& c : Commands()) {
        // A text command writes out.txt, compared byte for byte with its expected file; a PDF
        // command writes out.pdf, e.g. the Kelvara "pdf" command.
        std::string out = home_ + "/out." + (c.Expected[0] ? "txt" : "pdf");
        TRun r = Run(c.Cli, {c.Command, c.Document, out});
        EXPECT_EQ(r.Status, 0) << c.Command << ": " << r.Err;
        EXPECT_EQ(r.Err, "") << c.Command;
        if (c.Expected[0]) {
            EXPECT_EQ(ReadBytes(out), ReadBytes(kData + "report/expected/" + c.Expected)) << c.Command;
        } else {
            std::string txt = home_ + "/pdf.txt";
            // pdftotext extracts the PDF's text into pdf.txt, and only the presence of the
            // command's phrase is checked.
            std::system(("pdftotext " + Quote(out) + " " + Quote(txt)).c_str());
            EXPECT_NE(ReadBytes(txt).find(c.PdfText), std::string::npos) << c.Command;
        }
        // Removed so the next command starts without an earlier output.
        fs::remove(out);
    }
}

TEST_F(ReportCli, UsageAndUnreadableDocuments)
{
    // Exit status 2 for a missing argument: export without its output path, pdf-library without
    // document or output.
    EXPECT_EQ(Run(KELVARA_CLI, {"export", kData + "kelvara/WorkedExample.kvx"}).Status, 2);
    EXPECT_EQ(Run(MAROVIN_CLI, {"pdf-library"}).Status, 2);
    TRun r = Run(TESSALY_CLI, {"pdf", home_ + "/none.tyx", home_ + "/out.pdf"});
    EXPECT_EQ(r.Status, 1);
    // rfind with position 0 only matches at the start, so this checks the message begins with
    // "error: ".
    EXPECT_EQ(r.Err.rfind("error: ", 0), 0u);
    EXPECT_FALSE(fs::exists(home_ + "/out.pdf"));
}

// A command that exits with 1 writes nothing: an output that was not there is still not
// there, one that was there keeps its bytes, and a route resaved over itself stays as it
// was. The templates are installed, so the report commands fail on their documents.
TEST_F(ReportCli, FailingCommandsLeaveTheirOutputAsItWas)
{
    // With the templates installed, every failure below comes from the input document and not from
    // a missing template.
    for (const auto& entry : fs::directory_iterator(ORVANEL_TEMPLATES))
        if (entry.path().extension() == ".fr3")
            fs::copy_file(entry.path(), templates_ + entry.path().filename().string());
    const std::string refused = kData + "marovin/broken/invalid-latitude.mvx";
    const std::string timedRefused = kData + "marovin/broken/timed-invalid-latitude.mvx";
    const struct {
        const char* Cli;
        const char* Command;
        std::string Input;
    } cases[] = {
        {KELVARA_CLI, "resave", kData + "kelvara/BadFloat.kvx"},
        {KELVARA_CLI, "ship", kData + "kelvara/ShipBadFloat.xml"},
        {KELVARA_CLI, "export", kData + "kelvara/MissingShip.kvx"},
        {KELVARA_CLI, "pdf", kData + "kelvara/NotXml.kvx"},
        {MAROVIN_CLI, "resave", refused},
        {MAROVIN_CLI, "export-route", refused},
        {MAROVIN_CLI, "pdf-route", refused},
        {MAROVIN_CLI, "export-gpx", timedRefused},
        {MAROVIN_CLI, "export-csv", timedRefused},
        {MAROVIN_CLI, "library", kData + "marovin/broken/bad-wpid.xml"},
        {MAROVIN_CLI, "export-library", kData + "marovin/broken/bad-wpid.xml"},
        {MAROVIN_CLI, "pdf-library", kData + "marovin/broken/not-xml.xml"},
        {MAROVIN_CLI, "export-library-gpx", kData + "marovin/broken/bad-latitude.xml"},
        {MAROVIN_CLI, "import-gpx", kData + "marovin/gpx/broken/rtept-latitude-beyond-90.gpx"},
        {MAROVIN_CLI, "import-library-gpx", kData + "marovin/gpx/broken/wpt-without-lat.gpx"},
        {TESSALY_CLI, "resave", kData + "tessaly/broken/bad-float.tyx"},
        {TESSALY_CLI, "export", kData + "tessaly/broken/malformed.tyx"},
        {TESSALY_CLI, "pdf", kData + "tessaly/broken/unknown-method.tyx"},
    };
    const std::string out = home_ + "/out";
    // Each case runs twice: once with no output present, which must stay absent, then over a
    // planted "old" file, which must keep exactly those bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Command) + " " + c.Input);
        fs::remove(out);
        EXPECT_EQ(Run(c.Cli, {c.Command, c.Input, out}).Status, 1);
        EXPECT_FALSE(fs::exists(out));
        std::ofstream(out, std::ios::binary) << "old";
        TRun r = Run(c.Cli, {c.Command, c.Input, out});
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Err.rfind("error: ", 0), 0u) << r.Err;
        EXPECT_EQ(ReadBytes(out), "old");
    }

    const std::string same = home_ + "/same.mvx";
    fs::copy_file(refused, same);
    // Input and output are the same path; the refused document must stay byte-identical to the
    // original and the message exact.
    TRun r = Run(MAROVIN_CLI, {"resave", same, same});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "error: Invalid Latitude\n");
    EXPECT_EQ(ReadBytes(same), ReadBytes(refused));
}

} // namespace
