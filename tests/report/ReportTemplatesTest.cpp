// The five shipped templates over real documents of the three programs: the plain-text
// export of each is compared with its expected file, and every item stays on the paper.

#include "kelvara/report/SurveyReport.h"
#include "marovin/core/RoutePlan.h"
#include "marovin/core/RouteReportData.h"
#include "tessaly/core/LashingBase.h"
#include "tessaly/report/LashingReport.h"

#include "shell/core/ReportEngine.h"
#include "shell/core/ReportText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace {

// The slash is added once here so each test can append a relative file name directly.
const std::string kData = std::string(ORVANEL_TEST_DATA) + "/";
const std::string kTemplates = ORVANEL_TEMPLATES;

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the bytes as they are on disk, so the comparison with the text export sees
    // line endings exactly. A missing file reads as an empty string, so the comparison fails
    // instead of throwing.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Check(shell::TReportSource source, const std::string& expectedName)
{
    // Every variable the template asks for must be one the document answers.
    std::vector<std::string> unanswered;
    // The source is taken by value, so only this copy gets the wrapper. The document's own
    // callback is kept in answer and asked first, and the wrapper records each name it leaves
    // unanswered.
    auto answer = source.Variables;
    source.Variables = [&](const std::string& name, shell::TReportValue& value) {
        if (answer && answer(name, value))
            return true;
        unanswered.push_back(name);
        return false;
    };
    shell::TPreparedReport r = shell::RunReport(source);
    // gtest streams the message only when the expectation fails, so front() is read only when the
    // list holds at least one name.
    EXPECT_TRUE(unanswered.empty()) << expectedName << " asks for " << unanswered.front();
    ASSERT_FALSE(r.Pages.empty());
    for (size_t p = 0; p < r.Pages.size(); ++p)
        for (const auto& item : r.Pages[p].Items) {
            // The 1e-9 slack lets an item that ends exactly on a margin pass despite rounding. The
            // left, right and bottom edges are checked; the top is not.
            EXPECT_GE(item.X, r.MarginLeft - 1e-9) << expectedName << " page " << p + 1 << ": " << item.Text;
            EXPECT_LE(item.X + item.W, r.PageWidth - r.MarginRight + 1e-9) << expectedName << ": " << item.Text;
            EXPECT_LE(item.Y + item.H, r.PageHeight - r.MarginBottom + 1e-9) << expectedName << ": " << item.Text;
        }
    std::string text = shell::ReportToText(r);
    std::string path = kData + "report/expected/" + expectedName;
    // With the variable set to any value, the expected file is first overwritten with the current
    // output, so the comparison below then passes.
    if (std::getenv("ORVANEL_UPDATE_EXPECTED")) // rewrite after a deliberate template change
        std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(text, ReadFile(path)) << expectedName;
}

TEST(ReportTemplates, SurveyReport)
{
    auto survey = kelvara::OpenSurveyDocument(kData + "kelvara/WorkedExample.kvx", kData + "kelvara/");
    // The document is calculated before the report runs, so the template reads calculated values.
    survey->CalculateAll();
    Check(kelvara::SurveyReportSource(*survey, kTemplates), "RepKelvara.txt");
}

TEST(ReportTemplates, RouteAndLibraryReports)
{
    marovin::TRoutePlan plan;
    marovin::OpenRoutePlanAsProgram(plan, kData + "marovin/route.mvx");
    Check(marovin::RouteReportSource(plan, kTemplates), "RepRoute.txt");
    marovin::TRoutePlan library;
    library.OpenLibrary(kData + "marovin/library.xml");
    library.SetLibraryFileName(kData + "marovin/library.xml");
    Check(marovin::LibraryReportSource(library, kTemplates), "RepLibrary.txt");
}

TEST(ReportTemplates, LashingReportsOfBothMethods)
{
    for (const char* file : {"advanced-complete.tyx", "alternative-complete.tyx"}) {
        auto d = tessaly::OpenLashingDocument(kData + "tessaly/good/" + file);
        d->CalculateAll();
        std::string name = d->ReportTemplateName();
        // The expected file name is the template name with its last four characters replaced by
        // ".txt". For example, a template named "X.fr3" is compared with "X.txt".
        Check(tessaly::LashingReportSource(*d, kTemplates), name.substr(0, name.size() - 4) + ".txt");
    }
}

} // namespace
