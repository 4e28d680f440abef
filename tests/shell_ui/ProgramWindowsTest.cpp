// The three programs' real main windows: Kelvara's and Marovin's commands, hints, panels
// and drivers (their forms are not in this build), Marovin's waypoint library, and what
// every window owes its user: exact captions and command keys that work from every field.
#include "tests/common/PlatformFake.h"
#include "tests/common/TempFolder.h"

#include "kelvara/core/Program.h"
#include "kelvara/ui/KelvaraProgram.h"
#include "marovin/core/Program.h"
#include "marovin/ui/MarovinProgram.h"
#include "shell/core/Error.h"
#include "shell/core/IniFile.h"
#include "shell/ui/FormMain.h"
#include "tessaly/ui/TessalyProgram.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <fstream>

using namespace shell;
using testing_support::TPlatformFake;

namespace {

std::string Temp(const std::string& name)
{
    static testing_support::TTempFolder folder;
    return folder.File(name);
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Kelvara's and Marovin's windows: their own commands, hints and panels; commands whose
// forms are not in this build are present and harmless.
TEST(OtherPrograms, KelvaraAndMarovinWindows)
{
    TPlatformFake platform;
    {
        TfrmMain kelvara(kelvara::Description());
        EXPECT_EQ(kelvara.windowTitle(), "Kelvara");
        EXPECT_EQ(kelvara.minimumSize(), QSize(715, 600));
        QStringList menus;
        for (QAction* m : kelvara.menuBar()->actions())
            menus << m->text();
        EXPECT_EQ(menus, QStringList({"&File", "&Ship", "&Help"}));
        EXPECT_EQ(kelvara.Action("Open")->toolTip(), "Open (Ctrl+O)");
        EXPECT_EQ(kelvara.Action("New")->toolTip(), "New Survey");
        EXPECT_FALSE(kelvara.Action("Properties")->isVisible());
        EXPECT_TRUE(kelvara.Action("ShipManager")->isVisible());
        EXPECT_EQ(kelvara.Action("ShipManager")->shortcut(), QKeySequence("F4"));
        // Panel 0 follows the hint under the mouse and returns to its text afterwards.
        QStatusTipEvent hover("Open (Ctrl+O)");
        QApplication::sendEvent(&kelvara, &hover);
        EXPECT_EQ(kelvara.StatusText(0), "Open (Ctrl+O)");
        QStatusTipEvent leave("");
        QApplication::sendEvent(&kelvara, &leave);
        EXPECT_EQ(kelvara.StatusText(0), "Ready...");

        // Opening an automatic survey whose ship file is gone names the missing file.
        std::string file = Temp("auto.kvx");
        WriteFile(file, "<Kelvara><Header><Contents>Kelvara</Contents><CalcMethod>3</CalcMethod>"
                        "<Loading>True</Loading></Header><DataBase>Gone.xml</DataBase></Kelvara>");
        platform.FileAnswers = {file};
        kelvara.ExecuteCommand("Open");
        ASSERT_EQ(platform.Messages.size(), 1u);
        EXPECT_EQ(platform.Messages[0].Text, "Can't find file: " + kelvara::DataFolder(kelvara.Folders()) + "Gone.xml");
        EXPECT_EQ(platform.Messages[0].Type, TMsgType::Error);
        EXPECT_EQ(kelvara.frmBase(), nullptr);

        // New shows the new-survey dialog; cancelled, no survey opens.
        bool asked = false;
        QTimer::singleShot(0, &kelvara, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                asked = true;
                dialog->reject();
            }
        });
        kelvara.ExecuteCommand("NewManual");
        EXPECT_TRUE(asked);
        EXPECT_EQ(kelvara.frmBase(), nullptr);
        EXPECT_EQ(platform.Messages.size(), 1u);
        // The ship manager opens as a modal dialog (closed here as soon as it is up).
        QString opened;
        QTimer::singleShot(0, [&opened] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                opened = dialog->windowTitle();
                dialog->close();
            }
        });
        kelvara.ExecuteCommand("ShipManager");
        EXPECT_EQ(opened, "Ship Manager");
        EXPECT_EQ(platform.Messages.size(), 1u);
        EXPECT_EQ(kelvara.windowTitle(), "Kelvara");
    }
    {
        TfrmMain marovin(marovin::Description());
        auto* driver = dynamic_cast<marovin::TMarovinDriver*>(marovin.Driver());
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(marovin.minimumSize(), QSize(600, 500));
        EXPECT_EQ(marovin.StatusText(1), "Waypoints Library: default.xml");
        EXPECT_EQ(driver->LibraryFileName, marovin::WaypointsFolder(marovin.Folders()) + "default.xml");
        EXPECT_EQ(marovin.Action("SaveAs")->text(), "Save  Route Plan As...");
        EXPECT_EQ(marovin.Action("NewRoutePlan")->toolTip(), "New Route Plan (Ctrl+N)");
        EXPECT_TRUE(marovin.menuBar()->isHidden());
        driver->LibraryFileName = marovin::WaypointsFolder(marovin.Folders()) + "coast.xml";
        EXPECT_TRUE(marovin.close());
        EXPECT_EQ(TIniFile(marovin.Folders().IniFileName).ReadString("Database", "DataBase", ""), "coast.xml");
    }
}

// Kelvara and Marovin open a file through the same functions as their command-line
// companions: what those refuse, the window refuses. A header the reader cannot read goes
// to the application-wide error display in the reader's words; a file of another program
// or kind is the program's own "Can't load file: " box, with the companion's reason on
// the next line.
TEST(OtherPrograms, OpenRefusesWhatTheCompanionRefuses)
{
    struct Case {
        const char* program;
        const char* name;
        const char* content;
        const char* caption;
        const char* message; // "Can't load file: " is followed by the path
        const char* reason;  // the line below it, if any
    };
    const Case cases[] = {
        {"Kelvara", "route.kvx", "<RoutePlan><Header><Contents>Marovin</Contents></Header></RoutePlan>", "Kelvara",
         "Element 'CalcMethod' not found.", nullptr},
        {"Kelvara", "kind9.kvx",
         "<Kelvara><Header><Contents>Kelvara</Contents><CalcMethod>9</CalcMethod><Loading>True</Loading></Header>"
         "</Kelvara>",
         "Error", "Can't load file: ", "Unknown survey kind: CalcMethod 9"},
        {"Kelvara", "other.kvx",
         "<Other><Header><Contents>Other</Contents><CalcMethod>1</CalcMethod><Loading>True</Loading></Header>"
         "</Other>",
         "Error", "Can't load file: ", "The file is not a Kelvara survey (Contents 'Other')"},
        {"Marovin", "survey.mvx", "<Kelvara><Header><Contents>Kelvara</Contents></Header></Kelvara>", "Error",
         "Can't load file: ", "the file is not a Marovin route plan"},
    };
    TPlatformFake platform;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmMain main(std::string(c.program) == "Kelvara" ? kelvara::Description() : marovin::Description());
        std::string file = Temp(c.name);
        WriteFile(file, c.content);
        platform.Messages.clear();
        platform.FileAnswers = {file};
        main.ExecuteCommand("Open");
        ASSERT_EQ(platform.Messages.size(), 1u);
        const std::string message = c.message;
        const std::string reason = c.reason ? std::string("\n\r") + c.reason : "";
        EXPECT_EQ(platform.Messages[0].Text, message.back() == ' ' ? message + file + reason : message);
        EXPECT_EQ(platform.Messages[0].Caption, c.caption);
        EXPECT_EQ(platform.Messages[0].Type, TMsgType::Error);
        EXPECT_EQ(main.frmBase(), nullptr);
        EXPECT_EQ(main.windowTitle(), c.program);
    }
}

// A stand-in for the route plan window: it records the library saves it is asked for.
class TRouteForm : public marovin::TfrmBase {
public:
    using marovin::TfrmBase::TfrmBase;
    void Init() override {}
    void OpenLibrary(const std::string&) override {}
    void SaveLibrary(const std::string& fileName) override
    {
        if (Fail)
            throw Error("Cannot create file " + fileName);
        Saved.push_back(fileName);
    }
    void SaveVoyage(const std::string&) override {}
    void OpenVoyage(const std::string&) override {}
    void CalculateAll() override {}
    bool Fail = false;
    std::vector<std::string> Saved;
};

// Marovin's library save flow, for the route plan window.
TEST(MarovinLibrary, SaveLibraryFlow)
{
    TPlatformFake platform;
    TfrmMain marovin(marovin::Description(
        [](TfrmMain& main, marovin::TMarovinDriver&) { return std::make_unique<TRouteForm>(&main); }));
    auto* driver = dynamic_cast<marovin::TMarovinDriver*>(marovin.Driver());
    ASSERT_NE(driver, nullptr);
    marovin.ExecuteCommand("NewRoutePlan");
    auto* form = dynamic_cast<TRouteForm*>(marovin.frmBase());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(marovin.windowTitle(), "Marovin - Untitled.mvx");
    const std::string waypoints = marovin::WaypointsFolder(marovin.Folders());
    std::string library = waypoints + "default.xml";
    driver->LibraryFileName = library; // whatever an earlier run left in the settings

    // Save writes to the current library without asking.
    EXPECT_TRUE(driver->SaveLibrary(marovin, marovin::TSaveType::stSave));
    EXPECT_TRUE(platform.Dialogs.empty());
    ASSERT_EQ(form->Saved.size(), 1u);
    EXPECT_EQ(form->Saved[0], library);

    // Save As asks in the Waypoints folder, then the new library is current.
    std::string coast = waypoints + "coast.xml";
    platform.FileAnswers = {coast};
    EXPECT_TRUE(driver->SaveLibrary(marovin, marovin::TSaveType::stSaveAs));
    ASSERT_EQ(platform.Dialogs.size(), 1u);
    EXPECT_EQ(platform.Dialogs[0].Title, "Save");
    EXPECT_EQ(platform.Dialogs[0].DefaultExt, "xml");
    EXPECT_EQ(platform.Dialogs[0].Filter, "Library files (*.xml)|*.xml|All files (*.*)|*.*");
    EXPECT_EQ(platform.Dialogs[0].InitialDir, waypoints);
    EXPECT_EQ(platform.Dialogs[0].FileName, "default.xml");
    EXPECT_EQ(driver->LibraryFileName, coast);
    EXPECT_EQ(marovin.StatusText(1), "Waypoints Library: coast.xml");
    EXPECT_EQ(marovin.windowTitle(), "Marovin - Untitled.mvx"); // the route plan is untouched

    // A failed save keeps the library as it was.
    form->Fail = true;
    platform.FileAnswers = {waypoints + "other.xml"};
    EXPECT_FALSE(driver->SaveLibrary(marovin, marovin::TSaveType::stSaveAs));
    EXPECT_EQ(platform.Messages.back().Text, "Can't save file: " + waypoints + "other.xml");
    EXPECT_EQ(driver->LibraryFileName, coast);

    // Closing the route plan leaves the library panel as it is; without a route plan
    // window there is nothing to save the library from.
    marovin.ExecuteCommand("Close");
    EXPECT_EQ(marovin.frmBase(), nullptr);
    EXPECT_EQ(marovin.StatusText(1), "Waypoints Library: coast.xml");
    EXPECT_FALSE(driver->SaveLibrary(marovin, marovin::TSaveType::stSave));
}

// The caption is exactly the program's own, in the window and as the window system gets
// it: nothing of the application is appended to it.
TEST(ProgramWindows, CaptionIsExactlyTheProgramsOwn)
{
    TPlatformFake platform;
    TfrmMain main(tessaly::Description());
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    auto caption = [&] {
        EXPECT_EQ(main.windowHandle()->title(), main.windowTitle());
        return main.windowTitle();
    };
    EXPECT_EQ(caption(), "Tessaly");
    main.ExecuteCommand("NewAdvanced");
    EXPECT_EQ(caption(), "Tessaly - Untitled.tyx");
    auto* shipName = main.frmBase()->findChild<QLineEdit*>("txtShipName");
    ASSERT_NE(shipName, nullptr);
    shipName->setFocus();
    QTest::keyClicks(shipName, "MV Tern");
    EXPECT_EQ(caption(), "Tessaly - Untitled.tyx*");
    platform.FileAnswers = {Temp("x.tyx")};
    main.ExecuteCommand("Save");
    EXPECT_EQ(caption(), "Tessaly - x.tyx");
    QTest::keyClicks(shipName, "e");
    EXPECT_EQ(caption(), "Tessaly - x.tyx*");

    // The platform adds an application display name to every window and dialog title
    // ("Save" would read "Save - Tessaly"); the application sets none of its own.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("probe");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "probe");
    QCoreApplication::setApplicationName(name);
    main.SetDirty(false);
}

// Every command key works from every kind of field of a document form, including the
// keys a one-line field would otherwise keep for itself (Ctrl+E: end of line).
TEST(ProgramWindows, CommandKeysWorkFromEveryField)
{
    struct Key {
        QKeySequence keys;
        const char* expectMessage; // message shown by the command; nullptr: a Save dialog
    };
    const Key keys[] = {
        {QKeySequence("Ctrl+E"), "Unable to find 'RepTessalyAdv.fr3' file."},
        {QKeySequence("Ctrl+P"), "Unable to find 'RepTessalyAdv.fr3' file."},
        {QKeySequence("Ctrl+Shift+P"), "Unable to find 'RepTessalyAdv.fr3' file."},
        {QKeySequence("Ctrl+S"), nullptr},
        {QKeySequence("Ctrl+Shift+S"), nullptr},
    };
    const char* const fields[] = {"txtShipName", "txtRemarks", "txtShipLength", "txtCargoMass", "cmbVertical"};

    TPlatformFake platform;
    TfrmMain main(tessaly::Description());
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    main.ExecuteCommand("NewAdvanced");
    ASSERT_NE(main.frmBase(), nullptr);
    for (const char* name : fields) {
        QWidget* field = main.frmBase()->findChild<QWidget*>(name);
        ASSERT_NE(field, nullptr) << name;
        // Keys go to the widget that has the focus: the line inside a number box.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
            field = spin->findChild<QLineEdit*>();
        for (const Key& k : keys) {
            SCOPED_TRACE(std::string(name) + " " + k.keys.toString().toStdString());
            field->setFocus();
            ASSERT_TRUE(field->hasFocus());
            platform.Messages.clear();
            platform.Dialogs.clear();
            const QKeyCombination combination = k.keys[0];
            QTest::keyClick(field, combination.key(), combination.keyboardModifiers());
            if (k.expectMessage) {
                ASSERT_EQ(platform.Messages.size(), 1u);
                EXPECT_EQ(platform.Messages[0].Text, k.expectMessage);
            } else {
                ASSERT_EQ(platform.Dialogs.size(), 1u); // cancelled: nothing is saved
                EXPECT_EQ(platform.Dialogs[0].Title, "Save");
            }
        }
    }
    // F5 calculates from a field too; Calculate marks the document changed.
    QWidget* field = main.frmBase()->findChild<QLineEdit*>("txtShipName");
    field->setFocus();
    main.SetDirty(false);
    QTest::keyClick(field, Qt::Key_F5);
    EXPECT_EQ(main.windowTitle(), "Tessaly - Untitled.tyx*");
    main.SetDirty(false);
}

} // namespace
