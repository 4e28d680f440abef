/*
 * Implements the alternative (balance of forces) method. Each grid row is one lashing whose angles
 * α and β split its strength MSL / 1.35 into a transverse part fy and a longitudinal part fx.
 * CalculateAll runs ComputeForces, then CalcAlternativeBalance on a copy of the rows, which writes
 * four computed cells per row and sums them per side and per end. Tipping uses CS × c, reduced by
 * 0.9. Rows, forces, balance and result lines are replaced only when every value is finite;
 * otherwise ClearComputed resets the results and the computed cells.
 */
#include "tessaly/core/LashingAlternative.h"

#include "shell/core/FieldsXml.h"
#include "shell/core/Xml.h"

#include <cmath>
#include <numbers>
#include <string>

namespace tessaly {

namespace {

constexpr double Gravity = 9.81;          // m/s²
constexpr double CSDivisor = 1.35;        // calculated strength CS = MSL / 1.35
// Multiplies only the lashings' moments, never the stability term m × b × g.
constexpr double TippingReduction = 0.9;  // on the lashings' tipping moments
constexpr double DegreesToRadians = std::numbers::pi / 180.0;

// Checks the eleven force values and the six balance values; any NaN or infinity fails.
bool AllFinite(const ExternalForces& f, const BalanceResults& b)
{
    for (double v : {f.cf, f.WindForceX, f.WindForceY, f.SeaForceX, f.SeaForceY, f.ax, f.ay,
                     f.az, f.Fx, f.Fy, f.Fz, b.PortSliding, b.StbdSliding, b.FwdSliding,
                     b.AftSliding, b.PortTipping, b.StbdTipping})
        if (!std::isfinite(v))
            return false;
    return true;
}

// Tests the four computed cells of each row; a cell without a value passes.
bool RowsFinite(const std::vector<TAlternativeLashing>& rows)
{
    for (const TAlternativeLashing& r : rows)
        for (const std::optional<double>& v : {r.Fy, r.CSFy, r.Fx, r.CSFx})
            if (v && !std::isfinite(*v))
                return false;
    return true;
}

} // namespace

const std::vector<std::string>& AlternativeSideList()
{
    // The empty entry lets a row hold only along the ship, since CalcAlternativeBalance adds it to
    // neither side.
    static const std::vector<std::string> list = {"PORT", "STBD", ""};
    return list;
}

const std::vector<std::string>& AlternativeEndList()
{
    // Any other end text read from a file adds to neither end.
    static const std::vector<std::string> list = {"FWD", "AFT"};
    return list;
}

const shell::TFieldTable<TAlternativeLashing>& AlternativeLashingFields()
{
    using K = shell::TFieldKind;
    using R = TAlternativeLashing;
    // Whole degrees limited to 0..200, written as 0 when the cell is empty.
    auto angle = [](const char* element, std::optional<int> R::*member, const char* control, const char* report) {
        return shell::Field(element, K::Integer, member).Names(control, report).Limits(0.0, 200.0).WhenMissing(0);
    };
    // Floats of at least 0, shown with two decimals in the given unit.
    auto number = [](const char* element, std::optional<double> R::*member, const char* control,
                     const char* report, const char* unit) {
        return shell::Field(element, K::Float, member).Names(control, report).Shown(unit, "0.00").Limits(0.0).WhenMissing(0.0);
    };
    // The coefficients, not CS x f, are stored: the capacities follow from MSL on the next run.
    auto computed = [](const char* element, std::optional<double> R::*member, const char* control,
                       const char* report) {
        // Computed fields carry no limits and an empty unit.
        return shell::Field(element, K::Float, member).Names(control, report).Shown("", "0.00").IsComputed().WhenMissing(0.0);
    };
    // The two CS columns have an empty element name, which matches their not being stored in the
    // file.
    static const shell::TFieldTable<R> table = {
        shell::Field("Type", K::Text, &R::Type).Names("colType", "mtType").WhenMissing(std::string(DefaultLashingType)),
        number("MSL", &R::MSL, "colMSL", "mtMSL", "kN"),
        angle("Alpha", &R::Alpha, "colAlpha", "mtAlpha"),
        shell::Field("VertPos", K::Text, &R::VertPos)
            .Names("colVertPos", "mtVertPos")
            .List(AlternativeSideList())
            .WhenMissing(std::string("PORT")),
        angle("Beta", &R::Beta, "colBeta", "mtBeta"),
        shell::Field("HorizPos", K::Text, &R::HorizPos)
            .Names("colHorizPos", "mtHorizPos")
            .List(AlternativeEndList())
            .WhenMissing(std::string("FWD")),
        number("LeverArm", &R::LeverArm, "colLeverArm", "mtC", "m"),
        computed("Fy", &R::Fy, "colFy", "mtFy"),
        computed("", &R::CSFy, "colCSFy", "mtCSFy"),
        computed("Fx", &R::Fx, "colFx", "mtFx"),
        computed("", &R::CSFx, "colCSFx", "mtCSFx"),
    };
    return table;
}

TAlternativeLashing AlternativeInitialRow()
{
    TAlternativeLashing row;
    row.Type = DefaultLashingType;
    row.MSL = 90.0;
    row.Alpha = 40;
    row.VertPos = "STBD";
    row.Beta = 30;
    row.HorizPos = "FWD";
    row.LeverArm = 1.0;
    row.Fy = 0.0;
    row.CSFy = 0.0;
    row.Fx = 0.0;
    row.CSFx = 0.0;
    return row;
}

TAlternativeLashing AlternativeNewRow()
{
    TAlternativeLashing row = AlternativeInitialRow();
    // The only difference from the initial row: side PORT instead of STBD.
    row.VertPos = "PORT";
    return row;
}

double GetFy(int alphaDegrees, int betaDegrees, double mu)
{
    const double alpha = alphaDegrees * DegreesToRadians;
    const double beta = betaDegrees * DegreesToRadians;
    // α 40°, β 30° and μ 0.3 give fy = 0.193 + 0.766 × 0.866 ≈ 0.856.
    return mu * std::sin(alpha) + std::cos(alpha) * std::cos(beta);
}

double GetFx(int alphaDegrees, int betaDegrees, double mu)
{
    const double alpha = alphaDegrees * DegreesToRadians;
    const double beta = betaDegrees * DegreesToRadians;
    // The same α, β and μ give fx = 0.193 + 0.766 × 0.5 ≈ 0.576.
    return mu * std::sin(alpha) + std::cos(alpha) * std::sin(beta);
}

void TAlternativeDocument::SetupUI()
{
    // Discards any existing rows and puts in five copies of the initial row.
    Lashings.assign(5, AlternativeInitialRow());
}

BalanceResults CalcAlternativeBalance(std::vector<TAlternativeLashing>& rows, double mu,
                                      double cargoMass, double stableArm, double Fz)
{
    // First pass: the coefficients and capacities of every row.
    for (TAlternativeLashing& r : rows) {
        const int alpha = r.Alpha.value_or(0);
        const int beta = r.Beta.value_or(0);
        const double fy = GetFy(alpha, beta, mu);
        const double fx = GetFx(alpha, beta, mu);
        // For the default row, cs = 90 / 1.35 ≈ 66.7 kN, so CSFy ≈ 57.1 kN and CSFx ≈ 38.4 kN.
        const double cs = r.MSL.value_or(0.0) / CSDivisor;
        // The second pass dereferences CSFy and CSFx, and only this loop guarantees that they hold
        // a value.
        r.Fy = fy;
        r.Fx = fx;
        r.CSFy = cs * fy;
        r.CSFx = cs * fx;
    }
    // Second pass: each row to at most one side and one end. The side "" holds along the
    // ship only.
    double port = 0, stbd = 0, fwd = 0, aft = 0, portMoment = 0, stbdMoment = 0;
    for (const TAlternativeLashing& r : rows) {
        const std::string side = r.VertPos.value_or("PORT");
        const std::string end = r.HorizPos.value_or("FWD");
        // CS × c without fy: 66.7 × 1.0 = 66.7 kN·m for the default row.
        const double moment = r.MSL.value_or(0.0) / CSDivisor * r.LeverArm.value_or(0.0);
        // A side other than STBD or PORT, such as "", adds neither force nor moment, but its end
        // term still counts.
        if (side == "STBD") {
            stbd += *r.CSFy;
            stbdMoment += moment;
        } else if (side == "PORT") {
            port += *r.CSFy;
            portMoment += moment;
        }
        if (end == "FWD")
            fwd += *r.CSFx;
        else if (end == "AFT")
            aft += *r.CSFx;
    }
    BalanceResults b;
    // Athwartships friction takes the full weight m × g. Fore and aft, Fz is subtracted before μ
    // applies.
    b.StbdSliding = cargoMass * mu * Gravity + stbd;
    b.PortSliding = cargoMass * mu * Gravity + port;
    b.FwdSliding = (cargoMass * Gravity - Fz) * mu + fwd;
    b.AftSliding = (cargoMass * Gravity - Fz) * mu + aft;
    // Tipping takes the lashing's CS alone (not CS × fy), reduced by 0.9.
    b.StbdTipping = cargoMass * stableArm * Gravity + TippingReduction * stbdMoment;
    b.PortTipping = cargoMass * stableArm * Gravity + TippingReduction * portMoment;
    return b;
}

std::vector<std::string> AlternativeResultLines(const ExternalForces& f, const BalanceResults& b)
{
    // 56 sets the width of the hyphen rule.
    return ResultLinesOf(f, b, {2, 2, 2}, 56);
}

bool TAlternativeDocument::CalculateAll()
{
    const TParticulars& p = Particulars;
    // The lashings are not checked, so a table of zero MSL still computes, with lashings adding
    // nothing.
    if (!ParticularsComplete(p)) {
        ClearComputed();
        return false;
    }

    const ExternalForces forces = ComputeForces(CargoInputs(p));
    // Computed on a copy: the grid's coefficient columns take only a complete result.
    std::vector<TAlternativeLashing> rows = Lashings;
    BalanceResults balance =
        CalcAlternativeBalance(rows, FrictionValue(p), p.CargoMass, p.StableArm, forces.Fz);
    // Absurd magnitudes (from an edited file) can overflow; such a result is treated like
    // missing input rather than shown as "inf".
    if (!AllFinite(forces, balance) || !RowsFinite(rows) || !std::isfinite(forces.Fy * p.TippingArm)) {
        ClearComputed();
        return false;
    }
    JudgeBalance(balance, forces, p.TippingArm);

    // Only here does the copy, with its computed cells, replace the grid rows.
    Lashings = std::move(rows);
    Forces = forces;
    Balance = std::move(balance);
    ResultLines = AlternativeResultLines(Forces, Balance);
    return true;
}

void TAlternativeDocument::ClearComputed()
{
    // Afterwards every computed cell holds 0.0, including cells left without a value after a file
    // was read.
    ClearResults();
    // The coefficient columns as a new document shows them.
    for (TAlternativeLashing& r : Lashings) {
        r.Fy = 0.0;
        r.CSFy = 0.0;
        r.Fx = 0.0;
        r.CSFx = 0.0;
    }
}

shell::TReportDataset TAlternativeDocument::FillReportTable() const
{
    return ReportTableOf(Lashings, AlternativeLashingFields());
}

void TAlternativeDocument::WriteLashings(shell::TXmlNode root) const
{
    // LashingID is the row index counted from 0, written ahead of the row's fields.
    int id = 0;
    for (const TAlternativeLashing& r : Lashings) {
        shell::TXmlNode n = root.NodeNew("Lashing");
        n.WriteInteger("LashingID", id++);
        shell::WriteFields(n, AlternativeLashingFields(), r);
    }
}

void TAlternativeDocument::ReadLashings(const std::vector<shell::TXmlNode>& lashings, int count)
{
    std::vector<TAlternativeLashing> rows;
    // lashings must hold at least count entries.
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        TAlternativeLashing r;
        // The prefix, for example "Lashing 3, " for the third node, is passed to ReadFields along
        // with the row.
        shell::ReadFields(lashings[static_cast<size_t>(i)], AlternativeLashingFields(), r, "Lashing " + std::to_string(i + 1) + ", ");
        rows.push_back(std::move(r));
    }
    // The rows are replaced only after every node has been read; their CS cells stay empty until
    // the next complete calculation.
    Lashings = std::move(rows);
}

} // namespace tessaly
