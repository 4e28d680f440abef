#pragma once
// What the new-ship wizard and the ship tables editor share below their windows: the
// particulars and options as typed, their checks and messages, the name of a new ship's
// file, the column fields of the two ship tables and the wizard's sample rows.

#include "kelvara/core/DataModule.h"
#include "shell/core/Fields.h"

#include <string>

namespace kelvara {

// The particulars and the table density as the dialogs' editors hold them: the ship name
// as typed (blanks kept for the success message), numbers as typed (a negative value is
// stored as its absolute value).
struct TShipParticulars {
    std::string ShipName;
    double LBP = 0;              // m or ft
    double LightShip = 0;        // t
    double TableDensity = 1.025; // t/m3
};

// The editors' fields: txtShipName, txtLBP, txtLightShip, txtDensity1. The L.B.P format
// follows the units ("0.000 m;-0.000 m" or "0.000 ft;-0.000 ft").
const shell::TFieldTable<TShipParticulars>& ShipParticularsFields();
std::string LbpFormat(bool isMetric);

// The longest ship or tank name the ship tables hold.
constexpr int kMaxShipNameLength = 30;

// The list of refused values, each line ending in "\r\n"; empty when the values pass.
// Only exactly zero is refused (a negative value passes).
std::string ShipValidationErrors(const TShipParticulars& p);

// Why the trimmed ship name cannot name its file (a path separator, a character other
// systems refuse in file names, a control character); empty when it can.
std::string ShipFileNameProblem(const std::string& shipName);

// dataFolder (ending in "/") + the trimmed ship name + ".xml".
std::string NewShipFilePath(const std::string& dataFolder, const std::string& shipName);

// MctType of the unit choice: 2 for imperial, else 0 (tm/cm) or 1 (tm/m).
int MctTypeOf(bool isMetric, bool tmPerMetre);

// Puts the particulars and options into the first rows of the ship (adding them when the
// ship has none): the trimmed name, the absolute values of L.B.P, light ship and density.
void StoreParticulars(TDM& dm, const TShipParticulars& p, int shipShape, int mctType, int lcfType);

// The particulars of a loaded ship (its first rows; the defaults where it has none).
TShipParticulars ParticularsOf(const TDM& dm);

// The wizard's tables when it opens: ten hydrostatic rows at drafts 0.1, 1.1 ... 9.1 with
// every other value 0, and ten tanks "Tank No.1" ... "Tank No.10" of capacity 100.
void FillSampleTables(TDM& dm);

// Grid columns of the two tables (control names colDraft ... colMidPPDist, colTank,
// colCapacity; two decimals shown). Draft to LCF, Tank and Capacity must have a value.
const shell::TFieldTable<THydrostaticRow>& HydrostaticFields();
const shell::TFieldTable<TShipBallastRow>& ShipBallastFields();

} // namespace kelvara
