#include "NumberEdit.h"

#include "shell/core/Utils.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

namespace shell {

namespace {

// Far beyond any ship or cargo, small enough to keep the field readable.
constexpr double MaxMagnitude = 999999999.0;

QString Number(double v)
{
    return QString::fromStdString(FormatNumber15(v));
}

// The typed text read as a number: "-" alone is a negative number begun; none for a text
// that is no number at all (a refusal for another reason, such as a letter).
std::optional<double> TypedNumber(const QString& text)
{
    if (text == "-")
        return -0.0;
    bool ok = false;
    double v = text.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// A typed number outside the limits: shows them beside the editor and returns the text
// shown; empty when the number is within them (the refusal has another reason).
QString ShowRefusal(QWidget* editor, const QString& typed, std::optional<double> min, std::optional<double> max)
{
    std::optional<double> v = TypedNumber(typed);
    if (!v)
        return {};
    const bool below = min && (*v < *min || (std::signbit(*v) && *min >= 0));
    const bool above = max && *v > *max;
    if (!below && !above)
        return {};
    QString text = LimitsText(min, max);
    QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())), text, editor);
    return text;
}

// The decimal comma of many keyboards is the decimal point here. The C locale would
// otherwise read "," as a thousands separator and make 4,5 into 45. No unit has a ",".
void CommaToPoint(QString& text)
{
    text.replace(',', '.');
}

} // namespace

TDecimalCommaValidator::TDecimalCommaValidator(QObject* parent, const QValidator* rule)
    : QValidator(parent), rule_(rule)
{
}

QValidator::State TDecimalCommaValidator::validate(QString& text, int& pos) const
{
    CommaToPoint(text);
    return rule_ ? rule_->validate(text, pos) : Acceptable;
}

void TDecimalCommaValidator::fixup(QString& text) const
{
    CommaToPoint(text);
    if (rule_)
        rule_->fixup(text);
}

void AcceptDecimalComma(QLineEdit* box)
{
    box->setValidator(new TDecimalCommaValidator(box, box->validator()));
}

QString LimitsText(std::optional<double> min, std::optional<double> max)
{
    if (min && max)
        return "Allowed values: " + Number(*min) + " to " + Number(*max);
    if (min)
        return "Allowed values: " + Number(*min) + " or more";
    if (max)
        return "Allowed values: " + Number(*max) + " or less";
    return {};
}

TNumberEdit::TNumberEdit(QWidget* parent) : TNumberEdit(2, {}, std::nullopt, parent)
{
}

TNumberEdit::TNumberEdit(int decimals, const QString& unit, std::optional<double> minimum, QWidget* parent)
    : QDoubleSpinBox(parent)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    setLocale(c);
    setDecimals(decimals);
    if (!unit.isEmpty())
        setSuffix(" " + unit);
    SetLimits(minimum, std::nullopt);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setKeyboardTracking(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setFocusPolicy(Qt::StrongFocus); // the wheel never changes a value the user is not editing
    setValue(0);
    lineEdit()->installEventFilter(this);
}

void TNumberEdit::SetFormat(const QString& format)
{
    // The first section carries the positive form: digits, then the unit after a blank.
    const QString section = format.section(';', 0, 0);
    int end = 0;
    while (end < section.size() && QString("0#.,").contains(section[end]))
        ++end;
    const QString number = section.left(end);
    const int point = number.indexOf('.');
    setDecimals(point < 0 ? 0 : static_cast<int>(number.size() - point - 1));
    const QString unit = section.mid(end).trimmed();
    setSuffix(unit.isEmpty() ? QString() : " " + unit);
}

void TNumberEdit::SetLimits(std::optional<double> minimum, std::optional<double> maximum)
{
    min_ = minimum;
    max_ = maximum;
    setRange(minimum.value_or(-MaxMagnitude), maximum.value_or(MaxMagnitude));
}

void TNumberEdit::SetValueQuietly(double value)
{
    QSignalBlocker block(this);
    setValue(value);
}

QString TNumberEdit::Stripped(const QString& text) const
{
    QString t = text;
    if (!suffix().isEmpty() && t.endsWith(suffix()))
        t.chop(suffix().size());
    else if (!suffix().isEmpty() && t.endsWith(suffix().trimmed()))
        t.chop(suffix().trimmed().size());
    return t.trimmed();
}

QValidator::State TNumberEdit::validate(QString& text, int& pos) const
{
    // Typed and pasted alike; a second separator is then refused as a second "." is.
    CommaToPoint(text);
    // An emptied field stands for 0 and is accepted as such.
    const QString typed = Stripped(text);
    if (typed.isEmpty())
        return QValidator::Acceptable;
    // A minus sign where no negative value is allowed is refused at once, rather than
    // shown as "-0" until the next key.
    if (typed.startsWith('-') && min_ && *min_ >= 0) {
        lastRefusal_ = ShowRefusal(const_cast<TNumberEdit*>(this), typed, min_, max_);
        return QValidator::Invalid;
    }
    QValidator::State state = QDoubleSpinBox::validate(text, pos);
    if (state != QValidator::Acceptable) {
        std::optional<double> v = TypedNumber(typed);
        if (v && ((min_ && *v < *min_) || (max_ && *v > *max_))) {
            lastRefusal_ = ShowRefusal(const_cast<TNumberEdit*>(this), typed, min_, max_);
            return QValidator::Invalid;
        }
    }
    return state;
}

double TNumberEdit::valueFromText(const QString& text) const
{
    QString t = Stripped(text);
    if (t.isEmpty())
        return 0;
    QString number = text;
    CommaToPoint(number);
    return QDoubleSpinBox::valueFromText(number);
}

void TNumberEdit::fixup(QString& text) const
{
    if (Stripped(text).isEmpty()) {
        text = textFromValue(0) + suffix();
        return;
    }
    QDoubleSpinBox::fixup(text);
}

void TNumberEdit::wheelEvent(QWheelEvent* event)
{
    if (hasFocus())
        QDoubleSpinBox::wheelEvent(event);
    else
        event->ignore();
}

void TNumberEdit::focusInEvent(QFocusEvent* event)
{
    QDoubleSpinBox::focusInEvent(event);
    // Tab selects the value already; a click would put the cursor where it landed, often
    // before the "0" of "0.000 t", and 100 typed there would make 1000.
    selectOnClick_ = event->reason() == Qt::MouseFocusReason;
}

void TNumberEdit::focusOutEvent(QFocusEvent* event)
{
    selectOnClick_ = false;
    QDoubleSpinBox::focusOutEvent(event);
}

bool TNumberEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The click that brought the focus selects the value; later clicks place the cursor.
    if (watched == lineEdit() && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
        selectOnClick_ = true; // the text took the focus without the editor hearing of it
    if (watched == lineEdit() && selectOnClick_) {
        if (event->type() == QEvent::MouseButtonPress) {
            selectOnClick_ = false;
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                selectAll();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            selectOnClick_ = false;
            selectAll();
        }
    }
    return QDoubleSpinBox::eventFilter(watched, event);
}

TSpinEdit::TSpinEdit(int minimum, int maximum, QWidget* parent) : QSpinBox(parent)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    setLocale(c);
    setRange(minimum, maximum);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QValidator::State TSpinEdit::validate(QString& text, int& pos) const
{
    // Whole numbers take no separator at all: "1,5" is no number, not 15.
    if (text.contains(','))
        return QValidator::Invalid;
    QValidator::State state = QSpinBox::validate(text, pos);
    if (state == QValidator::Invalid) {
        QString shown = ShowRefusal(const_cast<TSpinEdit*>(this), text.trimmed(), minimum(), maximum());
        if (!shown.isEmpty())
            lastRefusal_ = shown;
    }
    return state;
}

} // namespace shell
