#include "HydrostaticCurves.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvara {

namespace {

const QColor kCurve(0x0D, 0x47, 0xA1);
const QColor kMarked(0xC6, 0x28, 0x28);

using TColumn = double THydrostaticRow::*;
constexpr TColumn kColumns[4] = {&THydrostaticRow::Displacement, &THydrostaticRow::TPC, &THydrostaticRow::MCT,
                                 &THydrostaticRow::LCF};
const char* const kNames[4] = {"chartDisplacement", "chartTPC", "chartMCT", "chartLCF"};

// A range around the values with a little room; a single value or none gets a span of
// its own so the axis stays drawable.
void SetRange(QValueAxis* axis, double low, double high)
{
    if (!(low <= high)) {
        low = 0;
        high = 1;
    } else if (high - low < 1e-9 * std::max(1.0, std::fabs(high))) {
        double pad = std::max(1.0, std::fabs(high) * 0.05);
        low -= pad;
        high += pad;
    } else {
        double pad = (high - low) * 0.05;
        low -= pad;
        high += pad;
    }
    axis->setRange(low, high);
    axis->applyNiceNumbers();
}

} // namespace

THydrostaticCaptions HydrostaticCaptions(TMctType mctType)
{
    if (mctType == TMctType::mtSantimeters || mctType == TMctType::mtMeters)
        return {QStringLiteral("Draft [m]"), QStringLiteral("Displacement [t]"), QStringLiteral("T.P.C. [t/cm]"),
                mctType == TMctType::mtMeters ? QStringLiteral("M.C.T. [tm/m]") : QStringLiteral("M.C.T. [tm/cm]"),
                QStringLiteral("L.C.F. [m]")};
    return {QStringLiteral("Draft [ft]"), QStringLiteral("Displacement [t]"), QStringLiteral("T.P.I. [t/in]"),
            QStringLiteral("M.C.T. [tft/in]"), QStringLiteral("L.C.F. [ft]")};
}

THydrostaticCurves::THydrostaticCurves(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    QFont titleFont = font();
    titleFont.setBold(true);
    for (int i = 0; i < 4; ++i) {
        TPanel& panel = panels_[i];
        auto* chart = new QChart;
        chart->setTheme(QChart::ChartThemeLight); // first: a theme resets fonts and colours
        chart->legend()->hide();
        chart->setBackgroundRoundness(0);
        chart->setMargins(QMargins(2, 2, 2, 2));
        chart->setTitleFont(titleFont);

        panel.Line = new QLineSeries;
        panel.Marked = new QScatterSeries;
        chart->addSeries(panel.Line);
        chart->addSeries(panel.Marked);
        panel.Line->setPen(QPen(kCurve, 2));
        panel.Line->setPointsVisible(true);
        panel.Marked->setColor(kMarked);
        panel.Marked->setBorderColor(kMarked);
        panel.Marked->setMarkerSize(11);

        panel.X = new QValueAxis;
        panel.Y = new QValueAxis;
        panel.X->setLabelFormat(QStringLiteral("%g"));
        panel.Y->setLabelFormat(QStringLiteral("%g"));
        chart->addAxis(panel.X, Qt::AlignBottom);
        chart->addAxis(panel.Y, Qt::AlignLeft);
        for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(panel.Line), static_cast<QAbstractSeries*>(panel.Marked)}) {
            s->attachAxis(panel.X);
            s->attachAxis(panel.Y);
        }

        panel.View = new QChartView(chart);
        panel.View->setObjectName(QString::fromLatin1(kNames[i]));
        panel.View->setRenderHint(QPainter::Antialiasing);
        panel.View->setMinimumSize(180, 140);
        grid->addWidget(panel.View, i / 2, i % 2);
    }

    order_ = new QLabel;
    order_->setObjectName(QStringLiteral("lblDraftOrder"));
    order_->setWordWrap(true);
    order_->setTextFormat(Qt::PlainText);
    order_->setStyleSheet(QStringLiteral("color: #C62828; font-weight: bold;"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(grid, 1);
    layout->addWidget(order_);

    SetTable({}, TMctType::mtSantimeters);
}

QChart* THydrostaticCurves::Chart(int index) const
{
    return index >= 0 && index < 4 ? panels_[index].View->chart() : nullptr;
}

QString THydrostaticCurves::OrderText() const
{
    return order_->text();
}

void THydrostaticCurves::SetTable(const std::vector<THydrostaticRow>& rows, TMctType mctType)
{
    const THydrostaticCaptions captions = HydrostaticCaptions(mctType);
    const QString titles[4] = {captions.Displacement, captions.TPC, captions.MCT, captions.LCF};

    problems_ = CheckDraftOrder(rows);
    std::vector<bool> marked(rows.size(), false);
    for (const TDraftOrderProblem& p : problems_) {
        marked[p.Row] = true;
        marked[p.PreviousRow] = true;
    }

    constexpr double inf = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 4; ++i) {
        TPanel& panel = panels_[i];
        QList<QPointF> line, red;
        double xLow = inf, xHigh = -inf, yLow = inf, yHigh = -inf;
        for (size_t r = 0; r < rows.size(); ++r) {
            double draft = rows[r].Draft, value = rows[r].*kColumns[i];
            if (!std::isfinite(draft) || !std::isfinite(value))
                continue;
            line.append(QPointF(value, draft));
            if (marked[r])
                red.append(QPointF(value, draft));
            xLow = std::min(xLow, value);
            xHigh = std::max(xHigh, value);
            yLow = std::min(yLow, draft);
            yHigh = std::max(yHigh, draft);
        }
        panel.Line->replace(line);
        panel.Marked->replace(red);
        SetRange(panel.X, xLow, xHigh);
        SetRange(panel.Y, yLow, yHigh);
        panel.Y->setTitleText(captions.Draft);
        panel.View->chart()->setTitle(titles[i]);
    }

    QString text;
    if (rows.empty())
        text = QStringLiteral("No hydrostatic rows to plot.");
    else
        text = QString::fromStdString(DraftOrderText(problems_));
    order_->setText(text);
    order_->setVisible(!text.isEmpty());
    order_->setStyleSheet(rows.empty() ? QStringLiteral("color: #616161;")
                                       : QStringLiteral("color: #C62828; font-weight: bold;"));
}

} // namespace kelvara
