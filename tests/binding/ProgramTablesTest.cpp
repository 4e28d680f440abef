// The programs' field tables against the names their files, reports and windows use:
// every report name and dataset field has its field, control names are unique, and
// every stored field has an element.
#include "kelvara/core/ReportValues.h"
#include "marovin/core/RouteFields.h"
#include "marovin/core/RouteReportData.h"
#include "tessaly/core/LashingAdvance.h"
#include "tessaly/core/LashingAlternative.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks one table against the names a program uses. Every report name must resolve through
// ByReport, non-empty control names must not repeat, each field needs at least one name, and each
// Ordinal field needs items.
template <class Doc>
void ExpectNamed(const shell::TFieldTable<Doc>& table, const std::vector<std::string>& reportNames, const char* what)
{
    // Labels any failure below with the table being checked.
    SCOPED_TRACE(what);
    for (const std::string& name : reportNames)
        EXPECT_NE(shell::ByReport(table, name), nullptr) << name;
    std::set<std::string> controls;
    for (const auto& f : table) {
        if (!f.Control.empty()) {
            // insert returns false in .second when the control name is already in the set, which
            // marks a duplicate.
            EXPECT_TRUE(controls.insert(f.Control).second) << "control " << f.Control << " twice";
        }
        // A field with no element, control or report name could not be reached by any lookup.
        EXPECT_FALSE(f.Element.empty() && f.Control.empty() && f.Report.empty()) << "a field without a name";
        if (f.Kind == shell::TFieldKind::Ordinal) {
            EXPECT_FALSE(f.Items.empty()) << f.Element;
        }
    }
}

TEST(ProgramTables, EveryNameHasItsField)
{
    ExpectNamed(tessaly::ReportFields(), tessaly::ReportValueNames(), "Tessaly report values");
    std::vector<std::string> advanced = {"Type", "Position", "Number", "MSL", "VerticalAngle", "LeverArm"};
    ExpectNamed(tessaly::AdvancedLashingFields(), advanced, "advanced lashings");
    std::vector<std::string> alternative = {"mtType", "mtMSL", "mtAlpha", "mtVertPos", "mtBeta", "mtHorizPos",
                                            "mtC",    "mtFy",  "mtCSFy",  "mtFx",      "mtCSFx"};
    ExpectNamed(tessaly::AlternativeLashingFields(), alternative, "alternative lashings");
    // The Kelvara table is built from a flag, and both values must carry every report name.
    for (bool metric : {true, false}) {
        ExpectNamed(kelvara::SurveyFields(metric), kelvara::ReportValueNames(), "Kelvara report values");
    }
    // Marovin's dataset field names serve as the report names each table must cover.
    ExpectNamed(marovin::RouteHeaderFields(), marovin::RouteFields(), "route dataset");
    ExpectNamed(marovin::RouteWaypointFieldTable(), marovin::RouteWaypointFields(), "route waypoints dataset");
    ExpectNamed(marovin::LibraryWaypointFields(), marovin::LibraryFields(), "library dataset");
}

} // namespace
