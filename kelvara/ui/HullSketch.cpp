/*
 * Draws a side view of the hull with its draught readings and the corrected waterline. It also
 * builds the trim and hog-or-sag summary that is shared by the top line, the tooltip and the
 * accessible description. HullSketchValues turns survey values into optionals, where zero or
 * non-finite means not entered. paintEvent filters the values again and puts every reading on one
 * vertical scale centred on their mean. SetValues repaints only when the values differ.
 */
#include "HullSketch.h"

#include "kelvara/core/Survey.h"
#include "shell/core/Utils.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvara {

namespace {

// Fixed colours, not the palette's: the sketch must read the same in daylight on a bridge
// whatever the desktop theme is. Port red and starboard green as on the ship's lights.
const QColor kBackground(0xFF, 0xFF, 0xFF);
const QColor kText(0x1A, 0x1A, 0x1A);
const QColor kMuted(0x61, 0x61, 0x61);
const QColor kPort(0xC6, 0x28, 0x28);
const QColor kStarboard(0x2E, 0x7D, 0x32);
const QColor kCorrected(0x0D, 0x47, 0xA1);
const QColor kDeflection(0xE6, 0x51, 0x00);
const QColor kHullFill(0xD7, 0xDC, 0xE0);
const QColor kHullLine(0x37, 0x47, 0x4F);
const QColor kWater(0x21, 0x96, 0xF3, 0x5A);

// A value is kept only when present and finite; NaN and infinities become empty.
std::optional<double> Finite(const std::optional<double>& v)
{
    return v && std::isfinite(*v) ? v : std::nullopt;
}

// A zero reading counts as not entered, as do NaN and infinity, so a draught of exactly 0 is never
// drawn.
std::optional<double> Entered(double v)
{
    return v != 0 && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// Three decimals as the survey form shows lengths; absurd magnitudes in short form so
// that a label never runs off the widget.
QString Number(double v)
{
    // For example, 12.3456 shows as "12.346", while 2.5e7 shows in the short form "2.5e+07".
    return std::fabs(v) < 1e6 ? QString::number(v, 'f', 3) : QString::number(v, 'g', 4);
}

QString Length(double v, bool metric)
{
    return Number(v) + (metric ? QStringLiteral(" m") : QStringLiteral(" ft"));
}

// X is the station's position in widget pixels; Align sets how its column of labels below the
// drawing is aligned.
struct TStation {
    double X = 0;
    std::optional<double> Port, Starboard, Corrected;
    QString Name, Perpendicular;
    Qt::Alignment Align;
};

} // namespace

THullSketchValues HullSketchValues(const TSurveyValues& s, bool isMetric, double lbp)
{
    THullSketchValues v;
    v.FwdPort = Entered(s.FwdPort);
    v.FwdStbd = Entered(s.FwdStbd);
    v.MidPort = Entered(s.MidPort);
    v.MidStbd = Entered(s.MidStbd);
    v.AftPort = Entered(s.AftPort);
    v.AftStbd = Entered(s.AftStbd);
    v.FwdTrue = Entered(s.FwdTrue);
    v.MidTrue = Entered(s.MidTrue);
    v.AftTrue = Entered(s.AftTrue);
    // A non-positive or non-finite LBP leaves LBP empty, which hides the heights factor.
    if (std::isfinite(lbp) && lbp > 0)
        v.LBP = lbp;
    v.IsMetric = isMetric;
    return v;
}

QStringList HullSketchSummary(const THullSketchValues& values)
{
    // The values are filtered again because they need not have come through HullSketchValues.
    std::optional<double> fwd = Finite(values.FwdTrue), aft = Finite(values.AftTrue), mid = Finite(values.MidTrue);
    if (!fwd && !aft && !mid)
        return {QStringLiteral("No corrected draughts")};
    QStringList lines;
    if (fwd && aft) {
        // For example, fwd 5.2 and aft 6.0 give a trim of -0.8, shown as "Trim 0.800 m by the
        // stern"; a difference that overflows to infinity adds no line.
        double trim = *fwd - *aft; // negative: by the stern
        if (shell::IsZeroValue(trim))
            lines << QStringLiteral("Even keel");
        else if (std::isfinite(trim))
            lines << QStringLiteral("Trim %1 %2")
                         .arg(Length(std::fabs(trim), values.IsMetric),
                              trim < 0 ? QStringLiteral("by the stern") : QStringLiteral("by the head"));
    }
    if (fwd && aft && mid) {
        // For example, fwd 5.0, aft 6.0 and mid 5.6 give 5.6 - 5.5 = 0.1, shown as "Sag 0.100 m".
        double deflection = *mid - (*fwd + *aft) / 2; // positive: sagging
        if (shell::IsZeroValue(deflection))
            lines << QStringLiteral("No hog or sag");
        else if (std::isfinite(deflection))
            lines << QStringLiteral("%1 %2")
                         .arg(deflection > 0 ? QStringLiteral("Sag") : QStringLiteral("Hog"),
                              Length(std::fabs(deflection), values.IsMetric));
    }
    // With only fwd and mid, for example, neither block runs and the list is empty, not "No
    // corrected draughts".
    return lines;
}

THullSketch::THullSketch(QWidget* parent) : QWidget(parent)
{
    // The paint event fills the whole rectangle first, so Qt need not erase behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip(HullSketchSummary(values_).join(QLatin1Char('\n')));
}

void THullSketch::SetValues(const THullSketchValues& values)
{
    // Identical values skip the summary and the repaint.
    if (values == values_)
        return;
    values_ = values;
    QString summary = HullSketchSummary(values_).join(QLatin1Char('\n'));
    setToolTip(summary);
    setAccessibleDescription(summary);
    update();
}

QSize THullSketch::sizeHint() const
{
    QFontMetrics fm(font());
    // The width is about 36 widths of "M" but at least 420 px; the height is five text lines (the
    // summary and four label rows) plus room for the drawing.
    return {std::max(420, fm.horizontalAdvance(QStringLiteral("M")) * 36), fm.height() * 5 + 150};
}

QSize THullSketch::minimumSizeHint() const
{
    QFontMetrics fm(font());
    return {std::max(280, fm.horizontalAdvance(QStringLiteral("M")) * 24), fm.height() * 5 + 80};
}

void THullSketch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    p.setRenderHint(QPainter::Antialiasing);
    // A widget too small for anything readable shows only its background.
    const QRectF r = QRectF(contentsRect()).adjusted(6, 4, -6, -4);
    if (r.width() < 60 || r.height() < 30)
        return;

    QFont normal = font();
    QFont bold = font();
    bold.setBold(true);
    const QFontMetricsF fm(bold);
    const double lineHeight = fm.height();
    const bool metric = values_.IsMetric;

    // Top line: trim and hog or sag, then how much the heights are stretched (when known
    // and when there is room beside the summary, which comes first).
    p.setFont(bold);
    p.setPen(kText);
    QRectF top(r.left(), r.top(), r.width(), lineHeight);
    const QString summary = HullSketchSummary(values_).join(QStringLiteral("    "));
    p.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(summary, Qt::ElideRight, r.width()));
    // This is the width of the full summary, not the elided one, so the heights text is dropped
    // whenever it could collide with the summary.
    const double summaryWidth = fm.horizontalAdvance(summary);

    // Stations: bow on the right, the perpendiculars a little inside the hull's ends.
    const double labelsTop = r.bottom() - 4 * lineHeight;
    // The drawing band lies between the summary line and the four label rows reserved at the
    // bottom.
    QRectF area(r.left(), top.bottom() + 4, r.width(), labelsTop - top.bottom() - 10);
    const double w = area.width();
    TStation stations[3] = {
        {area.left() + 0.10 * w, values_.AftPort, values_.AftStbd, values_.AftTrue, QStringLiteral("Aft marks"),
         QStringLiteral("AP"), Qt::AlignLeft},
        {0, values_.MidPort, values_.MidStbd, values_.MidTrue, QStringLiteral("Midships"), QStringLiteral("M"),
         Qt::AlignHCenter},
        {area.right() - 0.12 * w, values_.FwdPort, values_.FwdStbd, values_.FwdTrue, QStringLiteral("Fwd marks"),
         QStringLiteral("FP"), Qt::AlignRight},
    };
    // Midships lies halfway between the aft and forward stations, not at the area's centre,
    // because the ends are inset by different amounts (10% and 12%).
    stations[1].X = (stations[0].X + stations[2].X) / 2;
    for (TStation& s : stations) {
        s.Port = Finite(s.Port);
        s.Starboard = Finite(s.Starboard);
        s.Corrected = Finite(s.Corrected);
    }

    // In a band under 24 px the hull is skipped, but the labels below are still drawn.
    if (area.height() >= 24) {
        const double keel = area.bottom(), deck = area.top() + 0.05 * area.height();
        const double depth = keel - deck;
        // The mean draught sits at centre, 55% of the depth above the keel; half is the pixel
        // distance that one range of draught moves a point.
        const double centre = keel - 0.55 * depth, half = 0.30 * depth;

        // Vertical scale: the spread of all values shown fills the band about the waterline,
        // but never less than 0.1 m (0.33 ft), so a level ship is not blown up from noise.
        std::vector<double> all;
        for (const TStation& s : stations)
            for (const std::optional<double>& v : {s.Port, s.Starboard, s.Corrected})
                if (v)
                    all.push_back(*v);
        double reference = 0, spread = 0;
        // Each term is divided before summing, so large values are less likely to overflow; an
        // empty list leaves reference and spread at 0.
        for (double v : all)
            reference += v / static_cast<double>(all.size());
        for (double v : all)
            spread = std::max(spread, std::fabs(v - reference));
        // When the mean or spread overflows, every reading is dropped, so the labels show dashes
        // and nothing is plotted.
        if (!std::isfinite(reference) || !std::isfinite(spread)) {
            all.clear(); // too large to place: drawn as missing
            for (TStation& s : stations)
                s.Port = s.Starboard = s.Corrected = std::nullopt;
        }
        // For example, readings 6.00 and 6.04 give mean 6.02 and spread 0.02, so range is 0.10 m
        // and 6.04 sits 0.2 × half above centre; a larger draught is drawn higher.
        const double range = std::max(spread, metric ? 0.10 : 0.33);
        auto y = [&](double draft) {
            double t = (draft - reference) / range;
            if (!std::isfinite(t))
                t = 0;
            // The clamp keeps any reading within 1.5 × half of centre, so outliers stay inside the
            // hull; a NaN offset maps to centre.
            return centre - std::clamp(t, -1.5, 1.5) * half;
        };

        QPainterPath hull;
        // The outline is built from the stations' X, so it follows the perpendiculars, with the
        // stern on the left and the bow on the right.
        const double left = area.left() + 0.01 * w, right = area.right() - 0.01 * w;
        hull.moveTo(left, deck);
        hull.lineTo(left + 0.03 * w, keel - 0.45 * depth);
        hull.quadTo(stations[0].X - 0.02 * w, keel, stations[0].X + 0.07 * w, keel);
        hull.lineTo(stations[2].X - 0.10 * w, keel);
        hull.quadTo(stations[2].X + 0.05 * w, keel, right, deck);
        hull.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kHullFill);
        p.drawPath(hull);

        // The waterline through the corrected draughts, carried on to the sides.
        std::vector<QPointF> waterline;
        for (const TStation& s : stations)
            if (s.Corrected)
                waterline.emplace_back(s.X, y(*s.Corrected));
        // A line needs at least two points; with exactly two, both ends are extended along the
        // same segment.
        if (waterline.size() >= 2) {
            // Linear extrapolation through a and b; their X values differ because the stations are
            // spread across a positive width.
            auto extend = [](QPointF a, QPointF b, double x) {
                return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
            };
            // The polygon runs bottom-left, then the extended line through the points, then
            // bottom-right, and closes along the bottom edge.
            QPolygonF water;
            water << QPointF(area.left(), area.bottom())
                  << extend(waterline[0], waterline[1], area.left());
            for (const QPointF& pt : waterline)
                water << pt;
            water << extend(waterline[waterline.size() - 2], waterline.back(), area.right())
                  << QPointF(area.right(), area.bottom());
            p.setBrush(kWater);
            p.drawPolygon(water);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kCorrected, 2.5));
            // Only the line part is stroked, skipping the two bottom corners.
            p.drawPolyline(water.constData() + 1, water.size() - 2);
        }
        // The outline is stroked after the translucent water, so the hull line stays on top.
        p.setPen(QPen(kHullLine, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(hull);

        // Perpendiculars and amidships.
        p.setFont(normal);
        for (const TStation& s : stations) {
            p.setPen(QPen(kMuted, 1, Qt::DashLine));
            p.drawLine(QPointF(s.X, deck), QPointF(s.X, keel));
            p.setPen(kMuted);
            // Low in the hull, below the band the readings can reach.
            p.drawText(QRectF(s.X - 30, keel - lineHeight - 2, 60, lineHeight), Qt::AlignCenter, s.Perpendicular);
        }

        // Chord between the perpendiculars and the hog or sag at amidships.
        const TStation &aft = stations[0], &mid = stations[1], &fwd = stations[2];
        // The chord needs both end draughts.
        if (aft.Corrected && fwd.Corrected) {
            QPointF a(aft.X, y(*aft.Corrected)), f(fwd.X, y(*fwd.Corrected));
            p.setPen(QPen(kHullLine, 1.2, Qt::DashLine));
            p.drawLine(a, f);
            if (mid.Corrected) {
                // Half the sum of the end heights is the chord's height at midships, because mid.X
                // lies halfway between the ends.
                double chordY = (a.y() + f.y()) / 2, midY = y(*mid.Corrected);
                // Beside the starboard marker, from the chord to the waterline.
                const double x = mid.X + 22;
                p.setPen(QPen(kDeflection, 2.5, Qt::SolidLine, Qt::FlatCap));
                p.drawLine(QPointF(x, chordY), QPointF(x, midY));
                p.drawLine(QPointF(x - 5, chordY), QPointF(x + 5, chordY));
                p.drawLine(QPointF(x - 5, midY), QPointF(x + 5, midY));
            }
        }

        // Readings: port left of the station line, starboard right of it.
        for (const TStation& s : stations) {
            // A background-coloured outline keeps overlapping markers apart.
            p.setPen(QPen(kBackground, 1));
            if (s.Port) {
                p.setBrush(kPort);
                p.drawEllipse(QPointF(s.X - 7, y(*s.Port)), 5, 5);
            }
            if (s.Starboard) {
                p.setBrush(kStarboard);
                p.drawRect(QRectF(s.X + 2, y(*s.Starboard) - 5, 10, 10));
            }
            if (s.Corrected) {
                p.setBrush(kCorrected);
                p.drawEllipse(QPointF(s.X, y(*s.Corrected)), 4, 4);
            }
        }
        p.setBrush(Qt::NoBrush);

        // How much the heights are stretched against the lengths.
        if (values_.LBP && std::isfinite(*values_.LBP) && *values_.LBP > 0) {
            // This is pixels per unit of length along the ship against pixels per unit of draught.
            // For example, a 500 px span over a 200 m LBP gives 2.5 px/m, and a half of 60 px over
            // a range of 0.1 m gives 600 px/m, so the factor is 240.
            double horizontal = (fwd.X - aft.X) / *values_.LBP, vertical = half / range;
            double factor = vertical / horizontal;
            const QString text = QStringLiteral("heights \u00D7%1")
                                     .arg(QString::number(factor, 'f', factor < 10 ? 1 : 0));
            p.setFont(normal);
            // The factor is shown only from 1.5 up to a million, and only when it fits right of
            // the full summary with a 16 px gap.
            if (std::isfinite(factor) && factor >= 1.5 && factor < 1e6 &&
                summaryWidth + QFontMetricsF(normal).horizontalAdvance(text) + 16 < r.width()) {
                p.setPen(kMuted);
                p.drawText(top, Qt::AlignRight | Qt::AlignVCenter, text);
            }
        }
    }

    // Labels under the drawing, one column per station.
    const double columnWidth = r.width() / 3;
    // The columns split the whole width into thirds and ignore the station positions, so the
    // labels are drawn even when the drawing was skipped.
    for (int i = 0; i < 3; ++i) {
        const TStation& s = stations[i];
        QRectF cell(r.left() + i * columnWidth, labelsTop, columnWidth, lineHeight);
        auto line = [&](int row, const QFont& f, const QColor& colour, const QString& text) {
            p.setFont(f);
            p.setPen(colour);
            QRectF c = cell.translated(0, row * lineHeight);
            p.drawText(c, s.Align | Qt::AlignVCenter, QFontMetricsF(f).elidedText(text, Qt::ElideRight, c.width()));
        };
        const QString none = QStringLiteral("\u2013");
        line(0, bold, kText, s.Name);
        // A missing reading is shown as a dash in the muted colour.
        line(1, normal, s.Port ? kPort : kMuted, QStringLiteral("P ") + (s.Port ? Number(*s.Port) : none));
        line(2, normal, s.Starboard ? kStarboard : kMuted,
             QStringLiteral("S ") + (s.Starboard ? Number(*s.Starboard) : none));
        // The last row gives the perpendicular with the corrected draught and its unit, e.g. "AP
        // 6.000 m".
        line(3, bold, s.Corrected ? kCorrected : kMuted,
             s.Perpendicular + QLatin1Char(' ') + (s.Corrected ? Length(*s.Corrected, metric) : none));
    }
}

} // namespace kelvara
