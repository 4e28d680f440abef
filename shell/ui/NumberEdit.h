#pragma once
// Number editors that show their limits. TNumberEdit always shows its display format,
// also while it is edited ("12.50 m"), and is never empty: a cleared field reads and
// shows 0. TSpinEdit takes whole numbers. A key that would take either outside its limits
// is refused, and the refusal is shown: a tip beside the editor names the allowed values.
// Numbers use "." whatever the user's locale; a typed or pasted "," is taken as the
// decimal point and shown as ".", so that "4,5" is never read as 45. A click that brings
// the focus into a TNumberEdit selects its value, as Tab does, so that what is typed next
// replaces it.

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QValidator>

#include <optional>

class QLineEdit;

namespace shell {

// "Allowed values: 0 to 200", "Allowed values: 0 or more"; empty without limits.
QString LimitsText(std::optional<double> min, std::optional<double> max);

// A text box's rule for decimal numbers that also takes "," as the decimal point: the box
// shows "." in its place, then the box's own rule (none: any text) judges the text.
class TDecimalCommaValidator : public QValidator {
    Q_OBJECT
public:
    explicit TDecimalCommaValidator(QObject* parent, const QValidator* rule = nullptr);
    State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;

private:
    const QValidator* rule_;
};

// Lets a text box that holds a decimal number take "," as its decimal point, keeping the
// box's own validator as the rule.
void AcceptDecimalComma(QLineEdit* box);

class TNumberEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    // unit: "m", "kt", "t" or empty; minimum: none for values that may be negative.
    TNumberEdit(int decimals, const QString& unit, std::optional<double> minimum, QWidget* parent = nullptr);
    explicit TNumberEdit(QWidget* parent = nullptr);

    // Takes a display format such as "0.00 m" or "0.000 m;-0.000 m": its decimals and unit.
    void SetFormat(const QString& format);
    // Lower and upper limit; none for unlimited.
    void SetLimits(std::optional<double> minimum, std::optional<double> maximum);

    // Sets the value without announcing it (loading a document).
    void SetValueQuietly(double value);

    // The text of the last refusal shown ("Allowed values: 0 or more"); empty before any.
    QString LastRefusal() const { return lastRefusal_; }

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    double valueFromText(const QString& text) const override;
    void fixup(QString& text) const override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString Stripped(const QString& text) const;
    std::optional<double> min_;
    std::optional<double> max_;
    mutable QString lastRefusal_;
    bool selectOnClick_ = false; // the focus came with a click not yet seen by the text
};

class TSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    TSpinEdit(int minimum, int maximum, QWidget* parent = nullptr);
    QString LastRefusal() const { return lastRefusal_; }

protected:
    QValidator::State validate(QString& text, int& pos) const override;

private:
    mutable QString lastRefusal_;
};

} // namespace shell
