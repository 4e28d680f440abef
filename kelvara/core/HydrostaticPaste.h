#pragma once
// Hydrostatic and ballast rows through the clipboard, and the draught-order check of a table.
//
// Pasted text comes from the ship's stability booklet spreadsheet: one row per line, cells
// separated by tabs (a spreadsheet's own copy), else by semicolons (a CSV file of a locale
// with a decimal comma), else by blanks (text copied from a document). Header lines above
// the numbers are skipped. The decimal mark is "." or "," for the whole text; the other mark
// may group thousands ("12,345.6" or "12.345,6"). A paste is all or nothing: when any line
// does not read, every such line is reported by its number and no row is taken.
//
// Copied text is tab-separated with "." and the shortest exact form of each number, so a
// copy pasted back gives the same rows.

#include "kelvara/core/DataModule.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvara {

struct TPasteLineError {
    int Line = 0;       // 1-based line of the pasted text (blank and header lines count)
    std::string Reason; // what did not read, naming the column
};

// Hydrostatic columns, in table order: Draft, Displacement, TPC, MCT, LCF (required) and
// FwdPPDist, AftPPDist, MidPPDist (optional: a row may end early or leave them empty; they
// are then 0). The IDs are left 0 for the table to number.
struct THydrostaticPaste {
    std::vector<THydrostaticRow> Rows;   // in pasted order; empty whenever Errors is not
    std::vector<TPasteLineError> Errors; // ascending line numbers
    int HeaderLines = 0;                 // leading lines skipped as column headings
    char DecimalMark = '.';
};

// Ballast columns: Tank (text, required), Capacity (number, required).
struct TBallastPaste {
    std::vector<TShipBallastRow> Rows;
    std::vector<TPasteLineError> Errors;
    int HeaderLines = 0;
    char DecimalMark = '.';
};

// At most this many rows are taken from one paste; more is refused as a whole.
constexpr size_t kMaxPastedRows = 10000;

THydrostaticPaste ParseHydrostaticPaste(std::string_view text);
TBallastPaste ParseBallastPaste(std::string_view text);

// The message for a refused paste: "Nothing was pasted." and one line per bad line
// (the first 20; the rest counted). Empty when errors is empty.
std::string PasteErrorMessage(const std::vector<TPasteLineError>& errors);

// Tab-separated lines ending in "\n", optionally under a line of the column names.
std::string CopyHydrostaticRows(const std::vector<THydrostaticRow>& rows, bool withHeader);
std::string CopyBallastRows(const std::vector<TShipBallastRow>& rows, bool withHeader);

// A row whose draught is below the one before it, or equal to it (within 1e-7, the
// interpolation's own zero test). Row numbers are 0-based indexes into the table.
struct TDraftOrderProblem {
    enum class TKind { OutOfOrder, EqualDraft };
    TKind Kind = TKind::OutOfOrder;
    size_t Row = 0;         // the row named
    size_t PreviousRow = 0; // the row before it
    double Draft = 0;
    double PreviousDraft = 0;
};

// Checks the table in its present order. The ship can still be saved with such rows;
// the interpolation then takes the first bracketing pair in table order.
std::vector<TDraftOrderProblem> CheckDraftOrder(const std::vector<THydrostaticRow>& rows);

// The rows of a check, one line each ("Row 4: draft 2.1 is below row 3 (3.1)." or
// "Row 5: draft 4.1 equals row 4."), rows counted from 1; lines joined by "\n".
std::string DraftOrderText(const std::vector<TDraftOrderProblem>& problems);

} // namespace kelvara
