// New surveys and survey properties through the real main window and its dialogs: the
// worked example typed into a new automatic survey and saved, a new manual imperial
// survey, and the properties of an open survey.
#include "SurveyWindowTest.h"

#include "tests/common/PlatformFake.h"
#include "tests/kelvara/TestSupport.h"

#include "kelvara/core/Program.h"
#include "kelvara/ui/FormAutoMetric.h"
#include "kelvara/ui/FormAutoProperties.h"
#include "kelvara/ui/FormManualImperial.h"
#include "kelvara/ui/FormManualProperties.h"
#include "kelvara/ui/FormNewAuto.h"
#include "kelvara/ui/FormNewManual.h"
#include "kelvara/ui/KelvaraProgram.h"
#include "shell/ui/FormMain.h"
#include "shell/ui/Grid.h"
#include "shell/ui/RowModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace kelvara;
using kelvara_test::ReadBytes;
using kelvara_test::Type;
using kelvara_test::TypeKeys;
using kelvara_test::TypeReadings;
using kelvara_test::TypeText;

namespace {

namespace fs = std::filesystem;

class SurveyNewTest : public kelvara_test::TSurveyWindowTest {
protected:
    // Answers the next modal dialog of type Dialog the main window opens: choose sets it
    // up as a user would, then OK (or Cancel) is clicked.
    template <class Dialog>
    void Answer(std::function<void(Dialog*)> choose, bool ok = true)
    {
        // The dialog is modal, so ExecuteCommand blocks in its event loop; a zero-delay timer
        // queued beforehand fires inside that loop. Answer must therefore be called before the
        // command that opens the dialog. A failed ASSERT only leaves the lambda, and the dialog
        // stays open.
        QTimer::singleShot(0, main.get(), [this, choose, ok] {
            auto* dialog = main->findChild<Dialog*>();
            ASSERT_NE(dialog, nullptr);
            if (choose)
                choose(dialog);
            // The template keyword is needed because dialog's type depends on the Dialog
            // parameter. Clicking the button closes the dialog, which lets the blocked
            // ExecuteCommand return.
            dialog->template findChild<QPushButton*>(ok ? "btnOK" : "btnCancel")->click();
        });
    }
    static void Click(QWidget* dialog, const char* item) { dialog->findChild<QRadioButton*>(item)->click(); }

    // Null when no form is open or the open form is not a TfrmBase; tests ASSERT on this before
    // relying on it.
    TfrmBase* Form() { return dynamic_cast<TfrmBase*>(main->frmBase()); }
    // Spin boxes report their text with the unit suffix, such as "100.000 m", so expectations
    // compare whole strings. Any other named widget is read as a QLineEdit.
    QString Shown(const char* name)
    {
        QWidget* w = Form()->findChild<QWidget*>(name);
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
            return spin->text();
        return qobject_cast<QLineEdit*>(w)->text();
    }
    bool IsEditable(const char* name)
    {
        QWidget* w = Form()->findChild<QWidget*>(name);
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
            return !spin->isReadOnly();
        return !qobject_cast<QLineEdit*>(w)->isReadOnly();
    }
    QString Caption() { return main->windowTitle(); }

    // Gtest calls SetUp only after the fixture is constructed, so this fake already exists when
    // SetUp builds the main window. TearDown resets the window before the fake is destroyed. It
    // records Messages and Dialogs and supplies queued FileAnswers.
    testing_support::TPlatformFake platform;
};

TEST_F(SurveyNewTest, WorkedExampleTypedIntoANewAutomaticSurvey)
{
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    Answer<TfrmNewAuto>([](TfrmNewAuto* d) {
        ASSERT_EQ(d->findChild<QComboBox*>("cmbShips")->currentText(), "WorkedExample.xml");
    });
    // Returns only after the queued Answer has confirmed the dialog; the new form is then open.
    main->ExecuteCommand("NewAuto");
    ASSERT_NE(dynamic_cast<TfrmAutoMetric*>(main->frmBase()), nullptr);
    TfrmBase* form = Form();
    EXPECT_EQ(Caption(), "Kelvara - Untitled.kvx");
    EXPECT_EQ(main->StatusText(1), "Auto Metric");
    // Loading is the condition when the dialog is confirmed untouched.
    EXPECT_EQ(main->StatusText(2), "Loading");
    EXPECT_EQ(form->findChild<QLabel*>("lblLcf2")->text(), "LCF fm Amidships:");
    // The ship's particulars and tanks; nothing computed yet.
    EXPECT_EQ(Shown("txtShipName"), "Worked Example");
    EXPECT_EQ(Shown("txtLBP"), "100.000 m");
    EXPECT_EQ(Shown("txtDensity1"), "1.0250 t/m3");
    EXPECT_EQ(Shown("txtHull1"), "Even Keel");
    EXPECT_EQ(Shown("txtConstant"), "0.000 t");
    shell::TRowModel* grid = form->GridModel();
    // Fatal mode aborts at once if the row model breaks Qt's model contract while the test changes
    // it.
    QAbstractItemModelTester tester(grid, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->index(1, 0).data().toString(), "No.1 WBT P&S");

    // Typed as a user types: texts first, then the readings of each survey.
    TypeText(form, "txtVoyageNumber", "V-12");
    TypeText(form, "txtLoadingPort", "Rotterdam");
    TypeText(form, "txtDischargingPort", "Gdansk");
    TypeText(form, "txtCargo", "Wheat in bulk");
    TypeText(form, "txtDate1", "11.12.2026 08:00");
    TypeText(form, "txtDate2", "12.12.2026 16:30");
    // The trailing asterisk marks unsaved changes.
    EXPECT_EQ(Caption(), "Kelvara - Untitled.kvx*"); // texts are saved: closing would ask
    // The readings key by key: each key recalculates, and the editor typed into keeps
    // what is being typed.
    const struct {
        const char* Editor;
        const char* Keys;
        const char* Shown;
    } keys[] = {
        {"txtDensity1", "1.02", "1.0200 t/m3"}, {"txtFuelOil1", "100", "100.000 t"},
        {"txtFwdPort1", "4.6", "4.600 m"},      {"txtFwdStbd1", "4.6", "4.600 m"},
        {"txtAftPort1", "5.4", "5.400 m"},      {"txtAftStbd1", "5.4", "5.400 m"},
        {"txtMidPort1", "5", "5.000 m"},        {"txtMidStbd1", "5.0", "5.000 m"},
    };
    // Index 1 makes the initial survey's editors visible. Activating the window ensures the
    // simulated keys reach the focused editor.
    form->Pages()->setCurrentIndex(1); // "&Initial Survey"
    main->activateWindow();            // back from the dialog
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    for (const auto& k : keys) {
        TypeKeys(form, k.Editor, k.Keys);
        EXPECT_EQ(Shown(k.Editor), k.Shown) << k.Editor;
    }
    EXPECT_EQ(Caption(), "Kelvara - Untitled.kvx*");
    // The expected 9865.265 t net displacement below, less 165.265 t, leaves 9700 t.
    EXPECT_EQ(Shown("txtConstant"), "165.265 t"); // provisional, from the initial survey
    EXPECT_EQ(Shown("txtTotalCargo"), "0.000 t");
    // Fills the second survey's editors. The totals then show 11511.113 - 9865.265 = 1645.848 t
    // cargo.
    TypeReadings(form, "2", 5.7, 5.9, 5.8, 1.025, 90);

    const struct {
        const char* Editor;
        const char* Text;
    } shown[] = {
        {"txtFdwCor1", "-0.008 m"},         {"txtAftCor1", "0.016 m"},        {"txtMidCor1", "0.000 m"},
        {"txtFwdTrue1", "4.592 m"},         {"txtAftTrue1", "5.416 m"},       {"txtTrim1", "-0.825 m"},
        {"txtMeanOfMeans1", "5.001 m"},     {"txtHull1", "Hog"},              {"txtDispl1", "10002.062 t"},
        {"txtLcf1", "0.499 m"},             {"txtTpc1", "21.001 t/cm"},       {"txt1stCor1", "8.651 t"},
        {"txtMctcPlus1", "115.010 tm/cm"},  {"txtMctcMinus1", "105.010 tm/cm"}, {"txt2ndCor1", "3.401 t"},
        {"txtDensityCor1", "-48.849 t"},    {"txtCorrectedDispl1", "9965.265 t"}, {"txtNetDispl1", "9865.265 t"},
        {"txtMctcPlus2", "120.000 tm/cm"},  {"txtDensityCor2", "0.000 t"},    {"txtNetDispl2", "11511.113 t"},
        {"txtConstant", "165.265 t"},       {"txtTotalCargo", "1645.848 t"},
    };
    // The editor's name is streamed with each failure, so a wrong value points at its field.
    for (const auto& s : shown)
        EXPECT_EQ(Shown(s.Editor), s.Text) << s.Editor;
    // Gtest evaluates the streamed text only when the check fails, and then the list holds at
    // least one message.
    EXPECT_TRUE(platform.Messages.empty()) << platform.Messages.front().Text;

    // Saved under the name the Save dialog proposes, the file is the golden one.
    platform.FileAnswers.push_back(archive + "WorkedExample.kvx");
    main->ExecuteCommand("Save");
    ASSERT_EQ(platform.Dialogs.size(), 1u);
    EXPECT_EQ(platform.Dialogs[0].FileName, "Untitled.kvx");
    EXPECT_EQ(platform.Dialogs[0].InitialDir, archive);
    // Byte-for-byte comparison with the reference file, so any change in the saved format fails
    // here.
    EXPECT_EQ(ReadBytes(archive + "WorkedExample.kvx"), ReadBytes(kelvara_test::DataPath("WorkedExample.kvx")));
    EXPECT_EQ(Caption(), "Kelvara - WorkedExample.kvx");
}

TEST_F(SurveyNewTest, NewManualImperialSurvey)
{
    Answer<TfrmNewManual>([](TfrmNewManual* d) {
        // The second option of each group, as the status bar and LCF label then show: imperial
        // units, discharging, LCF from amidships.
        Click(d, "rgUnits_1");
        Click(d, "rgCondition_1");
        Click(d, "gbLCF_1");
    });
    main->ExecuteCommand("NewManual");
    ASSERT_NE(dynamic_cast<TfrmManualImperial*>(main->frmBase()), nullptr);
    TfrmBase* form = Form();
    EXPECT_EQ(main->StatusText(1), "Manual Imperial");
    EXPECT_EQ(main->StatusText(2), "Discharging");
    // The expected value is "None".
    EXPECT_EQ(form->Survey().PathToDB, "None");
    EXPECT_EQ(form->Survey().MctType, TMctType::mtInches);
    EXPECT_EQ(form->findChild<QLabel*>("lblLcf1")->text(), "LCF fm Amidships:");
    for (const char* editor : {"txtShipName", "txtLBP", "txtLightShip", "txtFdwCor1", "txtDispl2", "txtLcf1",
                               "txtTpc2", "txtMctcPlus1", "txtMctcMinus2", "txtFwdPort1"})
        EXPECT_TRUE(IsEditable(editor)) << editor;
    for (const char* editor : {"txtTpcPort1", "txtTrim1", "txtNetDispl2", "txtBallastWater1"})
        EXPECT_FALSE(IsEditable(editor)) << editor;
    EXPECT_EQ(Shown("txtLBP"), "0.000 ft");
    EXPECT_EQ(Shown("txtTpc1"), "0.000 t/in");
    EXPECT_EQ(Shown("txtMctcPlus2"), "0.000 tft/in");

    // Ten tanks; rows can be appended.
    shell::TRowModel* grid = form->GridModel();
    QAbstractItemModelTester tester(grid, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Ten tank rows plus the trailing line for appending, which HasNewRowLine confirms. Row 9 is
    // therefore the tenth tank.
    ASSERT_EQ(grid->rowCount(), 11);
    EXPECT_EQ(grid->index(9, 0).data().toString(), "Tank No.10");
    EXPECT_EQ(grid->index(0, grid->ColumnByName("colCapacity")).data().toString(), "100.000");
    EXPECT_EQ(grid->headerData(grid->ColumnByName("colCapacity"), Qt::Horizontal).toString(), "Capacity [ft3]");
    EXPECT_TRUE(grid->HasNewRowLine());

    // Particulars and drafts: the drafts step computes with the LBP still 0, nothing more.
    Type(form, "txtLightShip", 9700);
    // The expected trim is 15.1 - 17.7 = -2.600 ft. With the LBP still 0, the net displacement
    // stays at zero.
    TypeReadings(form, "1", 15.1, 17.7, 16.4, 1.020, 100);
    EXPECT_EQ(Shown("txtTrim1"), "-2.600 ft");
    EXPECT_EQ(Shown("txtNetDispl1"), "0.000 t");
    EXPECT_EQ(Caption(), "Kelvara - Untitled.kvx*");
}

TEST_F(SurveyNewTest, OptionsChangedBeforeAnyReadingMarkTheSurveyChanged)
{
    // An empty choose function confirms the dialog as it opens.
    Answer<TfrmNewManual>({});
    main->ExecuteCommand("NewManual");
    ASSERT_NE(Form(), nullptr);
    main->ExecuteCommand("Calculate"); // nothing to compute: no readings yet
    // Clears the changed mark, so the caption checks below see only what the Properties dialog
    // does.
    main->SetDirty(false);
    // Confirmed without a change: nothing to save.
    Answer<TfrmManualProperties>({});
    main->ExecuteCommand("Properties");
    EXPECT_EQ(Caption(), "Kelvara - Untitled.kvx");
    // Discharging, with nothing computed yet: closing must ask.
    Answer<TfrmManualProperties>([](TfrmManualProperties* d) { Click(d, "rgCondition_1"); });
    main->ExecuteCommand("Properties");
    EXPECT_EQ(main->StatusText(2), "Discharging");
    EXPECT_EQ(Caption(), "Kelvara - Untitled.kvx*");
}

TEST_F(SurveyNewTest, NewClosesTheOpenSurveyFirstAndCancelledLeavesNone)
{
    main->OpenFile(kelvara_test::DataPath("WorkedExample.kvx"));
    ASSERT_NE(Form(), nullptr);
    bool openWhenAsked = true;
    // The lambda runs inside ExecuteCommand, so the captured reference stays valid. It records
    // whether the old survey was still open when the dialog appeared. The false argument clicks
    // Cancel.
    Answer<TfrmNewAuto>([this, &openWhenAsked](TfrmNewAuto*) { openWhenAsked = main->frmBase() != nullptr; }, false);
    main->ExecuteCommand("NewAuto");
    EXPECT_FALSE(openWhenAsked);
    EXPECT_EQ(main->frmBase(), nullptr);
    EXPECT_EQ(Caption(), "Kelvara");
    EXPECT_EQ(main->StatusText(1), "");
    EXPECT_EQ(main->StatusText(2), "");
}

// A number typed key by key passes through values outside the ship's table ("1" on the
// way to "12"): no message box interrupts the typing; leaving the editor shows what the
// number typed gives, once.
TEST_F(SurveyNewTest, TableMessagesWaitUntilTheNumberIsTyped)
{
    main->show();
    main->OpenFile(kelvara_test::DataPath("WorkedExample.kvx"));
    ASSERT_NE(Form(), nullptr);
    Form()->Pages()->setCurrentIndex(1);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    platform.Messages.clear();

    // selectAll makes the typed keys replace the current value instead of adding to it.
    auto* edit = Form()->findChild<QAbstractSpinBox*>("txtMidPort1");
    edit->setFocus();
    edit->selectAll();
    // The value passes through "1" before it reaches "12".
    QTest::keyClicks(edit, "12");
    EXPECT_TRUE(platform.Messages.empty()) << platform.Messages.front().Text;
    // (12 + 5.0) / 2 = 8.5 m, the mid mean with a zero correction.
    EXPECT_EQ(Shown("txtMidTrue1"), "8.500 m"); // recalculated all the same
    // Leaving the editor is what releases the table messages.
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_FALSE(platform.Messages.empty());
    for (const auto& m : platform.Messages)
        EXPECT_EQ(m.Text.rfind("Value of input draft more than maximum table draft value.", 0), 0u) << m.Text;
    // Each text once.
    for (size_t i = 1; i < platform.Messages.size(); ++i)
        EXPECT_NE(platform.Messages[i].Text, platform.Messages[i - 1].Text);
}

TEST_F(SurveyNewTest, TabOrderFollowsTheSurveyPage)
{
    Answer<TfrmNewManual>({});
    main->ExecuteCommand("NewManual");
    ASSERT_NE(Form(), nullptr);
    // Date and density, the readings mark by mark, the deductibles, then the values read
    // from the ship's tables.
    const QStringList expected = {"txtDate1",     "txtDensity1",  "txtFwdPort1",  "txtFwdStbd1", "txtFdwCor1",
                                  "txtAftPort1",  "txtAftStbd1",  "txtAftCor1",   "txtMidPort1", "txtMidStbd1",
                                  "txtMidCor1",   "txtFuelOil1",  "txtDieselOil1", "txtLubOil1",  "txtSludge1",
                                  "txtFreshWater1", "txtOther1",  "txtDispl1",    "txtLcf1",     "txtTpc1",
                                  "txtMctcPlus1", "txtMctcMinus1"};
    QStringList order;
    QWidget* w = Form()->findChild<QWidget*>("txtDate1");
    // The focus chain is circular, so at most 400 steps are walked. Only the expected names count,
    // each once, and only if Tab can reach them. The loop stops once all have been found.
    for (int i = 0; i < 400 && order.size() < expected.size(); ++i, w = w->nextInFocusChain())
        if (expected.contains(w->objectName()) && !order.contains(w->objectName()) && (w->focusPolicy() & Qt::TabFocus))
            order << w->objectName();
    EXPECT_EQ(order, expected);
}

TEST_F(SurveyNewTest, AutomaticPropertiesToManualCorrectionsAndDischarging)
{
    main->OpenFile(kelvara_test::DataPath("WorkedExample.kvx"));
    ASSERT_NE(Form(), nullptr);
    EXPECT_FALSE(IsEditable("txtFdwCor1"));
    EXPECT_EQ(Shown("txtConstant"), "165.265 t");
    Answer<TfrmAutoProperties>([](TfrmAutoProperties* d) {
        // The survey opens with automatic corrections. rgCorrections_0 switches them to manual,
        // and rgCondition_1 to discharging.
        EXPECT_TRUE(d->findChild<QRadioButton*>("rgCorrections_1")->isChecked());
        Click(d, "rgCorrections_0");
        Click(d, "rgCondition_1");
    });
    main->ExecuteCommand("Properties");
    EXPECT_EQ(Form()->Survey().PerpCorrection, TPerpCorrection::pcManual);
    EXPECT_EQ(main->StatusText(2), "Discharging");
    // For discharging, the constant is the final net displacement 11511.113 t less the same 9700
    // t, and the cargo 9865.265 - 11511.113 t is negative.
    EXPECT_EQ(Shown("txtConstant"), "1811.113 t"); // recalculated for discharging
    EXPECT_EQ(Shown("txtTotalCargo"), "-1645.848 t");
    EXPECT_EQ(Caption(), "Kelvara - WorkedExample.kvx*");
    const QColor window = QApplication::palette().color(QPalette::Base);
    for (const char* name : {"txtFdwCor1", "txtAftCor1", "txtMidCor1", "txtFdwCor2", "txtAftCor2", "txtMidCor2"}) {
        EXPECT_TRUE(IsEditable(name)) << name;
        // The same Base colour as the application palette, so the now-editable editors are not
        // greyed.
        EXPECT_EQ(Form()->findChild<QWidget*>(name)->palette().color(QPalette::Base), window) << name;
    }
    // The corrections computed last stay until one is typed; the one typed is used.
    EXPECT_EQ(Shown("txtFdwCor1"), "-0.008 m");
    Type(Form(), "txtFdwCor1", 0.1);
    // 4.600 m mean forward draft plus the typed 0.1 m gives 4.700 m. The computed -0.008 m gave
    // 4.592 m.
    EXPECT_EQ(Shown("txtFwdTrue1"), "4.700 m");

    // Cancelled: nothing changes but the survey is recalculated all the same.
    main->SetDirty(false);
    // Changed in the survey data directly, so only a recalculation after the cancelled dialog can
    // make the editor show 190.
    Form()->Survey().Survey2.FuelOil = 190; // behind the form's back
    Answer<TfrmAutoProperties>([](TfrmAutoProperties* d) { Click(d, "rgCondition_0"); }, false);
    main->ExecuteCommand("Properties");
    // Cancel keeps discharging, even though Loading was clicked in the dialog.
    EXPECT_FALSE(Form()->Survey().IsLoading);
    EXPECT_EQ(main->StatusText(2), "Discharging");
    EXPECT_EQ(Shown("txtFuelOil2"), "190.000 t");
}

TEST_F(SurveyNewTest, ManualPropertiesChangeTheLcfCaptionAndListCorrection)
{
    const std::string file = archive + "manual.kvx";
    // The manual metric example is written to the archive and then opened like a user's file.
    kelvara_test::ExampleSurvey(TProgramState::psManualMetric, data)->SaveVoyage(file);
    main->OpenFile(file);
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(Form()->findChild<QLabel*>("lblLcf1")->text(), "LCF fm Amidships:");
    EXPECT_FALSE(IsEditable("txtTpcPort1"));
    Answer<TfrmManualProperties>([](TfrmManualProperties* d) {
        // gbLCF_0 selects LCF from the aft perpendicular, which renames the LCF labels. The list
        // correction makes the TPC editors at the amidships draughts editable.
        Click(d, "gbLCF_0");
        d->findChild<QCheckBox*>("cbListCorrection")->setChecked(true);
    });
    main->ExecuteCommand("Properties");
    EXPECT_EQ(Form()->findChild<QLabel*>("lblLcf2")->text(), "LCF from A.P:");
    EXPECT_EQ(Form()->Survey().LcfType, TLcfType::ltFromAftPerp);
    EXPECT_TRUE(Form()->Survey().IsListCorrection);
    // The TPC at the amidships draughts may be typed now, and is used at once.
    EXPECT_TRUE(IsEditable("txtTpcPort1"));
    Type(Form(), "txtTpcPort1", 20);
    Type(Form(), "txtTpcStbd1", 22);
    Type(Form(), "txtMidStbd1", 5.1);
    EXPECT_EQ(Shown("txtListCor1"), "1.200 t"); // |(22 - 20) x 6 x (5.0 - 5.1)|
}

} // namespace
