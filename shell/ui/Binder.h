#pragma once
// Binds a form's controls to its document through the document's field table. Each field
// with a control name is bound to the control of that objectName below the form: the
// control shows the field's display format and limits, a computed field's control is
// read-only on the button-face colour, and an edit writes the value straight into the
// document, then marks the document changed (the form's Changed()) and recalculates, as
// the form decides per field. Which controls may be typed into and what their edits do
// may change while the form is open (a document's options), control by control.
//
// A number is typed key by key, and each key that recalculates passes through values not
// yet meant ("1" on the way to "12.5"): showing the results leaves the editor being typed
// in as it is, and the calculation's messages wait until that editor is left.
//
//   binder_ = new shell::TBinder(this, [this] { CalculateAll(); });
//   binder_->Bind(doc.Particulars, ParticularsFields(), [](const shell::TFieldInfo& f) {
//       return f.Kind == shell::TFieldKind::Text ? shell::MarksChanged : shell::Recalculates;
//   });
//   binder_->Show();         // after a new or opened document
//   binder_->ShowComputed(); // after a calculation
//
// Controls: QLineEdit and QPlainTextEdit (text), TNumberEdit (float), QSpinBox (integer),
// QComboBox (ordinal: the selected index; text with a list: the selected text), QCheckBox
// (bool), QLabel (any field, shown in its format).

#include "shell/core/Fields.h"
#include "shell/core/MessageType.h"
#include "shell/ui/DocumentForm.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace shell {

// What an edit of a bound control does besides writing the document.
enum TOnEdit {
    Quietly,      // nothing more
    MarksChanged, // the form's Changed()
    Recalculates, // Changed(), then the form's recalculation
};

class TBinder : public QObject {
    Q_OBJECT
public:
    // form: where the controls are found and whose Changed() an edit emits; recalculate:
    // what "recalculates" runs.
    TBinder(TDocumentForm* form, std::function<void()> recalculate);
    ~TBinder() override;

    // Binds every field of the table that names a control. A control that is missing
    // below the form is an error in the form: it throws std::logic_error naming it.
    template <class Doc>
    void Bind(Doc& doc, const TFieldTable<Doc>& table, std::function<TOnEdit(const TFieldInfo&)> onEdit)
    {
        for (const TField<Doc>& f : table) {
            if (f.Control.empty())
                continue;
            const TField<Doc>* field = &f;
            Attach(f, onEdit ? onEdit(f) : MarksChanged, [&doc, field] { return field->Get(doc); },
                   [&doc, field](const TFieldValue& v) { field->Set(doc, v); });
        }
    }

    // Shows every bound value in its control without announcing it: a new or opened
    // document.
    void Show();
    // After a calculation: every bound value again, since a calculation may write values
    // the user can type too (looked up, cleared), except in the editor being typed in,
    // which keeps the keys typed so far ("4." does not become "4.000 m" under the cursor).
    void ShowComputed();

    // The control bound to a field's control name; null when none is.
    QWidget* Control(const QString& name) const;

    // Whether the user may type into a bound control: editable ones on the window colour,
    // read-only ones on the button face and out of the Tab chain (Keyboard.h). A computed
    // field's control stays read-only.
    // Both throw std::logic_error for a name that is not bound.
    void SetEditable(const QString& name, bool editable);
    // What an edit of a bound control does from now on.
    void SetOnEdit(const QString& name, TOnEdit onEdit);
    TOnEdit OnEdit(const QString& name) const;

    // A message of the calculation. Shown at once, unless it comes from the recalculation
    // of an editor being typed in: then it waits until that editor is left, each text
    // once, and only the messages of the number finally typed are shown, so that no
    // message box takes the keys that follow.
    void Message(TMsgType type, const std::string& text);

private:
    struct TBinding;
    void Attach(const TFieldInfo& field, TOnEdit onEdit, std::function<TFieldValue()> get,
                std::function<void(const TFieldValue&)> set);
    TBinding& Find(const QString& name) const;
    void ShowOne(TBinding& b);
    bool IsTypedIn(const TBinding& b) const;
    void Edited(TBinding& b, const TFieldValue& value);
    void ShowHeldMessages();

    TDocumentForm* form_;
    std::function<void()> recalculate_;
    std::vector<std::unique_ptr<TBinding>> bindings_;
    bool showing_ = false;
    TBinding* editing_ = nullptr; // the control whose edit runs the recalculation
    std::vector<std::pair<TMsgType, std::string>> held_;
};

} // namespace shell
