// The route for other programs and for print: CSV, and the passage timing of the route
// report, each compared whole with its expected file.
#include "marovin/core/RouteCsv.h"
#include "marovin/core/RoutePlan.h"
#include "marovin/core/RouteReportData.h"

#include "shell/core/ReportEngine.h"
#include "shell/core/ReportText.h"

#include "tests/common/TempFolder.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

using namespace marovin;

namespace {

using testing_support::ReadBytes;
using testing_support::TTempFolder;

const std::string kData = std::string(ORVANEL_TEST_DATA) + "/marovin/";

// Compares with the expected file; ORVANEL_UPDATE_EXPECTED rewrites it after a
// deliberate change (read the difference before committing it).
void ExpectFile(const std::string& text, const std::string& expectedName)
{
    const std::string path = kData + expectedName;
    if (std::getenv("ORVANEL_UPDATE_EXPECTED"))
        std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(text, ReadBytes(path)) << expectedName;
}

TEST(RouteCsv, FieldsAreQuotedWhereSpreadsheetsNeedIt)
{
    const struct {
        const char* Text;
        const char* Field;
    } cases[] = {
        {"Maas Center", "Maas Center"},
        {"", ""},
        {"Dover, SW lane", "\"Dover, SW lane\""},
        {"The \"Needles\"", "\"The \"\"Needles\"\"\""},
        {"Line one\rline two", "\"Line one\rline two\""},
        {" padded ", "\" padded \""},
        {"52\u00B0 01.002' N", "52\u00B0 01.002' N"},
        // Never a formula when the file is opened.
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1", "'+1"},
        {"-Buoy", "'-Buoy"},
        {"@SUM(A1)", "'@SUM(A1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvText(c.Text), c.Field) << c.Text;
}

TEST(RouteCsv, RouteWithAndWithoutTiming)
{
    for (const char* name : {"route", "route-timed"}) {
        TRoutePlan plan;
        OpenRoutePlanAsProgram(plan, kData + name + ".mvx");
        const std::string csv = RouteCsv(plan);
        // Spreadsheets take the file as UTF-8 ("°", accents) only with the byte-order mark.
        EXPECT_EQ(csv.rfind(kUtf8ByteOrderMark, 0), 0u);
        EXPECT_EQ(csv.find(kUtf8ByteOrderMark, 1), std::string::npos);
        ExpectFile(csv, std::string(name) + ".csv");
    }
}

std::string ReportText(const TRoutePlan& plan)
{
    return shell::ReportToText(shell::RunReport(RouteReportSource(plan, ORVANEL_TEMPLATES)));
}

TEST(RouteReport, PassageTimingPrintsOnlyWhereSet)
{
    TRoutePlan plan;
    OpenRoutePlanAsProgram(plan, kData + "route-timed.mvx");
    const std::vector<shell::TReportDataset> timing = RouteTimingDatasets(plan);
    ASSERT_EQ(timing.size(), 2u);
    EXPECT_EQ(timing[0].UserName, "frxDsRouteTiming");
    EXPECT_EQ(timing[0].Rows.size(), 1u);
    EXPECT_EQ(timing[1].UserName, "frxDsRouteTimes");
    EXPECT_EQ(timing[1].Rows.size(), 4u);
    const std::string timed = ReportText(plan);
    ExpectFile(timed, "route-timed-report.txt");

    // The same route without timing: no rows, and the report of before, unchanged.
    plan.tblRoute.PlannedSpeed = 0;
    plan.tblRoute.DepartureTime.clear();
    for (const shell::TReportDataset& ds : RouteTimingDatasets(plan))
        EXPECT_TRUE(ds.Rows.empty()) << ds.UserName;
    const std::string plain = ReportText(plan);
    EXPECT_EQ(plain.find("PASSAGE TIMING"), std::string::npos);
    EXPECT_EQ(plain, ReadBytes(std::string(ORVANEL_TEST_DATA) + "/report/expected/RepRoute.txt"));
}

} // namespace
