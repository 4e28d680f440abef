/*
 * Implements the advanced lashing method. A field table describes each grid row once, for the
 * grid, the report and the XML file. CalculateAll runs the shared ComputeForces sequence, then
 * CalcAdvancedBalance over the rows, then JudgeBalance and the result lines. A row's capacity is n
 * × MSL / 1.5 times its f-value, summed per side and per end, and its lever arm adds a tipping
 * moment on its side. Results are stored only when every force and balance value is finite;
 * otherwise the results are cleared and CalculateAll returns false.
 */
#include "tessaly/core/LashingAdvance.h"

#include "shell/core/FieldsXml.h"
#include "shell/core/Xml.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace tessaly {

namespace {

// Turns a cargo mass in t into a weight in kN for the friction and stability terms.
constexpr double Gravity = 9.81;   // m/s²
constexpr double CSDivisor = 1.5;  // calculated strength CS = MSL / 1.5

// Checks the eleven force values and the six balance values; a single NaN or infinity fails the
// whole result.
bool AllFinite(const ExternalForces& f, const BalanceResults& b)
{
    for (double v : {f.cf, f.WindForceX, f.WindForceY, f.SeaForceX, f.SeaForceY, f.ax, f.ay,
                     f.az, f.Fx, f.Fy, f.Fz, b.PortSliding, b.StbdSliding, b.FwdSliding,
                     b.AftSliding, b.PortTipping, b.StbdTipping})
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

// Built once on first call. CalcAdvancedBalance compares against these texts literally, so a
// renamed entry must change there as well.
const std::vector<std::string>& AdvancedPositionList()
{
    static const std::vector<std::string> list = {"PORT", "PORT->FWD", "PORT->AFT", "STBD",
                                                  "STBD->FWD", "STBD->AFT", "FWD", "AFT"};
    return list;
}

const shell::TFieldTable<TAdvancedLashing>& AdvancedLashingFields()
{
    using K = shell::TFieldKind;
    using R = TAdvancedLashing;
    // Built once. Number and VertAngle are limited to 0..200, and MSL and LeverArm to at least 0.
    static const shell::TFieldTable<R> table = {
        shell::Field("Type", K::Text, &R::Type).Names("colType", "Type").WhenMissing(std::string(DefaultLashingType)),
        shell::Field("Position", K::Text, &R::Position)
            .Names("colPosition", "Position")
            .List(AdvancedPositionList())
            .WhenMissing(std::string("PORT")),
        shell::Field("Number", K::Integer, &R::Number).Names("colNumber", "Number").Limits(0.0, 200.0).WhenMissing(0),
        shell::Field("MSL", K::Float, &R::MSL).Names("colMSL", "MSL").Shown("kN", "0.0").Limits(0.0).WhenMissing(0.0),
        shell::Field("VertAngle", K::Integer, &R::VerticalAngle)
            .Names("colVerticalAngle", "VerticalAngle")
            .Limits(0.0, 200.0)
            .WhenMissing(0),
        shell::Field("LeverArm", K::Float, &R::LeverArm)
            .Names("colLeverArm", "LeverArm")
            .Shown("m", "0.0")
            .Limits(0.0)
            .WhenMissing(0.0),
    };
    return table;
}

TAdvancedLashing AdvancedInitialRow()
{
    TAdvancedLashing row;
    row.Type = DefaultLashingType;
    row.Position = "PORT";
    row.Number = 1;
    row.MSL = 90.0;
    row.VerticalAngle = 40;
    row.LeverArm = 1.0;
    return row;
}

TAdvancedLashing AdvancedNewRow()
{
    return AdvancedInitialRow();
}

void TAdvancedDocument::SetupUI()
{
    // Discards any existing rows and puts in five copies of the initial row.
    Lashings.assign(5, AdvancedInitialRow());
}

int TAdvancedDocument::NumberTotal() const
{
    // Summed wide: counts from an edited file must not overflow the footer.
    long long total = 0;
    for (const TAdvancedLashing& r : Lashings)
        total += r.Number.value_or(0);
    // Clamped back into int range, so two rows of INT_MAX show INT_MAX rather than a wrapped
    // negative count.
    return static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
}

double TAdvancedDocument::MSLTotal() const
{
    // Sums one MSL per row, not Number × MSL; an empty cell adds 0.
    double total = 0;
    for (const TAdvancedLashing& r : Lashings)
        total += r.MSL.value_or(0.0);
    return total;
}

BalanceResults CalcAdvancedBalance(const std::vector<TAdvancedLashing>& rows, double mu,
                                   double cargoMass, double stableArm, double Fz)
{
    double portF = 0, stbdF = 0, fwd = 0, aft = 0, portMoment = 0, stbdMoment = 0;
    for (const TAdvancedLashing& r : rows) {
        const std::string position = r.Position.value_or("PORT");
        // Covers the whole row: 2 lashings of 90 kN give 2 × 90 / 1.5 = 120 kN.
        const double cs = r.Number.value_or(0) * r.MSL.value_or(0.0) / CSDivisor;
        // With α 40° and μ 0.3, f = 0.3 × 0.643 + 0.766 ≈ 0.959.
        const double f = GetFValue(r.VerticalAngle.value_or(0), mu);
        const double c = r.LeverArm.value_or(0.0);
        const bool port = position == "PORT" || position == "PORT->FWD" || position == "PORT->AFT";
        const bool stbd = position == "STBD" || position == "STBD->FWD" || position == "STBD->AFT";
        if (port) {
            portF += cs * f;
            // The moment is cs × c, without the f-value.
            portMoment += cs * c;
        } else if (stbd) {
            stbdF += cs * f;
            stbdMoment += cs * c;
        } else if (position == "FWD") {
            fwd += cs * f;
        } else if (position == "AFT") {
            aft += cs * f;
        }
        // A diagonal lashing holds in full athwartships and at half weight along the ship.
        if (position == "PORT->FWD" || position == "STBD->FWD")
            fwd += 0.5 * cs * f;
        else if (position == "PORT->AFT" || position == "STBD->AFT")
            aft += 0.5 * cs * f;
        // Any other text (an edited file) counts nowhere.
    }
    BalanceResults b;
    // Athwartships friction takes the full weight m × g. Fore and aft, Fz is subtracted from the
    // weight before μ applies.
    b.StbdSliding = cargoMass * mu * Gravity + stbdF;
    b.PortSliding = cargoMass * mu * Gravity + portF;
    b.FwdSliding = (cargoMass * Gravity - Fz) * mu + fwd;
    b.AftSliding = (cargoMass * Gravity - Fz) * mu + aft;
    // The stability moment m × b × g plus the lashing moments of that side.
    b.StbdTipping = cargoMass * stableArm * Gravity + stbdMoment;
    b.PortTipping = cargoMass * stableArm * Gravity + portMoment;
    return b;
}

std::vector<std::string> AdvancedResultLines(const ExternalForces& f, const BalanceResults& b)
{
    // 85 sets the width of the hyphen rule.
    return ResultLinesOf(f, b, {1, 0, 0}, 85);
}

bool TAdvancedDocument::CalculateAll()
{
    const TParticulars& p = Particulars;
    // The MSL total must be strictly above 0; the negated comparison also rejects a NaN total.
    if (!ParticularsComplete(p) || !(MSLTotal() > 0)) {
        ClearResults();
        return false;
    }

    const ExternalForces forces = ComputeForces(CargoInputs(p));
    BalanceResults balance =
        CalcAdvancedBalance(Lashings, FrictionValue(p), p.CargoMass, p.StableArm, forces.Fz);
    // Absurd magnitudes (from an edited file) can overflow; such a result is treated like
    // missing input rather than shown as "inf".
    if (!AllFinite(forces, balance) || !std::isfinite(forces.Fy * p.TippingArm)) {
        ClearResults();
        return false;
    }
    // Verdicts go into the local balance before it replaces the document's results.
    JudgeBalance(balance, forces, p.TippingArm);

    // Forces, Balance and ResultLines change only together, after every check has passed.
    Forces = forces;
    Balance = std::move(balance);
    ResultLines = AdvancedResultLines(Forces, Balance);
    return true;
}

shell::TReportDataset TAdvancedDocument::FillReportTable() const
{
    return ReportTableOf(Lashings, AdvancedLashingFields());
}

void TAdvancedDocument::WriteLashings(shell::TXmlNode root) const
{
    // LashingID is the row index counted from 0, written ahead of the row's fields.
    int id = 0;
    for (const TAdvancedLashing& r : Lashings) {
        shell::TXmlNode n = root.NodeNew("Lashing");
        n.WriteInteger("LashingID", id++);
        shell::WriteFields(n, AdvancedLashingFields(), r);
    }
}

void TAdvancedDocument::ReadLashings(const std::vector<shell::TXmlNode>& lashings, int count)
{
    std::vector<TAdvancedLashing> rows;
    // count is the number of nodes to read; lashings must hold at least count entries.
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        TAdvancedLashing r;
        // The prefix, for example "Lashing 3, " for the third node, is passed to ReadFields along
        // with the row.
        shell::ReadFields(lashings[static_cast<size_t>(i)], AdvancedLashingFields(), r, "Lashing " + std::to_string(i + 1) + ", ");
        rows.push_back(std::move(r));
    }
    // The document's rows are replaced only after every node has been read.
    Lashings = std::move(rows);
}

} // namespace tessaly
