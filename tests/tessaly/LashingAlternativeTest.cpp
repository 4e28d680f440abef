/*
 * Tests the alternative lashing method at three levels. GetFy and GetFx give the per-row
 * coefficients. CalcAlternativeBalance fills each row's Fy, CSFy, Fx and CSFx and adds them into
 * per-side and per-end sums. TAlternativeDocument::CalculateAll combines Particulars and Lashings
 * into Forces, Balance and ResultLines. CompleteParticulars and Row build the inputs, and the
 * expected figures below are traced from them. The tests cover defaults, which rows count on which
 * side and end, the exact result text, and the reset to new-document values when CalculateAll
 * returns false.
 */
#include "tessaly/core/LashingAlternative.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

using namespace tessaly;

namespace {

// Sets every particular the calculation needs to a nonzero value, because a zero speed, GM, cargo
// height or stable arm stops it. With CargoMass 10 and StableArm 0.8, each tipping sum starts from
// 10 × 0.8 × 9.81 = 78.48 before any lashing adds to it.
TParticulars CompleteParticulars()
{
    TParticulars p;
    p.ShipLength = 100;
    p.ShipBreadth = 20;
    p.ShipSpeed = 15;
    p.ShipGM = 2;
    p.CargoMass = 10;
    p.CargoLength = 4;
    p.CargoWidth = 1;
    p.CargoHeight = 3;
    p.VertPosition = 0;
    p.LongPosition = 5;
    p.FrictionCoef = 3;
    p.TippingArm = 1.2;
    p.StableArm = 0.8;
    return p;
}

// Starts from AlternativeNewRow so that the Type column keeps its new-row default, and overrides
// only the inputs a test varies. The computed columns stay at 0 until a calculation fills them.
TAlternativeLashing Row(std::optional<std::string> side, std::optional<std::string> end, double msl,
                        int alpha, int beta, double c = 1.0)
{
    TAlternativeLashing r = AlternativeNewRow();
    r.VertPos = std::move(side);
    r.HorizPos = std::move(end);
    r.MSL = msl;
    r.Alpha = alpha;
    r.Beta = beta;
    r.LeverArm = c;
    return r;
}

TEST(LashingAlternative, NewDocumentAndNewRowDefaults)
{
    TAlternativeDocument d;
    // SetupUI gives a new document its five starter rows.
    d.SetupUI();
    ASSERT_EQ(d.RowCount(), 5);
    for (const TAlternativeLashing& r : d.Lashings) {
        EXPECT_EQ(r.Type, "Class 1 chain");
        EXPECT_EQ(r.VertPos, "STBD"); // initial rows lie on the starboard side
        EXPECT_EQ(r.HorizPos, "FWD");
        EXPECT_EQ(r.MSL, 90.0);
        EXPECT_EQ(r.Alpha, 40);
        EXPECT_EQ(r.Beta, 30);
        EXPECT_EQ(r.LeverArm, 1.0);
        // A new row's computed columns hold 0 rather than no value, so reports show a zero and not
        // an empty cell.
        for (auto v : {r.Fy, r.CSFy, r.Fx, r.CSFx})
            EXPECT_EQ(v, 0.0);
    }
    // Every particular is still 0, so the calculation refuses to run.
    EXPECT_FALSE(d.CalculateAll());
    EXPECT_TRUE(d.ResultLines.empty());
    EXPECT_EQ(d.Lashings[0].Fy, 0.0); // not calculated

    TAlternativeLashing added = AlternativeNewRow(); // rows the user adds start on port
    EXPECT_EQ(added.VertPos, "PORT");
    EXPECT_EQ(added.HorizPos, "FWD");
    EXPECT_EQ(added.Alpha, 40);
    EXPECT_EQ(added.Beta, 30);
}

TEST(LashingAlternative, Coefficients)
{
    // With α 40, β 30 and μ 0.3 the coefficients are 0.8563 transverse and 0.5759 longitudinal.
    // Row 0 of every later arrangement uses these values.
    EXPECT_NEAR(GetFy(40, 30, 0.3), 0.8563, 1e-4);
    EXPECT_NEAR(GetFx(40, 30, 0.3), 0.5759, 1e-4);
    // At β 0 the longitudinal coefficient is only the friction part μ·sinα, and the transverse one
    // adds the full cosα. At β 90 the transverse coefficient drops back to μ·sinα.
    const double s = 0.3 * std::sin(40 * M_PI / 180);
    EXPECT_NEAR(GetFx(40, 0, 0.3), s, 1e-15);
    EXPECT_NEAR(GetFy(40, 0, 0.3), s + std::cos(40 * M_PI / 180), 1e-15);
    EXPECT_NEAR(GetFy(40, 90, 0.3), s, 1e-15);

    std::vector<TAlternativeLashing> rows = {Row("PORT", "FWD", 90, 40, 30, 1.0)};
    // With the three trailing arguments 0, each balance holds only this row's contribution, so the
    // sums can be compared with the row's own columns.
    const BalanceResults b = CalcAlternativeBalance(rows, 0.3, 0, 0, 0);
    EXPECT_NEAR(*rows[0].Fy, 0.8563, 1e-4);
    EXPECT_NEAR(*rows[0].Fx, 0.5759, 1e-4);
    // CS is MSL / 1.35 = 90 / 1.35 = 66.67. CSFy = 66.67 × 0.8563 = 57.08, and CSFx = 66.67 ×
    // 0.5759 = 38.39.
    EXPECT_NEAR(*rows[0].CSFy, 57.08, 5e-3);
    EXPECT_NEAR(*rows[0].CSFx, 38.39, 5e-3);
    // A PORT/FWD row adds its CSFy to port sliding only and its CSFx to forward sliding only.
    EXPECT_NEAR(b.PortSliding, 57.08, 5e-3);
    EXPECT_NEAR(b.FwdSliding, 38.39, 5e-3);
    EXPECT_NEAR(b.PortTipping, 60.0, 1e-9); // 0.9 × CS × c: CS alone, not CS × fy
}

TEST(LashingAlternative, EachRowCountsOnOneSideAndOneEnd)
{
    // β 0 and α 0 with μ 0: fy 1, fx 0; β 90: fy 0, fx 1. CS = 135 / 1.35 = 100.
    struct Case { std::optional<std::string> side, end; int beta; double port, stbd, fwd, aft, portTip, stbdTip; } cases[] = {
        {"PORT", "FWD", 0, 100, 0, 0, 0, 90, 0},
        {"STBD", "AFT", 0, 0, 100, 0, 0, 0, 90},
        {"", "AFT", 90, 0, 0, 0, 100, 0, 0},           // the empty side holds along the ship only
        {std::nullopt, std::nullopt, 90, 0, 0, 100, 0, 90, 0}, // no value: PORT and FWD
        {"port", "MID", 90, 0, 0, 0, 0, 0, 0},         // texts of an edited file count nowhere
    };
    // μ 0 makes each coefficient exactly 1 or 0, so every sum is either CS = 100 or nothing.
    // Tipping is 0.9 × 100 × 1 = 90 whenever the side counts, even at β 90, because tipping uses
    // CS and not CSFy.
    for (const Case& c : cases) {
        std::vector<TAlternativeLashing> rows = {Row(c.side, c.end, 135, 0, c.beta, 1.0)};
        const BalanceResults b = CalcAlternativeBalance(rows, 0.0, 0, 0, 0);
        // Names the case in failure messages, showing "(none)" for an unset cell.
        const std::string label = c.side.value_or("(none)") + "/" + c.end.value_or("(none)");
        EXPECT_NEAR(b.PortSliding, c.port, 1e-9) << label;
        EXPECT_NEAR(b.StbdSliding, c.stbd, 1e-9) << label;
        EXPECT_NEAR(b.FwdSliding, c.fwd, 1e-9) << label;
        EXPECT_NEAR(b.AftSliding, c.aft, 1e-9) << label;
        EXPECT_NEAR(b.PortTipping, c.portTip, 1e-9) << label;
        EXPECT_NEAR(b.StbdTipping, c.stbdTip, 1e-9) << label;
    }
}

TEST(LashingAlternative, ResultLinesOfAMixedArrangement)
{
    TAlternativeDocument d;
    d.Particulars = CompleteParticulars();
    // Two PORT rows, two STBD rows and one row with an empty side. The last one counts only
    // longitudinally.
    d.Lashings = {Row("PORT", "FWD", 90, 40, 30), Row("STBD", "FWD", 90, 40, 30), Row("", "AFT", 90, 40, 30),
                  Row("STBD", "AFT", 90, 40, 0), Row("PORT", "FWD", 45, 40, 90)};
    // PORT sliding is 29.43 friction + 57.08 (row 0) + 33.33 × 0.1928 = 6.43 (row 4) = 92.94,
    // which is below Fy 97.73, so the line fails. PORT tipping is 78.48 + 0.9 × (66.67 + 33.33) =
    // 168.48.
    ASSERT_TRUE(d.CalculateAll());
    const std::vector<std::string> expected = {
        " Correction factor \t\tcf = 1.00",
        " Longitudinal acceleration\tAx = 3.80 m/s2\t\t Longitudinal force\t\tFx = 42.50 kN",
        " Transverse acceleration \tAy = 7.97 m/s2\t\t Transverse force\t\tFy = 97.73 kN",
        " Vertical acceleration \tAz = 4.30 m/s2\t\t Vertical force\t\tFz = 43.00 kN",
        std::string(56, '-'),
        " Transverse balance of forces (PORT arrangement)\t92.94\t>= Fy\t\tNOT O.K.  Place More Lashing On P/Side.",
        " Transverse balance of forces (STBD arrangement)\t150.44\t>= Fy\t\tO.K.",
        " Longitudinal balance of forces (FWD arrangement)\t125.27\t>= Fx\t\tO.K.",
        " Longitudinal balance of forces (AFT arrangement)\t67.78\t>= Fx\t\tO.K.",
        " Transverse tipping (PORT arrangement)\t\t168.48\t>= Fy * a\tO.K.",
        " Transverse tipping (STBD arrangement)\t\t198.48\t>= Fy * a\tO.K.",
    };
    // Compares the whole text, tabs and padding included, because these lines go out as they are.
    EXPECT_EQ(d.ResultLines, expected);
    // Row 3 at β 0 gets 66.67 × (μ·sinα + cosα) as CSFy. Row 4 has half the MSL and, at β 90, gets
    // that same coefficient as fx, so its CSFx is exactly half: 31.9627.
    EXPECT_NEAR(*d.Lashings[3].CSFy, 63.9254, 1e-4);
    EXPECT_NEAR(*d.Lashings[4].CSFx, 31.9627, 1e-4);
}

TEST(LashingAlternative, NoRowsStillCalculatesAndFailuresNameTheirOwnSide)
{
    TAlternativeDocument d;
    d.Particulars = CompleteParticulars();
    // With no rows, tipping is only mass × StableArm × g = 0.981, far below Fy × a. Both tipping
    // checks therefore fail.
    d.Particulars.StableArm = 0.01;
    ASSERT_TRUE(d.CalculateAll());
    // Sliding without lashings is the friction term alone: 10 × 0.3 × 9.81 = 29.43.
    EXPECT_DOUBLE_EQ(d.Balance.StbdSliding, 29.43);
    EXPECT_DOUBLE_EQ(d.Balance.PortTipping, 10 * 0.01 * 9.81);
    EXPECT_DOUBLE_EQ(d.Balance.StbdTipping, 10 * 0.01 * 9.81);
    // Each failing check names the side or end that lacks lashing, not one fixed message.
    EXPECT_EQ(d.Balance.PortSlidingResult, "NOT O.K.  Place More Lashing On P/Side.");
    EXPECT_EQ(d.Balance.StbdSlidingResult, "NOT O.K.  Place More Lashing On S/Side.");
    EXPECT_EQ(d.Balance.PortTippingResult, "NOT O.K.  Place More Lashing On P/Side.");
    EXPECT_EQ(d.Balance.FwdSlidingResult, "NOT O.K.  Place More Lashing On Fwd/Side.");
    EXPECT_EQ(d.Balance.AftSlidingResult, "NOT O.K.  Place More Lashing On Aft/Side.");
    // Index 6 is the STBD sliding line: four force lines and the dash line come first, then PORT.
    EXPECT_EQ(d.ResultLines[6],
              " Transverse balance of forces (STBD arrangement)\t29.43\t>= Fy\t\tNOT O.K.  Place More Lashing On S/Side.");
}

// When the calculation cannot run, its results and the four computed columns go back to
// what a new document shows; the entered cells stay.
TEST(LashingAlternative, StoppedCalculationClearsResultsAndComputedColumns)
{
    // A calculated baseline, so that zeros after a stopped calculation prove a reset and not
    // untouched defaults.
    TAlternativeDocument complete;
    complete.Particulars = CompleteParticulars();
    complete.Lashings = {Row("PORT", "FWD", 90, 40, 30), Row("STBD", "AFT", 90, 40, 30)};
    ASSERT_TRUE(complete.CalculateAll());
    ASSERT_NE(*complete.Lashings[0].CSFy, 0.0);

    // Each case stops the calculation in a different way. Some also change an input, to check that
    // the changed input is kept.
    struct Case {
        const char* what;
        void (*change)(TAlternativeDocument&);
    } cases[] = {
        {"speed cleared, mass changed", [](TAlternativeDocument& d) { d.Particulars.ShipSpeed = 0; d.Particulars.CargoMass = 500; }},
        {"stable arm cleared, angle changed", [](TAlternativeDocument& d) { d.Particulars.StableArm = 0; d.Lashings[0].Beta = 60; }},
        {"GM 0", [](TAlternativeDocument& d) { d.Particulars.ShipGM = 0; }},
        {"cargo height 0", [](TAlternativeDocument& d) { d.Particulars.CargoHeight = 0; }},
        // Absurd magnitudes overflow to infinity: treated as missing input.
        {"overflowing load", [](TAlternativeDocument& d) { d.Lashings[0].MSL = 1e308; d.Lashings[0].LeverArm = 1e10; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case works on its own copy, so one case's changes never reach the next.
        TAlternativeDocument d = complete;
        c.change(d);
        // Snapshot after the change: the entered cells must come back exactly as the user left
        // them.
        const TAlternativeDocument entered = d;
        EXPECT_FALSE(d.CalculateAll());
        EXPECT_TRUE(d.ResultLines.empty());
        // Forces and balances return to 0, the same as in a new document.
        for (double v : {d.Forces.cf, d.Forces.Fx, d.Forces.Fy, d.Forces.Fz, d.Balance.PortSliding,
                         d.Balance.StbdSliding, d.Balance.FwdSliding, d.Balance.AftSliding,
                         d.Balance.PortTipping, d.Balance.StbdTipping})
            EXPECT_EQ(v, 0);
        // Result texts go back to empty, not to a stale "O.K.".
        for (const char* name : {"PortSlidingResult", "StbdSlidingResult", "FwdSlidingResult",
                                 "AftSlidingResult", "PortTippingResult", "StbdTippingResult"})
            EXPECT_EQ(d.ReportValue(name)->Text, "") << name;
        // A zero force still shows formatted with its unit.
        EXPECT_EQ(d.ReportValue("Fx")->Text, "0.00 kN");
        ASSERT_EQ(d.Lashings.size(), entered.Lashings.size());
        for (size_t i = 0; i < d.Lashings.size(); ++i) {
            const TAlternativeLashing& r = d.Lashings[i];
            for (auto v : {r.Fy, r.CSFy, r.Fx, r.CSFx})
                EXPECT_EQ(v, 0.0);
            EXPECT_EQ(r.MSL, entered.Lashings[i].MSL);
            EXPECT_EQ(r.Beta, entered.Lashings[i].Beta);
            EXPECT_EQ(r.VertPos, entered.Lashings[i].VertPos);
        }
        const shell::TReportDataset table = d.FillReportTable();
        // The report table shows the cleared CSFy as the number 0 in column 8.
        EXPECT_EQ(table.Rows[0][8], shell::TReportValue::Num(0)); // mtCSFy
    }

    // Every lashing deleted is no stop for this method: the friction terms alone.
    TAlternativeDocument none = complete;
    // With no rows there is nothing to sum, but the particulars are complete, so CalculateAll
    // still succeeds.
    none.Lashings.clear();
    ASSERT_TRUE(none.CalculateAll());
    EXPECT_NEAR(none.Balance.PortSliding, 10 * 0.3 * 9.81, 1e-12);
}

} // namespace
