// A ship typed into the new-ship wizard (its tables pasted as an officer copies them from
// the stability booklet) serves a survey: the new automatic survey dialog lists it, and
// kelvara-cli, run as a separate process over a suite folder whose Data folder holds only
// the wizard's ship, computes the worked example's cargo from it.

#include "kelvara/core/DataModule.h"
#include "kelvara/core/HydrostaticPaste.h"
#include "kelvara/ui/FormNewAuto.h"
#include "kelvara/ui/FormWizard.h"

#include "tests/common/PlatformFake.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TestFiles.h"

#include "shell/ui/NumberEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using testing_support::Quote;
using testing_support::ReadBytes;

namespace {

std::string Data(const std::string& name)
{
    return std::string(ORVANEL_TEST_DATA) + "/kelvara/" + name;
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(WizardSurvey, AShipMadeInTheWizardServesASurveyNamingIt)
{
    testing_support::TTempFolder home;
    const std::string data = home.Path() + "/Documents/Orvanel/Data/";
    fs::create_directories(data);

    // The booklet's tables, as copied from a spreadsheet.
    kelvara::TDM booklet;
    booklet.FillAllTables(Data("WorkedExample.xml"));
    {
        testing_support::TPlatformFake platform;
        platform.Answers = {shell::TMsgResult::Yes, shell::TMsgResult::Yes}; // replace the sample rows
        kelvara::TfrmWizard wizard(data);
        wizard.findChild<QLineEdit*>("txtShipName")->setText("Worked Example");
        wizard.findChild<shell::TNumberEdit*>("txtLBP")->setValue(100);
        wizard.findChild<shell::TNumberEdit*>("txtLightShip")->setValue(9700);
        wizard.findChild<QRadioButton*>("rbFromAmidships")->click();
        QApplication::clipboard()->setText(QString::fromStdString(kelvara::CopyHydrostaticRows(booklet.tblHydrostatic, true)));
        wizard.PasteHydrostatic();
        QApplication::clipboard()->setText(QString::fromStdString(kelvara::CopyBallastRows(booklet.tblballast, false)));
        wizard.PasteBallast();
        wizard.findChild<QPushButton*>("btnOK")->click();
        ASSERT_EQ(wizard.result(), QDialog::Accepted);
    }
    // The wizard writes the ship as the program itself writes ship files.
    EXPECT_EQ(ReadBytes(data + "Worked Example.xml"), ReadBytes(Data("WorkedExample.xml")));
    {
        // The new automatic survey offers it among the metric ships.
        testing_support::TPlatformFake platform;
        kelvara::TfrmNewAuto newSurvey(data, nullptr);
        EXPECT_EQ(newSurvey.findChild<QComboBox*>("cmbShips")->currentText(), "Worked Example.xml");
        EXPECT_TRUE(platform.Messages.empty());
    }

    const std::string survey = home.File("Survey.kvx");
    std::ofstream(survey, std::ios::binary)
        << Replace(ReadBytes(Data("WorkedExample.kvx")), "<DataBase>WorkedExample.xml<", "<DataBase>Worked Example.xml<");
    const std::string env = "HOME=" + Quote(home.Path()) + " XDG_DOCUMENTS_DIR=" + Quote(home.Path() + "/Documents") +
                            " XDG_CONFIG_HOME=" + Quote(home.Path() + "/.config") + " ";
    const std::string out = home.File("out.txt");
    const int raw = std::system((env + Quote(KELVARA_CLI) + " values " + Quote(survey) + " >" + Quote(out) + " 2>&1").c_str());
    const std::string values = ReadBytes(out);
    ASSERT_EQ(testing_support::ExitStatus(raw), 0) << values;
    EXPECT_NE(values.find("\nConstant=165.265 t\nTotalCargo=1645.848 t\n"), std::string::npos) << values;
    EXPECT_NE(values.find("\nNetDesplacement2=11511.113 t\n"), std::string::npos);
}

} // namespace
