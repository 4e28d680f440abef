#pragma once
// The hydrostatic table as curves: displacement, TPC, MCT and LCF against draught, each in
// its own panel with the draught upwards as on a ship's hydrostatic curves sheet. Points
// are joined in table order, so a mistyped value shows as a kink and a row out of draught
// order as a line doubling back. Rows out of draught order or of equal draught are marked
// in red and named under the panels; the table can still be saved with them.

#include "kelvara/core/DataModule.h"
#include "kelvara/core/HydrostaticPaste.h"
#include "kelvara/core/Types.h"

#include <QString>
#include <QWidget>

#include <vector>

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace kelvara {

// The column captions of the ship tables for the ship's units: MctType 0 and 1 are metric
// (tm/cm and tm/m), anything else imperial.
struct THydrostaticCaptions {
    QString Draft, Displacement, TPC, MCT, LCF;
};
THydrostaticCaptions HydrostaticCaptions(TMctType mctType);

class THydrostaticCurves : public QWidget {
    Q_OBJECT
public:
    explicit THydrostaticCurves(QWidget* parent = nullptr);

    // Plots the rows in their present order; values that are not finite are left out.
    void SetTable(const std::vector<THydrostaticRow>& rows, TMctType mctType);

    // The check of the rows last set, and the text shown under the panels.
    const std::vector<TDraftOrderProblem>& OrderProblems() const { return problems_; }
    QString OrderText() const;

    // The panels in the order displacement, TPC, MCT, LCF (object names "chartDisplacement",
    // "chartTPC", "chartMCT", "chartLCF"); for tests and screenshots.
    QChart* Chart(int index) const;

private:
    struct TPanel {
        QChartView* View = nullptr;
        QLineSeries* Line = nullptr;
        QScatterSeries* Marked = nullptr;
        QValueAxis* X = nullptr; // the quantity
        QValueAxis* Y = nullptr; // the draught
    };
    TPanel panels_[4];
    QLabel* order_ = nullptr;
    std::vector<TDraftOrderProblem> problems_;
};

} // namespace kelvara
