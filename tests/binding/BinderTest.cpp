// The binder: controls found by name show their field's format and limits, edits reach
// the document and mark it changed or recalculate as the form decides, showing a document
// announces nothing.
#include "Sample.h"

#include "shell/ui/Binder.h"
#include "shell/ui/NumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace binding_test;

namespace {

class TSampleForm : public shell::TDocumentForm {
public:
    TSampleForm()
    {
        auto* layout = new QFormLayout(this);
        auto add = [&](QWidget* w, const char* name) {
            w->setObjectName(name);
            layout->addRow(name, w);
        };
        add(new QLineEdit, "txtName");
        add(new shell::TNumberEdit, "txtLength");
        add(new QSpinBox, "spnCount");
        add(new QComboBox, "cmbPosition");
        add(new QCheckBox, "ckLoading");
        add(new QLineEdit, "txtWeight");
        for (const char* n : {"txtDraft1", "txtDraft2"})
            add(new shell::TNumberEdit, n);
        for (const char* n : {"txtDate1", "txtDate2"})
            add(new QLineEdit, n);
        binder = new shell::TBinder(this, [this] { ++recalculations; doc.Weight = doc.Length * 2; binder->ShowComputed(); });
        binder->Bind(doc, SampleFields(), [](const shell::TFieldInfo& f) {
            return f.Kind == shell::TFieldKind::Text ? shell::MarksChanged : shell::Recalculates;
        });
    }
    void SaveVoyage(const std::string&) override {}
    void OpenVoyage(const std::string&) override {}
    void CalculateAll() override {}

    template <class W>
    W* Find(const char* name) { return findChild<W*>(name); }

    TSample doc;
    shell::TBinder* binder = nullptr;
    int recalculations = 0;
};

TEST(Binder, ControlsShowTheDocumentInTheirFormats)
{
    TSampleForm form;
    form.doc.Name = "MV Shown";
    form.doc.Length = 98.765;
    form.doc.Count = 12;
    form.doc.Position = 2;
    form.doc.Loading = false;
    form.doc.Weight = -3.25;
    form.doc.Final.Draft = 9.1234;
    QSignalSpy changed(&form, &shell::TDocumentForm::Changed);
    form.binder->Show();
    EXPECT_EQ(changed.count(), 0); // showing a document is no edit
    EXPECT_EQ(form.recalculations, 0);

    EXPECT_EQ(form.Find<QLineEdit>("txtName")->text(), "MV Shown");
    EXPECT_EQ(form.Find<shell::TNumberEdit>("txtLength")->text(), "98.77 m");
    EXPECT_EQ(form.Find<shell::TNumberEdit>("txtDraft2")->text(), "9.123 m");
    EXPECT_EQ(form.Find<shell::TNumberEdit>("txtDraft1")->text(), "0.000 m");
    EXPECT_EQ(form.Find<QSpinBox>("spnCount")->value(), 12);
    EXPECT_EQ(form.Find<QSpinBox>("spnCount")->maximum(), 200);
    EXPECT_EQ(form.Find<QComboBox>("cmbPosition")->currentText(), "High");
    EXPECT_EQ(form.Find<QComboBox>("cmbPosition")->count(), 3);
    EXPECT_FALSE(form.Find<QCheckBox>("ckLoading")->isChecked());
    // A computed value: read-only, on the button face, in its display format.
    auto* weight = form.Find<QLineEdit>("txtWeight");
    EXPECT_EQ(weight->text(), "-3.250 t");
    EXPECT_TRUE(weight->isReadOnly());
    EXPECT_EQ(weight->palette().color(QPalette::Base), weight->palette().color(QPalette::Button));
    EXPECT_FALSE(form.Find<QLineEdit>("txtName")->isReadOnly());
    EXPECT_EQ(form.binder->Control("TXTLENGTH"), form.Find<QWidget>("txtLength"));
    EXPECT_EQ(form.Find<shell::TNumberEdit>("txtLength")->minimum(), 0.0);
}

TEST(Binder, EditsReachTheDocumentAndMarkOrRecalculate)
{
    TSampleForm form;
    form.binder->Show();
    QSignalSpy changed(&form, &shell::TDocumentForm::Changed);
    struct Case {
        const char* name;
        std::function<void(TSampleForm&)> edit;
        std::function<bool(const TSample&)> stored;
        bool recalculates;
    } cases[] = {
        {"txtName", [](TSampleForm& f) { f.Find<QLineEdit>("txtName")->setText("Typed"); },
         [](const TSample& d) { return d.Name == "Typed"; }, false},
        {"txtDate1", [](TSampleForm& f) { f.Find<QLineEdit>("txtDate1")->setText("3 May"); },
         [](const TSample& d) { return d.Initial.Date == "3 May" && d.Final.Date.empty(); }, false},
        {"txtLength", [](TSampleForm& f) { f.Find<shell::TNumberEdit>("txtLength")->setValue(50); },
         [](const TSample& d) { return d.Length == 50 && d.Weight == 100; }, true},
        {"spnCount", [](TSampleForm& f) { f.Find<QSpinBox>("spnCount")->setValue(4); },
         [](const TSample& d) { return d.Count == 4; }, true},
        {"cmbPosition", [](TSampleForm& f) { f.Find<QComboBox>("cmbPosition")->setCurrentIndex(0); },
         [](const TSample& d) { return d.Position == 0; }, true},
        {"ckLoading", [](TSampleForm& f) { f.Find<QCheckBox>("ckLoading")->setChecked(false); },
         [](const TSample& d) { return !d.Loading; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changed.clear();
        const int before = form.recalculations;
        c.edit(form);
        EXPECT_TRUE(c.stored(form.doc));
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(form.recalculations - before, c.recalculates ? 1 : 0);
    }
    // The recalculation shows its computed value at once.
    EXPECT_EQ(form.Find<QLineEdit>("txtWeight")->text(), "100.000 t");
}

// Mistakes in a form fail when it is built, not when a user types: a field without its
// control, or a text control for a number the user would type.
TEST(Binder, MismatchedControlsAreErrorsInTheForm)
{
    struct TEmptyForm : shell::TDocumentForm {
        void SaveVoyage(const std::string&) override {}
        void OpenVoyage(const std::string&) override {}
        void CalculateAll() override {}
    } form;
    shell::TBinder binder(&form, {});
    TSample doc;
    EXPECT_THROW(binder.Bind(doc, SampleFields(), {}), std::logic_error);

    auto* line = new QLineEdit(&form);
    line->setObjectName("txtLength");
    const shell::TFieldTable<TSample> length = {*shell::ByControl(SampleFields(), "txtLength")};
    EXPECT_THROW(binder.Bind(doc, length, {}), std::logic_error);
}

} // namespace
