// marovin-cli's exchange commands run as a separate process: GPX both ways for the route
// and the library, CSV, and the timing values.
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

using testing_support::Quote;
using testing_support::ReadBytes;

// The build supplies ORVANEL_TEST_DATA; the trailing slash lets each test append a relative name
// such as "route.mvx" or "gpx/plotter.gpx".
const std::string kData = std::string(ORVANEL_TEST_DATA) + "/marovin/";

// Status stays -1 when popen fails. Otherwise it holds the exit code. Out is the captured standard
// output, and Err is standard error read back from a file.
struct TRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

class MarovinCliExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two random_device draws joined into the folder name give each test its own folder, so
        // runs do not see each other's files; the folder must exist before Run redirects standard
        // error into it.
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() /
               ("marovin-cli-exchange-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        // The error_code overload keeps a failing removal from throwing during teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Tmp(const std::string& name) const { return (dir_ / name).string(); }

    TRun Run(const std::string& args) const
    {
        // The command line is built by the shell. args is pasted in unquoted, so callers quote
        // each path with Quote, and "" runs the program with no arguments. Standard error goes to
        // one file that each run overwrites.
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
        // Output is read through the pipe in 4096-byte chunks until fread returns 0 at end of
        // stream; only then does pclose wait for the process.
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            r.Out.append(buf.data(), n);
        // ExitStatus turns pclose's wait status into the exit code. The tests expect 0 for
        // success, 1 for a refused file and 2 for wrong usage. Standard error is read only after
        // the process has ended, so its file is complete.
        r.Status = testing_support::ExitStatus(pclose(p));
        r.Err = ReadBytes(err);
        return r;
    }

    std::filesystem::path dir_;
};

TEST_F(MarovinCliExchange, RouteThroughGpxAndBack)
{
    // The route goes out as GPX and comes back in. Route points are written with six decimals, as
    // the expected <rtept> text shows.
    TRun r = Run("export-gpx " + Quote(kData + "route.mvx") + " " + Quote(Tmp("route.gpx")));
    ASSERT_EQ(r.Status, 0) << r.Err;
    const std::string gpx = ReadBytes(Tmp("route.gpx"));
    EXPECT_NE(gpx.find("<rtept lat=\"50.950000\" lon=\"1.450000\">"), std::string::npos) << gpx;

    r = Run("import-gpx " + Quote(Tmp("route.gpx")) + " " + Quote(Tmp("route.mvx")));
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The route's own values come back; the rest are those of a new route plan.
    r = Run("values " + Quote(Tmp("route.mvx")));
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Each expected line ends in "\n", so find matches a whole value and not a prefix:
    // "Distance=1034.1\n" would not match "Distance=1034.15". The quotes, & and <> in names come
    // back as plain text.
    for (const char* line : {"frxDsRoute.RouteName=Rotterdam - Lisboa\n",
                             "frxDsRoute.Description=Via the \"Dover Strait\" & Ushant TSS\n",
                             "frxDsRoute.Distance=1034.1\n", "frxDsRouteWaypoints[2].WpName=Dover Strait <SW lane>\n",
                             "frxDsRouteWaypoints[4].CalcLatitude=38\u00B0 46.998' N\n",
                             "frxDsRoute.RouteNo=01/2011\n"})
        EXPECT_NE(r.Out.find(line), std::string::npos) << line << r.Out;

    // A plotter's file: its first route, the second one and the track passed over.
    r = Run("import-gpx " + Quote(kData + "gpx/plotter.gpx") + " " + Quote(Tmp("plotter.mvx")));
    ASSERT_EQ(r.Status, 0) << r.Err;
    r = Run("values " + Quote(Tmp("plotter.mvx")));
    // Only the route name is checked here. It must be the one from the file's first <rte>.
    EXPECT_NE(r.Out.find("frxDsRoute.RouteName=Maas - Ushant\n"), std::string::npos) << r.Out;
}

TEST_F(MarovinCliExchange, LibraryThroughGpxAddsAfterTheHighestNumber)
{
    const std::string library = Tmp("lib.xml");
    // Created when missing.
    TRun r = Run("import-library-gpx " + Quote(kData + "gpx/plotter.gpx") + " " + Quote(library));
    ASSERT_EQ(r.Status, 0) << r.Err;
    const std::string created = ReadBytes(library);
    // WpId 3 present and WpId 4 absent show that the new library was numbered from 1 up to 3.
    EXPECT_NE(created.find("<WpId>3</WpId>"), std::string::npos) << created;
    EXPECT_EQ(created.find("<WpId>4</WpId>"), std::string::npos) << created;

    // Export and import into itself: the same three again, numbered 4 to 6.
    r = Run("export-library-gpx " + Quote(library) + " " + Quote(Tmp("lib.gpx")));
    ASSERT_EQ(r.Status, 0) << r.Err;
    r = Run("import-library-gpx " + Quote(Tmp("lib.gpx")) + " " + Quote(library));
    ASSERT_EQ(r.Status, 0) << r.Err;
    const std::string doubled = ReadBytes(library);
    // first is the created file up to its closing tag. rfind(first, 0) == 0 tests that the doubled
    // file starts with it, so the earlier waypoints are unchanged and the new ones follow them.
    const std::string first = created.substr(0, created.rfind("</Library>"));
    EXPECT_EQ(doubled.rfind(first, 0), 0u) << "the waypoints already there are kept as they were";
    // The search text includes "\r\n" and the indent, so it also checks the line ending and
    // layout. The name is the 30-character cut of the original.
    EXPECT_NE(doubled.find("<WpId>6</WpId>\r\n    <WpName>A waypoint name far longer tha</WpName>"),
              std::string::npos)
        << doubled;
}

TEST_F(MarovinCliExchange, BadGpxImportsNothing)
{
    const std::string library = Tmp("lib.xml");
    // A copy is imported into, so comparing it with the data file afterwards shows the refused
    // import wrote nothing.
    std::filesystem::copy_file(kData + "library.xml", library);
    const std::string bad = kData + "gpx/broken/rtept-latitude-beyond-90.gpx";
    // The message has two lines: the file, then the reason. The reason names the point by its
    // position (rtept 3 of rte 1), its name and the value as written.
    const std::string message = "error: Can't import file: " + bad +
                                "\nerror: rtept 3 \"Charlie\" of rte 1: latitude \"90.5\" is not between -90 and 90\n";

    // Its <wpt>s are fine, but the file is refused whole.
    TRun r = Run("import-library-gpx " + Quote(bad) + " " + Quote(library));
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, message);
    EXPECT_EQ(ReadBytes(library), ReadBytes(kData + "library.xml"));

    // The same file given to import-gpx gives the same message and creates no route plan file.
    r = Run("import-gpx " + Quote(bad) + " " + Quote(Tmp("out.mvx")));
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, message);
    EXPECT_FALSE(std::filesystem::exists(Tmp("out.mvx")));

    const std::string notGpx = kData + "gpx/broken/not-gpx.gpx";
    r = Run("import-library-gpx " + Quote(notGpx) + " " + Quote(library));
    EXPECT_EQ(r.Status, 1);
    // The refusal names the root element that was found.
    EXPECT_EQ(r.Err, "error: Can't import file: " + notGpx +
                         "\nerror: the file is not GPX: its root element is <Library>\n");

    // Into something that is not a library: refused, and left alone.
    std::filesystem::copy_file(kData + "route.mvx", Tmp("route.mvx"));
    // plotter.gpx imports fine elsewhere, so this refusal comes from the target file's format
    // alone.
    r = Run("import-library-gpx " + Quote(kData + "gpx/plotter.gpx") + " " + Quote(Tmp("route.mvx")));
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "error: Unknown file format: " + Tmp("route.mvx") + "\n");
    EXPECT_EQ(ReadBytes(Tmp("route.mvx")), ReadBytes(kData + "route.mvx"));
}

// What an import had to change is said on standard error; a route without points is no
// route plan.
TEST_F(MarovinCliExchange, ImportsNameUnnamedPointsAndSayWhatTheyCut)
{
    const std::string gpx = Tmp("points.gpx");
    // The wpt has a 32-character name. The route's first rtept has no name, and its second is
    // named "Two".
    std::ofstream(gpx) << "<gpx><wpt lat='1' lon='1'><name>" << std::string(32, 'W')
                       << "</name></wpt><rte><rtept lat='1' lon='1'/><rtept lat='2' lon='2'><name>Two</name></rtept>"
                          "</rte></gpx>";
    TRun r = Run("import-gpx " + Quote(gpx) + " " + Quote(Tmp("points.mvx")));
    ASSERT_EQ(r.Status, 0) << r.Err;
    // import-gpx takes the route and no wpt names, so nothing is cut and standard error stays
    // empty. The unnamed first point becomes "RTEPT 1".
    EXPECT_EQ(r.Err, "");
    r = Run("values " + Quote(Tmp("points.mvx")));
    EXPECT_NE(r.Out.find("frxDsRouteWaypoints[1].WpName=RTEPT 1\n"), std::string::npos) << r.Out;

    r = Run("import-library-gpx " + Quote(gpx) + " " + Quote(Tmp("lib.xml")));
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Here the wpt is imported and its name cut from 32 to 30 characters; the warning gives the
    // count of cut texts, then one line per text.
    EXPECT_EQ(r.Err, "warning: 1 text was cut to fit their fields:\nwarning: wpt 1 \"" + std::string(32, 'W') +
                         "\": name cut to 30 characters\n");

    const std::string empty = Tmp("empty.gpx");
    // The route has a name and the file has a wpt, but the route has no rtept, so the import fails
    // and no file is written.
    std::ofstream(empty) << "<gpx><wpt lat='1' lon='1'/><rte><name>Empty</name></rte></gpx>";
    r = Run("import-gpx " + Quote(empty) + " " + Quote(Tmp("empty.mvx")));
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "error: Can't import file: " + empty +
                         "\nerror: the route (<rte>) holds no route points (<rtept>)\n");
    EXPECT_FALSE(std::filesystem::exists(Tmp("empty.mvx")));
}

TEST_F(MarovinCliExchange, CsvAndTimingValues)
{
    TRun r = Run("export-csv " + Quote(kData + "route-timed.mvx") + " " + Quote(Tmp("route.csv")));
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Both outputs are compared byte for byte with fixture files.
    EXPECT_EQ(ReadBytes(Tmp("route.csv")), ReadBytes(kData + "route-timed.csv"));

    r = Run("values " + Quote(kData + "route-timed.mvx"));
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, ReadBytes(kData + "route-timed-values.txt"));

    // A refused position leaves the legs after it uncalculated: no times from them.
    const std::string refused = kData + "broken/timed-invalid-latitude.mvx";
    r = Run("values " + Quote(refused));
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "error: Invalid Latitude\n");
    EXPECT_NE(r.Out.find("frxDsRouteWaypoints[4]."), std::string::npos);
    // Values up to waypoint 4 are still printed, but no key starting "frxDsRouteTim" appears.
    EXPECT_EQ(r.Out.find("frxDsRouteTim"), std::string::npos) << r.Out;
    // Exports of such a route fail and write nothing.
    r = Run("export-csv " + Quote(refused) + " " + Quote(Tmp("refused.csv")));
    EXPECT_EQ(r.Status, 1);
    EXPECT_FALSE(std::filesystem::exists(Tmp("refused.csv")));
    r = Run("export-gpx " + Quote(refused) + " " + Quote(Tmp("refused.gpx")));
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "error: Invalid Latitude\n");
    EXPECT_FALSE(std::filesystem::exists(Tmp("refused.gpx")));

    // Each of these has too few or too many arguments for its command. All must give status 2 and
    // a usage text.
    for (const char* args : {"export-gpx a.mvx", "import-gpx", "export-library-gpx a b c", "export-csv"}) {
        r = Run(args);
        EXPECT_EQ(r.Status, 2) << args;
        EXPECT_NE(r.Err.find("usage:"), std::string::npos) << args;
    }
}

} // namespace
