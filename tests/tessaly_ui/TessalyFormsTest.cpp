// Tessaly's two forms through the real main window: new documents and their defaults,
// the change handlers, the grids, save and reopen, and the report commands.
#include "WorkedExample.h"

#include "tests/common/PlatformFake.h"
#include "tests/common/TempFolder.h"

#include "shell/ui/FormMain.h"
#include "shell/ui/Platform.h"
#include "tessaly/core/LashingAdvance.h"
#include "tessaly/core/LashingAlternative.h"
#include "tessaly/ui/FormLashingAdvance.h"
#include "tessaly/ui/FormLashingAlternative.h"
#include "tessaly/ui/TessalyProgram.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QLabel>
#include <QTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace tessaly;
using namespace tessaly_test;
using shell::TMsgResult;

namespace {

// Every test in the process shares one temporary folder, created on the first call and kept until
// the program exits. The function returns the full path of the named file inside it.
std::string Temp(const std::string& name)
{
    static testing_support::TTempFolder folder;
    return folder.File(name);
}

// Each test gets a fresh main window for the Tessaly description. TearDown clears the changed mark
// first, so the window is destroyed with no changes pending.
class TessalyFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = std::make_unique<shell::TfrmMain>(Description());
    }
    void TearDown() override
    {
        main->SetDirty(false);
        main.reset();
    }

    // The dynamic_cast gives null when no document is open. The helpers below dereference the
    // form, so they need an open Tessaly document.
    TfrmLashing* Form() { return dynamic_cast<TfrmLashing*>(main->frmBase()); }
    shell::TGridModel* Model() { return Form()->GridModel(); }
    QString Caption() { return main->windowTitle(); }
    QString Result() { return Form()->findChild<QTextEdit*>("txtResult")->toPlainText(); }
    // The spin box text includes its display suffix, such as "0.00 m", so the displayed format can
    // be checked as well as the value.
    QString Shown(const char* name) { return Form()->findChild<QAbstractSpinBox*>(name)->text(); }
    // The column is found by its object name, and the cell is read in its display form.
    QString Cell(int row, const char* column)
    {
        return Model()->index(row, Model()->ColumnByName(column)).data().toString();
    }
    // What the core computes for the document the form holds now.
    template <typename TDoc>
    QString CoreResult(const TDoc& shown)
    {
        // The particulars and lashings are copied into a fresh document that recalculates on its
        // own. Comparing that result with the form shows the form recalculated from its current
        // data, not from stale data. Joining the lines with '\n' matches the plain text of
        // txtResult.
        TDoc copy;
        copy.Particulars = shown.Particulars;
        copy.Lashings = shown.Lashings;
        copy.CalculateAll();
        QStringList lines;
        for (const std::string& l : copy.ResultLines)
            lines << QString::fromStdString(l);
        return lines.join('\n');
    }

    testing_support::TPlatformFake platform;
    std::unique_ptr<shell::TfrmMain> main;
};

TEST_F(TessalyFormsTest, NewAdvancedDocument)
{
    main->ExecuteCommand("NewAdvanced");
    ASSERT_NE(dynamic_cast<TfrmAdvanced*>(main->frmBase()), nullptr);
    EXPECT_EQ(Caption(), "Tessaly - Untitled.tyx");
    EXPECT_EQ(main->StatusText(1), "Tessaly (Advanced Method)");
    // With Fatal mode the tester checks the model's consistency on every change until the end of
    // the test.
    QAbstractItemModelTester tester(Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    // Five default rows, a new-row line, footer totals 5 and 450.0, no result.
    ASSERT_EQ(Model()->rowCount(), 6);
    // A new document has five identical default lashings.
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(Cell(row, "colType"), "Class 1 chain");
        EXPECT_EQ(Cell(row, "colPosition"), "PORT");
        EXPECT_EQ(Cell(row, "colNumber"), "1");
        EXPECT_EQ(Cell(row, "colMSL"), "90.0");
        EXPECT_EQ(Cell(row, "colVerticalAngle"), "40");
        EXPECT_EQ(Cell(row, "colLeverArm"), "1.0");
    }
    // The footer sums its columns: 5 rows of 1 lashing give 5, and 5 x 90.0 kN give 450.0.
    auto* footer = Form()->Grid()->Footer();
    EXPECT_EQ(footer->TextOf(Model()->ColumnByName("colNumber")), "5");
    EXPECT_EQ(footer->TextOf(Model()->ColumnByName("colMSL")), "450.0");
    EXPECT_EQ(Result(), "");

    // Particulars with their display formats and list defaults; Greek captions.
    EXPECT_EQ(Shown("txtShipLength"), "0.00 m");
    EXPECT_EQ(Shown("txtShipSpeed"), "0.00 kt");
    EXPECT_EQ(Shown("txtCargoMass"), "0.00 t");
    EXPECT_EQ(Form()->findChild<QComboBox*>("cmbVertical")->currentText(), "Lower Hold");
    EXPECT_EQ(Form()->findChild<QComboBox*>("cmbLongitudinal")->currentText(), "0.5");
    EXPECT_EQ(Form()->findChild<QComboBox*>("cmbFriction")->currentText(), "0.3");
    EXPECT_EQ(Form()->findChild<QLabel*>("lblFriction")->text(), QString::fromUtf8("Coefficient of friction ( \u03BC )"));
    EXPECT_EQ(Model()->headerData(Model()->ColumnByName("colVerticalAngle"), Qt::Horizontal).toString(),
              QString::fromUtf8("\u03B1 [\u00B0]"));
    EXPECT_EQ(Model()->headerData(Model()->ColumnByName("colMSL"), Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Maximum Securing Load (for one lashing)");
    // NewRowLine is the row index of the empty line after the lashings. It carries its own
    // vertical-header tooltip.
    EXPECT_EQ(Model()->headerData(Model()->NewRowLine(), Qt::Vertical, Qt::ToolTipRole).toString(),
              "Type into this row to add a lashing");
}

TEST_F(TessalyFormsTest, TabOrderFollowsTheParticulars)
{
    main->ExecuteCommand("NewAdvanced");
    // The tab order is the order of the particulars on the form, then the grid, then the result.
    const QStringList expected = {"txtShipName",    "txtShipLength",  "txtShipBreadth", "txtShipSpeed",
                                  "txtShipGM",      "txtCargoName",   "txtCargoMass",   "txtCargoLength",
                                  "txtCargoWidth",  "txtCargoHeight", "cmbVertical",    "cmbLongitudinal",
                                  "cmbFriction",    "txtTippingArm",  "txtStableArm",   "ckRestrictedArea",
                                  "txtRemarks",     "gvData",         "txtResult"};
    QStringList order;
    QWidget* w = Form()->findChild<QWidget*>("txtShipName");
    // The walk follows the focus chain from txtShipName and records each expected name once. It
    // counts only widgets that take Tab focus, so inner children are skipped. The limit of 200
    // steps ends the walk if the chain loops without reaching every name.
    for (int i = 0; i < 200 && order.size() < expected.size(); ++i, w = w->nextInFocusChain())
        if (expected.contains(w->objectName()) && !order.contains(w->objectName()) &&
            (w->focusPolicy() & Qt::TabFocus))
            order << w->objectName();
    EXPECT_EQ(order, expected);
}

TEST_F(TessalyFormsTest, NewAlternativeDocumentAndAppendedRow)
{
    main->ExecuteCommand("NewAlternative");
    ASSERT_NE(dynamic_cast<TfrmAlternative*>(main->frmBase()), nullptr);
    EXPECT_EQ(main->StatusText(1), "Tessaly (Alternative Method)");
    QAbstractItemModelTester tester(Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Six rows: five lashings and the new-row line.
    ASSERT_EQ(Model()->rowCount(), 6);
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(Cell(row, "colVertPos"), "STBD");
        EXPECT_EQ(Cell(row, "colMSL"), "90.00");
        // The four force columns are computed. They show 0.00 until the document has particulars
        // to calculate from.
        for (const char* computed : {"colFy", "colCSFy", "colFx", "colCSFx"}) {
            EXPECT_EQ(Cell(row, computed), "0.00");
            // Computed cells cannot be edited or focused.
            EXPECT_EQ(Model()->flags(Model()->index(row, Model()->ColumnByName(computed))), Qt::NoItemFlags);
        }
    }

    // A row typed into the new-row line starts on the port side.
    EXPECT_EQ(Model()->headerData(5, Qt::Vertical, Qt::ToolTipRole).toString(), "Type into this row to add a lashing");
    // Writing into the new-row line at index 5 appends a lashing. The count goes from 6 to 7, and
    // the new-row line moves to index 6.
    SetCell(Model(), 5, "colType", "Web lashing");
    ASSERT_EQ(Model()->rowCount(), 7);
    EXPECT_EQ(Cell(5, "colType"), "Web lashing");
    // The appended row gets PORT, while the default rows are STBD.
    EXPECT_EQ(Cell(5, "colVertPos"), "PORT");
    EXPECT_EQ(Cell(5, "colHorizPos"), "FWD");
    EXPECT_EQ(Cell(5, "colAlpha"), "40");
    EXPECT_EQ(Cell(5, "colBeta"), "30");
    // The trailing asterisk in the caption marks the document as changed.
    EXPECT_EQ(Caption(), "Tessaly - Untitled.tyx*");
}

// Typing into the grid as a user does: the new-row line takes one new row however many
// keys are typed, and passing through it without typing appends nothing.
TEST_F(TessalyFormsTest, TypingIntoTheGrid)
{
    // The window must be shown and exposed before editors open and take keyboard focus.
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    main->ExecuteCommand("NewAlternative");
    auto* grid = Form()->Grid();
    QAbstractItemModelTester tester(Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    grid->setFocus();
    grid->setCurrentIndex(Model()->index(5, Model()->ColumnByName("colMSL")));
    grid->edit(grid->currentIndex());
    // Passing from MSL into the next column and leaving with Escape types nothing. The row count
    // staying 6 and the caption without '*' show that nothing was appended or marked changed.
    QTest::keyClick(grid->focusWidget(), Qt::Key_Tab); // into colAlpha, nothing typed
    QTest::keyClick(grid->focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(Model()->rowCount(), 6);
    EXPECT_EQ(Caption(), "Tessaly - Untitled.tyx");

    grid->setCurrentIndex(Model()->index(5, Model()->ColumnByName("colType")));
    grid->edit(grid->currentIndex());
    // The editor opened by edit() takes the focus, so focusWidget returns it.
    QWidget* editor = grid->focusWidget();
    ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
    // keyClicks sends each character as a separate key. The count of 7 afterwards shows that the
    // whole text still made only one new row.
    QTest::keyClicks(editor, "Web lashing");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(Model()->rowCount(), 7);
    EXPECT_EQ(Cell(5, "colType"), "Web lashing");
    EXPECT_EQ(Cell(5, "colVertPos"), "PORT");
    EXPECT_EQ(Caption(), "Tessaly - Untitled.tyx*");

    // A number typed into an existing row is posted while it is typed.
    grid->setCurrentIndex(Model()->index(0, Model()->ColumnByName("colLeverArm")));
    grid->edit(grid->currentIndex());
    editor = grid->focusWidget();
    auto* number = qobject_cast<QAbstractSpinBox*>(editor);
    ASSERT_NE(number, nullptr);
    // selectAll makes the typed text replace the old lever arm instead of adding to it.
    number->selectAll();
    QTest::keyClicks(editor, "2.5");
    // The document already holds 2.5 before Return is pressed, so each keystroke posts the value.
    EXPECT_EQ(static_cast<TfrmAlternative*>(Form())->Alternative().Lashings[0].LeverArm, 2.5);
    QTest::keyClick(editor, Qt::Key_Return);
    // The committed cell shows the value with two decimals.
    EXPECT_EQ(Cell(0, "colLeverArm"), "2.50");
    EXPECT_EQ(Model()->rowCount(), 7);
}

TEST_F(TessalyFormsTest, NameEditMarksChangedWithoutRecalculating)
{
    main->ExecuteCommand("NewAdvanced");
    FillParticulars(Form());
    FillAdvancedRows(Model());
    // doc refers to the form's own document. Changes made through it bypass the form's handlers.
    auto& doc = static_cast<TfrmAdvanced*>(Form())->Advanced();
    QString calculated = Result();
    ASSERT_FALSE(calculated.isEmpty());
    EXPECT_EQ(calculated, CoreResult(doc));

    // Change the mass behind the form's back: only a recalculation would show it.
    doc.Particulars.CargoMass = 200;
    main->SetDirty(false);
    Form()->findChild<QLineEdit*>("txtShipName")->setText("MV Renamed");
    EXPECT_EQ(doc.Particulars.ShipName, "MV Renamed");
    EXPECT_EQ(Caption(), "Tessaly - Untitled.tyx*");
    EXPECT_EQ(Result(), calculated);

    // A number edit marks changed and recalculates.
    main->SetDirty(false);
    SetNumber(Form(), "txtShipLength", 160);
    EXPECT_EQ(doc.Particulars.ShipLength, 160);
    EXPECT_EQ(Caption(), "Tessaly - Untitled.tyx*");
    // The length edit recalculates with the 200 t mass set earlier, so the text differs from the
    // old result and matches the core.
    EXPECT_NE(Result(), calculated);
    EXPECT_EQ(Result(), CoreResult(doc));

    // Friction "0.0" recalculates with no friction at all.
    main->SetDirty(false);
    Form()->findChild<QComboBox*>("cmbFriction")->setCurrentIndex(0);
    EXPECT_EQ(doc.Particulars.FrictionCoef, 0);
    EXPECT_EQ(Caption(), "Tessaly - Untitled.tyx*");
    EXPECT_EQ(Result(), CoreResult(doc));
    // Without friction the forward balance is the forward lashings alone: one PORT->FWD
    // row at half weight and one FWD row, 2 x 100 kN / 1.5 each, at 40 degrees.
    double f = std::cos(40 * M_PI / 180);
    EXPECT_NEAR(doc.Balance.FwdSliding, 1.5 * 200 / 1.5 * f, 1e-9);

    // Check box and grid edits recalculate too.
    main->SetDirty(false);
    Form()->findChild<QCheckBox*>("ckRestrictedArea")->setChecked(true);
    EXPECT_TRUE(doc.Particulars.RestrictedArea);
    EXPECT_EQ(Caption(), "Tessaly - Untitled.tyx*");
    EXPECT_EQ(Result(), CoreResult(doc));
    main->SetDirty(false);
    // The footer total becomes 640.0. Taking away this row's 150.0 leaves 490.0 for the other four
    // filled rows.
    SetCell(Model(), 0, "colMSL", 150.0);
    EXPECT_EQ(doc.Lashings[0].MSL, 150.0);
    EXPECT_EQ(Form()->Grid()->Footer()->TextOf(Model()->ColumnByName("colMSL")), "640.0");
    EXPECT_EQ(Caption(), "Tessaly - Untitled.tyx*");
    EXPECT_EQ(Result(), CoreResult(doc));
}

TEST_F(TessalyFormsTest, NumberFieldsAreNeverEmpty)
{
    main->ExecuteCommand("NewAdvanced");
    // Document() reaches the particulars through the base form, whatever the method.
    auto& doc = Form()->Document();
    SetNumber(Form(), "txtShipGM", -0.25); // GM alone may be negative
    EXPECT_EQ(Shown("txtShipGM"), "-0.25 m");
    // A negative breadth is not kept: the document holds 0.
    SetNumber(Form(), "txtShipBreadth", -3);
    EXPECT_EQ(doc.Particulars.ShipBreadth, 0);

    auto* length = Form()->findChild<shell::TNumberEdit*>("txtShipLength");
    length->setValue(120.5);
    EXPECT_EQ(Shown("txtShipLength"), "120.50 m");
    length->setFocus();
    length->selectAll();
    // Deleting the whole text sets the document value to 0 at once. After leaving the field, it
    // shows "0.00 m" rather than staying blank.
    QTest::keyClick(length, Qt::Key_Delete);
    EXPECT_EQ(doc.Particulars.ShipLength, 0);
    length->clearFocus();
    QTest::keyClick(length, Qt::Key_Return);
    EXPECT_EQ(Shown("txtShipLength"), "0.00 m");
}

// At the default window size a calculated document shows every lashing row with the
// new-row line, and every result line whole, its cells in columns: the longest verdicts
// included, so the lashings are made too weak for any check to pass.
TEST_F(TessalyFormsTest, DefaultSizeShowsTheWholeResult)
{
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    // The layout checks below hold for this default size of 750 x 600.
    ASSERT_EQ(main->size(), QSize(750, 600));
    for (const char* command : {"NewAdvanced", "NewAlternative"}) {
        SCOPED_TRACE(command);
        main->SetDirty(false);
        main->ExecuteCommand(command);
        FillParticulars(Form());
        for (int row = 0; row < 5; ++row)
            SetCell(Model(), row, "colMSL", 1.0);
        // The 50 ms wait lets pending layout events run before anything is measured.
        QTest::qWait(50); // layouts settle
        auto* result = Form()->findChild<QTextEdit*>("txtResult");
        // The result has 11 lines, indexed 0 to 10 below.
        ASSERT_EQ(result->document()->blockCount(), 11);
        EXPECT_TRUE(Result().contains("NOT O.K.  Place More Lashing On Fwd/Side."));
        // A scroll bar maximum of 0 means the content fits without scrolling.
        EXPECT_EQ(result->verticalScrollBar()->maximum(), 0) << "result lines cut at the bottom";
        EXPECT_EQ(result->horizontalScrollBar()->maximum(), 0) << "result lines cut at the right";
        EXPECT_EQ(Form()->Grid()->verticalScrollBar()->maximum(), 0) << "grid rows cut";

        // Where each tab-separated cell of a line starts on the screen.
        std::vector<std::vector<int>> starts;
        for (QTextBlock b = result->document()->begin(); b.isValid(); b = b.next()) {
            std::vector<int> x;
            const QString text = b.text();
            // A cell starts at index 0 or at the first non-tab character after a tab. For
            // "a\t\tb", the starts are at 0 and 3. Each x position is read from the first layout
            // line and rounded to whole pixels.
            for (int i = 0; i < text.size(); ++i)
                if (i == 0 || (text[i] != '\t' && text[i - 1] == '\t'))
                    x.push_back(qRound(b.layout()->lineAt(0).cursorToX(i)));
            starts.push_back(x);
        }
        // Accelerations (and the correction factor) in one column, forces in another;
        // the six balance lines with their values, conditions and verdicts in four.
        for (int line : {0, 2, 3})
            EXPECT_EQ(starts[line][1], starts[1][1]) << "line " << line;
        for (int line : {2, 3})
            EXPECT_EQ(starts[line], starts[1]) << "line " << line;
        for (int line = 6; line <= 10; ++line)
            EXPECT_EQ(starts[line], starts[5]) << "line " << line;
        EXPECT_EQ(starts[5].size(), 4u);
    }
}

// A key that would take a number outside its limits is refused, and the refusal shows
// the allowed values beside the editor; nothing is silently changed into another value.
TEST_F(TessalyFormsTest, LimitsAreShownWhenAKeyIsRefused)
{
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    main->ExecuteCommand("NewAdvanced");
    auto* grid = Form()->Grid();
    grid->setFocus();
    // The number-of-lashings column allows 0 to 200.
    grid->setCurrentIndex(Model()->index(0, Model()->ColumnByName("colNumber")));
    grid->edit(grid->currentIndex());
    auto* number = qobject_cast<shell::TSpinEdit*>(grid->focusWidget());
    ASSERT_NE(number, nullptr);
    number->selectAll();
    // Keys "2" and "5" give 25. Then "0" would make 250, above 200, so it is refused, and the
    // limits are shown in a tooltip.
    QTest::keyClicks(number, "250");
    EXPECT_EQ(number->LastRefusal(), "Allowed values: 0 to 200");
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Allowed values: 0 to 200");
    QTest::keyClick(number, Qt::Key_Return);
    // Return commits 25, the value left after the refusal.
    EXPECT_EQ(Cell(0, "colNumber"), "25"); // what the user saw as typed, the refusal shown
    QToolTip::hideText();

    auto* length = Form()->findChild<shell::TNumberEdit*>("txtShipLength");
    length->setFocus();
    length->selectAll();
    // The minus key is refused, because the length has a minimum of 0. The document value stays 0.
    QTest::keyClick(length, Qt::Key_Minus);
    EXPECT_FALSE(Shown("txtShipLength").startsWith('-')) << Shown("txtShipLength").toStdString();
    EXPECT_EQ(length->LastRefusal(), "Allowed values: 0 or more");
    EXPECT_EQ(QToolTip::text(), "Allowed values: 0 or more");
    EXPECT_EQ(Form()->Document().Particulars.ShipLength, 0);

    // GM may be negative: its minus sign is taken.
    auto* gm = Form()->findChild<shell::TNumberEdit*>("txtShipGM");
    gm->setFocus();
    gm->selectAll();
    // GM has no lower limit, so "-0.5" is taken whole and nothing is refused.
    QTest::keyClicks(gm, "-0.5");
    EXPECT_EQ(Form()->Document().Particulars.ShipGM, -0.5);
    EXPECT_EQ(gm->LastRefusal(), "");
}

// Each method is saved, closed and reopened. The reopened form must show the same rows,
// particulars and result.
TEST_F(TessalyFormsTest, SaveAndReopenBothMethods)
{
    for (const char* command : {"NewAdvanced", "NewAlternative"}) {
        SCOPED_TRACE(command);
        main->ExecuteCommand(command);
        FillParticulars(Form());
        if (std::string(command) == "NewAdvanced")
            FillAdvancedRows(Model());
        else
            FillAlternativeRows(Model());
        QString result = Result();
        ASSERT_FALSE(result.isEmpty());
        int rows = Model()->rowCount();

        // The temporary file is named after the command, for example NewAdvanced.tyx. FileAnswers
        // gives the fake platform that path as the file dialog's answer.
        std::string file = Temp(std::string(command) + ".tyx");
        platform.FileAnswers = {file};
        main->ExecuteCommand("Save");
        EXPECT_EQ(Caption(), QString::fromStdString("Tessaly - " + std::string(command) + ".tyx"));
        main->ExecuteCommand("Close");
        // With no document, the caption is the bare program name and the method status is empty.
        EXPECT_EQ(Caption(), "Tessaly");
        EXPECT_EQ(main->StatusText(1), "");

        platform.FileAnswers = {file};
        main->ExecuteCommand("Open");
        ASSERT_NE(Form(), nullptr);
        EXPECT_EQ(Caption(), QString::fromStdString("Tessaly - " + std::string(command) + ".tyx"));
        EXPECT_EQ(main->StatusText(0), "Ready...");
        EXPECT_EQ(Model()->rowCount(), rows);
        EXPECT_EQ(Form()->findChild<QComboBox*>("cmbVertical")->currentText(), "Deck Low");
        EXPECT_EQ(Form()->findChild<QLineEdit*>("txtShipName")->text(), "MV Example Trader");
        EXPECT_EQ(Shown("txtShipLength"), "150.00 m");
        // The result matches the one from before saving, because the document is recalculated on
        // opening.
        EXPECT_EQ(Result(), result); // recalculated after opening

        // Calculate marks the document changed, so the caption gets '*', while the status stays
        // "Ready...".
        main->ExecuteCommand("Calculate");
        EXPECT_EQ(main->StatusText(0), "Ready...");
        EXPECT_EQ(Caption(), QString::fromStdString("Tessaly - " + std::string(command) + ".tyx*"));
        // The changed mark is cleared so the next turn's New command starts cleanly.
        main->SetDirty(false);
    }
}

TEST_F(TessalyFormsTest, OpenOfAnUnknownMethodLeavesNoDocument)
{
    // The method text is compared exactly.
    std::string file = Temp("lower-case.tyx");
    main->ExecuteCommand("NewAdvanced");
    platform.FileAnswers = {file};
    main->ExecuteCommand("Save");
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    // The saved file has the method as ">Advanced<". Only its case is changed, to test the exact
    // comparison.
    text.replace(text.find(">Advanced<"), 10, ">advanced<");
    std::ofstream(file, std::ios::binary) << text;

    platform.Messages.clear();
    platform.FileAnswers = {file};
    main->ExecuteCommand("Open");
    ASSERT_EQ(platform.Messages.size(), 1u);
    // The message joins the load failure and the reason with "\n\r", and names the file twice.
    EXPECT_EQ(platform.Messages[0].Text,
              "Can't load file: " + file + "\n\rUnknown calculation method \"advanced\" in file: " + file);
    // The failed open leaves no form, no method status and no file in the caption.
    EXPECT_EQ(main->frmBase(), nullptr);
    EXPECT_EQ(main->StatusText(1), "");
    EXPECT_EQ(Caption(), "Tessaly");
}

TEST_F(TessalyFormsTest, RowDeletionAsksAndMarksChanged)
{
    main->ExecuteCommand("NewAdvanced");
    FillParticulars(Form());
    main->SetDirty(false);
    auto* grid = Form()->Grid();
    grid->setCurrentIndex(Model()->index(1, 0));

    // A Cancel answer to "Delete record?" deletes nothing and leaves the document unchanged.
    platform.Answers = {TMsgResult::Cancel};
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Model()->rowCount(), 6);
    EXPECT_EQ(platform.Messages.back().Text, "Delete record?");
    EXPECT_EQ(Caption(), "Tessaly - Untitled.tyx");

    platform.Answers = {TMsgResult::OK};
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Model()->rowCount(), 5);
    // The deleted row's 90.0 is gone from the total: 450.0 - 90.0 = 360.0.
    EXPECT_EQ(Form()->Grid()->Footer()->TextOf(Model()->ColumnByName("colMSL")), "360.0");
    EXPECT_EQ(Caption(), "Tessaly - Untitled.tyx*");
    EXPECT_EQ(Result(), CoreResult(static_cast<TfrmAdvanced*>(Form())->Advanced()));

    // The new-row line is not a row to delete.
    grid->setCurrentIndex(Model()->index(Model()->NewRowLine(), 0));
    // On the new-row line, Ctrl+Delete asks nothing and removes nothing, so the message count and
    // the row count stay the same.
    size_t shown = platform.Messages.size();
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(platform.Messages.size(), shown);
    EXPECT_EQ(Model()->rowCount(), 5);
}

TEST_F(TessalyFormsTest, ReportCommandsRefillTheReportTableFirst)
{
    struct Case {
        const char* newCommand;
        const char* reportCommand;
        const char* message;
    };
    // No template is copied into the templates folder here, so each report command stops with the
    // missing-file message and an OK button.
    const Case cases[] = {
        {"NewAdvanced", "PreviewReport", "Unable to find 'RepTessalyAdv.fr3' file."},
        {"NewAdvanced", "ExportReport", "Unable to find 'RepTessalyAdv.fr3' file."},
        {"NewAlternative", "PrintReport", "Unable to find 'RepTessalyAlt.fr3' file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.newCommand) + " " + c.reportCommand);
        main->SetDirty(false);
        main->ExecuteCommand(c.newCommand);
        // One row is added. tblData then holding 6 rows shows the report table was refilled from
        // the grid before the missing template stopped the command.
        SetCell(Model(), 5, "colType", "Added row");
        platform.Messages.clear();
        main->ExecuteCommand(c.reportCommand);
        ASSERT_EQ(platform.Messages.size(), 1u);
        EXPECT_EQ(platform.Messages[0].Text, c.message);
        EXPECT_EQ(platform.Messages[0].Buttons, shell::TMsgButtons::OK);
        EXPECT_EQ(Form()->tblData().Rows.size(), 6u);
    }
}

// The report commands feed the report engine: the worked example exported through the
// shipped templates shows the particulars, the lashing rows and the verdicts.
TEST_F(TessalyFormsTest, ExportedReportShowsTheDocument)
{
    struct Case {
        const char* newCommand;
        const char* templateName;
        const char* rowText; // a lashing cell that only the dataset can have supplied
    };
    const Case cases[] = {{"NewAdvanced", "RepTessalyAdv.fr3", "PORT->FWD"},
                          {"NewAlternative", "RepTessalyAlt.fr3", "STBD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newCommand);
        // The shipped template is copied into the program's templates folder, overwriting any
        // copy. It is removed at the end of each case.
        std::string folder = main->Folders().TemplatesFolder;
        std::filesystem::copy_file(std::string(ORVANEL_TEMPLATES) + "/" + c.templateName, folder + c.templateName,
                                   std::filesystem::copy_options::overwrite_existing);
        main->SetDirty(false);
        main->ExecuteCommand(c.newCommand);
        FillParticulars(Form());
        if (std::string(c.newCommand) == "NewAdvanced")
            FillAdvancedRows(Model());
        else
            FillAlternativeRows(Model());
        std::string out = Temp(std::string(c.newCommand) + ".txt");
        platform.Messages.clear();
        platform.FileAnswers = {out};
        main->ExecuteCommand("ExportReport");
        EXPECT_TRUE(platform.Messages.empty()) << platform.Messages.front().Text;
        std::ifstream in(out, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // The name, the cargo, the formatted length, a row cell and the verdict must all appear in
        // the exported text.
        for (const char* expected : {"MV Example Trader", "Transformer on skids", "150.00 m", c.rowText, "O.K."})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << " missing in\n" << text;
        // Opened records the files the fake platform was asked to open. Its last entry is the
        // exported file.
        EXPECT_EQ(platform.Opened.back(), out); // the exported file is opened afterwards
        std::filesystem::remove(folder + c.templateName);
    }
}

} // namespace
