// marovin-cli run as a separate process: output, files and exit status.
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>

namespace {

using testing_support::ReadBytes;
using testing_support::Quote;

// The build supplies ORVANEL_TEST_DATA; the trailing slash lets each test append a relative name.
const std::string kData = std::string(ORVANEL_TEST_DATA) + "/marovin/";

struct TRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

class MarovinCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        // Random digits in the name give each test its own folder under the system temp path.
        dir_ = std::filesystem::temp_directory_path() / ("marovin-cli-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Tmp(const std::string& name) const { return (dir_ / name).string(); }

    // Standard output comes through the pipe, and standard error comes from a file read after
    // pclose. args is not quoted, so callers quote paths themselves.
    TRun Run(const std::string& args) const
    {
        const std::string err = Tmp("stderr.txt");
        // HOME points into the test folder, so nothing touches the user's documents.
        const std::string cmd = "HOME=" + Quote(dir_.string()) + " XDG_DOCUMENTS_DIR=" + Quote(dir_.string()) +
                                " " + Quote(MAROVIN_CLI) + " " + args + " 2>" + Quote(err);
        TRun r;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p)
            return r;
        std::array<char, 4096> buf{};
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            r.Out.append(buf.data(), n);
        // pclose waits for the process; ExitStatus turns the wait status into the exit code.
        int status = pclose(p);
        r.Status = testing_support::ExitStatus(status);
        r.Err = ReadBytes(err);
        return r;
    }

    std::filesystem::path dir_;
};

TEST_F(MarovinCli, LegPrintsUnroundedCourseAndDistance)
{
    // Positions are written degrees-minutes with a hemisphere letter. One degree due north is
    // course 0 and 60 nm.
    TRun r = Run("leg 10-00N 010-00E 11-00N 010-00E");
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out, "Course=0\nDistance=60\n");

    // 170E to 170W crosses the date line: 20 degrees the short way, heading almost due east.
    // Figures are printed unrounded.
    r = Run("leg 0N 170E 1N 170W");
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out, "Course=87.15657901\nDistance=1209.514279\n");

    // The minutes "1.2.3" are refused and quoted in the message, with status 1.
    r = Run("leg 22-1.2.3N 0 0 0");
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "error: '1.2.3' is not a valid floating point value\n");
    r = Run("leg 91N 0 0 0");
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "error: Invalid Latitude\n");
}

TEST_F(MarovinCli, ValuesOfAGoodRoutePlan)
{
    TRun r = Run("values " + Quote(kData + "route.mvx"));
    EXPECT_EQ(r.Status, 0) << r.Err;
    // The whole output must equal the fixture, and standard error must stay empty.
    EXPECT_EQ(r.Out, ReadBytes(kData + "route-values.txt"));
    EXPECT_EQ(r.Err, "");
}

TEST_F(MarovinCli, ResaveAndLibraryWriteTheSameBytes)
{
    // Reading and writing back without change must reproduce the file byte for byte.
    TRun r = Run("resave " + Quote(kData + "route.mvx") + " " + Quote(Tmp("out.mvx")));
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(ReadBytes(Tmp("out.mvx")), ReadBytes(kData + "route.mvx"));
    // The route plan file only: no library appears anywhere.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Documents"));

    r = Run("library " + Quote(kData + "library.xml") + " " + Quote(Tmp("out.xml")));
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(ReadBytes(Tmp("out.xml")), ReadBytes(kData + "library.xml"));
}

TEST_F(MarovinCli, BrokenFilesAndWrongUsage)
{
    const std::string broken = kData + "broken/missing-wpname.mvx";
    TRun r = Run("values " + Quote(broken));
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out, "");
    // A failed load prints no values. The error names the file on one line and the cause on the
    // next.
    EXPECT_EQ(r.Err, "error: Can't load file: " + broken + "\nerror: Element 'WpName' not found\n");

    r = Run("resave " + Quote(broken) + " " + Quote(Tmp("out.mvx")));
    EXPECT_EQ(r.Status, 1);
    EXPECT_FALSE(std::filesystem::exists(Tmp("out.mvx")));

    r = Run("values " + Quote(kData + "broken/empty.mvx"));
    EXPECT_EQ(r.Status, 1);
    // An empty file gets a different, one-line message.
    EXPECT_EQ(r.Err, "error: Unable to load the file: " + kData + "broken/empty.mvx\n");

    // A position the calculation refuses: the route opens as in the program, with the
    // legs computed up to it; the values are printed, the error reported, status 1.
    const std::string invalid = kData + "broken/invalid-latitude.mvx";
    r = Run("values " + Quote(invalid));
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "error: Invalid Latitude\n");
    // rfind(..., 0) == 0 checks that the output starts with these route header lines.
    EXPECT_EQ(r.Out.rfind("frxDsRoute.RouteId=1\nfrxDsRoute.RouteNo=01/2026\n", 0), 0u) << r.Out;
    // Leg 1 (course 0, 60 nm) is computed before the refused point. Waypoint 3 keeps its latitude
    // of 95 as read.
    for (const char* line : {"frxDsRouteWaypoints[1].CalcCourse=0\n", "frxDsRouteWaypoints[1].CalcDistance=60\n",
                             "frxDsRouteWaypoints[3].WpName=C\n", "frxDsRouteWaypoints[3].Latitude=95\n"})
        EXPECT_NE(r.Out.find(line), std::string::npos) << line << r.Out;
    // Resaving it fails the same way and writes nothing.
    r = Run("resave " + Quote(invalid) + " " + Quote(Tmp("invalid.mvx")));
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "error: Invalid Latitude\n");
    EXPECT_FALSE(std::filesystem::exists(Tmp("invalid.mvx")));

    r = Run("library " + Quote(kData + "broken/bad-wpid.xml") + " " + Quote(Tmp("out.xml")));
    EXPECT_EQ(r.Status, 1);
    // The message names the bad text and the element path.
    EXPECT_EQ(r.Err, "error: 'x7' is not a valid integer value (Waypoints/WpId)\n");
    EXPECT_FALSE(std::filesystem::exists(Tmp("out.xml")));

    // A save that fails names the file.
    r = Run("library " + Quote(kData + "library.xml") + " " + Quote(Tmp("no/such/folder/out.xml")));
    EXPECT_EQ(r.Status, 1);
    // Only the first line is fixed, so this is a prefix check; more lines may follow.
    EXPECT_EQ(r.Err.rfind("error: Can't save file: " + Tmp("no/such/folder/out.xml") + "\n", 0), 0u) << r.Err;

    // No command, a missing argument, a missing file argument and an unknown command all give
    // status 2 with usage text.
    for (const char* args : {"", "leg 1N 2E", "values", "resave a.mvx", "frobnicate x"}) {
        r = Run(args);
        EXPECT_EQ(r.Status, 2) << args;
        EXPECT_NE(r.Err.find("usage:"), std::string::npos) << args;
    }
}

} // namespace
