/*
 * Tests the advanced lashing calculation, in which a document of ship and cargo particulars plus
 * lashing rows is turned by CalculateAll into external forces, balance sums by position, verdicts
 * and formatted result lines. The helpers build one complete set of particulars and a mixed
 * arrangement that calculates. The tests cover the defaults of a new document, the exact result
 * text, and the rule that a calculation that cannot run clears every earlier result but keeps the
 * inputs. They also check CalcAdvancedBalance's per-position sums, JudgeBalance's pass on equality
 * and FormatFixed's rounding.
 */
#include "tessaly/core/LashingAdvance.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessaly;

namespace {

// Ship 100 m at 15 kn (cf 1), B/GM 10; a 10 t unit 4 x 1 x 3 m on "Deck High" at 0.5 L;
// μ 0.3; a = 1.2 m, b = 0.8 m.
TParticulars CompleteParticulars()
{
    TParticulars p;
    p.ShipName = "MV Orvanel Star";
    p.ShipLength = 100;
    p.ShipBreadth = 20;
    p.ShipSpeed = 15;
    p.ShipGM = 2;
    p.CargoMass = 10;
    p.CargoLength = 4;
    p.CargoWidth = 1;
    p.CargoHeight = 3;
    // VertPosition 0 is "Deck High". LongPosition and FrictionCoef are held in tenths: 5 gives x =
    // 0.5 and 3 gives μ = 0.3, as the Number-0 case below confirms with a port sliding value of 10
    // × 0.3 × 9.81.
    p.VertPosition = 0;
    p.LongPosition = 5;
    p.FrictionCoef = 3;
    // TippingArm is the a compared against as Fy × a; StableArm is the b in the m b g term of the
    // tipping balance.
    p.TippingArm = 1.2;
    p.StableArm = 0.8;
    return p;
}

TAdvancedLashing Row(const char* position, int n, double msl, int alpha, double c)
{
    // Starting from AdvancedNewRow keeps the new-row defaults, such as Type, in every field that
    // is not set here, so rows compare equal to a document's own new rows.
    TAdvancedLashing r = AdvancedNewRow();
    r.Position = position;
    r.Number = n;
    r.MSL = msl;
    r.VerticalAngle = alpha;
    r.LeverArm = c;
    return r;
}

TAdvancedDocument MixedDocument()
{
    TAdvancedDocument d;
    d.Particulars = CompleteParticulars();
    // STBD->FWD counts athwartships toward starboard and along the ship toward forward, and
    // PORT->AFT likewise toward port and aft, so all four longitudinal and transverse sums get a
    // value.
    d.Lashings = {Row("PORT", 2, 90, 40, 1.0), Row("STBD", 2, 90, 40, 1.0),
                  Row("STBD->FWD", 1, 90, 0, 0.5), Row("AFT", 1, 60, 30, 0.0),
                  Row("PORT->AFT", 1, 90, 40, 1.0)};
    return d;
}

TEST(LashingAdvance, NewDocumentHasFiveRowsAndDoesNotCalculate)
{
    TAdvancedDocument d;
    // SetupUI leaves five identical rows, giving Number 5 and MSL 5 × 90 = 450. The particulars
    // are still all zero, so CalculateAll stops and leaves no results.
    d.SetupUI();
    ASSERT_EQ(d.RowCount(), 5);
    for (const TAdvancedLashing& r : d.Lashings)
        EXPECT_EQ(r, Row("PORT", 1, 90.0, 40, 1.0));
    EXPECT_EQ(*d.Lashings[0].Type, "Class 1 chain");
    EXPECT_EQ(AdvancedNewRow(), AdvancedInitialRow());
    EXPECT_EQ(d.NumberTotal(), 5);
    EXPECT_DOUBLE_EQ(d.MSLTotal(), 450.0);
    EXPECT_FALSE(d.CalculateAll());
    EXPECT_TRUE(d.ResultLines.empty());
    EXPECT_EQ(d.Forces.Fy, 0);
    EXPECT_EQ(d.Balance.PortSlidingResult, "");
}

TEST(LashingAdvance, ResultLinesOfAMixedArrangement)
{
    TAdvancedDocument d = MixedDocument();
    // The displayed values are rounded: Fx 42.5 becomes 43, Ay 7.973 becomes 8.0 and FwdSliding
    // 46.53 becomes 47.
    ASSERT_TRUE(d.CalculateAll());
    // Fx is exactly 42.5: halves round away from zero. FwdSliding is 46.53.
    const std::vector<std::string> expected = {
        " Correction factor \t\tcf = 1.00",
        " Longitudinal acceleration\tAx = 3.8 m/s2\t\t Longitudinal force\t\tFx = 43 kN",
        " Transverse acceleration \tAy = 8.0 m/s2\t\t Transverse force\t\tFy = 98 kN",
        " Vertical acceleration \tAz = 4.3 m/s2\t\t Vertical force\t\tFz = 43 kN",
        std::string(85, '-'),
        " Transverse balance of forces (PORT arrangement)\t202\t>= Fy\t\tO.K.",
        " Transverse balance of forces (STBD arrangement)\t204\t>= Fy\t\tO.K.",
        " Longitudinal balance of forces (FWD arrangement)\t47\t>= Fx\t\tO.K.",
        " Longitudinal balance of forces (AFT arrangement)\t86\t>= Fx\t\tO.K.",
        " Transverse tipping (PORT arrangement)\t\t258\t>= Fy * a\tO.K.",
        " Transverse tipping (STBD arrangement)\t\t228\t>= Fy * a\tO.K.",
    };
    // The comparison covers the exact strings, tabs and the 85-dash rule included, so any change
    // to the layout fails here.
    EXPECT_EQ(d.ResultLines, expected);
    EXPECT_NEAR(d.Balance.FwdSliding, 46.53, 1e-9);
    EXPECT_NEAR(d.Balance.PortTipping, 258.48, 1e-9);
}

// What a new document shows: no forces, no balance, no verdicts, no result lines, and
// the report values to match.
void ExpectNoResults(const TAdvancedDocument& d)
{
    // Both the stored numbers and the report texts are checked. A zero is reported as "0.00" with
    // its unit, and a verdict as an empty string.
    EXPECT_TRUE(d.ResultLines.empty());
    for (double v : {d.Forces.cf, d.Forces.ax, d.Forces.ay, d.Forces.az, d.Forces.Fx, d.Forces.Fy,
                     d.Forces.Fz, d.Forces.WindForceY, d.Forces.SeaForceY, d.Balance.PortSliding,
                     d.Balance.StbdSliding, d.Balance.FwdSliding, d.Balance.AftSliding,
                     d.Balance.PortTipping, d.Balance.StbdTipping})
        EXPECT_EQ(v, 0);
    struct Shown { const char* name; const char* text; } report[] = {
        {"Fy", "0.00 kN"}, {"ay", "0.00 m/s2"}, {"PortSliding", "0.00"}, {"StbdTipping", "0.00"},
        {"PortSlidingResult", ""}, {"StbdSlidingResult", ""}, {"FwdSlidingResult", ""},
        {"AftSlidingResult", ""}, {"PortTippingResult", ""}, {"StbdTippingResult", ""},
    };
    for (const Shown& r : report)
        EXPECT_EQ(d.ReportValue(r.name).value_or(shell::TReportValue::Str("<none>")).Text, r.text) << r.name;
}

// When the calculation cannot run, the verdicts of the last complete one go: nothing may
// report "O.K." for inputs that no longer exist.
TEST(LashingAdvance, StoppedCalculationClearsItsResults)
{
    // This baseline has calculated and judged, so each case below starts with "O.K." verdicts that
    // must be cleared.
    TAdvancedDocument complete = MixedDocument();
    ASSERT_TRUE(complete.CalculateAll());
    ASSERT_EQ(complete.Balance.PortSlidingResult, "O.K.");

    struct Case {
        const char* what;
        void (*change)(TAdvancedDocument&);
    } cases[] = {
        {"every lashing deleted", [](TAdvancedDocument& d) { d.Lashings.clear(); }},
        {"speed cleared, mass changed", [](TAdvancedDocument& d) { d.Particulars.ShipSpeed = 0; d.Particulars.CargoMass = 500; }},
        {"MSL total 0", [](TAdvancedDocument& d) { for (TAdvancedLashing& r : d.Lashings) r.MSL = 0.0; }},
        {"ship length 0", [](TAdvancedDocument& d) { d.Particulars.ShipLength = 0; }},
        {"breadth 0", [](TAdvancedDocument& d) { d.Particulars.ShipBreadth = 0; }},
        {"GM 0", [](TAdvancedDocument& d) { d.Particulars.ShipGM = 0; }},
        {"cargo mass 0", [](TAdvancedDocument& d) { d.Particulars.CargoMass = 0; }},
        {"cargo length 0", [](TAdvancedDocument& d) { d.Particulars.CargoLength = 0; }},
        {"cargo width 0", [](TAdvancedDocument& d) { d.Particulars.CargoWidth = 0; }},
        {"cargo height 0", [](TAdvancedDocument& d) { d.Particulars.CargoHeight = 0; }},
        {"tipping arm 0", [](TAdvancedDocument& d) { d.Particulars.TippingArm = 0; }},
        {"stable arm 0", [](TAdvancedDocument& d) { d.Particulars.StableArm = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes a copy of the calculated document, so any leftover forces, balances or
        // lines would show up in ExpectNoResults.
        TAdvancedDocument d = complete;
        c.change(d);
        const std::vector<TAdvancedLashing> rows = d.Lashings;
        EXPECT_FALSE(d.CalculateAll());
        ExpectNoResults(d);
        EXPECT_EQ(d.Lashings, rows); // the inputs stay as they are
    }

    // Number 0 contributes nothing, but its MSL still passes the guard.
    TAdvancedDocument countZero = complete;
    // The lone row has MSL 90, so the MSL total is not zero, but its count is zero. PortSliding is
    // then friction alone: 10 × 0.3 × 9.81 = 29.43.
    countZero.Lashings = {Row("PORT", 0, 90, 40, 1.0)};
    ASSERT_TRUE(countZero.CalculateAll());
    EXPECT_NEAR(countZero.Balance.PortSliding, 10 * 0.3 * 9.81, 1e-12);
}

TEST(LashingAdvance, BalanceSumsByPosition)
{
    // With no cargo mass the balance values are the lashing sums alone. Each row: n = 2,
    // MSL 90 (CS 120), α 0 (f 1), c 1.
    struct Case { std::optional<std::string> position; double port, stbd, fwd, aft; } cases[] = {
        {"PORT", 120, 0, 0, 0},      {"PORT->FWD", 120, 0, 60, 0}, {"PORT->AFT", 120, 0, 0, 60},
        {"STBD", 0, 120, 0, 0},      {"STBD->FWD", 0, 120, 60, 0}, {"STBD->AFT", 0, 120, 0, 60},
        {"FWD", 0, 0, 120, 0},       {"AFT", 0, 0, 0, 120},
        {"MIDSHIPS", 0, 0, 0, 0},    // an edited file's text counts nowhere
        {std::nullopt, 120, 0, 0, 0} // no value counts as PORT
    };
    for (const Case& c : cases) {
        // Each row gives 120 on its own side. A diagonal also gives 60 to the fore or aft sum.
        // Tipping equals sliding because c = 1.
        TAdvancedLashing r = Row("PORT", 2, 90, 0, 1.0);
        r.Position = c.position;
        // The arguments are μ, mass, b and Fz. With mass 0 every friction and stability term drops
        // out.
        const BalanceResults b = CalcAdvancedBalance({r}, 0.3, 0, 0, 0);
        const std::string label = c.position.value_or("(none)");
        EXPECT_DOUBLE_EQ(b.PortSliding, c.port) << label;
        EXPECT_DOUBLE_EQ(b.PortTipping, c.port) << label;
        EXPECT_DOUBLE_EQ(b.StbdSliding, c.stbd) << label;
        EXPECT_DOUBLE_EQ(b.StbdTipping, c.stbd) << label;
        EXPECT_DOUBLE_EQ(b.FwdSliding, c.fwd) << label;
        EXPECT_DOUBLE_EQ(b.AftSliding, c.aft) << label;
    }

    // Cells without a value count as 0; friction and the vertical force enter as the
    // method states: (m g - Fz) μ along the ship, m μ g athwartships, m b g for tipping.
    TAdvancedLashing empty;
    // An empty row adds nothing, so only the friction terms remain. For example, FwdSliding is
    // (98.1 − 43) × 0.3 = 16.53.
    const BalanceResults b = CalcAdvancedBalance({empty}, 0.3, 10, 0.8, 43);
    EXPECT_DOUBLE_EQ(b.PortSliding, 10 * 0.3 * 9.81);
    EXPECT_DOUBLE_EQ(b.FwdSliding, (10 * 9.81 - 43) * 0.3);
    EXPECT_DOUBLE_EQ(b.StbdTipping, 10 * 0.8 * 9.81);
    // μ 0: the longitudinal balances are the lashing sums alone; α 90 gives f = μ.
    EXPECT_DOUBLE_EQ(CalcAdvancedBalance({Row("FWD", 3, 90, 30, 0)}, 0.0, 10, 0.8, 43).FwdSliding,
                     180 * std::cos(30 * M_PI / 180));
    // Three rows of MSL 90 give 180, half again the 120 of two. At α 90, f is μ, so AftSliding is
    // 180 × 0.2 = 36.
    EXPECT_NEAR(CalcAdvancedBalance({Row("AFT", 3, 90, 90, 0)}, 0.2, 0, 0, 0).AftSliding, 180 * 0.2, 1e-12);
}

TEST(LashingAdvance, JudgementPassesOnEqualityAndNamesTheFailingSide)
{
    ExternalForces f;
    f.Fx = 50;
    f.Fy = 100;
    BalanceResults equal;
    equal.PortSliding = equal.StbdSliding = 100;
    equal.FwdSliding = equal.AftSliding = 50;
    equal.PortTipping = equal.StbdTipping = 150; // Fy × a with a = 1.5
    // Each value equals its demand exactly (100 = Fy, 50 = Fx, 150 = 100 × 1.5), and each still
    // passes, so the test is "greater than or equal".
    JudgeBalance(equal, f, 1.5);
    for (const std::string* s : {&equal.PortSlidingResult, &equal.StbdSlidingResult, &equal.FwdSlidingResult,
                                 &equal.AftSlidingResult, &equal.PortTippingResult, &equal.StbdTippingResult})
        EXPECT_EQ(*s, "O.K.");

    BalanceResults short_;
    short_.PortSliding = short_.StbdSliding = 99.99;
    short_.FwdSliding = short_.AftSliding = 49.99;
    short_.PortTipping = short_.StbdTipping = 149.99;
    // Being short by 0.01 is enough to fail, and each verdict names the side on which lashing must
    // be added.
    JudgeBalance(short_, f, 1.5);
    EXPECT_EQ(short_.PortSlidingResult, "NOT O.K.  Place More Lashing On P/Side.");
    EXPECT_EQ(short_.StbdSlidingResult, "NOT O.K.  Place More Lashing On S/Side.");
    EXPECT_EQ(short_.PortTippingResult, "NOT O.K.  Place More Lashing On P/Side.");
    EXPECT_EQ(short_.StbdTippingResult, "NOT O.K.  Place More Lashing On S/Side.");
    EXPECT_EQ(short_.FwdSlidingResult, "NOT O.K.  Place More Lashing On Fwd/Side.");
    EXPECT_EQ(short_.AftSlidingResult, "NOT O.K.  Place More Lashing On Aft/Side.");
}

TEST(LashingAdvance, StarboardWithoutLashingsIsFrictionAlone)
{
    TAdvancedDocument d = MixedDocument();
    d.Lashings = {Row("PORT", 1, 90, 40, 1.0)};
    // With no starboard lashing, StbdSliding is m μ g = 10 × 0.3 × 9.81 = 29.43. That is shown as
    // 29, below Fy 97.73, so the verdict fails. Index 6 is the STBD transverse line, after the
    // four force lines and the rule.
    ASSERT_TRUE(d.CalculateAll());
    EXPECT_DOUBLE_EQ(d.Balance.StbdSliding, 29.43);
    EXPECT_EQ(d.ResultLines[6],
              " Transverse balance of forces (STBD arrangement)\t29\t>= Fy\t\tNOT O.K.  Place More Lashing On S/Side.");
}

TEST(LashingAdvance, OverflowingInputIsTreatedAsMissing)
{
    TAdvancedDocument d = MixedDocument();
    ASSERT_TRUE(d.CalculateAll());
    // Multiplying by Ax 3.8 overflows to infinity. The document then treats the input as missing,
    // refuses to calculate and clears the earlier results.
    d.Particulars.CargoMass = 1e308; // m × a overflows to infinity
    EXPECT_FALSE(d.CalculateAll());
    ExpectNoResults(d);
}

TEST(LashingFormat, FixedPointRoundsHalvesAwayFromZero)
{
    // These cases cover the edges. A binary value just under a half rounds down, as 2.675 does.
    // Negative values that round to zero lose their sign. A carry reaches a new digit, as 9.9999
    // does. Large values are written out in full rather than in exponent form.
    struct Case { double value; int decimals; const char* text; } cases[] = {
        {42.5, 0, "43"},   {12.5, 0, "13"},     {-2.5, 0, "-3"},   {0.5, 0, "1"},
        {0.4, 0, "0"},     {-0.4, 0, "0"},      {99.5, 0, "100"},  {29.43, 0, "29"},
        {29.43, 2, "29.43"}, {0.125, 2, "0.13"}, {2.675, 2, "2.67"}, // 2.675 is 2.67499... in binary
        {7.973, 1, "8.0"}, {0.05, 1, "0.1"},    {0.0096, 1, "0.0"}, {0.096, 1, "0.1"},
        {0, 2, "0.00"},    {-0.0, 2, "0.00"},   {120, 2, "120.00"}, {1234567.891, 2, "1234567.89"},
        {1e20, 1, "100000000000000000000.0"},   {-0.004, 2, "0.00"}, {9.9999, 2, "10.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

} // namespace
