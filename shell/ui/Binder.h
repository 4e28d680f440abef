#pragma once
// Binds a form's controls to its document through the document's field table. Each field
// with a control name is bound to the control of that objectName below the form: the
// control shows the field's display format and limits, a computed field's control is
// read-only on the button-face colour, and an edit writes the value straight into the
// document, then marks the document changed (the form's Changed()) and recalculates, as
// the form decides per field.
//
//   binder_ = new shell::TBinder(this, [this] { CalculateAll(); });
//   binder_->Bind(doc.Particulars, ParticularsFields(), [](const shell::TFieldInfo& f) {
//       return f.Kind == shell::TFieldKind::Text ? shell::MarksChanged : shell::Recalculates;
//   });
//   binder_->Show(); // after a new or opened document
//
// Controls: QLineEdit and QPlainTextEdit (text), TNumberEdit (float), QSpinBox (integer),
// QComboBox (ordinal: the selected index; text with a list: the selected text), QCheckBox
// (bool), QLabel (any field, shown in its format).

#include "shell/core/Fields.h"
#include "shell/ui/DocumentForm.h"

#include <QObject>

#include <functional>
#include <memory>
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

    // Shows every bound value in its control without announcing it (a new or opened
    // document); ShowComputed only the computed ones (after a calculation).
    void Show();
    void ShowComputed();

    // The control bound to a field's control name; null when none is.
    QWidget* Control(const QString& name) const;

private:
    struct TBinding;
    void Attach(const TFieldInfo& field, TOnEdit onEdit, std::function<TFieldValue()> get,
                std::function<void(const TFieldValue&)> set);
    void ShowOne(TBinding& b);
    void Edited(TBinding& b, const TFieldValue& value);

    TDocumentForm* form_;
    std::function<void()> recalculate_;
    std::vector<std::unique_ptr<TBinding>> bindings_;
    bool showing_ = false;
};

} // namespace shell
