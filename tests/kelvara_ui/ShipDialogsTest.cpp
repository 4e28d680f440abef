// The new-ship wizard, the ship tables editor and the ship manager, headless: values typed
// into their controls (found by objectName), grid edits as a cell's editor posts them,
// answers from the scripted platform, and the ship files they leave in a Data folder.

#include "kelvara/core/DataModule.h"
#include "kelvara/core/HydrostaticPaste.h"
#include "kelvara/ui/FormManager.h"
#include "kelvara/ui/FormShipTables.h"
#include "kelvara/ui/FormWizard.h"
#include "kelvara/ui/HydrostaticCurves.h"
#include "kelvara/ui/KelvaraProgram.h"
#include "kelvara/ui/ShipGrid.h"

#include "tests/common/PlatformFake.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TestFiles.h"

#include "kelvara/core/Program.h"
#include "shell/ui/FormMain.h"
#include "shell/ui/NumberEdit.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

namespace fs = std::filesystem;
using namespace kelvara;
using shell::TMsgResult;
using shell::TMsgType;
using testing_support::ReadBytes;

namespace {

// Builds the path of a fixture under the kelvara subfolder of the test data root given by
// ORVANEL_TEST_DATA; the name is appended as given, with no check that the file exists.
std::string Data(const std::string& name)
{
    return std::string(ORVANEL_TEST_DATA) + "/kelvara/" + name;
}

// Searches every descendant of parent for a control of type T with that objectName. A missing
// control is recorded as a non-fatal failure and nullptr comes back, so the test keeps running and
// its later checks are still reported.
template <class T>
T* Find(QWidget* parent, const char* name)
{
    T* w = parent->findChild<T*>(name);
    if (!w)
        ADD_FAILURE() << "no control " << name;
    return w;
}

// Puts the whole text in at once through setText rather than key by key. Surrounding spaces such
// as "  Ocean Star  " therefore reach the dialog exactly as given.
void Type(QWidget* dialog, const char* name, const QString& text)
{
    Find<QLineEdit>(dialog, name)->setText(text);
}

// Numeric fields take this overload. Integer literals such as 120 choose it too, because int
// converts to double by a standard conversion and to QString by none.
void Type(QWidget* dialog, const char* name, double value)
{
    Find<shell::TNumberEdit>(dialog, name)->setValue(value);
}

// QAbstractButton::click emits clicked at once and checks a radio button, so an OK handler runs to
// its end before the next line. Any question it asks is answered from the fake platform's Answers.
void Click(QWidget* dialog, const char* name)
{
    auto* b = Find<QAbstractButton>(dialog, name);
    if (b)
        b->click();
}

// Reads the horizontal header caption of the column the model finds under that name, so the checks
// do not depend on column positions.
QString Header(TShipTableModel* model, const char* column)
{
    return model->headerData(model->ColumnByName(column), Qt::Horizontal).toString();
}

// Reads the hint text the model keeps for the named column.
QString HintOf(TShipTableModel* model, const char* column)
{
    return model->Hint(model->ColumnByName(column));
}

// The grid's cell editor ending its edit: what a typed value does to the table.
void Edit(TShipTableModel* model, int row, const char* column, const QVariant& value)
{
    // ASSERT_TRUE in a void helper returns only from the helper. A refused setData is recorded as
    // fatal, but the calling test goes on from its next line.
    ASSERT_TRUE(model->setData(model->index(row, model->ColumnByName(column)), value));
}

// Joins every shown message text with "|" after each. It only serves as extra output when a
// message count check fails.
std::string Texts(const std::vector<shell::TScriptedPlatform::TShown>& shown)
{
    std::string all;
    for (const auto& m : shown)
        all += m.Text + "|";
    return all;
}

// Each test gets a fresh temporary folder as its Data folder, and a fake platform that records
// what the dialogs show and answers from a script. platform_ is declared first, so it is built
// before the folder and torn down after it.
class ShipDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty path would turn data_ into "/", and every ship file would then be written at
        // the filesystem root.
        ASSERT_FALSE(folder_.Path().empty());
        // data_ keeps a trailing separator so that file names append directly, as in data_ +
        // "Alpha.xml".
        data_ = folder_.Path() + "/";
    }

    // A ship of the worked example under another name and MctType.
    std::string WriteShip(const std::string& fileName, int mctType)
    {
        // Loads the worked example, changes only the first options row's MctType, and saves all
        // tables under fileName in the test folder. The full path is returned so that editors can
        // open it.
        TDM dm;
        dm.FillAllTables(Data("WorkedExample.xml"));
        dm.tblOptions.front().MctType = mctType;
        dm.SaveAllTables(data_ + fileName);
        return data_ + fileName;
    }

    // Collects every message (Text, Caption, Type, Buttons, DefaultButton) and every open-file
    // dialog. Answers and FileAnswers are handed out in order, one per question.
    testing_support::TPlatformFake platform_;
    // Its Path() is the folder every wizard and manager in the test is given as the Data folder.
    testing_support::TTempFolder folder_;
    std::string data_;
};

// ---------------------------------------------------------------------------------------
// Wizard: checks on OK, the file it writes

TEST_F(ShipDialogs, WizardRefusesZeroValuesWithOneErrorBox)
{
    // Each row is one OK press. Errors is the exact text of the single error box: "Errors:" and
    // then one "* " line per refused field, each ending in CRLF, in the order name, LBP, Light
    // Ship, density. The first row refuses all of the first three. The second shows that a name of
    // spaces counts as empty. The last shows that only zero is refused: Light Ship -1 adds no
    // line.
    struct TCase {
        const char* Name;
        double LBP, LightShip, Density;
        std::string Errors;
    } cases[] = {
        {"", 0, 0, 1.025,
         "Errors:\r\n* Vessel name is required.\r\n* LBP must be greater then 0\r\n* Light Ship must be greater then 0\r\n"},
        {"   ", 120, 5000, 1.025, "Errors:\r\n* Vessel name is required.\r\n"},
        {"Ocean Star", 120, 5000, 0, "Errors:\r\n* Table Density must be greater then 0\r\n"},
        {"Ocean Star", 0, -1, 1.025, "Errors:\r\n* LBP must be greater then 0\r\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Errors);
        // Messages collects across wizards, so it is cleared for each case, and the count of
        // exactly one belongs to this OK alone.
        platform_.Messages.clear();
        // A new wizard for each case keeps values typed in one case out of the next.
        TfrmWizard wizard(data_);
        Type(&wizard, "txtShipName", c.Name);
        Type(&wizard, "txtLBP", c.LBP);
        Type(&wizard, "txtLightShip", c.LightShip);
        Type(&wizard, "txtDensity1", c.Density);
        Click(&wizard, "btnOK");
        ASSERT_EQ(platform_.Messages.size(), 1u);
        EXPECT_EQ(platform_.Messages[0].Text, c.Errors);
        EXPECT_EQ(platform_.Messages[0].Type, TMsgType::Error);
        EXPECT_EQ(wizard.result(), QDialog::Rejected);
        // A refused OK writes nothing, so the Data folder stays empty.
        EXPECT_TRUE(fs::is_empty(folder_.Path()));
    }
}

TEST_F(ShipDialogs, WizardOpensOnHelpWithSampleRowsAndMetricCaptions)
{
    TfrmWizard wizard(data_);
    EXPECT_EQ(wizard.windowTitle(), "Wizard");
    EXPECT_EQ(wizard.minimumSize(), QSize(698, 496));
    QTabWidget* pages = wizard.Pages();
    EXPECT_EQ(pages->tabPosition(), QTabWidget::West);
    QStringList tabs;
    for (int i = 0; i < pages->count(); ++i)
        tabs << pages->tabText(i);
    EXPECT_EQ(tabs, QStringList({"&General", "&Particulars Table", "Op&tions Table", "&Hydrostatic Table",
                                 "&Ballast Table", "C&urves", "H&elp"}));
    // The wizard opens on its last tab, Help, not on General.
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "H&elp");
    EXPECT_TRUE(Find<kelvara::TSvgPicture>(&wizard, "imgHelp")->IsLoaded());
    EXPECT_TRUE(Find<kelvara::TSvgPicture>(&wizard, "imgStrip")->IsLoaded());

    const TDM& ship = wizard.Ship();
    // A new ship starts with ten sample hydrostatic rows and ten sample ballast tanks, named "Tank
    // No.1" to "Tank No.10".
    ASSERT_EQ(ship.tblHydrostatic.size(), 10u);
    ASSERT_EQ(ship.tblballast.size(), 10u);
    EXPECT_DOUBLE_EQ(ship.tblHydrostatic[9].Draft, 9.1);
    EXPECT_EQ(ship.tblballast[0].Tank, "Tank No.1");
    EXPECT_EQ(ship.tblballast[9].Tank, "Tank No.10");
    EXPECT_DOUBLE_EQ(ship.tblballast[9].Capacity, 100);
    // Before any unit is chosen, the captions are metric with M.C.T. in tm/cm, the same state as
    // the first row of the unit switch cases, where MctType is 0.
    EXPECT_EQ(Header(wizard.HydrostaticModel(), "colMCT"), "M.C.T. [tm/cm]");
    EXPECT_EQ(Header(wizard.BallastModel(), "colCapacity"), "Capacity [m3]");
    EXPECT_EQ(Find<QRadioButton>(&wizard, "rbTmPerCm")->text(), "In tons meters/centimeter [ tm/cm ]");
    EXPECT_DOUBLE_EQ(Find<shell::TNumberEdit>(&wizard, "txtDensity1")->value(), 1.025);
}

TEST_F(ShipDialogs, WizardWritesTrimmedNameAbsoluteValuesAndReplacesAShipOfThatNameOnlyWhenTold)
{
    // Any bytes will do here; the test only needs a file already at the name the wizard will
    // choose.
    std::ofstream(data_ + "Ocean Star.xml") << "an older ship";
    TfrmWizard wizard(data_);
    Type(&wizard, "txtShipName", "  Ocean Star  ");
    // A negative LBP is typed on purpose. The written file must match the expected fixture byte
    // for byte, and the test name says that absolute values are written.
    Type(&wizard, "txtLBP", -120);
    Type(&wizard, "txtLightShip", 5000);
    Click(&wizard, "rbBoxShaped");
    Click(&wizard, "rbFromAmidships");

    // No (also the default) goes back to the wizard with nothing written; Yes replaces.
    platform_.Answers = {TMsgResult::No, TMsgResult::Yes};
    // The first OK takes the scripted No. The question is asked before anything is written, so the
    // older file is still intact afterwards.
    Click(&wizard, "btnOK");
    ASSERT_EQ(platform_.Messages.size(), 1u) << Texts(platform_.Messages);
    EXPECT_EQ(platform_.Messages[0].Text, "A ship named \"Ocean Star\" exists. Replace it?");
    EXPECT_EQ(platform_.Messages[0].Buttons, shell::TMsgButtons::YesNo);
    EXPECT_EQ(platform_.Messages[0].DefaultButton, TMsgResult::No);
    EXPECT_EQ(ReadBytes(data_ + "Ocean Star.xml"), "an older ship");
    // ShipFile stays empty until a ship has been written.
    EXPECT_TRUE(wizard.ShipFile().empty());
    // After No the wizard keeps the name exactly as typed, spaces included, so a second OK uses
    // the same input.
    EXPECT_EQ(Find<QLineEdit>(&wizard, "txtShipName")->text(), "  Ocean Star  ");

    // The second OK asks the same question again and takes Yes. The answer to the first question
    // is not remembered.
    Click(&wizard, "btnOK");
    ASSERT_EQ(platform_.Messages.size(), 3u) << Texts(platform_.Messages);
    EXPECT_EQ(platform_.Messages[1].Text, platform_.Messages[0].Text);
    // The success message quotes the name as typed, with its spaces, while the file is named from
    // the trimmed name, "Ocean Star.xml".
    EXPECT_EQ(platform_.Messages[2].Text, "New ship \"  Ocean Star  \" was created successfully.");
    EXPECT_EQ(platform_.Messages[2].Type, TMsgType::Information);
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(wizard.ShipFile(), data_ + "Ocean Star.xml");
    EXPECT_EQ(ReadBytes(data_ + "Ocean Star.xml"), ReadBytes(Data("WizardShip.expected.xml")));
}

TEST_F(ShipDialogs, WizardSaysPlainlyWhenTheNameCannotNameAFile)
{
    for (const char* name : {"M/V Star", "Star: II", "Back\\slash", "Star?"}) {
        SCOPED_TRACE(name);
        platform_.Messages.clear();
        TfrmWizard wizard(data_);
        Type(&wizard, "txtShipName", name);
        Type(&wizard, "txtLBP", 120);
        Type(&wizard, "txtLightShip", 5000);
        Click(&wizard, "btnOK");
        ASSERT_EQ(platform_.Messages.size(), 1u);
        EXPECT_EQ(platform_.Messages[0].Text.rfind("The ship name \"", 0), 0u) << platform_.Messages[0].Text;
        EXPECT_NE(platform_.Messages[0].Text.find("cannot name its ship file"), std::string::npos);
        EXPECT_EQ(wizard.result(), QDialog::Rejected);
        EXPECT_TRUE(fs::is_empty(folder_.Path()));
    }
}

TEST_F(ShipDialogs, AFileThatCannotBeWrittenKeepsTheWizardOpen)
{
    // With a directory at the file's path, the wizard's write fails and the error path runs.
    fs::create_directory(data_ + "Ocean Star.xml"); // a folder where the file would go
    TfrmWizard wizard(data_);
    Type(&wizard, "txtShipName", "Ocean Star");
    Type(&wizard, "txtLBP", 120);
    Type(&wizard, "txtLightShip", 5000);
    Click(&wizard, "btnOK");
    ASSERT_EQ(platform_.Messages.size(), 1u);
    EXPECT_EQ(platform_.Messages[0].Caption, "Kelvara");
    EXPECT_EQ(platform_.Messages[0].Type, TMsgType::Error);
    // Only the start of the text is fixed; what follows "Cannot create file" is not checked.
    EXPECT_EQ(platform_.Messages[0].Text.rfind("Cannot create file", 0), 0u) << platform_.Messages[0].Text;
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    // After the failure the dialog stays open with the typed name, so the user can change it and
    // press OK again.
    EXPECT_EQ(Find<QLineEdit>(&wizard, "txtShipName")->text(), "Ocean Star");
}

// ---------------------------------------------------------------------------------------
// Unit switch

TEST_F(ShipDialogs, UnitSwitchSetsCaptionsHintsMctGroupAndTheMctTypeWritten)
{
    // The clicks are made in order on a fresh wizard. The fourth and fifth rows show that the tm/m
    // choice made before Imperial comes back with Metric (MctType 1), while without it Metric
    // gives 0. Imperial after tm/m gives 2 and hides the MCT group.
    struct TCase {
        std::vector<const char*> Clicks;
        int MctType;
        bool MctShown;
        const char* MctCaption;
        const char* DraftCaption;
        const char* LbpSuffix;
    } cases[] = {
        {{}, 0, true, "M.C.T. [tm/cm]", "Draft [m]", " m"},
        {{"rbTmPerM"}, 1, true, "M.C.T. [tm/m]", "Draft [m]", " m"},
        {{"rbTmPerM", "rbImperial"}, 2, false, "M.C.T. [tft/in]", "Draft [ft]", " ft"},
        {{"rbImperial", "rbMetric"}, 0, true, "M.C.T. [tm/cm]", "Draft [m]", " m"},
        {{"rbTmPerM", "rbImperial", "rbMetric"}, 1, true, "M.C.T. [tm/m]", "Draft [m]", " m"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.MctCaption + std::string(" after ") + std::to_string(c.Clicks.size()) + " clicks");
        platform_.Messages.clear();
        // Without this, each case after the first would find "Units.xml" from the case before and
        // meet the replace question.
        fs::remove(data_ + "Units.xml"); // a new ship each time, not a replaced one
        TfrmWizard wizard(data_);
        for (const char* name : c.Clicks)
            Click(&wizard, name);
        EXPECT_EQ(wizard.MctType(), c.MctType);
        // isHidden is used rather than isVisible because the wizard is never shown, and isVisible
        // is false for every child of a hidden window.
        EXPECT_EQ(!Find<QGroupBox>(&wizard, "gbMCT")->isHidden(), c.MctShown);
        EXPECT_EQ(Header(wizard.HydrostaticModel(), "colMCT"), c.MctCaption);
        EXPECT_EQ(Header(wizard.HydrostaticModel(), "colDraft"), c.DraftCaption);
        EXPECT_EQ(Find<shell::TNumberEdit>(&wizard, "txtLBP")->suffix(), c.LbpSuffix);
        Type(&wizard, "txtShipName", "Units");
        Type(&wizard, "txtLBP", 120);
        Type(&wizard, "txtLightShip", 5000);
        Click(&wizard, "btnOK");
        TDM written;
        // The MctType is read back from the written file, so the test checks what was saved, not
        // only what the dialog holds.
        written.FillAllTables(data_ + "Units.xml");
        EXPECT_EQ(written.tblOptions.front().MctType, c.MctType);
    }
}

TEST_F(ShipDialogs, ImperialCaptionsAndHintsOfEveryColumn)
{
    TfrmWizard wizard(data_);
    Click(&wizard, "rbImperial");
    TShipTableModel* h = wizard.HydrostaticModel();
    TShipTableModel* b = wizard.BallastModel();
    EXPECT_EQ(Header(b, "colCapacity"), "Capacity [ft3]");
    EXPECT_EQ(HintOf(b, "colCapacity"), "Tank capacity [cubic feet]");
    EXPECT_EQ(Header(b, "colTank"), "Tank");
    EXPECT_EQ(HintOf(h, "colTPC"), "Tons per inch immersion [tons/inch]");
    EXPECT_EQ(Header(h, "colTPC"), "T.P.I. [t/in]");
    EXPECT_EQ(HintOf(h, "colLCF"), "Longitudinal center of flotation from aft perpendicular [feet]");
    EXPECT_EQ(Header(h, "colAftPPDist"), "AftPP_Dist [ft]");
    // The expected hint is the exact text, "\n\r" line break included.
    EXPECT_EQ(HintOf(h, "colMidPPDist"),
              "Distance from amidships perpendicular till amidships draft mark [feet].\n\r"
              "If draft mark is forward of amidships type positive value.");
    // Switching back to Metric turns the hints back to meters, so hints follow the current units
    // and are not fixed when the wizard is built.
    Click(&wizard, "rbMetric");
    EXPECT_EQ(HintOf(h, "colFwdPPDist"),
              "Distance from fore perpendicular till fore draft mark [meters].\n\r"
              "If draft mark is forward of fore perpendicular type positive value.");
    EXPECT_EQ(HintOf(h, "colMCT"), "Moment to change trim one centimeter [tons meters/centimeter]");
}

// ---------------------------------------------------------------------------------------
// Editor

TEST_F(ShipDialogs, EditorShowsAShipOfMctTypeOneAsMetricTmPerMetre)
{
    // MctType 1 must load as Metric with tm/m checked.
    const std::string path = WriteShip("Metre Ship.xml", 1);
    TfrmShipTables editor(nullptr, path);
    ASSERT_TRUE(editor.Loaded());
    EXPECT_EQ(editor.windowTitle(), "Ship Tables");
    EXPECT_EQ(editor.minimumSize(), QSize(676, 496));
    // Unlike the wizard, which opens on Help, the editor opens on the Options Table tab.
    EXPECT_EQ(editor.Pages()->tabText(editor.Pages()->currentIndex()), "Op&tions Table");
    EXPECT_TRUE(Find<QRadioButton>(&editor, "rbMetric")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(&editor, "rbTmPerM")->isChecked());
    EXPECT_EQ(Find<QRadioButton>(&editor, "rbTmPerM")->text(), "In tons meters/meter [ t m/m ]");
    EXPECT_TRUE(Find<QRadioButton>(&editor, "rbFromAmidships")->isChecked());
    EXPECT_EQ(Header(editor.HydrostaticModel(), "colMCT"), "M.C.T. [tm/m]");
    EXPECT_EQ(Find<QLineEdit>(&editor, "txtShipName")->text(), "Worked Example");
    EXPECT_DOUBLE_EQ(Find<shell::TNumberEdit>(&editor, "txtLBP")->value(), 100);
    // The worked example has two hydrostatic rows. rowCount counts one more for the empty line
    // where a new row is typed.
    EXPECT_EQ(editor.HydrostaticModel()->rowCount(), 2 + 1); // and the new-row line
    // A ship that loads cleanly shows no message at all.
    EXPECT_TRUE(platform_.Messages.empty());
}

TEST_F(ShipDialogs, EditorSavesInPlaceAndARenameKeepsTheFileName)
{
    // The file is named like the fixture, so a rename can be told apart from a new file.
    const std::string path = WriteShip("WorkedExample.xml", 0);
    {
        TfrmShipTables editor(nullptr, path);
        Type(&editor, "txtShipName", " Renamed Star ");
        // A negative light ship is typed; 9800 is expected in the saved file.
        Type(&editor, "txtLightShip", -9800);
        Click(&editor, "btnOK");
        ASSERT_EQ(platform_.Messages.size(), 1u) << Texts(platform_.Messages);
        // The message quotes the name untrimmed, while the saved ShipName is trimmed.
        EXPECT_EQ(platform_.Messages[0].Text, "The ship \" Renamed Star \" was successfully updated.");
        EXPECT_EQ(editor.result(), QDialog::Accepted);
    }
    TDM saved;
    saved.FillAllTables(path);
    EXPECT_EQ(saved.tblParticulars.front().ShipName, "Renamed Star");
    EXPECT_DOUBLE_EQ(saved.tblParticulars.front().LightShip, 9800);
    EXPECT_EQ(saved.tblHydrostatic.size(), 2u);
    EXPECT_EQ(saved.tblballast.size(), 2u);
    // The manager lists only the original file name: renaming the ship neither renames the file
    // nor adds one.
    TfrmManager manager(data_);
    EXPECT_EQ(manager.Ships(), std::vector<std::string>({"WorkedExample.xml"}));
}

// A ship saved meanwhile by another editor or program is not saved over unasked: No
// keeps the other's file and the editor open; Yes saves.
TEST_F(ShipDialogs, EditorAsksBeforeSavingOverAShipChangedOnDisk)
{
    const std::string path = WriteShip("Shared.xml", 0);
    TfrmShipTables editor(nullptr, path);
    ASSERT_TRUE(editor.Loaded());
    // A CRLF is appended, so the file on disk now differs from the one the editor loaded.
    const std::string theirs = ReadBytes(path) + "\r\n";
    // Binary mode and trunc leave exactly the bytes of theirs on disk, with no newline
    // translation.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << theirs;
    platform_.Answers = {shell::TMsgResult::No};
    Click(&editor, "btnOK");
    ASSERT_EQ(platform_.Messages.size(), 1u) << Texts(platform_.Messages);
    EXPECT_EQ(platform_.Messages[0].Text, path + " has changed on disk since it was opened. Overwrite it?");
    EXPECT_EQ(platform_.Messages[0].Buttons, shell::TMsgButtons::YesNo);
    EXPECT_EQ(platform_.Messages[0].DefaultButton, shell::TMsgResult::No);
    EXPECT_EQ(ReadBytes(path), theirs);
    // EXPECT_NE is used because a dialog that is still open has no Accepted result yet.
    EXPECT_NE(editor.result(), QDialog::Accepted);

    platform_.Answers = {shell::TMsgResult::Yes};
    Click(&editor, "btnOK");
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    // After Yes the editor's own tables replace the other file's bytes.
    EXPECT_NE(ReadBytes(path), theirs);
}

TEST_F(ShipDialogs, EditorKeepsAnImperialShipInFeetAndSavesUnitsOnly)
{
    // MctType 3 has to load as Imperial with the MCT group hidden, and an unchanged save keeps it
    // at 3.
    const std::string path = WriteShip("Feet.xml", 3);
    TfrmShipTables editor(nullptr, path);
    EXPECT_TRUE(Find<QRadioButton>(&editor, "rbImperial")->isChecked());
    EXPECT_TRUE(Find<QGroupBox>(&editor, "gbMCT")->isHidden());
    Click(&editor, "btnOK");
    TDM saved;
    saved.FillAllTables(path);
    EXPECT_EQ(saved.tblOptions.front().MctType, 3);
    // Switching units changes the captions and the MctType, never the numbers.
    TDM before = saved;
    TfrmShipTables again(nullptr, path);
    Click(&again, "rbMetric");
    Click(&again, "btnOK");
    TDM after;
    after.FillAllTables(path);
    // Metric with no MCT choice clicked writes MctType 0. LBP and MCT keep their values, so no
    // conversion between feet and meters takes place.
    EXPECT_EQ(after.tblOptions.front().MctType, 0);
    EXPECT_DOUBLE_EQ(after.tblHydrostatic[1].MCT, before.tblHydrostatic[1].MCT);
    EXPECT_DOUBLE_EQ(after.tblParticulars.front().LBP, before.tblParticulars.front().LBP);
}

TEST_F(ShipDialogs, AShipThatCannotBeLoadedIsNamedAndNotEdited)
{
    // A ship file that lacks its LBP cannot be loaded.
    fs::copy_file(Data("ShipMissingLBP.xml"), data_ + "Broken.xml");
    const std::string before = ReadBytes(data_ + "Broken.xml");
    TfrmShipTables editor(nullptr, data_ + "Broken.xml");
    // The editor reports the load failure in a single error box and shows nothing as loaded.
    EXPECT_FALSE(editor.Loaded());
    ASSERT_EQ(platform_.Messages.size(), 1u);
    EXPECT_EQ(platform_.Messages[0].Caption, "Kelvara");
    EXPECT_EQ(platform_.Messages[0].Type, TMsgType::Error);
    // The file is byte for byte unchanged: the editor does not write to a ship it could not load.
    EXPECT_EQ(ReadBytes(data_ + "Broken.xml"), before);
}

// ---------------------------------------------------------------------------------------
// Grids

TEST_F(ShipDialogs, HydrostaticRowsPostAtCellEndInDraughtOrderAndWaitForRequiredValues)
{
    TfrmWizard wizard(data_);
    TShipTableModel* m = wizard.HydrostaticModel();
    // In Fatal mode the tester checks the model's rows and change signals on every change during
    // the test, and stops at the first broken rule.
    QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto* grid = Find<TShipGridView>(&wizard, "gvHydrostatic");
    // The reference shows which rows have been posted into the ship's table, as opposed to the row
    // in edit.
    const std::vector<THydrostaticRow>& rows = wizard.Ship().tblHydrostatic;

    // A new row with only its draught stays in edit below the table.
    Edit(m, m->NewRowLine(), "colDraft", 4.5);
    // The new-row line is at index 10, after the ten sample rows. The row in edit stays there and
    // is not yet in rows.
    EXPECT_EQ(m->EditRow(), 10);
    EXPECT_EQ(rows.size(), 10u);
    // Posting is refused while a required cell is empty. The message names the first one missing,
    // and the current cell moves to it.
    EXPECT_FALSE(grid->PostEdit());
    ASSERT_EQ(platform_.Messages.size(), 1u);
    EXPECT_EQ(platform_.Messages[0].Text, "Field 'Displacement' must have a value.");
    EXPECT_EQ(grid->currentIndex().row(), 10);
    EXPECT_EQ(grid->currentIndex().column(), m->ColumnByName("colDisplacement"));

    // Completed, it is posted and takes its place by draught; optional cells become 0.
    for (const char* column : {"colDisplacement", "colTPC", "colMCT"})
        Edit(m, 10, column, 100.0);
    // Displacement, TPC and MCT are not enough: the row stays in edit, so LCF is required too.
    EXPECT_EQ(m->EditRow(), 10);
    Edit(m, 10, "colLCF", -1.25);
    // The edit that fills the last required cell posts the row. EditRow -1 means no row is in
    // edit.
    EXPECT_EQ(m->EditRow(), -1);
    ASSERT_EQ(rows.size(), 11u);
    // Index 5 means that five sample drafts lie below 4.5, because rows are kept sorted by draft.
    EXPECT_DOUBLE_EQ(rows[5].Draft, 4.5);
    EXPECT_DOUBLE_EQ(rows[5].LCF, -1.25);
    // FwdPPDist was never typed, and the posted row stores 0 for it.
    EXPECT_DOUBLE_EQ(rows[5].FwdPPDist, 0);

    // A changed draught moves its row; a value emptied keeps the row in edit until Escape.
    Edit(m, 0, "colDraft", 20.0);
    EXPECT_DOUBLE_EQ(rows.back().Draft, 20);
    EXPECT_DOUBLE_EQ(rows.front().Draft, 1.1);
    // An empty QVariant clears the TPC of the row now first, which puts that posted row back in
    // edit.
    Edit(m, 0, "colTPC", QVariant());
    EXPECT_EQ(m->EditRow(), 0);
    grid->setCurrentIndex(m->index(0, 0));
    grid->setFocus();
    // Escape on the grid drops the pending edit without posting the empty value, and the test
    // expects TPC to read 0 afterwards.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(m->EditRow(), -1);
    EXPECT_DOUBLE_EQ(rows.front().TPC, 0);
    // The sort holds across all rows after the insert, the move and the dropped edit.
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                               [](const THydrostaticRow& a, const THydrostaticRow& b) { return a.Draft < b.Draft; }));
}

TEST_F(ShipDialogs, TypingIntoTheNewRowLinePostsWhenTheRowIsComplete)
{
    TfrmWizard wizard(data_);
    // The wizard is shown and made the active window so that key events and
    // QApplication::focusWidget reach real cell editors.
    wizard.show();
    // Index 4 is the Ballast Table tab in the tab order checked earlier.
    wizard.Pages()->setCurrentIndex(4); // Ballast Table
    QApplication::setActiveWindow(&wizard);
    auto* grid = Find<TShipGridView>(&wizard, "gvBallast");
    TShipTableModel* m = wizard.BallastModel();
    grid->setFocus();
    // Type a tank's name, Tab to its capacity, type it and Enter: stored as the cell ends.
    grid->setCurrentIndex(m->index(m->NewRowLine(), 0));
    // The key that opens the cell's editor is also its first character, so "ore Peak" completes
    // "Fore Peak".
    QTest::keyClick(grid, 'F'); // a key starts the cell's editor
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    QTest::keyClicks(editor, "ore Peak");
    QTest::keyClick(editor, Qt::Key_Tab);
    // Tab has ended the tank cell, but the row waits in edit because Capacity is required.
    EXPECT_EQ(m->EditRow(), 10); // the capacity is still missing
    EXPECT_EQ(wizard.Ship().tblballast.size(), 10u);
    // Tab has opened the capacity's editor; a letter is refused there.
    editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    // The letter is dropped as it is typed, so the digits on each side of it join: "612.4x5" shows
    // as "612.45".
    QTest::keyClicks(editor, "612.4x5");
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), "612.45");
    EXPECT_EQ(wizard.Ship().tblballast.size(), 10u); // nothing is stored while typing
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the editor ends its edit after the key
    EXPECT_EQ(m->EditRow(), -1);
    ASSERT_EQ(wizard.Ship().tblballast.size(), 11u);
    EXPECT_EQ(wizard.Ship().tblballast.back().Tank, "Fore Peak");
    EXPECT_DOUBLE_EQ(wizard.Ship().tblballast.back().Capacity, 612.45);
    EXPECT_TRUE(platform_.Messages.empty()) << Texts(platform_.Messages);
}

TEST_F(ShipDialogs, PassingThroughACellNeverRoundsItsValue)
{
    TfrmShipTables editor(nullptr, WriteShip("Precise.xml", 0));
    TShipTableModel* m = editor.HydrostaticModel();
    auto* grid = Find<TShipGridView>(&editor, "gvHydrostatic");
    // Six decimals go into the model, while the cell displays two.
    Edit(m, 1, "colTPC", 21.123456);
    const QModelIndex cell = m->index(1, m->ColumnByName("colTPC"));
    EXPECT_EQ(cell.data().toString(), "21.12");
    QAbstractItemDelegate* delegate = grid->itemDelegate();
    // The editor is built straight from the delegate, without a view edit, so its text and what it
    // writes back can be checked one step at a time.
    std::unique_ptr<QWidget> editorWidget(delegate->createEditor(grid->viewport(), {}, cell));
    delegate->setEditorData(editorWidget.get(), cell);
    // The editor gets the full stored value, not the rounded display text, so writing it back
    // keeps 21.123456 and not 21.12.
    EXPECT_EQ(qobject_cast<QLineEdit*>(editorWidget.get())->text(), "21.123456");
    delegate->setModelData(editorWidget.get(), m, cell);
    EXPECT_DOUBLE_EQ(editor.Ship().tblHydrostatic[1].TPC, 21.123456);
}

// A number typed key by key into a cell takes "," as its decimal point, as pasted rows
// do; a second separator is refused.
TEST_F(ShipDialogs, DecimalCommaInACellIsTheDecimalPoint)
{
    TfrmShipTables editor(nullptr, WriteShip("Comma.xml", 0));
    TShipTableModel* m = editor.HydrostaticModel();
    auto* grid = Find<TShipGridView>(&editor, "gvHydrostatic");
    const struct {
        const char* Keys;
        const char* Shown;
        double Stored;
    } cases[] = {{"21,5", "21.5", 21.5}, {"21,5,3", "21.53", 21.53}, {"82,05", "82.05", 82.05}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Keys);
        const QModelIndex cell = m->index(1, m->ColumnByName("colTPC"));
        QAbstractItemDelegate* delegate = grid->itemDelegate();
        std::unique_ptr<QWidget> widget(delegate->createEditor(grid->viewport(), {}, cell));
        auto* line = qobject_cast<QLineEdit*>(widget.get());
        ASSERT_NE(line, nullptr);
        // Keys go into an editor that is never shown; the character check still applies to each of
        // them.
        QTest::keyClicks(line, c.Keys);
        EXPECT_EQ(line->text(), c.Shown);
        delegate->setModelData(line, m, cell);
        EXPECT_DOUBLE_EQ(editor.Ship().tblHydrostatic[1].TPC, c.Stored);
    }
}

TEST_F(ShipDialogs, OkWaitsForARowInEdit)
{
    TfrmWizard wizard(data_);
    Type(&wizard, "txtShipName", "Ocean Star");
    Type(&wizard, "txtLBP", 120);
    Type(&wizard, "txtLightShip", 5000);
    TShipTableModel* b = wizard.BallastModel();
    // Only Capacity is filled, so the new ballast row stays in edit without its required Tank.
    Edit(b, b->NewRowLine(), "colCapacity", 55.0);
    Click(&wizard, "btnOK");
    ASSERT_EQ(platform_.Messages.size(), 1u);
    // OK checks the row in edit first, shows the missing field and switches to the tab holding the
    // row, before anything is written.
    EXPECT_EQ(platform_.Messages[0].Text, "Field 'Tank' must have a value.");
    EXPECT_EQ(wizard.Pages()->tabText(wizard.Pages()->currentIndex()), "&Ballast Table");
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    EXPECT_FALSE(fs::exists(data_ + "Ocean Star.xml"));
    // Index 10 is the row still in edit after the ten sample tanks. Filling its Tank posts it, and
    // the next OK writes all eleven tanks.
    Edit(b, 10, "colTank", "Fore Peak");
    Click(&wizard, "btnOK");
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    TDM written;
    written.FillAllTables(data_ + "Ocean Star.xml");
    ASSERT_EQ(written.tblballast.size(), 11u);
    EXPECT_EQ(written.tblballast.back().Tank, "Fore Peak");
}

// ---------------------------------------------------------------------------------------
// Paste and copy

TEST_F(ShipDialogs, PasteFillsOrAppendsRowsAndRefusesABadLineWhole)
{
    // Every case starts from a fresh wizard with its ten sample rows. Answer is for the replace
    // question: Yes replaces all rows, No appends, Cancel pastes nothing. Pasted rows are sorted
    // by draft: the header line is skipped and drafts 5, 4, 6 give 6 as the third draft. In the
    // append case, rows[2] stays the sample row with draft 2.1 and MCT 0.
    struct TCase {
        const char* Name;
        const char* Text;
        TMsgResult Answer; // to "replace the rows?"
        size_t Rows;
        double ThirdDraft; // rows[2].Draft after the paste
        double ThirdMct;
        const char* Message; // start of the message shown after the question, if any
    } cases[] = {
        {"tabs with a header", "Draft\tDispl\tTPC\tMCT\tLCF\n5\t9000\t21\t110\t0.5\n4\t8000\t20\t100\t1\n6\t12000\t22\t120\t0\n",
         TMsgResult::Yes, 3, 6, 120, nullptr},
        {"semicolons, comma decimals", "4,5;8500,5;20,5;105,25;0,75\n3,5;7000;19;95;1,5\n6,5;13000;22,5;125;-0,5\n",
         TMsgResult::Yes, 3, 6.5, 125, nullptr},
        {"appended", "12.5\t20000\t25\t150\t-1\n", TMsgResult::No, 11, 2.1, 0, nullptr},
        {"cancelled", "12.5\t20000\t25\t150\t-1\n", TMsgResult::Cancel, 10, 2.1, 0, nullptr},
        {"a bad line", "4\t8000\t20\t100\t1\n5\t9000\tx\t110\t0.5\n6\t12000\t22\t120\t0\n", TMsgResult::None, 10, 2.1, 0,
         "Nothing was pasted. These lines cannot be read:\n\rLine 2: "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        platform_.Messages.clear();
        platform_.Answers = {c.Answer};
        TfrmWizard wizard(data_);
        QApplication::clipboard()->setText(c.Text);
        wizard.PasteHydrostatic();
        const std::vector<THydrostaticRow>& rows = wizard.Ship().tblHydrostatic;
        ASSERT_EQ(rows.size(), c.Rows);
        EXPECT_DOUBLE_EQ(rows[2].Draft, c.ThirdDraft);
        EXPECT_DOUBLE_EQ(rows[2].MCT, c.ThirdMct);
        // Every case shows at least one message: the question, or the refusal.
        ASSERT_FALSE(platform_.Messages.empty());
        if (c.Message) {
            EXPECT_EQ(platform_.Messages.back().Text.rfind(c.Message, 0), 0u) << platform_.Messages.back().Text;
        } else {
            EXPECT_EQ(platform_.Messages[0].Type, TMsgType::Confirmation);
            EXPECT_EQ(platform_.Messages[0].Buttons, shell::TMsgButtons::YesNoCancel);
        }
        // The grid shows one line more than the ship has rows, the new-row line.
        EXPECT_EQ(wizard.HydrostaticModel()->rowCount(), static_cast<int>(c.Rows) + 1);
    }
}

TEST_F(ShipDialogs, CopyThenPasteGivesTheSameTables)
{
    TfrmShipTables from(nullptr, WriteShip("From.xml", 0));
    from.CopyHydrostatic();
    const QString hydrostatic = QApplication::clipboard()->text();
    // The clipboard text equals CopyHydrostaticRows called with true on the same rows.
    EXPECT_EQ(hydrostatic.toStdString(), CopyHydrostaticRows(from.Ship().tblHydrostatic, true));
    from.CopyBallast();
    const QString ballast = QApplication::clipboard()->text();

    // One Yes is for each paste's replace question.
    platform_.Answers = {TMsgResult::Yes, TMsgResult::Yes};
    TfrmWizard to(data_);
    QApplication::clipboard()->setText(hydrostatic);
    to.PasteHydrostatic();
    QApplication::clipboard()->setText(ballast);
    to.PasteBallast();
    // The comparison uses CopyHydrostaticRows with false on both sides of the round trip.
    EXPECT_EQ(CopyHydrostaticRows(to.Ship().tblHydrostatic, false), CopyHydrostaticRows(from.Ship().tblHydrostatic, false));
    ASSERT_EQ(to.Ship().tblballast.size(), 2u);
    // A tank name holding "&" survives both the copy and the paste.
    EXPECT_EQ(to.Ship().tblballast[1].Tank, "No.1 WBT P&S");
}

TEST_F(ShipDialogs, EqualDraughtsAreMarkedInTheGridAndNamedUnderTheCurves)
{
    platform_.Answers = {TMsgResult::Yes};
    TfrmWizard wizard(data_);
    // The second and third lines both have draft 5.
    QApplication::clipboard()->setText("4\t8000\t20\t100\t1\n5\t9000\t21\t110\t0.5\n5\t9100\t21\t110\t0.5\n");
    wizard.PasteHydrostatic();
    TShipTableModel* m = wizard.HydrostaticModel();
    // The first row has no background, and both rows of the equal pair are marked.
    EXPECT_FALSE(m->index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(m->index(1, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(m->index(2, 0).data(Qt::BackgroundRole).isValid());
    // The tooltip counts rows from 1 and names the later row and the earlier one. The curves show
    // the same text.
    EXPECT_EQ(m->index(2, 0).data(Qt::ToolTipRole).toString(), "Row 3: draft 5 equals row 2.");
    EXPECT_EQ(wizard.Curves()->OrderText(), "Row 3: draft 5 equals row 2.");
    // Panel 1 plots TPC against draft, so the two equal rows mark the point (21, 5) twice.
    EXPECT_EQ(wizard.Curves()->Panels()[1].Marked, (std::vector<QPointF>{{21, 5}, {21, 5}}));
    // Mended, the marks go and the curve follows the grid.
    Edit(m, 2, "colDraft", 6.0);
    EXPECT_FALSE(m->index(2, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(wizard.Curves()->OrderText(), "");
    EXPECT_TRUE(wizard.Curves()->Panels()[1].Marked.empty());
    // The curve points follow the mended grid: TPC 20, 21, 21 at drafts 4, 5, 6.
    EXPECT_EQ(wizard.Curves()->Panels()[1].Points, (std::vector<QPointF>{{20, 4}, {21, 5}, {21, 6}}));
}

// ---------------------------------------------------------------------------------------
// Manager

TEST_F(ShipDialogs, ManagerListsReadableShipsSortedAndNamesTheOthersOnce)
{
    // The order is case-insensitive, and an upper-case ".XML" counts as a ship file.
    WriteShip("bravo.xml", 0);
    WriteShip("Alpha.xml", 2);
    WriteShip("charlie.XML", 1);
    fs::copy_file(Data("ShipMissingLBP.xml"), data_ + "Broken.xml");
    // A file that does not end in .xml is skipped without any message.
    std::ofstream(data_ + "notes.txt") << "not a ship";
    TfrmManager manager(data_);
    EXPECT_EQ(manager.windowTitle(), "Ship Manager");
    EXPECT_EQ(manager.minimumSize(), QSize(340, 320));
    EXPECT_EQ(manager.Ships(), std::vector<std::string>({"Alpha.xml", "bravo.xml", "charlie.XML"}));
    EXPECT_EQ(Find<QListWidget>(&manager, "lbShips")->count(), 3);
    // The ship that cannot be loaded is named in one message and left out of the list.
    ASSERT_EQ(platform_.Messages.size(), 1u);
    EXPECT_NE(platform_.Messages[0].Text.find("Broken.xml"), std::string::npos);
    EXPECT_TRUE(Find<QPushButton>(&manager, "btnClose")->isDefault());
}

TEST_F(ShipDialogs, ManagerDeletesAfterConfirmationAndImports)
{
    WriteShip("Alpha.xml", 0);
    WriteShip("Bravo.xml", 0);
    testing_support::TTempFolder elsewhere;
    const std::string outside = elsewhere.File("Zulu.xml");
    fs::copy_file(Data("WorkedExample.xml"), outside);
    const std::string unknown = elsewhere.File("Unknown.xml");
    // MctType 7 is used as a value the manager does not know; this file must be refused as an
    // unknown format and not copied.
    std::ofstream(unknown) << "<Data><Options><MctType>7</MctType></Options></Data>";
    const std::string duplicate = elsewhere.File("Alpha.xml");
    // This file has the same name as a ship already in the Data folder.
    std::ofstream(duplicate) << "<Data><Options><MctType>0</MctType></Options></Data>";
    const std::string alphaBefore = ReadBytes(data_ + "Alpha.xml");

    TfrmManager manager(data_);
    auto* list = Find<QListWidget>(&manager, "lbShips");

    // Cancelled, then confirmed.
    list->setCurrentRow(1);
    // Row 1 is Bravo in the sorted list. The first question takes Cancel and the second takes OK.
    platform_.Answers = {TMsgResult::Cancel, TMsgResult::OK};
    manager.btnDeleteClick();
    EXPECT_TRUE(fs::exists(data_ + "Bravo.xml"));
    manager.btnDeleteClick();
    EXPECT_EQ(platform_.Messages.back().Text, "Delete selected ship?");
    EXPECT_EQ(platform_.Messages.back().Buttons, shell::TMsgButtons::OKCancel);
    EXPECT_EQ(platform_.Messages.back().DefaultButton, TMsgResult::Cancel);
    EXPECT_FALSE(fs::exists(data_ + "Bravo.xml"));
    EXPECT_EQ(manager.Ships(), std::vector<std::string>({"Alpha.xml"}));

    struct TCase {
        std::string File;
        std::string Message; // empty: imported
    } cases[] = {
        {outside, ""},
        {duplicate, "Unable to copy the file: " + duplicate},
        {unknown, "Unknown file format: " + unknown},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        platform_.Messages.clear();
        platform_.FileAnswers = {c.File};
        // btnAddClick opens the open-file dialog, which the fake answers with the next FileAnswers
        // path.
        manager.btnAddClick();
        ASSERT_FALSE(platform_.Dialogs.empty());
        // The filter string is pipe-separated: a description, then its pattern.
        EXPECT_EQ(platform_.Dialogs.back().Filter, "XML Files (*.xml)|*.xml|All files (*.*)|*.*");
        EXPECT_EQ(platform_.Dialogs.back().Title, "Open");
        if (c.Message.empty()) {
            EXPECT_TRUE(platform_.Messages.empty()) << Texts(platform_.Messages);
        } else {
            ASSERT_EQ(platform_.Messages.size(), 1u);
            EXPECT_EQ(platform_.Messages[0].Text, c.Message);
        }
    }
    // The deleted ship does not come back; the duplicate left the ship there untouched.
    EXPECT_EQ(manager.Ships(), std::vector<std::string>({"Alpha.xml", "Zulu.xml"}));
    EXPECT_EQ(list->count(), 2);
    // The refused duplicate leaves the Alpha already in the Data folder byte for byte as before.
    EXPECT_EQ(ReadBytes(data_ + "Alpha.xml"), alphaBefore);
    EXPECT_FALSE(fs::exists(data_ + "Unknown.xml"));
}

TEST_F(ShipDialogs, ManagerWithoutSelectionSaysSo)
{
    WriteShip("Alpha.xml", 0);
    TfrmManager manager(data_);
    // Each command without a selected ship shows its own message and does nothing else.
    manager.btnDeleteClick();
    manager.btnShipTablesClick();
    ASSERT_EQ(platform_.Messages.size(), 2u) << Texts(platform_.Messages);
    EXPECT_EQ(platform_.Messages[0].Text, "Please select the ship to delete.");
    EXPECT_EQ(platform_.Messages[1].Text, "Please select the ship to edit.");
    EXPECT_TRUE(fs::exists(data_ + "Alpha.xml"));
}

TEST_F(ShipDialogs, ManagerListsAShipMadeInTheWizardAtOnce)
{
    WriteShip("Bravo.xml", 0);
    TfrmManager manager(data_);
    // The zero-delay timer fires inside the modal loop that btnNewShipClick starts.
    // activeModalWidget is then the wizard, and its OK ends that loop.
    QTimer::singleShot(0, &manager, [&] {
        if (auto* wizard = qobject_cast<TfrmWizard*>(QApplication::activeModalWidget())) {
            Type(wizard, "txtShipName", "Alpha");
            Type(wizard, "txtLBP", 120);
            Type(wizard, "txtLightShip", 5000);
            Click(wizard, "btnOK");
        }
    });
    manager.btnNewShipClick();
    // Right after the wizard closes, the new ship is listed in sorted order and is the selected
    // item.
    EXPECT_EQ(manager.Ships(), std::vector<std::string>({"Alpha.xml", "Bravo.xml"}));
    auto* list = Find<QListWidget>(&manager, "lbShips");
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentItem()->text(), "Alpha.xml");
}

// Escape (as Cancel and the close box) throws edits away only when the user says so; a
// ship shown as loaded closes without a question.
TEST_F(ShipDialogs, EditorAsksBeforeEscapeDiscardsEdits)
{
    const std::string path = WriteShip("Alpha.xml", 0);
    const std::string before = ReadBytes(path);
    // Each case opens the same unchanged file. One edit per case must make Escape ask before
    // discarding; with no edit Escape closes at once.
    struct TCase {
        const char* What;
        std::function<void(TfrmShipTables&)> Edit; // none: nothing edited
    } cases[] = {
        {"nothing", {}},
        {"L.B.P", [](TfrmShipTables& e) { Type(&e, "txtLBP", 101.5); }},
        {"ship name", [](TfrmShipTables& e) { Type(&e, "txtShipName", "Renamed"); }},
        {"units", [](TfrmShipTables& e) { Click(&e, "rbImperial"); }},
        {"hydrostatic cell", [](TfrmShipTables& e) { Edit(e.HydrostaticModel(), 0, "colTPC", 99.5); }},
        {"tank row in edit", [](TfrmShipTables& e) {
             // Typing only a tank name into the new-row line leaves a row in edit, and that alone
             // counts as an unsaved change.
             Edit(e.BallastModel(), e.BallastModel()->NewRowLine(), "colTank", "New tank");
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        platform_.Messages.clear();
        TfrmShipTables editor(nullptr, path);
        int rejected = 0;
        // Counting rejected shows whether Escape actually closed the dialog.
        QObject::connect(&editor, &QDialog::rejected, [&] { ++rejected; });
        if (c.Edit)
            c.Edit(editor);
        // The first Escape takes No and the second takes Yes. When nothing was edited, neither
        // answer is used.
        platform_.Answers = {TMsgResult::No, TMsgResult::Yes};
        QTest::keyClick(&editor, Qt::Key_Escape);
        if (!c.Edit) {
            EXPECT_TRUE(platform_.Messages.empty()) << Texts(platform_.Messages);
            EXPECT_EQ(rejected, 1);
            continue;
        }
        ASSERT_EQ(platform_.Messages.size(), 1u) << Texts(platform_.Messages);
        EXPECT_EQ(platform_.Messages[0].Text, "The changes to the ship tables are not saved. Discard them?");
        EXPECT_EQ(platform_.Messages[0].DefaultButton, TMsgResult::No);
        // After No the dialog is still open and has not been rejected.
        EXPECT_EQ(rejected, 0);
        QTest::keyClick(&editor, Qt::Key_Escape);
        EXPECT_EQ(rejected, 1);
        // Discarding writes nothing: the file keeps its original bytes.
        EXPECT_EQ(ReadBytes(path), before);
    }
}

TEST_F(ShipDialogs, ShipManagerCommandOpensTheManagerOverTheDataFolder)
{
    shell::TfrmMain main(kelvara::Description());
    // This is the data folder derived from the main form's folders, not the test's temporary
    // folder, so the file written there is removed at the end.
    const std::string dataFolder = kelvara::DataFolder(main.Folders());
    fs::create_directories(dataFolder);
    TDM ship;
    ship.FillAllTables(Data("WorkedExample.xml"));
    ship.SaveAllTables(dataFolder + "Command.xml");
    // The Ship Manager command is bound to F4.
    EXPECT_EQ(main.Action("ShipManager")->shortcut(), QKeySequence(Qt::Key_F4));

    std::vector<std::string> shown;
    QString caption;
    // The timer runs inside the manager's modal loop. It reads the caption and the list, then
    // rejects the manager to end ExecuteCommand.
    QTimer::singleShot(0, [&] {
        if (auto* manager = qobject_cast<TfrmManager*>(QApplication::activeModalWidget())) {
            caption = manager->windowTitle();
            shown = manager->Ships();
            manager->reject();
        }
    });
    main.ExecuteCommand("ShipManager");
    EXPECT_EQ(caption, "Ship Manager");
    EXPECT_EQ(shown, std::vector<std::string>({"Command.xml"}));
    EXPECT_TRUE(platform_.Messages.empty()) << Texts(platform_.Messages);
    // The checks before this line are EXPECTs, which do not stop the test, so the file is always
    // removed from the shared data folder.
    fs::remove(dataFolder + "Command.xml");
}

} // namespace
