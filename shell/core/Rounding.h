#pragma once
// The one way numbers are rounded to decimals in the suite: the displays and reports,
// the route legs and the XML float text all go through here.

#include <string>

namespace shell {

// What an exact half becomes.
enum class TRounding {
    HalfAwayFromZero, // 2.5 -> 3, -2.5 -> -3 (displays, reports)
    HalfEven,         // 2.5 -> 2, 3.5 -> 4 (route legs, XML float text)
};

// Which value decides whether a number lies on a half.
enum class THalfOf {
    Binary,  // the double itself: 2.675 is 2.67499999999999982... and rounds down
    Written, // the number as written with 15 significant digits: 2.675 rounds as a half
};

// x rounded to `decimals` places (0 to 22; outside, the nearest of those). A value that
// is not finite, or too large to have digits beyond that place, is returned unchanged.
double RoundDecimals(double x, int decimals, TRounding mode, THalfOf judge = THalfOf::Binary);

// The integer nearest to an extended-precision value; an exact half goes by `mode`.
long double RoundToInteger(long double x, TRounding mode);

// x rounded as RoundDecimals does, as fixed-point text: exactly `decimals` decimals, "."
// as separator, no exponent, and no minus sign on a result of zero ("0.000", not "-0.000").
// Non-finite values give "".
std::string FixedText(double x, int decimals, TRounding mode, THalfOf judge = THalfOf::Binary);

} // namespace shell
