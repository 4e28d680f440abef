#pragma once
// The hydrostatic table as curves: displacement, TPC, MCT and LCF against draught, each in
// its own panel with the draught upwards as on a ship's hydrostatic curves sheet. Points
// are joined in table order, so a mistyped value shows as a kink and a row out of draught
// order as a line doubling back. Rows out of draught order or of equal draught are marked
// in red and named under the panels; the table can still be saved with them.
//
// Drawn with QPainter: four panels of lines and dots do not justify a charting library,
// whose loading every start of the program would pay for.

#include "kelvara/core/DataModule.h"
#include "kelvara/core/HydrostaticPaste.h"
#include "kelvara/core/Types.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <vector>

class QLabel;

namespace kelvara {

// The column captions of the ship tables for the ship's units: MctType 0 and 1 are metric
// (tm/cm and tm/m), anything else imperial.
struct THydrostaticCaptions {
    QString Draft, Displacement, TPC, MCT, LCF;
};
THydrostaticCaptions HydrostaticCaptions(TMctType mctType);

// One axis of a panel, in the quantity's own unit: from Low to High (Low < High, both
// finite) with a grid line at every multiple of Step (1, 2 or 5 times a power of ten) in
// between.
struct TCurveAxis {
    double Low = 0;
    double High = 1;
    double Step = 0.2;
};

// The axis for values from `low` to `high` with a little room on either side and about
// five steps. No values (low > high, as for an empty table) gives 0 to 1; a single value
// gets a span of its own, so a range of zero never reaches a division.
TCurveAxis CurveAxis(double low, double high);

// The values of an axis's grid lines, the multiples of Step from Low to High (at most a
// hundred), and their labels: "." decimals whatever the user's locale, as many decimals as the step needs.
std::vector<double> CurveAxisTicks(const TCurveAxis& axis);
QStringList CurveAxisLabels(const TCurveAxis& axis);

// What one panel shows: the quantity across, the draught upwards.
struct TCurvePanel {
    QString Title;               // the quantity's caption, "Displacement [t]"
    QString DraftTitle;          // the draught's caption, "Draft [m]"
    std::vector<QPointF> Points; // (value, draught) of the rows with both finite, in table order
    std::vector<QPointF> Marked; // the points of the rows out of draught order or of equal draught
    TCurveAxis X;                // the quantity
    TCurveAxis Y;                // the draught
};

class THydrostaticCurves : public QWidget {
    Q_OBJECT
public:
    explicit THydrostaticCurves(QWidget* parent = nullptr);

    // Plots the rows in their present order; values that are not finite are left out.
    void SetTable(const std::vector<THydrostaticRow>& rows, TMctType mctType);

    // The check of the rows last set, and the text shown under the panels.
    const std::vector<TDraftOrderProblem>& OrderProblems() const { return problems_; }
    QString OrderText() const;

    // The panels in the order displacement, TPC, MCT, LCF (drawn by child widgets named
    // "chartDisplacement", "chartTPC", "chartMCT", "chartLCF").
    const std::array<TCurvePanel, 4>& Panels() const { return panels_; }

private:
    std::array<TCurvePanel, 4> panels_;
    std::array<QWidget*, 4> views_{};
    QLabel* order_ = nullptr;
    std::vector<TDraftOrderProblem> problems_;
};

} // namespace kelvara
