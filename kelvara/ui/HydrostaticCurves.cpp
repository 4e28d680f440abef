#include "HydrostaticCurves.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvara {

namespace {

const QColor kCurve(0x0D, 0x47, 0xA1);
const QColor kMarked(0xC6, 0x28, 0x28);
const QColor kText(0x21, 0x21, 0x21);
const QColor kFrame(0x9E, 0x9E, 0x9E);
const QColor kGrid(0xE4, 0xE4, 0xE4);
const QColor kBorder(0xD0, 0xD0, 0xD0);

using TColumn = double THydrostaticRow::*;
constexpr TColumn kColumns[4] = {&THydrostaticRow::Displacement, &THydrostaticRow::TPC, &THydrostaticRow::MCT,
                                 &THydrostaticRow::LCF};
const char* const kNames[4] = {"chartDisplacement", "chartTPC", "chartMCT", "chartLCF"};

constexpr double kMax = std::numeric_limits<double>::max();
constexpr int kMaxTicks = 100;

// 1, 2 or 5 times a power of ten, the smallest not below `raw` (> 0, finite).
double NiceStep(double raw)
{
    const double base = std::pow(10.0, std::floor(std::log10(raw)));
    const double mantissa = raw / base;
    for (double m : {1.0, 2.0, 5.0})
        if (mantissa <= m * (1 + 1e-9))
            return m * base;
    return 10 * base;
}

// Where `v` lies on the axis, 0 at Low and 1 at High. Halved first, so that an axis
// spanning nearly the whole range of double does not overflow.
double Fraction(double v, const TCurveAxis& axis)
{
    return (v * 0.5 - axis.Low * 0.5) / (axis.High * 0.5 - axis.Low * 0.5);
}

// A panel of the curves: draws the TCurvePanel it is given, which its owner keeps.
class TCurvePanelView : public QWidget {
public:
    TCurvePanelView(const TCurvePanel& panel, QWidget* parent) : QWidget(parent), panel_(panel)
    {
        setMinimumSize(180, 140);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    QSize sizeHint() const override { return {320, 220}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const TCurvePanel& panel_;
};

void TCurvePanelView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(kBorder);
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));

    QFont normal = font();
    QFont bold = font();
    bold.setBold(true);
    const QFontMetricsF fm(normal);
    const QFontMetricsF bfm(bold);
    const double pad = 8;
    const double textHeight = fm.height();

    const std::vector<double> xTicks = CurveAxisTicks(panel_.X);
    const std::vector<double> yTicks = CurveAxisTicks(panel_.Y);
    const QStringList xLabels = CurveAxisLabels(panel_.X);
    const QStringList yLabels = CurveAxisLabels(panel_.Y);
    double yLabelWidth = 0;
    for (const QString& label : yLabels)
        yLabelWidth = std::max(yLabelWidth, fm.horizontalAdvance(label));
    const double firstXHalf = xLabels.isEmpty() ? 0 : fm.horizontalAdvance(xLabels.front()) / 2;
    const double lastXHalf = xLabels.isEmpty() ? 0 : fm.horizontalAdvance(xLabels.back()) / 2;

    // Room for the title above, the draught's caption and labels on the left, the
    // quantity's labels below; the end labels of the quantity are centred on the frame's
    // corners and must not run off the panel.
    const double xLabelGap = std::max(6.0, textHeight / 2 + 1);
    const double top = pad + bfm.height() + std::max(6.0, textHeight / 2 + 2);
    const double left = std::max(pad + textHeight + 6 + yLabelWidth + 6, pad + firstXHalf);
    const double right = std::max(pad + 4, pad + lastXHalf);
    const double bottom = pad + xLabelGap + textHeight;
    const QRectF plot(left, top, width() - left - right, height() - top - bottom);

    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(kText);
    p.setFont(bold);
    p.drawText(QRectF(pad, pad, width() - 2 * pad, bfm.height()), Qt::AlignCenter,
               bfm.elidedText(panel_.Title, Qt::ElideRight, std::max(0.0, width() - 2 * pad)));
    if (plot.width() < 20 || plot.height() < 20)
        return; // too small to be read; the title still says what the panel is

    auto toPixel = [&](const QPointF& point) {
        return QPointF(plot.left() + Fraction(point.x(), panel_.X) * plot.width(),
                       plot.bottom() - Fraction(point.y(), panel_.Y) * plot.height());
    };

    // Grid lines, a light grey so that the curves stand out on a dim bridge screen.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kGrid, 1));
    std::vector<double> xs, ys;
    for (double t : xTicks) {
        const double x = std::round(plot.left() + Fraction(t, panel_.X) * plot.width());
        xs.push_back(x);
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    for (double t : yTicks) {
        const double y = std::round(plot.bottom() - Fraction(t, panel_.Y) * plot.height());
        ys.push_back(y);
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    p.setPen(QPen(kFrame, 1));
    p.drawRect(plot);

    // Tick labels; where they would crowd, only every second (third...) one is written.
    p.setFont(normal);
    p.setPen(kText);
    const int xCount = static_cast<int>(xs.size());
    auto xFits = [&](int k) {
        for (int i = 0; i + k < xCount; i += k)
            if (xs[i] + fm.horizontalAdvance(xLabels[i]) / 2 + 10 > xs[i + k] - fm.horizontalAdvance(xLabels[i + k]) / 2)
                return false;
        return true;
    };
    int xEvery = 1;
    while (xEvery < xCount && !xFits(xEvery))
        ++xEvery;
    for (int i = 0; i < xCount; i += xEvery) {
        const double w = fm.horizontalAdvance(xLabels[i]);
        p.drawText(QRectF(xs[i] - w / 2 - 1, plot.bottom() + xLabelGap, w + 2, textHeight), Qt::AlignCenter,
                   xLabels[i]);
    }
    // The draught's ticks are evenly spaced: the first gap tells.
    const int yCount = static_cast<int>(ys.size());
    int yEvery = 1;
    while (yEvery < yCount - 1 && ys[0] - ys[yEvery] < textHeight + 2)
        ++yEvery;
    for (int i = 0; i < yCount; i += yEvery)
        p.drawText(QRectF(plot.left() - 6 - yLabelWidth, ys[i] - textHeight / 2, yLabelWidth, textHeight),
                   Qt::AlignRight | Qt::AlignVCenter, yLabels[i]);

    // The draught's caption, upwards along the left edge.
    p.save();
    p.translate(pad, plot.center().y());
    p.rotate(-90);
    p.setFont(bold);
    p.drawText(QRectF(-plot.height() / 2, 0, plot.height(), textHeight), Qt::AlignCenter,
               bfm.elidedText(panel_.DraftTitle, Qt::ElideRight, plot.height()));
    p.restore();

    // The curve in table order, its points, then the marked ones over them.
    p.setRenderHint(QPainter::Antialiasing);
    if (panel_.Points.size() > 1) {
        QPainterPath path;
        path.moveTo(toPixel(panel_.Points.front()));
        for (size_t i = 1; i < panel_.Points.size(); ++i)
            path.lineTo(toPixel(panel_.Points[i]));
        p.setPen(QPen(kCurve, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kCurve);
    for (const QPointF& point : panel_.Points)
        p.drawEllipse(toPixel(point), 3.5, 3.5);
    p.setBrush(kMarked);
    for (const QPointF& point : panel_.Marked)
        p.drawEllipse(toPixel(point), 6, 6);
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

TCurveAxis CurveAxis(double low, double high)
{
    if (!(low <= high) || !std::isfinite(low) || !std::isfinite(high))
        return {};
    // Values of (nearly) one size get a span of their own: a span below a thousand-millionth
    // of the values would only chart the last digits of doubles.
    if (high - low < 1e-9 * std::max(1.0, std::max(std::fabs(low), std::fabs(high)))) {
        const double pad = std::max(1.0, std::fabs(high) * 0.05);
        low -= pad;
        high += pad;
    } else {
        const double pad = (high * 0.5 - low * 0.5) * 0.1; // 5 % of the span
        low -= pad;
        high += pad;
    }
    low = std::max(low, -kMax);
    high = std::min(high, kMax);
    const double step = NiceStep(std::min(kMax, (high * 0.5 - low * 0.5) * 0.4)); // about five steps
    // Out to the steps below and above; a multiple of the step beyond the range of double
    // is left at the largest double.
    TCurveAxis axis{std::floor(low / step) * step, std::ceil(high / step) * step, step};
    axis.Low = std::max(axis.Low, -kMax);
    axis.High = std::min(axis.High, kMax);
    return axis;
}

std::vector<double> CurveAxisTicks(const TCurveAxis& axis)
{
    std::vector<double> ticks;
    if (!(axis.Step > 0) || !(axis.Low < axis.High) || !std::isfinite(axis.Low) || !std::isfinite(axis.High))
        return ticks;
    // From the first multiple of the step (Low itself but where Low was held at the
    // largest double); the tolerance keeps a Low that is a multiple but for rounding.
    const double first = std::ceil(axis.Low / axis.Step - 1e-9) * axis.Step;
    const double count = std::floor((axis.High * 0.5 - first * 0.5) / (axis.Step * 0.5) + 1e-9);
    const int n = static_cast<int>(std::clamp(count, 0.0, kMaxTicks - 1.0));
    for (int i = 0; i <= n; ++i) {
        double t = (first * 0.5 + i * (axis.Step * 0.5)) * 2; // halved: i * Step may overflow
        if (std::fabs(t) < axis.Step * 1e-6)
            t = 0; // no "-0" from rounding
        ticks.push_back(std::min(t, axis.High));
    }
    return ticks;
}

QStringList CurveAxisLabels(const TCurveAxis& axis)
{
    const std::vector<double> ticks = CurveAxisTicks(axis);
    QStringList labels;
    if (ticks.empty())
        return labels;
    // QString::number writes "." decimals whatever the locale. Up to a thousand million,
    // fixed decimals as the step needs them; beyond, or for tiny steps, as many significant
    // digits as tell the ticks apart.
    const int stepDigit = static_cast<int>(std::floor(std::log10(axis.Step) + 1e-9));
    const double largest = std::max(std::fabs(ticks.front()), std::fabs(ticks.back()));
    const bool fixed = largest < 1e9 && stepDigit >= -6;
    const int largestDigit = largest > 0 ? static_cast<int>(std::floor(std::log10(largest))) : stepDigit;
    const int significant = std::clamp(largestDigit - stepDigit + 1, 1, 17);
    for (double t : ticks)
        labels << (fixed ? QString::number(t, 'f', std::max(0, -stepDigit)) : QString::number(t, 'g', significant));
    return labels;
}

THydrostaticCurves::THydrostaticCurves(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    for (int i = 0; i < 4; ++i) {
        views_[i] = new TCurvePanelView(panels_[i], this);
        views_[i]->setObjectName(QString::fromLatin1(kNames[i]));
        grid->addWidget(views_[i], i / 2, i % 2);
    }

    order_ = new QLabel;
    order_->setObjectName(QStringLiteral("lblDraftOrder"));
    order_->setWordWrap(true);
    order_->setTextFormat(Qt::PlainText);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(grid, 1);
    layout->addWidget(order_);

    SetTable({}, TMctType::mtSantimeters);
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
        TCurvePanel& panel = panels_[i];
        panel.Title = titles[i];
        panel.DraftTitle = captions.Draft;
        panel.Points.clear();
        panel.Marked.clear();
        double xLow = inf, xHigh = -inf, yLow = inf, yHigh = -inf;
        for (size_t r = 0; r < rows.size(); ++r) {
            const double draft = rows[r].Draft, value = rows[r].*kColumns[i];
            if (!std::isfinite(draft) || !std::isfinite(value))
                continue;
            panel.Points.emplace_back(value, draft);
            if (marked[r])
                panel.Marked.emplace_back(value, draft);
            xLow = std::min(xLow, value);
            xHigh = std::max(xHigh, value);
            yLow = std::min(yLow, draft);
            yHigh = std::max(yHigh, draft);
        }
        panel.X = CurveAxis(xLow, xHigh);
        panel.Y = CurveAxis(yLow, yHigh);
        views_[i]->update();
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
