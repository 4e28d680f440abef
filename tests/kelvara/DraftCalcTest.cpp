// The draught engine: lookups with clamping and messages, both correction modes, list correction.

#include "kelvara/core/DraftCalc.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using kelvara::TDraftCalc;
using kelvara::THydrostaticRow;

namespace {

THydrostaticRow Row(double draft, double displacement, double tpc, double fwd = 0, double aft = 0, double mid = 0)
{
    THydrostaticRow r;
    r.Draft = draft;
    r.Displacement = displacement;
    r.TPC = tpc;
    r.MCT = 10 * tpc;
    r.LCF = -tpc;
    r.FwdPPDist = fwd;
    r.AftPPDist = aft;
    r.MidPPDist = mid;
    return r;
}

const char* const kLess = "Value of input draft less than minimum table draft value.\n\r";
const char* const kMore = "Value of input draft more than maximum table draft value.\n\r";

} // namespace

TEST(DraftCalc, DisplacementInterpolatesAndClampsWithMessages)
{
    std::vector<THydrostaticRow> table = {Row(2.0, 1000, 10), Row(4.0, 3000, 14)};
    struct Case {
        double draft;
        double expected;
        const char* message; // first line of the message, or null for none
    } cases[] = {
        {3.0, 2000, nullptr},
        {2.5, 1500, nullptr},
        {2.0, 1000, kLess},
        {1.5, 1000, kLess},
        {4.0, 3000, kMore},
        {5.0, 3000, kMore},
    };
    for (const Case& c : cases) {
        kelvara_test::TMessageLog log;
        TDraftCalc calc(&table, 100, log.Notifier());
        EXPECT_DOUBLE_EQ(calc.CalcDisplacement(c.draft), c.expected) << c.draft;
        if (c.message) {
            ASSERT_EQ(log.Texts.size(), 1u) << c.draft;
            EXPECT_EQ(log.Texts[0].rfind(c.message, 0), 0u) << log.Texts[0];
        } else {
            EXPECT_TRUE(log.Texts.empty()) << c.draft;
        }
    }
}

TEST(DraftCalc, RangeMessagesAreExact)
{
    std::vector<THydrostaticRow> table = {Row(2.0, 1000, 10), Row(4.0, 3000, 14)};
    kelvara_test::TMessageLog log;
    TDraftCalc calc(&table, 100, log.Notifier());
    calc.CalcDisplacement(1.5);
    calc.CalcDisplacement(4.25);
    ASSERT_EQ(log.Texts.size(), 2u);
    EXPECT_EQ(log.Texts[0], "Value of input draft less than minimum table draft value.\n\r"
                            "Input Draft = 1.5\n\rMinimum Table Draft = 2\n\rUsing Minimum Table Draft.");
    EXPECT_EQ(log.Texts[1], "Value of input draft more than maximum table draft value.\n\r"
                            "Input Draft = 4.25\n\rMaximum Table Draft = 4\n\rUsing Maximum Table Draft.\n\r");
}

TEST(DraftCalc, PlainLookupsClampSilently)
{
    std::vector<THydrostaticRow> table = {Row(2.0, 1000, 10, 1, 2, 3), Row(4.0, 3000, 14, 3, 6, 9)};
    kelvara_test::TMessageLog log;
    TDraftCalc calc(&table, 100, log.Notifier());
    EXPECT_DOUBLE_EQ(calc.CalcTPC(2.5), 11);
    EXPECT_DOUBLE_EQ(calc.CalcTPC(1.0), 10);
    EXPECT_DOUBLE_EQ(calc.CalcTPC(9.0), 14);
    EXPECT_DOUBLE_EQ(calc.CalcMCT(3.0), 120);
    EXPECT_DOUBLE_EQ(calc.CalcLCF(3.0), -12);
    EXPECT_DOUBLE_EQ(calc.CalcDistFwdPP(3.0), 2);
    EXPECT_DOUBLE_EQ(calc.CalcDistAftPP(3.0), 4);
    EXPECT_DOUBLE_EQ(calc.CalcDistMidPP(3.0), 6);
    EXPECT_TRUE(log.Texts.empty());
}

TEST(DraftCalc, OneRowAndEmptyTables)
{
    std::vector<THydrostaticRow> one = {Row(5.0, 7000, 20)};
    TDraftCalc calcOne(&one, 100);
    for (double x : {0.0, 5.0, 9.0})
        EXPECT_DOUBLE_EQ(calcOne.CalcTPC(x), 20);

    std::vector<THydrostaticRow> empty;
    kelvara_test::TMessageLog log;
    TDraftCalc calc(&empty, 100, log.Notifier());
    EXPECT_EQ(calc.CalcTPC(3.0), 0);
    EXPECT_TRUE(log.Texts.empty());
    EXPECT_EQ(calc.CalcDisplacement(3.0), 0);
    ASSERT_EQ(log.Texts.size(), 1u);
    EXPECT_EQ(log.Texts[0], "Please Fill in Hydrostatic Table");
}

TEST(DraftCalc, TableOutOfOrderTakesTheFirstBracketingPair)
{
    std::vector<THydrostaticRow> table = {Row(1, 100, 1), Row(5, 500, 5), Row(3, 300, 3), Row(6, 600, 6)};
    TDraftCalc calc(&table, 100);
    EXPECT_DOUBLE_EQ(calc.CalcTPC(2), 2);   // between rows 1 and 2
    EXPECT_DOUBLE_EQ(calc.CalcTPC(5.5), 5.5); // no pair brackets before (3, 6)
}

// lbp 100, forward marks 2, aft marks 3, midship marks 1 from their perpendiculars.
TEST(DraftCalc, PerpendicularCorrections)
{
    std::vector<THydrostaticRow> table = {Row(1, 0, 0, 2, 3, 1), Row(20, 0, 0, 2, 3, 1)};
    TDraftCalc calc(&table, 100);
    struct Case {
        const char* what;
        double fore, aft, mid;
        double fwd, aftCor, midCor;         // without deflection
        double fwdDef, aftDef, midDef;      // with deflection
    } cases[] = {
        {"stern trim, straight keel", 5.0, 6.0, 5.5, 2.0 / 99, 3.0 / 99, 1.0 / 99, 2.0 / 99, 3.0 / 99, 1.0 / 99},
        {"head trim, straight keel", 6.0, 5.0, 5.5, -2.0 / 99, -3.0 / 99, -1.0 / 99, -2.0 / 99, -3.0 / 99, -1.0 / 99},
        {"even keel, straight keel", 5.0, 5.0 + 5e-8, 5.0, 0, 0, 0, 0, 0, 0},
        // Sagged with the ends level: no trim, but each end still lies on its own half.
        {"even keel, sag", 5.0, 5.0 + 5e-8, 7.0, 0, 0, 0, 2 * 2.0 / 52, 3 * (5.0 + 5e-8 - 7.0) / 47, 0},
        // Sagging: each end is extrapolated along its own half, the fore marks 52 forward
        // of amidships, the aft marks 47 abaft it.
        {"stern trim, sag", 5.0, 6.0, 5.8, 2.0 / 99, 3.0 / 99, 1.0 / 99, 2 * 0.8 / 52, 3 * 0.2 / 47, 1.0 / 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(calc.CalcFwdCor(c.fore, c.aft), c.fwd, 1e-12);
        EXPECT_NEAR(calc.CalcAftCor(c.fore, c.aft), c.aftCor, 1e-12);
        EXPECT_NEAR(calc.CalcMidCor(c.fore, c.aft, c.mid), c.midCor, 1e-12);
        EXPECT_NEAR(calc.CalcFwdCorHullDef(c.fore, c.aft, c.mid), c.fwdDef, 1e-12);
        EXPECT_NEAR(calc.CalcAftCorHullDef(c.fore, c.aft, c.mid), c.aftDef, 1e-12);
        EXPECT_NEAR(calc.CalcMidCorHullDef(c.fore, c.aft, c.mid), c.midDef, 1e-12);
    }
}

// A deflected hull: the draught line runs straight from amidships through each end's
// marks, and the perpendicular is found on that line. Marks are positive forward of their
// perpendicular; the distances hold at every draught of the table.
TEST(DraftCalc, DeflectedHullTakesEachEndAlongItsOwnHalf)
{
    struct Case {
        const char* what;
        double lbp, a, b;       // mark distances from the fore and aft perpendiculars
        double fore, aft, mid;  // mean draughts at the marks
        double fwd, aftCor;     // expected corrections
        double tolerance;
    } cases[] = {
        // Fore marks 2 forward of the FP, aft marks 3 abaft the AP (52 and 53 from amidships).
        {"hogged, stern trim (decimals)", 100, 2, -3, 5.00, 5.10, 4.90, -0.00385, -0.01132, 5e-6},
        {"hogged, stern trim", 100, 2, -3, 5.00, 5.10, 4.90, -0.2 / 52, -0.6 / 53, 1e-12},
        // Hogged with a head trim; fore marks 4 abaft the FP (96 forward of amidships),
        // aft marks 6 forward of the AP (94 abaft amidships).
        {"hogged, head trim", 200, -4, 6, 8.0, 7.0, 7.3, 2.8 / 96, -1.8 / 94, 1e-12},
        // Sagged, in feet: the same geometry, nothing converted (310 and 288 from amidships).
        {"sagged, feet", 600, 10, 12, 30.0, 32.0, 31.4, 14.0 / 310, 7.2 / 288, 1e-12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<THydrostaticRow> table = {Row(1, 0, 0, c.a, c.b), Row(40, 0, 0, c.a, c.b)};
        TDraftCalc calc(&table, c.lbp);
        EXPECT_NEAR(calc.CalcFwdCorHullDef(c.fore, c.aft, c.mid), c.fwd, c.tolerance);
        EXPECT_NEAR(calc.CalcAftCorHullDef(c.fore, c.aft, c.mid), c.aftCor, c.tolerance);
        // Cross-check on the line itself: amidships, marks and corrected end are collinear.
        double foreMarks = c.lbp / 2 + c.a, aftMarks = -(c.lbp / 2 - c.b);
        double atFP = c.mid + (c.fore - c.mid) * (c.lbp / 2) / foreMarks;
        double atAP = c.mid + (c.aft - c.mid) * (-c.lbp / 2) / aftMarks;
        EXPECT_NEAR(c.fore + calc.CalcFwdCorHullDef(c.fore, c.aft, c.mid), atFP, 1e-12);
        EXPECT_NEAR(c.aft + calc.CalcAftCorHullDef(c.fore, c.aft, c.mid), atAP, 1e-12);
    }
    // Without deflection the straight line through the ends is kept.
    std::vector<THydrostaticRow> table = {Row(1, 0, 0, 2, -3), Row(40, 0, 0, 2, -3)};
    TDraftCalc calc(&table, 100);
    EXPECT_DOUBLE_EQ(calc.CalcFwdCorHullDef(5.0, 5.2, 5.1), calc.CalcFwdCor(5.0, 5.2));
    EXPECT_DOUBLE_EQ(calc.CalcAftCorHullDef(5.0, 5.2, 5.1), calc.CalcAftCor(5.0, 5.2));
}

TEST(DraftCalc, CorrectionSignFollowsTrimAndMarkDistance)
{
    // Forward marks abaft the perpendicular (-1), aft marks forward of theirs (2): a stern
    // trim makes the forward correction negative and the aft one positive.
    std::vector<THydrostaticRow> table = {Row(1, 0, 0, -1, 2, 0), Row(20, 0, 0, -1, 2, 0)};
    TDraftCalc calc(&table, 100);
    EXPECT_NEAR(calc.CalcFwdCor(4.6, 5.4), -0.8 / 97, 1e-12);
    EXPECT_NEAR(calc.CalcAftCor(4.6, 5.4), 1.6 / 97, 1e-12);
    EXPECT_EQ(calc.CalcMidCor(4.6, 5.4, 5.0), 0); // k = 0 gives 0, without a sign
}

TEST(DraftCalc, ZeroLengthsGiveNoNumberInsteadOfInfinity)
{
    // A ship stored with LBP 0 and zero mark distances: no length between the marks.
    std::vector<THydrostaticRow> table = {Row(1, 0, 0), Row(20, 0, 0)};
    TDraftCalc calc(&table, 0);
    EXPECT_TRUE(std::isnan(calc.CalcFwdCor(5, 6)));
    EXPECT_TRUE(std::isnan(calc.CalcAftCor(5, 6)));
    EXPECT_TRUE(std::isnan(calc.CalcMidCor(5, 6, 5.5)));
    EXPECT_TRUE(std::isnan(calc.CalcFwdCorHullDef(5, 6, 5.8))); // half length 0 as well
    EXPECT_TRUE(std::isnan(calc.CalcAftCorHullDef(5, 6, 5.8)));
    EXPECT_EQ(calc.CalcFwdCor(5, 5), 0); // even keel needs no length
}

TEST(DraftCalc, ListCorrection)
{
    std::vector<THydrostaticRow> table = {Row(2.0, 1000, 10), Row(4.0, 3000, 14)};
    TDraftCalc calc(&table, 100);
    EXPECT_NEAR(calc.CalcListCor(2.5, 3.0), 1 * 6 * 0.5, 1e-12);
    EXPECT_NEAR(calc.CalcListCor(3.0, 2.5), 1 * 6 * 0.5, 1e-12); // never negative
    EXPECT_EQ(calc.CalcListCor(4.5, 5.0), 0); // both clamp to the same TPC

    // TPC in t/in with draughts in feet: 6 x 12 / 100.
    std::vector<THydrostaticRow> imperial = {Row(19.0, 9000, 46), Row(21.0, 11000, 54)};
    TDraftCalc feet(&imperial, 600);
    feet.listFactor = 0.72;
    EXPECT_NEAR(feet.CalcListCor(20.0, 20.5), 0.72, 1e-12);
}

TEST(DraftCalc, MessageNumbersInTheGeneralForm)
{
    struct Case {
        double x;
        const char* text;
    } cases[] = {
        {0.00005, "0.00005"}, {0.00001, "0.00001"}, {0.000009, "9E-6"},    {1e20, "1E20"},
        {-2.5e-7, "-2.5E-7"}, {1.5, "1.5"},         {2, "2"},              {0.1 + 0.2, "0.3"},
        {123456789012345, "123456789012345"},       {1e15, "1E15"},        {999999999999999.9, "1E15"},
        {-4.25, "-4.25"},     {0, "0"},             {-0.0, "0"},           {1234.5678, "1234.5678"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kelvara::FormatMessageNumber(c.x), c.text) << c.x;

    std::vector<THydrostaticRow> table = {Row(0.0001, 1000, 10), Row(1e20, 3000, 14)};
    kelvara_test::TMessageLog log;
    TDraftCalc calc(&table, 100, log.Notifier());
    calc.CalcDisplacement(0.00005);
    calc.CalcDisplacement(2e20);
    ASSERT_EQ(log.Texts.size(), 2u);
    EXPECT_EQ(log.Texts[0], "Value of input draft less than minimum table draft value.\n\r"
                            "Input Draft = 0.00005\n\rMinimum Table Draft = 0.0001\n\rUsing Minimum Table Draft.");
    EXPECT_EQ(log.Texts[1], "Value of input draft more than maximum table draft value.\n\r"
                            "Input Draft = 2E20\n\rMaximum Table Draft = 1E20\n\rUsing Maximum Table Draft.\n\r");
}
