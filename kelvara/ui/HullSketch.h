#pragma once
// A small side view of the hull for a survey's results: the six draught readings, the
// draughts corrected to the perpendiculars and amidships, trim and hog or sag, drawn to an
// exaggerated vertical scale so that a misread mark stands out at a glance.
//
// The bow is on the right. Port readings are red circles, starboard readings green squares
// (and "P" and "S" in the labels, for readers who cannot tell the colours apart); the
// corrected draughts are joined by the waterline, the dashed chord between the
// perpendiculars shows the hog or sag at amidships.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace kelvara {

struct TSurveyValues;

// What the sketch shows, in the survey's length unit. A value that is missing or not
// finite is not drawn (nor anything that needs it).
struct THullSketchValues {
    std::optional<double> FwdPort, FwdStbd; // readings at the forward marks
    std::optional<double> MidPort, MidStbd; // at the midship marks
    std::optional<double> AftPort, AftStbd; // at the aft marks
    std::optional<double> FwdTrue;          // corrected to the fore perpendicular
    std::optional<double> MidTrue;          // corrected to amidships
    std::optional<double> AftTrue;          // corrected to the aft perpendicular
    std::optional<double> LBP;              // for the exaggeration figure only
    bool IsMetric = true;                   // "m", else "ft"

    bool operator==(const THullSketchValues&) const = default;
};

// The values of one survey (initial or final). A reading of exactly 0 has not been
// entered and a corrected draught of 0 has not been computed: both count as missing.
THullSketchValues HullSketchValues(const TSurveyValues& survey, bool isMetric, double lbp);

// The text lines above the drawing: trim ("Trim 0.894 m by the stern", "... by the head",
// "Even keel") and, with all three corrected draughts, hog or sag ("Sag 0.045 m",
// "Hog 0.045 m", "No hog or sag"); "No corrected draughts" when there are none.
// Trim is forward minus aft draught; deflection is amidships minus the mean of the ends.
QStringList HullSketchSummary(const THullSketchValues& values);

class THullSketch : public QWidget {
    Q_OBJECT
public:
    explicit THullSketch(QWidget* parent = nullptr);

    void SetValues(const THullSketchValues& values);
    const THullSketchValues& Values() const { return values_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    THullSketchValues values_;
};

} // namespace kelvara
