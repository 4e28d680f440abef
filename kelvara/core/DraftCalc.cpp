#include "DraftCalc.h"

#include "shell/core/Utils.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace kelvara {

namespace {

constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

// The sign convention of every perpendicular correction: negative when the trim t and
// the mark distance k have the same strict sign, positive otherwise (k = 0 included).
double Signed(double magnitude, double t, double k)
{
    bool sameSign = (t > 0 && k > 0) || (t < 0 && k < 0);
    return sameSign ? -magnitude : magnitude;
}

// |k * t / length|, or NaN when the length is zero.
double Ratio(double k, double t, double length)
{
    if (shell::IsZeroValue(length))
        return kUndefined;
    return std::fabs(k * t / length);
}

// The change of draught from the marks to their perpendicular when the draught line runs
// straight from amidships through the marks: `rise` is the draught at the marks less the
// draught amidships, `span` the position of the marks from amidships and `k` that of the
// marks from their perpendicular (both positive forward). NaN when the span is zero.
double AlongHalf(double k, double rise, double span)
{
    if (shell::IsZeroValue(span))
        return kUndefined;
    return -k * rise / span;
}

} // namespace

std::string FormatMessageNumber(double x)
{
    if (x == 0)
        return "0";
    if (!std::isfinite(x))
        return std::isnan(x) ? "NAN" : (x > 0 ? "INF" : "-INF");
    // The 15 significant digits and the decimal exponent after rounding.
    const std::string sci = shell::FormatC("%.14e", std::fabs(x));
    const size_t e = sci.find('e');
    std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
    const int exponent = std::atoi(sci.c_str() + e + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string text = x < 0 ? "-" : "";
    if (exponent < -5 || exponent >= 15) {
        text += digits.substr(0, 1);
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        return text + "E" + std::to_string(exponent);
    }
    if (exponent < 0)
        return text + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    const size_t intDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intDigits)
        return text + digits + std::string(intDigits - digits.size(), '0');
    return text + digits.substr(0, intDigits) + "." + digits.substr(intDigits);
}

double TDraftCalc::Lookup(double x, double THydrostaticRow::*column, bool withMessages) const
{
    if (!tbl || tbl->empty()) {
        if (withMessages && Notify)
            Notify(TMessageType::Information, "Please Fill in Hydrostatic Table");
        return 0;
    }
    const std::vector<THydrostaticRow>& rows = *tbl;
    const THydrostaticRow& first = rows.front();
    const THydrostaticRow& last = rows.back();
    if (x >= last.Draft) {
        if (withMessages && Notify)
            Notify(TMessageType::Information,
                   "Value of input draft more than maximum table draft value.\n\r"
                   "Input Draft = " + FormatMessageNumber(x) + "\n\r"
                   "Maximum Table Draft = " + FormatMessageNumber(last.Draft) + "\n\r"
                   "Using Maximum Table Draft.\n\r");
        return last.*column;
    }
    if (x <= first.Draft) {
        if (withMessages && Notify)
            Notify(TMessageType::Information,
                   "Value of input draft less than minimum table draft value.\n\r"
                   "Input Draft = " + FormatMessageNumber(x) + "\n\r"
                   "Minimum Table Draft = " + FormatMessageNumber(first.Draft) + "\n\r"
                   "Using Minimum Table Draft.");
        return first.*column;
    }
    // Linear walk from the first row; the first row or bracketing pair in table order wins.
    for (size_t i = 0; i < rows.size(); ++i) {
        double d = rows[i].Draft;
        bool equal = withMessages ? shell::IsZeroValue(x - d) : d == x;
        if (equal)
            return rows[i].*column;
        if (i + 1 < rows.size()) {
            double dNext = rows[i + 1].Draft;
            if (d < x && x < dNext) {
                double v = rows[i].*column;
                double vNext = rows[i + 1].*column;
                return v + (vNext - v) * (x - d) / (dNext - d);
            }
        }
    }
    return 0; // only for a table out of draught order with no bracketing pair
}

double TDraftCalc::CalcDisplacement(double aDraft) const { return Lookup(aDraft, &THydrostaticRow::Displacement, true); }
double TDraftCalc::CalcTPC(double aDraft) const { return Lookup(aDraft, &THydrostaticRow::TPC, false); }
double TDraftCalc::CalcMCT(double aDraft) const { return Lookup(aDraft, &THydrostaticRow::MCT, false); }
double TDraftCalc::CalcLCF(double aDraft) const { return Lookup(aDraft, &THydrostaticRow::LCF, false); }
double TDraftCalc::CalcDistFwdPP(double aDraft) const { return Lookup(aDraft, &THydrostaticRow::FwdPPDist, false); }
double TDraftCalc::CalcDistAftPP(double aDraft) const { return Lookup(aDraft, &THydrostaticRow::AftPPDist, false); }
double TDraftCalc::CalcDistMidPP(double aDraft) const { return Lookup(aDraft, &THydrostaticRow::MidPPDist, false); }

double TDraftCalc::CalcFwdCor(double dFore, double dAft) const
{
    double t = dFore - dAft;
    if (shell::IsZeroValue(t))
        return 0;
    double a = CalcDistFwdPP(dFore);
    double b = CalcDistAftPP(dAft);
    double length = lbp + a - b; // between the fore and aft marks
    return Signed(Ratio(a, t, length), t, a);
}

double TDraftCalc::CalcAftCor(double dFore, double dAft) const
{
    double t = dFore - dAft;
    if (shell::IsZeroValue(t))
        return 0;
    double a = CalcDistFwdPP(dFore);
    double b = CalcDistAftPP(dAft);
    double length = lbp + a - b;
    return Signed(Ratio(b, t, length), t, b);
}

double TDraftCalc::CalcMidCor(double dFore, double dAft, double dMid) const
{
    double t = dFore - dAft;
    if (shell::IsZeroValue(t))
        return 0;
    double a = CalcDistFwdPP(dFore);
    double b = CalcDistAftPP(dAft);
    double c = CalcDistMidPP(dMid);
    double length = lbp + a - b;
    return Signed(Ratio(c, t, length), t, c);
}

double TDraftCalc::CalcFwdCorHullDef(double dFore, double dAft, double dMid) const
{
    double meanEnds = (dFore + dAft) / 2;
    if (shell::IsZeroValue(meanEnds - dMid))
        return CalcFwdCor(dFore, dAft); // no deflection: the straight line through the ends
    // Hogged or sagged: the forward half alone, from amidships to the fore marks, which lie
    // lbp/2 + a forward of amidships; the sign comes from that slope, not from the trim.
    double a = CalcDistFwdPP(dFore);
    return AlongHalf(a, dFore - dMid, lbp / 2 + a);
}

double TDraftCalc::CalcAftCorHullDef(double dFore, double dAft, double dMid) const
{
    double meanEnds = (dFore + dAft) / 2;
    if (shell::IsZeroValue(meanEnds - dMid))
        return CalcAftCor(dFore, dAft);
    // The aft half alone: the aft marks lie lbp/2 - b abaft amidships (b positive forward
    // of the aft perpendicular), and the slope runs from amidships to them.
    double b = CalcDistAftPP(dAft);
    return AlongHalf(b, dAft - dMid, -(lbp / 2 - b));
}

double TDraftCalc::CalcMidCorHullDef(double dFore, double dAft, double dMid) const
{
    // No separate deflected branch amidships.
    double t = dFore - dAft;
    if (shell::IsZeroValue(t))
        return 0;
    double a = CalcDistFwdPP(dFore);
    double b = CalcDistAftPP(dAft);
    double c = CalcDistMidPP(dMid);
    double length = lbp - b + a;
    return Signed(Ratio(c, t, length), t, c);
}

double TDraftCalc::CalcListCor(double dMidPort, double dMidStbd) const
{
    double tp = CalcTPC(dMidPort);
    double ts = CalcTPC(dMidStbd);
    if (shell::IsZeroValue(tp - ts))
        return 0;
    return std::fabs((ts - tp) * listFactor * (dMidStbd - dMidPort));
}

} // namespace kelvara
