/*
 * Connects the new-ship dialogs' typed particulars to the ship's stored rows: it checks the values
 * and the name, builds the file path, writes and reads the first particulars and options rows, and
 * fills the sample tables. The field tables are built once as function-local statics and returned
 * by reference, so callers may hold them for the program's life. The name check and the path
 * builder both trim the name, so the name checked is the name the file gets.
 */
#include "ShipRules.h"

#include "kelvara/core/Types.h"
#include "shell/core/Utils.h"

#include <cmath>

namespace kelvara {

const shell::TFieldTable<TShipParticulars>& ShipParticularsFields()
{
    using K = shell::TFieldKind;
    using P = TShipParticulars;
    // Built on the first call only; later calls return the same table.
    static const shell::TFieldTable<P> t = {
        shell::Field("ShipName", K::Text, &P::ShipName).Names("txtShipName"),
        shell::Field("LBP", K::Float, &P::LBP).Names("txtLBP").Shown("m", LbpFormat(true)),
        shell::Field("LightShip", K::Float, &P::LightShip).Names("txtLightShip").Shown("t", "0.000 t;-0.000 t"),
        shell::Field("TableDensity", K::Float, &P::TableDensity)
            .Names("txtDensity1")
            .Shown("t/m3", "0.0000 t/m3;-0.0000 t/m3"),
    };
    return t;
}

std::string LbpFormat(bool isMetric)
{
    return isMetric ? "0.000 m;-0.000 m" : "0.000 ft;-0.000 ft";
}

std::string ShipValidationErrors(const TShipParticulars& p)
{
    std::string errors;
    // Trimming makes a name of only blanks count as missing.
    if (shell::Trim(p.ShipName).empty())
        errors += "* Vessel name is required.\r\n";
    // Each failing check appends its own line, so every refused field is reported at once and an
    // empty result means all passed.
    if (p.LBP == 0)
        errors += "* LBP must be greater then 0\r\n";
    if (p.LightShip == 0)
        errors += "* Light Ship must be greater then 0\r\n";
    if (p.TableDensity == 0)
        errors += "* Table Density must be greater then 0\r\n";
    return errors;
}

std::string ShipFileNameProblem(const std::string& shipName)
{
    const std::string name = shell::Trim(shipName);
    // The ship file is named after the ship, so the name must be one file name on every
    // system the suite runs on: no folder separators, none of the characters Windows
    // refuses, no control characters (Trim has taken those at the ends only).
    static const std::string refused = "/\\:*?\"<>|";
    std::string found;
    // Walking unsigned bytes keeps bytes of 0x80 and above (UTF-8 letters) out of the control
    // range. Only the first offending character is named: "A/B:C" reports "/".
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) {
            found = "a control character";
            break;
        }
        if (refused.find(static_cast<char>(c)) != std::string::npos) {
            found = std::string("\"") + static_cast<char>(c) + "\"";
            break;
        }
    }
    if (found.empty())
        return {};
    return "The ship name \"" + name + "\" cannot name its ship file: it contains " + found +
           ".\r\nPlease leave out / \\ : * ? \" < > | and control characters.";
}

std::string NewShipFilePath(const std::string& dataFolder, const std::string& shipName)
{
    // No separator is added, so dataFolder must already end in "/": "/data/" and " Ocean Star "
    // give "/data/Ocean Star.xml".
    return dataFolder + shell::Trim(shipName) + ".xml";
}

int MctTypeOf(bool isMetric, bool tmPerMetre)
{
    // Imperial units are always mtInches, whatever tmPerMetre says.
    if (!isMetric)
        return static_cast<int>(TMctType::mtInches);
    return tmPerMetre ? static_cast<int>(TMctType::mtMeters) : static_cast<int>(TMctType::mtSantimeters);
}

void StoreParticulars(TDM& dm, const TShipParticulars& p, int shipShape, int mctType, int lcfType)
{
    // A ship without rows gets default ones before the fields below overwrite them; fields not set
    // here keep those defaults or the existing row's values.
    if (dm.tblParticulars.empty())
        dm.tblParticulars.push_back({1, {}, 0, 0});
    if (dm.tblOptions.empty())
        dm.tblOptions.push_back({1, 1.025, 0, 0, 0});
    TParticularsRow& particulars = dm.tblParticulars.front();
    particulars.ShipName = shell::Trim(p.ShipName);
    // Negative typed values are stored as their absolute values.
    particulars.LBP = std::fabs(p.LBP);
    particulars.LightShip = std::fabs(p.LightShip);
    TOptionsRow& options = dm.tblOptions.front();
    options.TableDensity = std::fabs(p.TableDensity);
    options.ShipShape = shipShape;
    options.MctType = mctType;
    options.LcfType = lcfType;
}

TShipParticulars ParticularsOf(const TDM& dm)
{
    TShipParticulars p;
    // Missing rows leave the struct's defaults: an empty name, zero lengths and a density of
    // 1.025.
    if (!dm.tblParticulars.empty()) {
        p.ShipName = dm.tblParticulars.front().ShipName;
        p.LBP = dm.tblParticulars.front().LBP;
        p.LightShip = dm.tblParticulars.front().LightShip;
    }
    if (!dm.tblOptions.empty())
        p.TableDensity = dm.tblOptions.front().TableDensity;
    return p;
}

void FillSampleTables(TDM& dm)
{
    dm.tblHydrostatic.clear();
    dm.tblballast.clear();
    for (int i = 0; i < 10; ++i) {
        THydrostaticRow h;
        h.HydrostaticID = i + 1;
        // i from 0 to 9 gives drafts 0.1, 1.1 ... 9.1 and IDs 1 to 10.
        h.Draft = 0.1 + i;
        dm.tblHydrostatic.push_back(h);
        dm.tblballast.push_back({i + 1, "Tank No." + std::to_string(i + 1), 100});
    }
}

const shell::TFieldTable<THydrostaticRow>& HydrostaticFields()
{
    using K = shell::TFieldKind;
    using R = THydrostaticRow;
    // Each column's control name is "col" plus its element name ("Draft" gives "colDraft"), shown
    // with two decimals.
    auto number = [](const char* element, double R::*member) {
        return shell::Field(element, K::Float, member).Names(std::string("col") + element).Shown("", "0.00").WhenMissing(0.0);
    };
    static const shell::TFieldTable<R> t = {
        number("Draft", &R::Draft),         number("Displacement", &R::Displacement),
        number("TPC", &R::TPC),             number("MCT", &R::MCT),
        number("LCF", &R::LCF),             number("FwdPPDist", &R::FwdPPDist),
        number("AftPPDist", &R::AftPPDist), number("MidPPDist", &R::MidPPDist),
    };
    return t;
}

const shell::TFieldTable<TShipBallastRow>& ShipBallastFields()
{
    using K = shell::TFieldKind;
    using R = TShipBallastRow;
    static const shell::TFieldTable<R> t = {
        shell::Field("Tank", K::Text, &R::Tank).Names("colTank"),
        shell::Field("Capacity", K::Float, &R::Capacity).Names("colCapacity").Shown("", "0.00").WhenMissing(0.0),
    };
    return t;
}

} // namespace kelvara
