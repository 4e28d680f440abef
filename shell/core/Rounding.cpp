#include "Rounding.h"

#include "Utils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace shell {

namespace {

constexpr int kMaxDecimals = 22; // 10^22 is the largest power of ten a double holds exactly

// Beyond this magnitude an extended value has no fraction bits left.
constexpr long double kNoFraction = 9.2e18L;

constexpr double kPowers[kMaxDecimals + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

} // namespace

long double RoundToInteger(long double x, TRounding mode)
{
    // rintl follows the current rounding mode, which the suite never changes from
    // round-to-nearest-even.
    return mode == TRounding::HalfEven ? std::rintl(x) : std::roundl(x);
}

double RoundDecimals(double x, int decimals, TRounding mode, THalfOf judge)
{
    if (!std::isfinite(x))
        return x;
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    const double scale = kPowers[decimals];
    // The product is exact in extended precision for up to four decimals (53 + 10 bits),
    // so a half of the binary value is recognised exactly.
    long double scaled = static_cast<long double>(x) * static_cast<long double>(scale);
    if (std::fabs(scaled) >= kNoFraction)
        return x;
    if (judge == THalfOf::Written)
        scaled = std::strtold(FormatC("%.15Lg", scaled).c_str(), nullptr);
    const long double whole = RoundToInteger(scaled, mode);
    // Both operands are exact doubles here, so the quotient is the double nearest to the
    // rounded decimal.
    return static_cast<double>(whole) / scale;
}

std::string FixedText(double x, int decimals, TRounding mode, THalfOf judge)
{
    if (!std::isfinite(x))
        return "";
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    std::string text = FormatC("%.*f", decimals, RoundDecimals(x, decimals, mode, judge));
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

} // namespace shell
