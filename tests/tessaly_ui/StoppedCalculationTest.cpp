// A calculation that can no longer run takes the figures of the last complete one off the
// forms: the result area, the computed grid columns and the exported report. Controls are
// found by their objectName, grid columns by their header text.
#include "tests/common/PlatformFake.h"
#include "tests/common/TempFolder.h"

#include "shell/ui/FormMain.h"
#include "shell/ui/Platform.h"
#include "tessaly/ui/TessalyProgram.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using shell::TMsgResult;

class StoppedCalculation : public ::testing::Test {
public: // the cases' functions drive the form through these
    void SetUp() override
    {
        main = std::make_unique<shell::TfrmMain>(tessaly::Description());
    }
    void TearDown() override
    {
        main->SetDirty(false);
        main.reset();
    }

    QWidget* Form() { return main->frmBase(); }
    QString Result() { return Form()->findChild<QTextEdit*>("txtResult")->toPlainText(); }
    QString Caption() { return main->windowTitle(); }
    void SetNumber(const char* name, double value)
    {
        auto* edit = Form()->findChild<QDoubleSpinBox*>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->setValue(value);
    }
    QAbstractItemView* Grid() { return Form()->findChild<QAbstractItemView*>("gvData"); }
    int Column(const QString& header)
    {
        QAbstractItemModel* model = Grid()->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == header)
                return c;
        ADD_FAILURE() << "no column " << header.toStdString();
        return 0;
    }
    QString Cell(int row, const QString& header)
    {
        return Grid()->model()->index(row, Column(header)).data().toString();
    }
    void SetCell(int row, const QString& header, const QVariant& value)
    {
        QAbstractItemModel* model = Grid()->model();
        model->setData(model->index(row, Column(header)), value, Qt::EditRole);
    }

    // A 60 t unit on deck of a 150 m ship at 15 kn; every guarded particular set, so the
    // five rows of a new document are calculated at once.
    void FillParticulars()
    {
        SetNumber("txtShipLength", 150);
        SetNumber("txtShipBreadth", 25);
        SetNumber("txtShipSpeed", 15);
        SetNumber("txtShipGM", 1.5);
        SetNumber("txtCargoMass", 60);
        SetNumber("txtCargoLength", 8);
        SetNumber("txtCargoWidth", 3);
        SetNumber("txtCargoHeight", 3);
        Form()->findChild<QComboBox*>("cmbVertical")->setCurrentIndex(1); // "Deck Low"
        SetNumber("txtTippingArm", 1.5);
        SetNumber("txtStableArm", 1.5);
    }

    // Every lashing row deleted through the grid, each deletion confirmed.
    void DeleteEveryRow()
    {
        QAbstractItemView* grid = Grid();
        for (int guard = 0; grid->model()->rowCount() > 1 && guard < 50; ++guard) {
            grid->setCurrentIndex(grid->model()->index(0, 0));
            platform.Answers = {TMsgResult::OK};
            QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        }
        ASSERT_EQ(grid->model()->rowCount(), 1); // the new-row line alone
    }

    // The report as the plain-text export writes it, through the shipped template.
    std::string ExportedReport(const std::string& templateName)
    {
        const std::string folder = main->Folders().TemplatesFolder;
        std::filesystem::copy_file(std::string(ORVANEL_TEMPLATES) + "/" + templateName, folder + templateName,
                                   std::filesystem::copy_options::overwrite_existing);
        const std::string out = dir.File("report.txt");
        std::filesystem::remove(out);
        platform.Messages.clear();
        platform.FileAnswers = {out};
        main->ExecuteCommand("ExportReport");
        EXPECT_TRUE(platform.Messages.empty()) << platform.Messages.front().Text;
        std::ifstream in(out, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    testing_support::TTempFolder dir;
    testing_support::TPlatformFake platform;
    std::unique_ptr<shell::TfrmMain> main;
};

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

TEST_F(StoppedCalculation, AdvancedFormClearsResultsAndReport)
{
    struct Case {
        const char* what;
        void (*stop)(StoppedCalculation&);
    } cases[] = {
        {"every lashing deleted", [](StoppedCalculation& t) { t.DeleteEveryRow(); }},
        {"speed cleared, then the mass changed",
         [](StoppedCalculation& t) {
             t.SetNumber("txtShipSpeed", 0);
             t.SetNumber("txtCargoMass", 80);
         }},
        {"every MSL cleared",
         [](StoppedCalculation& t) {
             for (int row = 0; row < 5; ++row)
                 t.SetCell(row, "MSL [ kN ]", 0.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main->SetDirty(false);
        main->ExecuteCommand("NewAdvanced");
        FillParticulars();
        ASSERT_TRUE(Result().contains("Fy = ")) << Result().toStdString();
        ASSERT_TRUE(Contains(ExportedReport("RepTessalyAdv.fr3"), "O.K."));

        main->SetDirty(false);
        c.stop(*this);
        EXPECT_EQ(Result(), "");
        EXPECT_EQ(Caption(), "Tessaly - Untitled.tyx*");
        const std::string report = ExportedReport("RepTessalyAdv.fr3");
        EXPECT_FALSE(Contains(report, "O.K.")) << report;
        EXPECT_TRUE(Contains(report, "0.00 kN")) << report;
    }
}

TEST_F(StoppedCalculation, AlternativeFormClearsResultsComputedColumnsAndReport)
{
    main->ExecuteCommand("NewAlternative");
    FillParticulars();
    ASSERT_TRUE(Result().contains("Fy = "));
    ASSERT_NE(Cell(0, "fy"), "0.00");
    ASSERT_NE(Cell(0, "CS*fx"), "0.00");

    // The speed cleared, then a lashing's angle changed: nothing of the old figures stays.
    main->SetDirty(false);
    SetNumber("txtShipSpeed", 0);
    SetCell(0, QString::fromUtf8("\u03B2 [\u00B0]"), 60);
    EXPECT_EQ(Result(), "");
    EXPECT_EQ(Caption(), "Tessaly - Untitled.tyx*");
    for (int row = 0; row < 5; ++row)
        for (const char* header : {"fy", "CS*fy", "fx", "CS*fx"})
            EXPECT_EQ(Cell(row, header), "0.00") << header << " of row " << row;
    EXPECT_EQ(Cell(0, QString::fromUtf8("\u03B2 [\u00B0]")), "60"); // the entered cell stays
    const std::string report = ExportedReport("RepTessalyAlt.fr3");
    EXPECT_FALSE(Contains(report, "O.K.")) << report;

    // The speed back: the calculation runs again with the new angle.
    SetNumber("txtShipSpeed", 15);
    EXPECT_TRUE(Result().contains("Fy = "));
    EXPECT_NE(Cell(0, "fy"), "0.00");
    EXPECT_NE(Cell(0, "fy"), Cell(1, "fy")); // β 60 against β 30
}

} // namespace
