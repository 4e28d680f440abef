/*
 * Keeps one binding per field: the control found by name below the form, plus getter and setter
 * closures into the document. Attach sets up the control from the field and connects its change
 * signal to Edited. Edited writes the value, may emit Changed, and may run the recalculation while
 * editing_ marks the control that caused it. Show, ShowComputed and ShowOne push document values
 * into the controls under a signal blocker with showing_ set, so filling a control is never read
 * back as an edit. Messages raised while the edited control still has focus collect in held_, and
 * ShowHeldMessages shows them when editing finishes.
 */
#include "Binder.h"

#include "CoreText.h"
#include "NumberEdit.h"
#include "Platform.h"
#include "shell/core/ReportFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <stdexcept>

namespace shell {

// Each binding is owned through a unique_ptr, so its address stays fixed as the vector grows. The
// lambdas connected in Attach capture it by reference.
struct TBinder::TBinding {
    QWidget* Control = nullptr;
    TFieldInfo Field;
    TOnEdit OnEdit = MarksChanged;
    bool Editable = true;
    std::function<TFieldValue()> Get;
    std::function<void(const TFieldValue&)> Set;
};

namespace {

// The field's value as its display format shows it ("12.50 m"); texts as they are.
QString DisplayText(const TFieldInfo& f, const TFieldValue& v)
{
    // An empty value shows as blank text, whatever the field's kind.
    if (IsEmpty(v))
        return {};
    switch (f.Kind) {
    case TFieldKind::Text: return Q(AsText(v));
    case TFieldKind::Ordinal: return Q(ItemText(f, v));
    case TFieldKind::Bool: return AsInt(v) ? "True" : "False";
    case TFieldKind::Integer:
    case TFieldKind::Float: break;
    }
    // A number with no display format uses FormatNumber15. With a format it goes through
    // FormatReportNumber, the same formatting that reports use.
    if (f.Format.empty())
        return Q(FormatNumber15(AsDouble(v)));
    return Q(FormatReportNumber(AsDouble(v), f.Format));
}

// Editable on the window colour; read-only on the button face, the look of every value
// the user cannot type.
void ShowEditable(QWidget* w, bool editable)
{
    // Controls that have a read-only mode get it, so their text can still be selected. Any other
    // control is disabled.
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setReadOnly(!editable);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        spin->setReadOnly(!editable);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(w))
        text->setReadOnly(!editable);
    else
        w->setEnabled(editable);
    // The colours come from the application palette for this widget, not from the widget's current
    // palette. Switching back to editable therefore restores the normal colours, not the
    // button-face ones set earlier.
    const QPalette app = QApplication::palette(w);
    QPalette p = w->palette();
    p.setColor(QPalette::Base, app.color(editable ? QPalette::Base : QPalette::Button));
    p.setColor(QPalette::Text, app.color(editable ? QPalette::Text : QPalette::ButtonText));
    w->setPalette(p);
}

} // namespace

TBinder::TBinder(TDocumentForm* form, std::function<void()> recalculate)
    : QObject(form), form_(form), recalculate_(std::move(recalculate))
{
}

TBinder::~TBinder() = default;

void TBinder::Attach(const TFieldInfo& field, TOnEdit onEdit, std::function<TFieldValue()> get,
                     std::function<void(const TFieldValue&)> set)
{
    // The lookup is by objectName, at any depth below the form.
    QWidget* w = form_->findChild<QWidget*>(Q(field.Control));
    if (!w)
        throw std::logic_error("No control " + field.Control + " for the field " + field.Element);
    auto owned = std::make_unique<TBinding>();
    TBinding& b = *owned;
    b.Control = w;
    b.Field = field;
    b.OnEdit = onEdit;
    b.Get = std::move(get);
    b.Set = std::move(set);
    // The binding is stored before any signal is connected, so the reference b that the lambdas
    // capture stays valid for the binder's lifetime.
    bindings_.push_back(std::move(owned));

    if (auto* number = qobject_cast<TNumberEdit*>(w)) {
        if (!field.Format.empty())
            number->SetFormat(Q(field.Format));
        number->SetLimits(field.Min, field.Max);
        connect(number, &QDoubleSpinBox::valueChanged, this, [this, &b](double v) { Edited(b, v); });
        connect(number, &QAbstractSpinBox::editingFinished, this, [this] { ShowHeldMessages(); });
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        // A missing limit falls back to ±999,999,999, which fits in an int.
        spin->setRange(static_cast<int>(field.Min.value_or(-999999999)), static_cast<int>(field.Max.value_or(999999999)));
        connect(spin, &QSpinBox::valueChanged, this, [this, &b](int v) { Edited(b, v); });
        connect(spin, &QAbstractSpinBox::editingFinished, this, [this] { ShowHeldMessages(); });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A list already filled in the form is kept, and the field's Items are then ignored.
        if (combo->count() == 0)
            for (const std::string& item : field.Items)
                combo->addItem(Q(item));
        // An ordinal field stores the selected index; any other field stores the selected text.
        if (field.Kind == TFieldKind::Ordinal)
            connect(combo, &QComboBox::currentIndexChanged, this, [this, &b](int i) { Edited(b, i); });
        else
            connect(combo, &QComboBox::currentTextChanged, this,
                    [this, &b](const QString& t) { Edited(b, t.toStdString()); });
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        connect(check, &QCheckBox::toggled, this, [this, &b](bool on) { Edited(b, on); });
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        // A line edit types texts; it shows any other value only when that is computed.
        if (field.Kind != TFieldKind::Text && !field.Computed)
            throw std::logic_error("The text control " + field.Control + " cannot edit the value " + field.Element);
        connect(line, &QLineEdit::textChanged, this, [this, &b](const QString& t) { Edited(b, t.toStdString()); });
        connect(line, &QLineEdit::editingFinished, this, [this] { ShowHeldMessages(); });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        // This signal carries no text, so the whole text is read again on every change.
        connect(text, &QPlainTextEdit::textChanged, this,
                [this, &b, text] { Edited(b, text->toPlainText().toStdString()); });
    } else if (!qobject_cast<QLabel*>(w)) {
        throw std::logic_error("The control " + field.Control + " cannot show a field");
    }
    // A computed field always starts read-only, whatever kind of control shows it.
    if (field.Computed) {
        b.Editable = false;
        ShowEditable(w, false);
    }
}

void TBinder::ShowOne(TBinding& b)
{
    const TFieldValue v = b.Get();
    QWidget* w = b.Control;
    // The blocker silences this control's own signals while its value is set.
    QSignalBlocker block(w);
    if (auto* number = qobject_cast<TNumberEdit*>(w)) {
        number->setValue(AsDouble(v));
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        spin->setValue(AsInt(v));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // An index outside the list (a hand-edited file) shows as no selection.
        if (b.Field.Kind == TFieldKind::Ordinal) {
            const int i = AsInt(v);
            // Example: with 3 items and a stored 5, the combo shows no selection (-1).
            combo->setCurrentIndex(i >= 0 && i < combo->count() ? i : -1);
        } else {
            // findText returns -1 for a text that is not in the list, which shows as no selection.
            combo->setCurrentIndex(combo->findText(Q(AsText(v)), Qt::MatchExactly));
        }
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setChecked(AsInt(v) != 0);
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        const QString text = DisplayText(b.Field, v);
        // The text is set only when it differs, so a line that already shows the value keeps its
        // cursor and does not emit textChanged.
        if (line->text() != text)
            line->setText(text);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        if (text->toPlainText() != Q(AsText(v)))
            text->setPlainText(Q(AsText(v)));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(DisplayText(b.Field, v));
    }
}

void TBinder::Show()
{
    showing_ = true;
    for (auto& b : bindings_)
        ShowOne(*b);
    showing_ = false;
}

void TBinder::ShowComputed()
{
    showing_ = true;
    for (auto& b : bindings_)
        if (!IsTypedIn(*b))
            ShowOne(*b);
    showing_ = false;
}

// An editable control whose edit runs the recalculation, or that has the focus (a
// recalculation started elsewhere while the user types in it).
bool TBinder::IsTypedIn(const TBinding& b) const
{
    // A read-only control is always refreshed, even when it has the focus.
    return b.Editable && (&b == editing_ || b.Control->hasFocus());
}

QWidget* TBinder::Control(const QString& name) const
{
    // Names match case-insensitively, and the first matching binding wins.
    for (const auto& b : bindings_)
        if (Q(b->Field.Control).compare(name, Qt::CaseInsensitive) == 0)
            return b->Control;
    return nullptr;
}

TBinder::TBinding& TBinder::Find(const QString& name) const
{
    for (const auto& b : bindings_)
        if (Q(b->Field.Control).compare(name, Qt::CaseInsensitive) == 0)
            return *b;
    throw std::logic_error("No control " + name.toStdString() + " is bound");
}

void TBinder::SetEditable(const QString& name, bool editable)
{
    TBinding& b = Find(name);
    // A computed field can never become editable. Returning when nothing changes skips the palette
    // update.
    editable = editable && !b.Field.Computed;
    if (b.Editable == editable)
        return;
    b.Editable = editable;
    ShowEditable(b.Control, editable);
}

void TBinder::SetOnEdit(const QString& name, TOnEdit onEdit)
{
    Find(name).OnEdit = onEdit;
}

TOnEdit TBinder::OnEdit(const QString& name) const
{
    return Find(name).OnEdit;
}

void TBinder::Edited(TBinding& b, const TFieldValue& value)
{
    // Values being shown by Show or ShowComputed are not treated as edits.
    if (showing_)
        return;
    // The document is written first, so both Changed and the recalculation see the new value.
    b.Set(value);
    if (b.OnEdit != Quietly)
        emit form_->Changed();
    // Held messages are cleared before each recalculation, so only the messages of the latest
    // value survive.
    if (b.OnEdit == Recalculates && recalculate_) {
        held_.clear(); // the messages of the keys before are the past
        // editing_ is saved and restored, so a recalculation that sets off another edit hands
        // control back to the outer editor afterwards.
        TBinding* outer = editing_;
        editing_ = &b;
        recalculate_();
        editing_ = outer;
    }
}

void TBinder::Message(TMsgType type, const std::string& text)
{
    // Messages are held only while the edited control keeps the focus. Otherwise they are shown at
    // once.
    if (editing_ && editing_->Control->hasFocus()) {
        // A message with the same type and text as one already held is dropped.
        for (const auto& [t, m] : held_)
            if (t == type && m == text)
                return;
        held_.emplace_back(type, text);
        return;
    }
    Platform().MessageBox("", text, type, TMsgButtons::OK);
}

void TBinder::ShowHeldMessages()
{
    // The list is moved out before any box is shown, so a message raised while a box is open
    // starts a fresh list instead of changing the one being looped over. clear() leaves the
    // moved-from vector in a known empty state.
    const auto messages = std::move(held_);
    held_.clear();
    for (const auto& [type, text] : messages)
        Platform().MessageBox("", text, type, TMsgButtons::OK);
}

} // namespace shell
