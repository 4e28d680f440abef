// Display formats and the survey report's variables and ballast dataset.

#include "kelvara/core/ReportValues.h"

#include "shell/core/Utils.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using kelvara::TDisplayKind;
using kelvara::TProgramState;
using kelvara::TSurvey;

// Tests the display side of the survey report. FormatFixed rounds half away from zero on the
// decimal value and never prints a negative zero. DisplayFormat gives each kind's positive and
// negative format pair, with units that change between the metric and imperial systems.
// ReportValueNames lists the 83 report names in report order; ReportValue looks them up without
// regard to case and returns the text the editor shows, or nothing for an unknown name.
// BallastDataset turns the survey's ballast table into a report dataset of 9 fields per row.
TEST(ReportValues, FormatFixedRoundsLikeTheDisplay)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0, 3, "0.000"},
        {-0.0, 3, "0.000"},
        {-0.8247423, 3, "-0.825"},
        {10002.0619, 3, "10002.062"},
        {1.02, 4, "1.0200"},
        {2.0005, 3, "2.001"},   // half away from zero on the decimal value, not the binary one
        {-2.0005, 3, "-2.001"},
        {9.9996, 3, "10.000"},
        {-0.0004, 3, "0.000"},  // rounds to zero: no minus sign
        {0.0005, 3, "0.001"},
        {1e-20, 3, "0.000"},
        {123456789.1234, 3, "123456789.123"},
        {1e20, 3, "100000000000000000000.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kelvara::FormatFixed(c.value, c.decimals), c.text) << c.value;
}

// Weight and density read the same in both systems; only length, TPC and MCT change units. A
// semicolon splits each format into a positive part and a negative part.
TEST(ReportValues, DisplayFormatsOfBothUnitSystems)
{
    struct Case {
        TDisplayKind kind;
        const char* metric;
        const char* imperial;
    } cases[] = {
        {TDisplayKind::Length, "0.000 m;-0.000 m", "0.000 ft;-0.000 ft"},
        {TDisplayKind::Weight, "0.000 t;-0.000 t", "0.000 t;-0.000 t"},
        {TDisplayKind::Density, "0.0000 t/m3;-0.0000 t/m3", "0.0000 t/m3;-0.0000 t/m3"},
        {TDisplayKind::Tpc, "0.000 t/cm;-0.000 t/cm", "0.000 t/in;-0.000 t/in"},
        {TDisplayKind::Mct, "0.000 tm/cm;-0.000 tm/cm", "0.000 tft/in;-0.000 tft/in"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kelvara::DisplayFormat(c.kind, true), c.metric);
        EXPECT_EQ(kelvara::DisplayFormat(c.kind, false), c.imperial);
    }
}

// 13 shared names plus 35 per survey, once bare and once with the suffix 2, give 13 + 2 × 35 = 83.
// The lowercased set still holding 83 shows that no two names differ only in case, which lookup
// without case needs.
TEST(ReportValues, TheEightyThreeNames)
{
    // The report's own order: the survey-independent values, then each survey's.
    std::vector<std::string> expected = {"VoyageNumber", "VesselName", "LBP", "LightShip", "Cargo", "PortOfLoading",
                                         "PortOfDischarge", "Commenced", "Completed", "Constant", "TotalCargo",
                                         "Remarks", "CargoOperation"};
    const std::vector<std::string> survey = {
        "FwdPort", "FwdStbd", "FwdCorrection", "FwdCorrected", "AftPort", "AftStbd", "AftCorrection",
        "AftCorrected", "Trim", "MidPort", "MidStbd", "MidCorrection", "MidCorrected", "MeanOfMeans",
        "Displacement", "Density", "LCF", "TPC", "MCTCPlus", "MCTCMinus", "HullDeformation", "ListCorrection",
        "FirstCorrection", "SecondCorrection", "DensityCorrection", "DisplCorrected", "FO", "DO", "LO", "Sludge",
        "BW", "FW", "Other", "TotalStores", "NetDesplacement"};
    for (const std::string& suffix : {"", "2"})
        for (const std::string& n : survey)
            expected.push_back(n + suffix);
    const auto& names = kelvara::ReportValueNames();
    ASSERT_EQ(names.size(), 83u);
    EXPECT_EQ(names, expected);
    std::set<std::string> lower;
    // A fresh survey is enough here, since every name must answer before any computation.
    TSurvey s(TProgramState::psManualMetric);
    for (const std::string& n : names) {
        std::string l;
        for (char c : n)
            l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        lower.insert(l);
        EXPECT_TRUE(kelvara::ReportValue(s, n).has_value()) << n; // every name is answered
    }
    EXPECT_EQ(lower.size(), 83u);
}

TEST(ReportValues, NamesMatchWithoutCaseAndShowTheEditorText)
{
    // An imperial survey: lengths print in ft, TPC in t/in and MCT in tft/in, while density keeps
    // t/m3 with four decimals. FdwCor of -0.1234 shows as "-0.123 ft" under the name
    // FwdCorrection, and Survey2's fields answer the names ending in 2.
    TSurvey s(TProgramState::psManualImperial);
    s.ShipName = "Sea & Sky";
    s.Survey1.FdwCor = -0.1234;
    s.Survey2.Tpc = 52.5;
    s.Survey2.MctcPlus = 1180.5;
    s.Survey1.Density = 1.02;
    s.Survey2.Date = "12.12.2026";
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"vesselname", "Sea & Sky"},
        {"VESSELNAME", "Sea & Sky"},
        {"FwdCorrection", "-0.123 ft"},
        {"TPC2", "52.500 t/in"},
        {"mctcplus2", "1180.500 tft/in"},
        {"Density", "1.0200 t/m3"},
        {"Completed", "12.12.2026"},
        // Before the first computation: zeros with their units and an even keel.
        {"Trim", "0.000 ft"},
        {"NetDesplacement2", "0.000 t"},
        {"HullDeformation", "Even Keel"},
        {"Constant", "0.000 t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kelvara::ReportValue(s, c.name).value_or("<none>"), c.text) << c.name;
    EXPECT_FALSE(kelvara::ReportValue(s, "NetDisplacement").has_value()); // spelled with "i"
    EXPECT_FALSE(kelvara::ReportValue(s, "MeanOfMeansPlus").has_value()); // not offered
    EXPECT_FALSE(kelvara::ReportValue(s, "TpcPort").has_value());
    // Values the form shows without offering them to the report.
    const auto& fields = kelvara::SurveyFields(s.IsMetric());
    for (const auto& [control, text] : {std::pair{"txtMeanOfMeansPlus1", "0.000 ft"}, {"txtTpcPort2", "0.000 t/in"}}) {
        const auto* f = shell::ByControl(fields, control);
        ASSERT_NE(f, nullptr) << control;
        EXPECT_EQ(kelvara::FieldDisplayText(*f, f->Get(s)), text) << control;
    }
}

TEST(ReportValues, BallastDataset)
{
    // InitNew fills the ballast table. After CalcBallastWeights, the first tank's initial volume
    // of 100 gives an InitWeight of 102.5, a factor of 1.025. The second tank's density is
    // cleared, so its weight cell is an empty string, not a number.
    TSurvey s(TProgramState::psManualMetric);
    s.InitNew();
    s.tblBallast[0].InitVolume = 100;
    s.tblBallast[1].Density.reset();
    s.CalcBallastWeights();
    const shell::TReportDataset d = kelvara::BallastDataset(s);
    using V = shell::TReportValue;
    EXPECT_EQ(d.UserName, "frxDsBallast");
    ASSERT_EQ(d.Fields.size(), 9u);
    EXPECT_EQ(d.Fields.front(), "Tank");
    EXPECT_EQ(d.Fields[5], "InitWeight");
    EXPECT_EQ(d.Fields.back(), "FinalWeight");
    // Each row holds one cell per name in Fields, in the same order, so index 5 is InitWeight.
    ASSERT_EQ(d.Rows.size(), 10u);
    EXPECT_EQ(d.Rows[0][0], V::Str("Tank No.1"));
    EXPECT_TRUE(d.Rows[0][5].IsNumber);
    EXPECT_DOUBLE_EQ(d.Rows[0][5].Number, 102.5);
    EXPECT_EQ(d.Rows[1][5], V::Str("")); // no density, no weight: the cell prints nothing
}
