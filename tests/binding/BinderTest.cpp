// The binder: controls found by name show their field's format and limits, edits reach
// the document and mark it changed or recalculate as the form decides, showing a document
// announces nothing; editability and what an edit does change while the form is open;
// the editor being typed in keeps its keys and its messages wait until it is left.
#include "Sample.h"

#include "tests/common/PlatformFake.h"

#include "shell/ui/Binder.h"
#include "shell/ui/NumberEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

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
        binder = new shell::TBinder(this, [this] {
            ++recalculations;
            doc.Weight = doc.Length * 2;
            if (onRecalculate)
                onRecalculate();
            binder->ShowComputed();
        });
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
    std::function<void()> onRecalculate;
};

bool IsEditable(const QWidget* w)
{
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return !spin->isReadOnly();
    if (auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly();
    return w->isEnabled();
}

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

// A document's options decide, while the form is open, what may be typed and what an edit
// does; a computed value stays read-only whatever the form asks.
TEST(Binder, EditabilityAndEditsChangeWhileTheFormIsOpen)
{
    TSampleForm form;
    form.binder->Show();
    const QColor window = QApplication::palette().color(QPalette::Base);
    const QColor grey = QApplication::palette().color(QPalette::Button);
    const struct {
        const char* Name;
        bool Editable; // asked for
        bool Shown;    // the result
    } cases[] = {
        {"txtLength", false, false}, {"txtLength", true, true},     {"txtName", false, false},
        {"txtName", true, true},     {"cmbPosition", false, false}, {"cmbPosition", true, true},
        {"txtWeight", true, false},  {"txtDraft2", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + (c.Editable ? " editable" : " read-only"));
        form.binder->SetEditable(c.Name, c.Editable);
        QWidget* w = form.Find<QWidget>(c.Name);
        EXPECT_EQ(IsEditable(w), c.Shown);
        EXPECT_EQ(w->palette().color(QPalette::Base), c.Shown ? window : grey);
    }

    QSignalSpy changed(&form, &shell::TDocumentForm::Changed);
    form.binder->SetOnEdit("txtLength", shell::MarksChanged);
    form.binder->SetOnEdit("txtName", shell::Recalculates);
    form.Find<shell::TNumberEdit>("txtLength")->setValue(7);
    EXPECT_EQ(form.doc.Length, 7);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(form.recalculations, 0);
    form.Find<QLineEdit>("txtName")->setText("Renamed");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(form.recalculations, 1);
    EXPECT_EQ(form.binder->OnEdit("TXTNAME"), shell::Recalculates);
    EXPECT_THROW(form.binder->SetEditable("txtNone", true), std::logic_error);
}

// A number typed key by key recalculates at every key: the results show at once, values
// changed by the calculation too, but the editor keeps the keys typed so far, and the
// calculation's messages wait until the editor is left, each text once, only those of
// the number finally typed. Outside typing they are shown at once.
TEST(Binder, TheEditorTypedInKeepsItsKeysAndItsMessagesWait)
{
    testing_support::TPlatformFake platform;
    TSampleForm form;
    form.onRecalculate = [&form] {
        const std::string text = "Length " + std::to_string(static_cast<int>(form.doc.Length));
        form.binder->Message(shell::TMsgType::Warning, text);
        form.binder->Message(shell::TMsgType::Warning, text);
        form.doc.Final.Draft = form.doc.Length / 4; // a value the user may type as well
    };
    form.binder->Show();
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    auto* length = form.Find<shell::TNumberEdit>("txtLength");
    length->setFocus();
    length->selectAll();
    QTest::keyClicks(length, "12.");
    EXPECT_EQ(form.doc.Length, 12);
    EXPECT_EQ(form.Find<QLineEdit>("txtWeight")->text(), "24.000 t");
    EXPECT_EQ(form.Find<shell::TNumberEdit>("txtDraft2")->text(), "3.000 m");
    EXPECT_EQ(length->text(), "12. m");
    EXPECT_TRUE(platform.Messages.empty()) << platform.Messages.front().Text;

    QTest::keyClick(length, Qt::Key_Tab);
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Text, "Length 12");
    EXPECT_EQ(platform.Messages[0].Type, shell::TMsgType::Warning);
    EXPECT_EQ(length->text(), "12.00 m");

    platform.Messages.clear();
    length->setValue(20); // by the program, the focus elsewhere
    EXPECT_EQ(platform.Messages.size(), 2u);
    EXPECT_EQ(length->text(), "20.00 m");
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
