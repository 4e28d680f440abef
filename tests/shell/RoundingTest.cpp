#include "shell/core/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace shell;

namespace {

constexpr TRounding Away = TRounding::HalfAwayFromZero;
constexpr TRounding Even = TRounding::HalfEven;
constexpr THalfOf Binary = THalfOf::Binary;
constexpr THalfOf Written = THalfOf::Written;

} // namespace

// Every way the suite rounds: the displays and reports (half away, judged as written or on
// the binary value), the route legs (half even on the binary value).
TEST(Rounding, DecimalsByModeAndJudge)
{
    struct Case {
        double X;
        int Decimals;
        TRounding Mode;
        THalfOf Judge;
        const char* Text; // FixedText
        double Value;     // RoundDecimals
    };
    const Case cases[] = {
        // Route legs: exact halves go to the even neighbour.
        {0.125, 2, Even, Binary, "0.12", 0.12},
        {0.375, 2, Even, Binary, "0.38", 0.38},
        {12.25, 1, Even, Binary, "12.2", 12.2},
        {12.35, 1, Even, Binary, "12.3", 12.3}, // 12.35 is below the half in binary
        {359.96, 1, Even, Binary, "360.0", 360},
        {10.004, 2, Even, Binary, "10.00", 10},
        {2.5, 0, Even, Binary, "2", 2},
        {3.5, 0, Even, Binary, "4", 4},
        {-0.125, 2, Even, Binary, "-0.12", -0.12},
        // Displays of lashing values: half away from zero on the binary value.
        {12.5, 0, Away, Binary, "13", 13},
        {-2.5, 0, Away, Binary, "-3", -3},
        {0.125, 2, Away, Binary, "0.13", 0.13},
        {2.675, 2, Away, Binary, "2.67", 2.67}, // 2.67499... in binary
        {0.05, 1, Away, Binary, "0.1", 0.1},
        {9.9999, 2, Away, Binary, "10.00", 10},
        // Survey displays and report masks: the half as the number is written.
        {2.675, 2, Away, Written, "2.68", 2.68},
        {2.0005, 3, Away, Written, "2.001", 2.001},
        {-2.0005, 3, Away, Written, "-2.001", -2.001},
        {2.125, 2, Away, Written, "2.13", 2.13},
        {123456789.1234, 3, Away, Written, "123456789.123", 123456789.123},
        // Zero keeps no sign; tiny values vanish; huge ones pass unchanged.
        {-0.0004, 3, Away, Written, "0.000", -0.0},
        {-0.0, 2, Away, Binary, "0.00", -0.0},
        {-0.4, 0, Even, Binary, "0", -0.0},
        {1e-20, 3, Away, Written, "0.000", 0},
        {1e20, 3, Away, Written, "100000000000000000000.000", 1e20},
        {1.7976931348623157e308, 2, Even, Binary,
         nullptr, 1.7976931348623157e308},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundDecimals(c.X, c.Decimals, c.Mode, c.Judge), c.Value) << c.X << " to " << c.Decimals;
        if (c.Text) {
            EXPECT_EQ(FixedText(c.X, c.Decimals, c.Mode, c.Judge), c.Text) << c.X << " to " << c.Decimals;
        }
    }
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(RoundDecimals(inf, 2, Even), inf);
    EXPECT_TRUE(std::isnan(RoundDecimals(std::nan(""), 2, Away)));
    EXPECT_EQ(FixedText(std::nan(""), 2, Away), "");
    EXPECT_EQ(RoundToInteger(2.5L, Even), 2.0L);
    EXPECT_EQ(RoundToInteger(-2.5L, Away), -3.0L);
}
