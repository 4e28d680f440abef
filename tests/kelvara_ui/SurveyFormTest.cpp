// Kelvara's survey window through the real main window: the four kinds opened, saved and
// reopened, what may be typed where and how values show, the recalculation wiring, the
// ballast table, and a survey whose ship is gone.
#include "SurveyWindowTest.h"

#include "tests/common/PlatformFake.h"
#include "tests/kelvara/TestSupport.h"

#include "kelvara/core/Program.h"
#include "kelvara/core/ReportValues.h"
#include "kelvara/ui/FormAutoImperial.h"
#include "kelvara/ui/FormAutoMetric.h"
#include "kelvara/ui/FormManualImperial.h"
#include "kelvara/ui/FormManager.h"
#include "kelvara/ui/FormManualMetric.h"
#include "kelvara/ui/FormPickShip.h"
#include "kelvara/ui/HullSketch.h"
#include "kelvara/ui/KelvaraProgram.h"
#include "shell/ui/FormMain.h"
#include "shell/ui/Grid.h"
#include "shell/ui/RowModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

using namespace kelvara;
using kelvara_test::ReadBytes;
using kelvara_test::Type;
using kelvara_test::TypeText;
using shell::TMsgResult;

namespace {

namespace fs = std::filesystem;

// Gives each survey kind a short name used both as the example's file name, so captions read
// "Kelvara - auto-metric.kvx", and as the trace label in failing expectations; any other state,
// such as the empty one, is "none".
const char* KindName(TProgramState state)
{
    switch (state) {
    case TProgramState::psAutoMetric: return "auto-metric";
    case TProgramState::psAutoImperial: return "auto-imperial";
    case TProgramState::psManualMetric: return "manual-metric";
    case TProgramState::psManualImperial: return "manual-imperial";
    default: return "none";
    }
}

// The four kinds every per-kind test walks through, automatic before manual and metric before
// imperial within each.
const TProgramState kKinds[] = {TProgramState::psAutoMetric, TProgramState::psAutoImperial,
                                TProgramState::psManualMetric, TProgramState::psManualImperial};

// Fixture that writes an example survey with the core, opens it in the real main window and reads
// the shown form back through its editors, grid model and footer; it relies on the main window,
// the archive folder and the data folder of its base.
class SurveyFormTest : public kelvara_test::TSurveyWindowTest {
protected:
    // The example survey of a kind written by the core and opened in the window.
    std::string OpenExample(TProgramState state, const std::function<void(TSurvey&)>& change = {})
    {
        // Each kind gets its own file in the archive folder, so opening another kind never
        // overwrites the file of the one before.
        const std::string file = archive + KindName(state) + ".kvx";
        std::unique_ptr<TSurvey> s = kelvara_test::ExampleSurvey(state, data);
        // The optional change runs before saving, so the window opens the survey already altered,
        // exactly as if the file had been written that way.
        if (change)
            change(*s);
        s->SaveVoyage(file);
        main->OpenFile(file);
        return file;
    }

    // The cast yields null when no survey form is open, for instance after Close or a failed open,
    // which is why tests assert on it before using it.
    TfrmBase* Form() { return dynamic_cast<TfrmBase*>(main->frmBase()); }
    QWidget* Editor(const QString& name) { return Form()->findChild<QWidget*>(name); }
    QString Shown(const QString& name)
    {
        QWidget* w = Editor(name);
        // Number editors report their text with the unit suffix, so callers compare against
        // strings such as "4.600 m"; a missing widget or a plain-text editor gives an empty
        // string.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
            return spin->text();
        if (auto* line = qobject_cast<QLineEdit*>(w))
            return line->text();
        return {};
    }
    bool IsEditable(const QString& name)
    {
        QWidget* w = Editor(name);
        // Anything that is not a spin box is taken to be a line edit here, so only names of those
        // two editor kinds may be passed.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
            return !spin->isReadOnly();
        return !qobject_cast<QLineEdit*>(w)->isReadOnly();
    }
    // Editable editors are expected to use the palette's Base colour and read-only ones its Button
    // colour, which is what the colour checks compare against.
    QColor Colour(const QString& name) { return Editor(name)->palette().color(QPalette::Base); }
    QString Caption() { return main->windowTitle(); }
    QString Cell(int row, const char* column)
    {
        shell::TRowModel* m = Form()->GridModel();
        // Columns are looked up by name, so the tests keep working if the grid's column order
        // changes.
        return m->index(row, m->ColumnByName(column)).data().toString();
    }
    void SetCell(int row, const char* column, const QVariant& value)
    {
        shell::TRowModel* m = Form()->GridModel();
        // Writing with EditRole goes through the model's own setData, the same path a cell edit
        // takes, so weights, footers and totals update as they would for a user.
        m->setData(m->index(row, m->ColumnByName(column)), value, Qt::EditRole);
    }
    QString Footer(const char* column)
    {
        // Footer text is addressed by the same named column as the cells, so it is the footer
        // under that column, with its unit.
        return Form()->Grid()->Footer()->TextOf(Form()->GridModel()->ColumnByName(column));
    }

    // Stands in for dialogs and message boxes: tests read the messages it recorded and queue the
    // answers and file names it should hand back.
    testing_support::TPlatformFake platform;
};

// Every editor shows what the survey's report prints for it: the same text, format and unit.
void ExpectEditorsShowTheSurvey(TfrmBase* form)
{
    // The field list depends on the units, so metric and imperial surveys are each checked against
    // their own formats.
    for (const shell::TField<TSurvey>& f : SurveyFields(form->Survey().IsMetric())) {
        // Fields without a control have no editor on the form and cannot be compared.
        if (f.Control.empty())
            continue;
        const QString name = QString::fromStdString(f.Control);
        QWidget* w = form->findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << f.Control;
        QString text;
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
            text = spin->text();
        else if (auto* line = qobject_cast<QLineEdit*>(w))
            text = line->text();
        else
            continue; // the remarks
        // The editor's text must equal the report's display text for the survey's current value,
        // which also proves the survey was calculated before showing.
        EXPECT_EQ(text.toStdString(), FieldDisplayText(f, f.Get(form->Survey()))) << f.Control;
    }
}

TEST_F(SurveyFormTest, EachKindOpensSavesAndReopensAsTheCommandLineDoes)
{
    // Status texts indexed by the state's underlying value, so this order has to follow the
    // enumeration: entry 1 for manual metric through entry 4 for automatic imperial.
    const QString kinds[] = {"", "Manual Metric", "Manual Imperial", "Auto Metric", "Auto Imperial"};
    // Path of the command-line tool, given to the test at build time.
    const fs::path cli = KELVARA_CLI;
    for (TProgramState state : kKinds) {
        SCOPED_TRACE(KindName(state));
        const std::string file = OpenExample(state);
        TfrmBase* form = Form();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Survey().MState, state);
        EXPECT_EQ(Caption(), QString("Kelvara - %1.kvx").arg(KindName(state)));
        EXPECT_EQ(main->StatusText(1), kinds[static_cast<int>(state)]);
        EXPECT_EQ(main->StatusText(2), "Loading");
        // The tester checks the grid model's consistency for as long as it lives, here one loop
        // pass, and aborts at the first broken rule.
        QAbstractItemModelTester tester(form->GridModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);

        // Calculated on opening; the final survey too, so the cargo is known.
        EXPECT_NE(form->Survey().TotalCargo, 0);
        ExpectEditorsShowTheSurvey(form);
        // The hull sketch of the final survey must show exactly the values derived from that
        // survey's readings, units and LBP.
        EXPECT_EQ(form->Sketch(2)->Values(),
                  HullSketchValues(form->Survey().Survey2, form->Survey().IsMetric(), form->Survey().LBP));

        // Save As writes what kelvara-cli resave writes for the same file.
        const std::string saved = archive + "saved.kvx";
        // The queued name answers the Save As dialog, so the command writes to saved.kvx without
        // user input.
        platform.FileAnswers.push_back(saved);
        main->ExecuteCommand("SaveAs");
        EXPECT_EQ(Caption(), "Kelvara - saved.kvx");
        const std::string resaved = archive + "resaved.kvx";
        // QProcess::execute returns the tool's exit code; anything but 0 means the resave failed
        // and the byte comparison would be meaningless.
        ASSERT_EQ(QProcess::execute(QString::fromStdString(cli.string()),
                                    {"resave", QString::fromStdString(file), QString::fromStdString(resaved)}),
                  0);
        EXPECT_EQ(ReadBytes(saved), ReadBytes(resaved));

        // Reopened, it shows the same.
        const std::string shownNet = Shown("txtNetDispl2").toStdString();
        main->OpenFile(saved);
        ASSERT_NE(Form(), nullptr);
        EXPECT_EQ(Shown("txtNetDispl2").toStdString(), shownNet);
        EXPECT_EQ(Caption(), "Kelvara - saved.kvx");
        // The survey was just saved, so Close finds nothing changed and needs no answer; both
        // status fields must then be cleared.
        main->ExecuteCommand("Close");
        EXPECT_EQ(main->StatusText(1), "");
        EXPECT_EQ(main->StatusText(2), "");
    }
    // The streamed message is only evaluated when the expectation fails, so front() is reached
    // only when at least one message was recorded.
    EXPECT_TRUE(platform.Messages.empty()) << platform.Messages.front().Text;
}

TEST_F(SurveyFormTest, FormatsFollowTheUnits)
{
    // Cases are listed grouped by kind so each example file is opened once and then queried many
    // times.
    struct Case {
        TProgramState State;
        const char* Editor;
        const char* Text;
    };
    const Case cases[] = {
        {TProgramState::psAutoMetric, "txtLBP", "100.000 m"},
        {TProgramState::psAutoMetric, "txtFwdPort1", "4.600 m"},
        {TProgramState::psAutoMetric, "txtTrim1", "-0.825 m"},
        {TProgramState::psAutoMetric, "txtDensity1", "1.0200 t/m3"},
        {TProgramState::psAutoMetric, "txtTpc1", "21.001 t/cm"},
        {TProgramState::psAutoMetric, "txtMctcPlus1", "115.010 tm/cm"},
        {TProgramState::psAutoMetric, "txtDispl1", "10002.062 t"},
        {TProgramState::psAutoMetric, "txtHull1", "Hog"},
        {TProgramState::psAutoMetric, "txtTpcPort1", "0.000 t/cm"},
        {TProgramState::psManualImperial, "txtLBP", "328.000 ft"},
        {TProgramState::psManualImperial, "txtFdwCor2", "-0.026 ft"},
        {TProgramState::psManualImperial, "txtLcf1", "1.500 ft"},
        {TProgramState::psManualImperial, "txtTpc1", "52.500 t/in"},
        {TProgramState::psManualImperial, "txtMctcMinus2", "940.000 tft/in"},
        {TProgramState::psManualImperial, "txtLightShip", "9700.000 t"},
        {TProgramState::psManualImperial, "txtDensity2", "1.0250 t/m3"},
        {TProgramState::psAutoImperial, "txtMeanOfMeansPlus1", "16.903 ft"},
        {TProgramState::psAutoImperial, "txtTpcStbd2", "0.000 t/in"},
    };
    // Starting from the empty state makes the first case always open its kind.
    TProgramState open = TProgramState::psEmpty;
    for (const Case& c : cases) {
        if (c.State != open) {
            // Clears the changed mark first so replacing the open survey does not stop at the
            // question about unsaved changes.
            main->SetDirty(false);
            OpenExample(c.State);
            open = c.State;
        }
        EXPECT_EQ(Shown(c.Editor), c.Text) << KindName(c.State) << " " << c.Editor;
    }

    // The grid's captions, and the labels that keep "m" in imperial surveys.
    shell::TRowModel* m = Form()->GridModel();
    // Captures m by reference, so after m is reassigned to the manual metric form's model the same
    // lambda reads the new headers.
    auto header = [&m](const char* column) {
        return m->headerData(m->ColumnByName(column), Qt::Horizontal).toString();
    };
    // The last survey opened by the loop is the automatic imperial one, so volumes and soundings
    // carry feet while density stays in t/m3 and weight in tonnes.
    EXPECT_EQ(header("colCapacity"), "Capacity [ft3]");
    EXPECT_EQ(header("colDensity"), "Density [t/m3]");
    EXPECT_EQ(header("colFinalSounding"), "Sounding [ft]");
    EXPECT_EQ(header("colInitVolume"), "Volume [ft3]");
    EXPECT_EQ(header("colInitWeight"), "Weight [t]");
    EXPECT_EQ(m->Band(m->ColumnByName("colTank")), "");
    EXPECT_EQ(m->Band(m->ColumnByName("colInitWeight")), "Initial Survey");
    EXPECT_EQ(m->Band(m->ColumnByName("colFinalVolume")), "Final Survey");
    // The label follows the survey's LCF reference rather than its units.
    EXPECT_EQ(qobject_cast<QLabel*>(Form()->findChild<QLabel*>("lblLcf1"))->text(), "LCF fm Amidships:");
    EXPECT_EQ(Shown("txtHull1"), "Hog");

    main->SetDirty(false);
    OpenExample(TProgramState::psManualMetric);
    m = Form()->GridModel();
    EXPECT_EQ(header("colCapacity"), "Capacity [m3]");
    EXPECT_EQ(header("colInitSounding"), "Sounding [m]");
    EXPECT_EQ(header("colFinalVolume"), "Volume [m3]");
}

TEST_F(SurveyFormTest, EditabilityAndColoursPerKindAndCorrectionMode)
{
    struct Case {
        TProgramState State;
        TPerpCorrection Perp;
        bool List;
        std::vector<const char*> Editable;
        std::vector<const char*> ReadOnly;
    };
    // Typed everywhere: texts, dates, densities, readings and the deductibles but ballast.
    const std::vector<const char*> always = {"txtVoyageNumber", "txtCargo",    "txtDate1",      "txtDensity2",
                                             "txtFwdPort1",     "txtMidStbd2", "txtFuelOil1",   "txtOther2",
                                             "txtSludge1",      "txtFreshWater2"};
    // Computed everywhere.
    const std::vector<const char*> never = {"txtFwdTrue1",  "txtMeanOfMeans2", "txtTrim1",       "txtHull2",
                                            "txtListCor1",  "txt1stCor2",      "txtDensityCor1", "txtNetDispl2",
                                            "txtBallastWater1", "txtTotalDeductibles2", "txtConstant", "txtTotalCargo"};
    // Each case pairs a kind with a correction mode and list setting; for example manual
    // perpendicular corrections make the draught corrections editable, while with deflection or
    // none they stay computed.
    const Case cases[] = {
        {TProgramState::psAutoMetric, TPerpCorrection::pcNoDeflection, false, {},
         {"txtFdwCor1", "txtMidCor2", "txtShipName", "txtLBP", "txtLightShip", "txtDispl1", "txtLcf2", "txtTpc1",
          "txtMctcPlus2", "txtMctcMinus1", "txtTpcPort1", "txtTpcStbd2"}},
        {TProgramState::psAutoImperial, TPerpCorrection::pcManual, true, {"txtFdwCor1", "txtAftCor2", "txtMidCor1"},
         {"txtShipName", "txtLBP", "txtDispl2", "txtTpcPort1", "txtTpcStbd2"}},
        {TProgramState::psAutoMetric, TPerpCorrection::pcDeflection, true, {}, {"txtFdwCor2", "txtAftCor1"}},
        {TProgramState::psManualMetric, TPerpCorrection::pcManual, false,
         {"txtFdwCor1", "txtMidCor2", "txtShipName", "txtLBP", "txtLightShip", "txtDispl1", "txtLcf2", "txtTpc1",
          "txtMctcPlus2", "txtMctcMinus1"},
         {"txtTpcPort1", "txtTpcStbd2"}},
        {TProgramState::psManualImperial, TPerpCorrection::pcManual, true, {"txtTpcPort1", "txtTpcStbd2", "txtDispl2"},
         {}},
    };
    // Editable editors should match the application's Base colour and read-only ones its Button
    // colour, the same rule the fixture's Colour helper reads.
    const QColor window = QApplication::palette().color(QPalette::Base);
    const QColor grey = QApplication::palette().color(QPalette::Button);
    for (const Case& c : cases) {
        SCOPED_TRACE(KindName(c.State));
        main->SetDirty(false);
        // The correction mode and list flag are set before saving, so the form decides editability
        // from the opened file, not from a later change.
        OpenExample(c.State, [&c](TSurvey& s) {
            s.PerpCorrection = c.Perp;
            s.IsListCorrection = c.List;
        });
        ASSERT_NE(Form(), nullptr);
        auto check = [&](const std::vector<const char*>& names, bool editable) {
            for (const char* name : names) {
                EXPECT_EQ(IsEditable(name), editable) << name;
                EXPECT_EQ(Colour(name), editable ? window : grey) << name;
            }
        };
        check(always, true);
        check(never, false);
        check(c.Editable, true);
        check(c.ReadOnly, false);
        // Automatic surveys keep the ship's tanks: no new-row line, names fixed, nothing deleted.
        shell::TRowModel* m = Form()->GridModel();
        // Only manual surveys own their tank list; automatic ones take their tanks from the ship.
        const bool manual = IsManualState(c.State);
        EXPECT_EQ(m->HasNewRowLine(), manual);
        // The tooltip sits on the vertical header of the new-row line and is empty when there is
        // no such line.
        EXPECT_EQ(m->headerData(m->NewRowLine(), Qt::Vertical, Qt::ToolTipRole).toString(),
                  manual ? "Type into this row to add a tank" : "");
        EXPECT_EQ(bool(m->flags(m->index(0, m->ColumnByName("colTank"))) & Qt::ItemIsEditable), manual);
        // The initial weight is computed from volume and density, so it is read-only in every
        // kind.
        EXPECT_FALSE(m->flags(m->index(0, m->ColumnByName("colInitWeight"))) & Qt::ItemIsEditable);
        Form()->Grid()->setCurrentIndex(m->index(0, 1));
        // One OK is queued for the deletion question; an automatic survey never asks, which is why
        // the answers are cleared afterwards so a leftover cannot answer the next case.
        platform.Answers.push_back(TMsgResult::OK);
        const size_t rows = Form()->Survey().tblBallast.size();
        // DeleteCurrentRow reports whether a row went away, and the table size must agree: one
        // fewer in manual surveys, unchanged in automatic ones.
        EXPECT_EQ(Form()->Grid()->DeleteCurrentRow(), manual);
        EXPECT_EQ(Form()->Survey().tblBallast.size(), manual ? rows - 1 : rows);
        platform.Answers.clear();
    }
}

TEST_F(SurveyFormTest, WatchedEditsRecalculateTextsDoNot)
{
    OpenExample(TProgramState::psAutoMetric);
    TSurvey& s = Form()->Survey();
    const QString net = Shown("txtNetDispl1");
    EXPECT_EQ(Caption(), "Kelvara - auto-metric.kvx");

    // Behind the form's back: only a recalculation would show it. Texts are saved, so
    // each marks the survey changed, but none recalculates.
    s.Survey1.FuelOil = 200;
    for (const char* text : {"txtRemarks", "txtVoyageNumber", "txtDate1", "txtCargo"}) {
        main->SetDirty(false);
        TypeText(Form(), text, "typed");
        // Each text edit is stored in the survey and so marks it changed, yet the net displacement
        // below must still be the old value.
        EXPECT_EQ(Caption(), "Kelvara - auto-metric.kvx*") << text;
    }
    EXPECT_EQ(s.Remarks, "typed");
    EXPECT_EQ(s.Survey1.Date, "typed");
    EXPECT_EQ(Shown("txtNetDispl1"), net);
    main->SetDirty(false);

    // A reading typed recalculates at once and marks the survey changed.
    Type(Form(), "txtFwdPort1", 4.7);
    EXPECT_NE(Shown("txtNetDispl1"), net);
    // Typing a reading recalculated the whole survey, which is what finally brings the fuel set
    // directly onto the form.
    EXPECT_EQ(Shown("txtFuelOil1"), "200.000 t");
    EXPECT_EQ(Shown("txtTotalDeductibles1"), "302.500 t");
    EXPECT_EQ(Caption(), "Kelvara - auto-metric.kvx*");
    // The initial survey's sketch follows the typed reading at once.
    EXPECT_EQ(Form()->Sketch(1)->Values().FwdPort, 4.7);

    // Which editors recalculate, per kind.
    struct Case {
        const char* Editor;
        bool Auto;   // watched in an automatic survey without manual corrections
        bool Manual; // watched in a manual survey with the list correction
    };
    const Case cases[] = {{"txtLBP", true, true},          {"txtLightShip", true, true},
                          {"txtDensity2", true, true},     {"txtOther1", true, true},
                          {"txtMidStbd2", true, true},     {"txtFdwCor1", false, true},
                          {"txtDispl2", false, true},      {"txtMctcMinus1", false, true},
                          {"txtTpcPort1", false, true},    {"txtBallastWater1", false, false},
                          {"txtTrim1", false, false},      {"txtDate1", false, false}};
    // The automatic example uses no manual corrections, so only editors that feed its calculation
    // are watched there, never computed results or texts such as the date.
    for (const Case& c : cases)
        EXPECT_EQ(Form()->IsWatched(c.Editor), c.Auto) << c.Editor;
    main->SetDirty(false);
    // A manual survey with the list correction also watches its typed hydrostatics and port and
    // starboard TPC, which the automatic column leaves unwatched.
    OpenExample(TProgramState::psManualMetric, [](TSurvey& m) { m.IsListCorrection = true; });
    for (const Case& c : cases)
        EXPECT_EQ(Form()->IsWatched(c.Editor), c.Manual) << c.Editor;
}

TEST_F(SurveyFormTest, BallastWeightsAndTotals)
{
    // Metric: 100 m3 of density 1.025 weigh 102.5 t.
    OpenExample(TProgramState::psManualMetric, [](TSurvey& s) { s.tblBallast[0].InitVolume = 0; });
    QAbstractItemModelTester tester(Form()->GridModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(Shown("txtBallastWater1"), "0.000 t");
    // 100 m3 at the tank's density of 1.025 gives 100 × 1.025 = 102.500 t.
    SetCell(0, "colInitVolume", 100.0);
    EXPECT_EQ(Cell(0, "colInitWeight"), "102.500");
    // Row 1 gets 40 m3 at density 1.0, so its final weight is exactly 40.000 t.
    SetCell(1, "colFinalVolume", 40.0);
    SetCell(1, "colDensity", 1.0);
    EXPECT_EQ(Cell(1, "colFinalWeight"), "40.000");
    // Footers and the survey's ballast editors show the same sums: 102.500 t initial and 40.000 t
    // final.
    EXPECT_EQ(Footer("colInitWeight"), "102.500 t");
    EXPECT_EQ(Footer("colFinalWeight"), "40.000 t");
    EXPECT_EQ(Shown("txtBallastWater1"), "102.500 t");
    EXPECT_EQ(Shown("txtBallastWater2"), "40.000 t");
    EXPECT_EQ(Caption(), "Kelvara - manual-metric.kvx*");

    // A cleared density leaves the row without weights, and the totals without it.
    SetCell(0, "colDensity", QVariant());
    EXPECT_EQ(Cell(0, "colInitWeight"), "");
    EXPECT_EQ(Footer("colInitWeight"), "0.000 t");
    EXPECT_EQ(Shown("txtBallastWater1"), "0.000 t");

    // A tank typed into the new-row line; deleting rows down to none leaves no ballast.
    const int rows = static_cast<int>(Form()->Survey().tblBallast.size());
    SetCell(rows, "colTank", "Aft Peak");
    // The new tank's density starts at 1.0250 rather than staying empty.
    EXPECT_EQ(Cell(rows, "colDensity"), "1.0250");
    EXPECT_EQ(Form()->Survey().tblBallast.back().Tank, "Aft Peak");
    main->SetDirty(false);
    // One OK per deletion: the original rows plus the tank just added.
    platform.Answers.assign(rows + 1, TMsgResult::OK);
    for (int i = 0; i <= rows; ++i) {
        // Always deleting row 0 removes every tank, whatever order the rows were in.
        Form()->Grid()->setCurrentIndex(Form()->GridModel()->index(0, 0));
        ASSERT_TRUE(Form()->Grid()->DeleteCurrentRow());
    }
    EXPECT_TRUE(Form()->Survey().tblBallast.empty());
    EXPECT_EQ(Shown("txtBallastWater2"), "0.000 t");
    EXPECT_EQ(Caption(), "Kelvara - manual-metric.kvx*");

    // Imperial: 1000 ft3 are turned into cubic metres first.
    main->SetDirty(false);
    OpenExample(TProgramState::psAutoImperial, [](TSurvey& s) { s.tblBallast[0].InitVolume = 1000; });
    // 1000 ft3 × 0.02831684659 m3/ft3 = 28.317 m3, times 1.025 gives 29.025 t, formatted to three
    // decimals like the cell.
    const double weight = 1000 * 0.02831684659 * 1.025;
    EXPECT_EQ(Cell(0, "colInitWeight"), QString::number(weight, 'f', 3));
    EXPECT_EQ(Shown("txtBallastWater1"), QString::number(weight, 'f', 3) + " t");
}

// A decimal comma typed key by key is the decimal point, in the editors and in the
// ballast grid's cells alike; a second separator is refused; pasting agrees.
TEST_F(SurveyFormTest, DecimalCommaIsTheDecimalPoint)
{
    // Key and focus behaviour only matches the keyboard in a window that is shown, which the
    // grid's focusWidget lookup below also relies on.
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    OpenExample(TProgramState::psManualMetric);
    TSurvey& s = Form()->Survey();

    struct Case {
        const char* Editor;
        const char* Keys;
        // A pointer to member picks which reading of the initial survey each case checks.
        double TSurveyValues::*Value;
        double Expected;
        const char* Shown;
    };
    const Case editors[] = {
        {"txtFwdPort1", "4,5", &TSurveyValues::FwdPort, 4.5, "4.500 m"},
        {"txtDensity1", "1,018", &TSurveyValues::Density, 1.018, "1.0180 t/m3"},
        {"txtLubOil1", "12,5", &TSurveyValues::LubOil, 12.5, "12.500 t"},
        {"txtAftPort1", "5,2,5", &TSurveyValues::AftPort, 5.25, "5.250 m"}, // the second "," refused
        {"txtAftStbd1", "5.2,5", &TSurveyValues::AftStbd, 5.25, "5.250 m"},
    };
    for (const Case& c : editors) {
        SCOPED_TRACE(c.Editor);
        kelvara_test::TypeKeys(Form(), c.Editor, c.Keys);
        EXPECT_DOUBLE_EQ(s.Survey1.*c.Value, c.Expected);
        EXPECT_EQ(Shown(c.Editor), c.Shown);
    }

    // Pasted: the same reading of the same text.
    auto* displ = Form()->findChild<QAbstractSpinBox*>("txtDispl1");
    displ->setFocus();
    displ->selectAll();
    QApplication::clipboard()->setText("8200,5");
    // The pasted "8200,5" is read with the comma as decimal point, giving 8200.5, the same as
    // typing it.
    QTest::keyClick(displ, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(displ, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(s.Survey1.Displ, 8200.5);

    // The ballast grid: the cell's editor opens on the cell and takes the keys one by one.
    Form()->Pages()->setCurrentIndex(3);
    shell::TGridView* grid = Form()->Grid();
    shell::TRowModel* m = Form()->GridModel();
    struct CellCase {
        const char* Column;
        const char* Keys;
        const char* Shown;
    };
    const CellCase cells[] = {
        {"colDensity", "1,018", "1.0180"},
        {"colInitSounding", "4,5", "4.500"},
        {"colFinalVolume", "12,5,", "12.500"},
    };
    for (const CellCase& c : cells) {
        SCOPED_TRACE(c.Column);
        grid->setFocus();
        grid->setCurrentIndex(m->index(1, m->ColumnByName(c.Column)));
        // Opening the editor moves focus into the delegate, so the grid's focus widget is the spin
        // box that receives the keys.
        grid->edit(grid->currentIndex());
        auto* editor = qobject_cast<QAbstractSpinBox*>(grid->focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, c.Keys);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(Cell(1, c.Column), c.Shown);
    }
    // The stored values must be the exact decimals typed, not only the formatted cells.
    EXPECT_EQ(s.tblBallast[1].Density, 1.018);
    EXPECT_EQ(s.tblBallast[1].InitSounding, 4.5);
    EXPECT_EQ(s.tblBallast[1].FinalVolume, 12.5);
}

// A click that brings the focus into a number editor selects its value, as Tab does, so
// that 100 typed into "0.000 t" is 100; a click into the editor that has the focus
// places the cursor.
TEST_F(SurveyFormTest, ClickIntoANumberEditorSelectsItsValue)
{
    main->show();
    // Focus from a mouse click only arrives in an active window, so the test waits until the main
    // window is active.
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    OpenExample(TProgramState::psAutoMetric);
    Form()->Pages()->setCurrentIndex(1);
    auto* other = Form()->findChild<QAbstractSpinBox*>("txtOther1");
    ASSERT_EQ(other->text(), "0.000 t");
    auto* line = other->findChild<QLineEdit*>();
    const QPoint left(3, line->height() / 2); // the empty part before the right-aligned value

    // This click brings the focus in, so the whole value is selected and the typed 100 replaces
    // "0.000" instead of being inserted into it.
    QTest::mouseClick(line, Qt::LeftButton, {}, left);
    ASSERT_TRUE(other->hasFocus());
    EXPECT_EQ(line->selectedText(), "0.000");
    QTest::keyClicks(other, "100");
    QTest::keyClick(other, Qt::Key_Tab);
    EXPECT_EQ(Form()->Survey().Survey1.Other, 100);
    EXPECT_EQ(Shown("txtOther1"), "100.000 t");

    // Focused already: the second click puts the cursor where it lands.
    QTest::mouseClick(line, Qt::LeftButton, {}, left);
    EXPECT_TRUE(line->hasSelectedText());
    QTest::mouseClick(line, Qt::LeftButton, {}, left + QPoint(12, 0));
    EXPECT_FALSE(line->hasSelectedText());
    // The cursor must sit where the click landed, 12 pixels to the right of the first click.
    EXPECT_EQ(line->cursorPosition(), line->cursorPositionAt(left + QPoint(12, 0)));
}

// A remark typed and the survey closed: the question about unsaved changes comes, and
// Cancel keeps the survey open with the remark.
TEST_F(SurveyFormTest, RemarkTypedThenCloseAsksFirst)
{
    main->show();
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    OpenExample(TProgramState::psAutoMetric);
    QWidget* remarks = Editor("txtRemarks");
    remarks->setFocus();
    // The keys are added to the remark already present, and the caption's star shows the survey
    // changed.
    QTest::keyClicks(remarks, " and rain");
    EXPECT_EQ(Caption(), "Kelvara - auto-metric.kvx*");
    platform.Messages.clear();
    // Cancel answers the unsaved-changes question, so Close must keep the form and the typed
    // remark.
    platform.Answers = {TMsgResult::Cancel};
    main->ExecuteCommand("Close");
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Text, "Current document has been changed.\n\rDo you want to save these changes?");
    ASSERT_NE(Form(), nullptr);
    EXPECT_NE(Form()->Survey().Remarks.find(" and rain"), std::string::npos);

    // Selecting text and moving between pages change nothing saved.
    main->SetDirty(false);
    remarks->setFocus();
    QTest::keyClick(remarks, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(remarks, Qt::Key_Home);
    Form()->Pages()->setCurrentIndex(3);
    EXPECT_EQ(Caption(), "Kelvara - auto-metric.kvx");
}

TEST_F(SurveyFormTest, CorrectionsTypedAfterSwitchingToManualCorrections)
{
    OpenExample(TProgramState::psAutoMetric);
    TfrmBase* form = Form();
    EXPECT_FALSE(IsEditable("txtFdwCor1"));
    EXPECT_EQ(Shown("txtFdwCor1"), "-0.008 m");

    // What the main window does after the properties dialog chose manual corrections.
    form->Survey().PerpCorrection = TPerpCorrection::pcManual;
    form->ApplyOptions();
    form->CalculateAll();
    // Clearing the changed mark here means the star checked below can only come from the typed
    // correction.
    main->SetDirty(false);
    const QColor window = QApplication::palette().color(QPalette::Base);
    for (const char* name : {"txtFdwCor1", "txtAftCor1", "txtMidCor1", "txtFdwCor2", "txtAftCor2", "txtMidCor2"}) {
        EXPECT_TRUE(IsEditable(name)) << name;
        EXPECT_EQ(Colour(name), window) << name;
    }
    // The correction typed is used: the true draught is the mean plus it.
    Type(form, "txtFdwCor1", 0.1);
    // With the manual correction the true forward draught is the mean 4.6 plus 0.1, which is 4.700
    // m.
    EXPECT_EQ(Shown("txtFwdTrue1"), "4.700 m");
    EXPECT_EQ(Caption(), "Kelvara - auto-metric.kvx*");
}

TEST_F(SurveyFormTest, EngineMessagesGoThroughThePlatform)
{
    OpenExample(TProgramState::psAutoMetric);
    platform.Messages.clear();
    // Level at 3 m, below the table's first draught of 4 m.
    for (const char* reading : {"txtFwdPort1", "txtFwdStbd1", "txtAftPort1", "txtAftStbd1", "txtMidPort1", "txtMidStbd1"})
        Type(Form(), reading, 3.0);
    const std::string expected = "Value of input draft less than minimum table draft value.\n\r"
                                 "Input Draft = 3\n\r"
                                 "Minimum Table Draft = 4\n\r"
                                 "Using Minimum Table Draft.";
    // Several messages may be recorded while the readings are typed one by one, so the expected
    // one is searched for rather than taken first.
    auto shown = std::find_if(platform.Messages.begin(), platform.Messages.end(),
                              [&](const auto& m) { return m.Text == expected; });
    ASSERT_NE(shown, platform.Messages.end());
    EXPECT_EQ(shown->Type, shell::TMsgType::Information);
    EXPECT_EQ(shown->Buttons, shell::TMsgButtons::OK);
    // The displacement is what the table gives at its minimum draught, since that draught is used
    // instead.
    EXPECT_EQ(Shown("txtDispl1"), "8000.000 t"); // the first row's displacement
}

TEST_F(SurveyFormTest, SurveyWithItsShipGone)
{
    const std::string file = OpenExample(TProgramState::psAutoMetric);
    // The survey is closed without changes and its ship file removed, so reopening must fail to
    // find the ship.
    main->SetDirty(false);
    main->ExecuteCommand("Close");
    fs::remove(data + "WorkedExample.xml");
    platform.Messages.clear();
    main->OpenFile(file);
    // Without its ship the survey does not open: no form, a plain caption and an empty status.
    EXPECT_EQ(main->frmBase(), nullptr);
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Text, "Can't find file: " + data + "WorkedExample.xml");
    EXPECT_EQ(platform.Messages[0].Type, shell::TMsgType::Error);
    EXPECT_EQ(Caption(), "Kelvara");
    EXPECT_EQ(main->StatusText(1), "");
}

// The survey whose ship is gone may take another ship of its units from the Data folder:
// it opens changed and is saved naming that ship. Cancel leaves nothing open.
TEST_F(SurveyFormTest, SurveyWithItsShipGoneOpensWithAShipPicked)
{
    const std::string file = OpenExample(TProgramState::psAutoMetric);
    main->SetDirty(false);
    main->ExecuteCommand("Close");
    // The sister ship is the worked example's data with a new name and LBP, saved as a separate
    // file in the same data folder.
    TDM sister;
    sister.FillAllTables(data + "WorkedExample.xml");
    sister.tblParticulars.front().ShipName = "Sister";
    sister.tblParticulars.front().LBP = 101;
    sister.SaveAllTables(data + "Sister.xml");
    fs::remove(data + "WorkedExample.xml");

    // Cancelling first leaves the survey file untouched, so the picked pass still opens a survey
    // that names the missing ship.
    for (bool pick : {false, true}) {
        SCOPED_TRACE(pick ? "picked" : "cancelled");
        platform.Messages.clear();
        std::vector<std::string> offered;
        // A zero timer runs once the opening is inside the picker's modal loop, where it can read
        // the offered list and then accept or reject the dialog.
        QTimer::singleShot(0, main.get(), [&] {
            auto* picker = qobject_cast<TfrmPickShip*>(QApplication::activeModalWidget());
            // Without a picker nothing is offered, and the comparison of the offered list reports
            // that.
            if (!picker)
                return;
            auto* list = picker->findChild<QListWidget*>("lbShips");
            for (int i = 0; i < list->count(); ++i)
                offered.push_back(list->item(i)->text().toStdString());
            if (pick)
                picker->findChild<QPushButton*>("btnOK")->click();
            else
                picker->reject();
        });
        main->OpenFile(file);
        ASSERT_EQ(platform.Messages.size(), 1u);
        EXPECT_EQ(platform.Messages[0].Text, "Can't find file: " + data + "WorkedExample.xml");
        EXPECT_EQ(offered, std::vector<std::string>({"Sister.xml"})); // the imperial ship is not offered
        if (!pick) {
            EXPECT_EQ(main->frmBase(), nullptr);
            EXPECT_EQ(Caption(), "Kelvara");
            continue;
        }
        ASSERT_NE(Form(), nullptr);
        // Taking another ship changes the survey, so it opens with the star and must be saved to
        // keep the choice.
        EXPECT_EQ(Caption(), "Kelvara - auto-metric.kvx*");
        EXPECT_EQ(Form()->Survey().PathToDB, data + "Sister.xml");
        EXPECT_EQ(Shown("txtShipName"), "Sister");
        EXPECT_EQ(Shown("txtLBP"), "101.000 m");
        EXPECT_NE(Form()->Survey().Survey1.Displ, 0); // computed with the ship's table
        main->ExecuteCommand("Save");
        EXPECT_EQ(Caption(), "Kelvara - auto-metric.kvx");
        // The saved file names the new ship by its file name in the DataBase element.
        EXPECT_NE(ReadBytes(file).find("<DataBase>Sister.xml</DataBase>"), std::string::npos);
    }
}

// Deleting the ship of the open survey from the ship manager says so; Enter keeps it.
TEST_F(SurveyFormTest, ShipManagerNamesTheOpenSurveysShipBeforeDeletingIt)
{
    OpenExample(TProgramState::psAutoMetric);
    // The imperial ship is tried first, then the ship of the open survey; Cancel keeps both files
    // on disk.
    for (const char* ship : {"ImperialExample.xml", "WorkedExample.xml"}) {
        SCOPED_TRACE(ship);
        platform.Messages.clear();
        platform.Answers = {TMsgResult::Cancel};
        // As with the picker, a zero timer acts inside the ship manager's modal loop, selects the
        // ship, asks to delete it and closes the dialog.
        QTimer::singleShot(0, main.get(), [&] {
            if (auto* manager = qobject_cast<TfrmManager*>(QApplication::activeModalWidget())) {
                auto* list = manager->findChild<QListWidget*>("lbShips");
                list->setCurrentItem(list->findItems(ship, Qt::MatchExactly).value(0));
                manager->btnDeleteClick();
                manager->reject();
            }
        });
        main->ExecuteCommand("ShipManager");
        ASSERT_EQ(platform.Messages.size(), 1u);
        // Only the ship used by the open survey adds a line to the question.
        const std::string note = std::string(ship) == "WorkedExample.xml"
                                     ? "\n\rThe survey open in the window uses this ship."
                                     : "";
        EXPECT_EQ(platform.Messages[0].Text, "Delete selected ship?" + note);
        // Cancel is the default button, so pressing Enter at this question keeps the ship.
        EXPECT_EQ(platform.Messages[0].DefaultButton, TMsgResult::Cancel);
        EXPECT_TRUE(fs::exists(data + ship));
    }
}

TEST_F(SurveyFormTest, ReportExportedIsTheCommandLinesReport)
{
    // The report template is copied into the templates folder, where exporting from the window
    // needs it.
    fs::copy_file(fs::path(ORVANEL_TEMPLATES) / "RepKelvara.fr3", main->Folders().TemplatesFolder + "RepKelvara.fr3");
    const std::string file = OpenExample(TProgramState::psAutoImperial);
    ASSERT_NE(Form(), nullptr);
    const std::string exported = archive + "window.txt";
    platform.FileAnswers.push_back(exported);
    main->ExecuteCommand("ExportReport");
    ASSERT_TRUE(fs::exists(exported));
    const std::string cli = archive + "cli.txt";
    // The command-line tool exports the same survey file, so both exports must be byte for byte
    // the same.
    ASSERT_EQ(QProcess::execute(KELVARA_CLI, {"export", QString::fromStdString(file), QString::fromStdString(cli)}), 0);
    EXPECT_EQ(ReadBytes(exported), ReadBytes(cli));
    // The report names the imperial example's ship, which shows the ship's data went into it.
    EXPECT_NE(ReadBytes(exported).find("Imperial Example"), std::string::npos);
}

TEST_F(SurveyFormTest, NewerFileLayoutStillOpens)
{
    main->OpenFile(kelvara_test::DataPath("NewerLayout.kvx"));
    // When opening fails, the first recorded message explains why.
    ASSERT_NE(Form(), nullptr) << (platform.Messages.empty() ? "" : platform.Messages[0].Text);
    // The expected constant and cargo are the results calculated from the survey stored in that
    // data file.
    EXPECT_EQ(Shown("txtConstant"), "165.265 t");
    EXPECT_EQ(Shown("txtTotalCargo"), "1645.848 t");
    EXPECT_EQ(Form()->Survey().tblBallast.size(), 2u);
    EXPECT_EQ(Caption(), "Kelvara - NewerLayout.kvx");
}

} // namespace
