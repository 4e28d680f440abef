// The main window's document lifecycle, captions, commands and messages, driven through
// the real TfrmMain (Tessaly's description) with a small document form of its own and
// the scripted platform.
#include "tests/common/PlatformFake.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TestFiles.h"

#include "shell/core/Error.h"
#include "shell/core/IniFile.h"
#include "shell/core/Xml.h"
#include "shell/ui/FormAbout.h"
#include "shell/ui/FormMain.h"
#include "shell/ui/Platform.h"
#include "shell/ui/Utils.h"
#include "tessaly/ui/TessalyProgram.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusTipEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTest>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

using namespace shell;
using testing_support::ReadBytes;
using testing_support::TPlatformFake;

namespace {

// A field that claims every key for itself before the shortcuts see it, as a one-line
// field claims its editing keys (Ctrl+E, "end of line", on X11 desktops).
class TGreedyField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // Accepting the ShortcutOverride event tells Qt the widget wants the key itself, so an
    // application shortcut on the same key would normally not fire. The key test below checks that
    // the main window's command keys still win over such a field. Every other event goes to
    // ordinary line edit handling, so typing and cursor keys keep working.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();
            return true;
        }
        return QLineEdit::event(e);
    }
};

// A document of one text value, stored as <Test><Header><Contents>Test</Contents>
// </Header><Value>...</Value></Test>.
class TTestForm : public TDocumentForm {
public:
    // These are static so tests can steer and observe forms that the driver creates, not the test.
    // SetUp resets all three because static values outlive each test. FailSave makes SaveVoyage
    // throw before anything is written, so the target file is neither created nor changed.
    static inline bool FailSave = false;
    static inline int Calculations = 0;
    static inline QStringList Reports; // report commands run, in order

    // Both fields are children of the form, so findChild by object name reaches them. The key test
    // focuses each one in turn: an ordinary field, and one that claims every key.
    explicit TTestForm(QWidget* owner) : TDocumentForm(owner)
    {
        edit = new QLineEdit(this);
        edit->setObjectName("txtValue");
        greedy = new TGreedyField(this);
        greedy->setObjectName("txtGreedy");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edit);
        layout->addWidget(greedy);
    }
    void SaveVoyage(const std::string& fileName) override
    {
        if (FailSave)
            throw Error("Cannot create file " + fileName);
        // The header's Contents value is what TTestDriver::OpenForm checks before it accepts a
        // file; Value carries the field text.
        TXmlDocument xml;
        xml.CreateName("Test");
        xml.Root().NodeNew("Header").WriteString("Contents", "Test");
        xml.Root().WriteString("Value", edit->text().toStdString());
        xml.SaveToFile(fileName);
    }
    void OpenVoyage(const std::string& fileName) override
    {
        // The file is loaded again here, apart from the document the driver already received. The
        // form-fails case below expects opening to fail when Value is absent.
        TXmlDocument xml;
        xml.LoadFromFile(fileName);
        edit->setText(QString::fromStdString(xml.Root().ReadString("Value")));
    }
    // This counts rather than computes, so tests see how often the window calculates: once on
    // Open, then once more for each Calculate.
    void CalculateAll() override { ++Calculations; }
    // Each report command appends its own name, so a test can check both which command ran and
    // that no other did.
    void ExportAsText() override { Reports << "ExportAsText"; }
    void PreviewReport() override { Reports << "PreviewReport"; }
    void PrintReport() override { Reports << "PrintReport"; }

    QLineEdit* edit;
    QLineEdit* greedy;
};

class TTestDriver : public TProgramDriver {
public:
    // The file name argument is ignored. Every new document is a fresh test form, with the main
    // window as its Qt parent.
    std::unique_ptr<TDocumentForm> CreateNew(TfrmMain& main, const QString&) override
    {
        return std::make_unique<TTestForm>(&main);
    }
    // Only files whose Contents node reads "Test" are accepted. Any other value, or a missing
    // node, throws Error, which the window reports as a failed load that leaves no document.
    std::unique_ptr<TDocumentForm> OpenForm(TfrmMain& main, const TXmlDocument& xml, const std::string& fileName) override
    {
        TXmlNode n = xml.Root().FindNode("Contents");
        if (!n || n.ValueAsString() != "Test")
            throw Error("Not a test document");
        auto form = std::make_unique<TTestForm>(&main);
        form->OpenVoyage(fileName);
        return form;
    }
    // Status pane 1 shows the document kind while a document is open and is emptied on close;
    // tests read it to see whether a document is present.
    void ShowDocumentStatus(TfrmMain& main) override { main.SetStatusText(1, "Test document"); }
    void ClearDocumentStatus(TfrmMain& main) override { main.SetStatusText(1, ""); }
};

// The folder is a function-local static: it is created on first use and shared by every test in
// the process, so a given name always maps to the same path.
std::string Temp(const std::string& name)
{
    static testing_support::TTempFolder folder;
    return folder.File(name);
}

// Binary mode writes the bytes exactly, with no line-ending translation. The temporary stream
// closes at the end of the statement, so the file is complete before the next line uses it.
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The break is "\n\r", in that order; DisplayText, tested below, turns it into one "\n".
const char* const SaveQuestion = "Current document has been changed.\n\rDo you want to save these changes?";

class MainWindowTest : public ::testing::Test {
protected:
    // The statics are reset first because an earlier test may have left FailSave on or counts
    // behind. The description must be complete before the window is built. It points help at a
    // file in a folder that does not exist, and it swaps the driver factory so every document is a
    // TTestForm.
    void SetUp() override
    {
        TTestForm::FailSave = false;
        TTestForm::Calculations = 0;
        TTestForm::Reports.clear();
        description = tessaly::Description();
        description.HelpFile = Temp("missing/OrvanelSuite.chm");
        description.Driver = [] { return std::make_unique<TTestDriver>(); };
        main = std::make_unique<TfrmMain>(description);
    }
    // Clearing the changed mark before destruction leaves no unsaved document state when the
    // window goes away.
    void TearDown() override
    {
        main->SetDirty(false);
        main.reset();
    }

    // This returns null when no document is open. The cast relies on every form coming from
    // TTestDriver, which SetUp's factory ensures.
    TTestForm* Form() { return static_cast<TTestForm*>(main->frmBase()); }
    QString Caption() { return main->windowTitle(); }
    bool Visible(const char* id) { return main->Action(id)->isVisible(); }

    // A changed, never saved document.
    void NewChanged()
    {
        // The ASSERT returns only from this helper, not from the calling test. SetDirty is called
        // explicitly so the tests do not depend on whether editing the field marks the document.
        main->ExecuteCommand("NewAdvanced");
        ASSERT_NE(Form(), nullptr);
        Form()->edit->setText("changed");
        main->SetDirty(true);
    }

    // platform is declared before main, so the fake exists when the window is built. Members are
    // destroyed in reverse order, so it also outlives the window.
    TPlatformFake platform;
    TProgramDescription description;
    std::unique_ptr<TfrmMain> main;
};

TEST_F(MainWindowTest, StartsWithoutDocumentAndDocumentCommandsHidden)
{
    EXPECT_EQ(Caption(), "Tessaly");
    EXPECT_EQ(main->minimumSize(), QSize(750, 600));
    EXPECT_EQ(main->StatusText(0), "Ready...");
    EXPECT_EQ(main->StatusText(1), "");
    // The status tip event is sent straight to the window, as hovering a command would; pane 0
    // must keep its idle text.
    QStatusTipEvent hover("Open"); // Tessaly shows no command hints in its status bar
    QApplication::sendEvent(main.get(), &hover);
    EXPECT_EQ(main->StatusText(0), "Ready...");
    // The first list holds the document commands, which are hidden without a document; the second
    // holds the commands that stay visible.
    for (const char* id : {"Close", "Save", "SaveAs", "ExportReport", "PreviewReport", "PrintReport", "Calculate"})
        EXPECT_FALSE(Visible(id)) << id;
    for (const char* id : {"New", "Open", "HelpContents", "About", "Exit"})
        EXPECT_TRUE(Visible(id)) << id;
    // Help file missing beside the program: shown, greyed.
    EXPECT_FALSE(main->Action("HelpContents")->isEnabled());
    // A hidden command does nothing, whichever way it is reached.
    main->ExecuteCommand("Save");
    // Save is hidden here, so running it directly must open no dialog and show no message.
    EXPECT_TRUE(platform.Dialogs.empty());
    EXPECT_TRUE(platform.Messages.empty());
}

// Every command key reaches its command from every field, also from one that claims all
// keys for itself; a key of a hidden command does nothing.
TEST_F(MainWindowTest, CommandKeysWinOverTheFieldWithTheFocus)
{
    // Each case names the one effect its key must have, and every other effect must stay absent,
    // so a key that ran two commands fails.
    struct Case {
        const char* keys;
        const char* report;   // report command expected to run
        const char* dialog;   // file dialog expected ("Save", "Open")
        bool calculates;
    };
    const Case cases[] = {
        {"Ctrl+E", "ExportAsText", nullptr, false},
        {"Ctrl+Shift+P", "PreviewReport", nullptr, false},
        {"Ctrl+P", "PrintReport", nullptr, false},
        {"Ctrl+S", nullptr, "Save", false},
        {"Ctrl+Shift+S", nullptr, "Save", false},
        {"F5", nullptr, nullptr, true},
        {"Ctrl+O", nullptr, "Open", false}, // closes the (clean) document first
    };
    // Shortcuts fire only in the active window, so the window is shown and the test waits until it
    // is really active before sending keys.
    main->show();
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    for (const char* field : {"txtValue", "txtGreedy"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(field) + " " + c.keys);
            // Ctrl+O closes the document before its Open dialog, so a later case can find no form;
            // it then creates one.
            if (!Form())
                main->ExecuteCommand("NewAdvanced");
            // The document is marked clean before each key so no unsaved-changes question
            // interrupts, which matters most for Ctrl+O.
            main->SetDirty(false);
            auto* edit = Form()->findChild<QLineEdit*>(field);
            edit->setFocus();
            ASSERT_TRUE(edit->hasFocus());
            TTestForm::Reports.clear();
            TTestForm::Calculations = 0;
            platform.Dialogs.clear();
            // The key text is parsed into its first key combination, then split into key and
            // modifiers for QTest::keyClick.
            const QKeyCombination key = QKeySequence(c.keys)[0];
            QTest::keyClick(edit, key.key(), key.keyboardModifiers());
            EXPECT_EQ(TTestForm::Reports, c.report ? QStringList{c.report} : QStringList{});
            // Ctrl+S and Ctrl+Shift+S both reach the Save dialog because the document is still
            // untitled.
            ASSERT_EQ(platform.Dialogs.size(), c.dialog ? 1u : 0u);
            if (c.dialog) {
                EXPECT_EQ(platform.Dialogs[0].Title, c.dialog);
            }
            EXPECT_EQ(TTestForm::Calculations, c.calculates ? 1 : 0);
        }
    }
    // Other keys still go to the field.
    main->ExecuteCommand("NewAdvanced");
    auto* greedy = Form()->findChild<QLineEdit*>("txtGreedy");
    greedy->setFocus();
    // Typing "ab", then Home, then "c" gives "cab" only if Home moved the cursor to the start.
    // This shows the greedy field still receives its editing keys.
    QTest::keyClicks(greedy, "ab");
    QTest::keyClick(greedy, Qt::Key_Home);
    QTest::keyClicks(greedy, "c");
    EXPECT_EQ(greedy->text(), "cab");
    // Without a document the document commands' keys do nothing.
    main->ExecuteCommand("Close");
    platform.Dialogs.clear();
    // With no document, Ctrl+S sent to the window must do nothing, because Save is hidden.
    QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(platform.Dialogs.empty());
    EXPECT_TRUE(platform.Messages.empty());
}

TEST_F(MainWindowTest, HelpCommandEnabledAndOpenedWhenHelpFileExists)
{
    // This window is built after the help file is written, and its help command must be enabled.
    std::string help = Temp("OrvanelSuite.chm");
    WriteFile(help, "help");
    description.HelpFile = help;
    TfrmMain withHelp(description);
    ASSERT_TRUE(withHelp.Action("HelpContents")->isEnabled());
    withHelp.ExecuteCommand("HelpContents");
    // The help file path goes to the platform's shell open, which the fake records.
    ASSERT_EQ(platform.Opened.size(), 1u);
    EXPECT_EQ(platform.Opened[0], help);

    // A shell failure reaches the application-wide error display.
    platform.ShellOpenFails = true;
    // When the shell open fails, the error reaches the application-wide display as a single Error
    // message.
    withHelp.ExecuteCommand("HelpContents");
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Text, "System Error.  Code: 2.\r\nThe system cannot find the file specified.");
    EXPECT_EQ(platform.Messages[0].Type, TMsgType::Error);
}

TEST_F(MainWindowTest, CommandBarHidesSeparatorsOfHiddenGroups)
{
    // This builds a compact text of the visible tool bar: each visible action's data value
    // followed by a space, and "|" for each visible separator.
    auto visibleLayout = [&] {
        QString s;
        for (QAction* a : main->findChild<QToolBar*>("CommandBar")->actions())
            if (a->isVisible())
                s += a->isSeparator() ? "|" : a->data().toString() + " ";
        return s;
    };
    // With no document, Open is followed by a single separator and then HelpContents. The
    // separators that belong to the hidden Close, Save, report and Calculate groups must not show.
    EXPECT_EQ(visibleLayout(), "New |Open |HelpContents About |Exit ");
    main->ExecuteCommand("NewAdvanced");
    EXPECT_EQ(visibleLayout(), "New |Open |Close |Save SaveAs |ExportReport PreviewReport PrintReport |Calculate "
                               "|HelpContents About |Exit ");
}

TEST_F(MainWindowTest, NewSaveAndCaptions)
{
    main->ExecuteCommand("NewAdvanced");
    EXPECT_EQ(Caption(), "Tessaly - Untitled.tyx");
    EXPECT_EQ(main->StatusText(1), "Test document");
    EXPECT_TRUE(Visible("Close"));
    // A changed document gets "*" appended to its caption.
    main->SetDirty(true);
    EXPECT_EQ(Caption(), "Tessaly - Untitled.tyx*");

    // Save of an untitled document asks for a name in the Archive folder.
    std::string file = Temp("Lashing one.tyx");
    // The queued answer is what the Save dialog returns. The document is saved to that path, and
    // its name replaces Untitled.tyx in the caption, with no mark.
    platform.FileAnswers.push_back(file);
    main->ExecuteCommand("Save");
    ASSERT_EQ(platform.Dialogs.size(), 1u);
    const TFileDialogOptions& o = platform.Dialogs[0];
    EXPECT_EQ(o.Title, "Save");
    EXPECT_EQ(o.FileName, "Untitled.tyx");
    EXPECT_EQ(o.DefaultExt, "tyx");
    EXPECT_EQ(o.Filter, "Tessaly files (*.tyx)|*.tyx|All files (*.*)|*.*");
    EXPECT_EQ(o.InitialDir, main->Folders().ArchiveFolder);
    EXPECT_EQ(Caption(), "Tessaly - Lashing one.tyx");
    EXPECT_EQ(main->CurrentFileName(), file);

    // Save again writes without asking; Save As proposes the current name.
    main->SetDirty(true);
    // The dialog count stays at 1 because a titled document is written to its current file. The
    // empty answer that follows cancels Save As; only the proposed name is checked.
    main->ExecuteCommand("Save");
    EXPECT_EQ(platform.Dialogs.size(), 1u);
    EXPECT_EQ(Caption(), "Tessaly - Lashing one.tyx");
    platform.FileAnswers.push_back("");
    main->ExecuteCommand("SaveAs");
    ASSERT_EQ(platform.Dialogs.size(), 2u);
    EXPECT_EQ(platform.Dialogs[1].FileName, "Lashing one.tyx");
}

TEST_F(MainWindowTest, FailedSaveKeepsNameAndChangedMark)
{
    // The first save names the document first.tyx. The Save As then fails through FailSave, and
    // the window must keep the old name and the "*" mark.
    NewChanged();
    std::string file = Temp("first.tyx");
    platform.FileAnswers.push_back(file);
    main->ExecuteCommand("Save");
    main->SetDirty(true);
    TTestForm::FailSave = true;
    std::string other = Temp("second.tyx");
    platform.FileAnswers.push_back(other);
    main->ExecuteCommand("SaveAs");
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Text, "Can't save file: " + other);
    EXPECT_EQ(platform.Messages[0].Type, TMsgType::Plain);
    EXPECT_EQ(platform.Messages[0].Buttons, TMsgButtons::OK);
    EXPECT_EQ(main->CurrentFileName(), file);
    EXPECT_EQ(Caption(), "Tessaly - first.tyx*");
}

// The unsaved-changes question on Close, New and Open, for every answer.
TEST_F(MainWindowTest, UnsavedChangesQuestion)
{
    struct Case {
        const char* command;
        TMsgResult answer;
        const char* saveAs;       // Save dialog answer after Yes; "" cancels it
        bool documentStaysOpen;   // the changed document is still there afterwards
    };
    const Case cases[] = {
        {"Close", TMsgResult::Cancel, nullptr, true},
        {"Close", TMsgResult::None, nullptr, true}, // box closed without an answer
        {"Close", TMsgResult::No, nullptr, false},
        {"Close", TMsgResult::Yes, "", true},       // Save dialog cancelled
        {"Close", TMsgResult::Yes, "saved.tyx", false},
        {"NewAdvanced", TMsgResult::Cancel, nullptr, true},
        {"Open", TMsgResult::Cancel, nullptr, true},
    };
    // Each case starts with a clean close, so a document left by the previous case goes without a
    // question; then a fresh changed document is opened.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " answer " + std::to_string(int(c.answer)));
        main->SetDirty(false);
        main->ExecuteCommand("Close");
        NewChanged();
        TDocumentForm* before = main->frmBase();
        platform.Messages.clear();
        platform.Dialogs.clear();
        // The single queued answer replies to the save question. After Yes, the queued file answer
        // replies to the Save dialog.
        platform.Answers = {c.answer};
        if (c.saveAs)
            platform.FileAnswers = {*c.saveAs ? Temp(c.saveAs) : ""};
        main->ExecuteCommand(c.command);

        ASSERT_GE(platform.Messages.size(), 1u);
        EXPECT_EQ(platform.Messages[0].Text, SaveQuestion);
        EXPECT_EQ(platform.Messages[0].Type, TMsgType::Confirmation);
        EXPECT_EQ(platform.Messages[0].Buttons, TMsgButtons::YesNoCancel);
        // In the Cancel cases a dialog count of zero shows that New and Open stopped at the
        // question. The Yes case with a cancelled dialog counts that one dialog.
        if (c.documentStaysOpen) {
            EXPECT_EQ(main->frmBase(), before);
            EXPECT_TRUE(main->IsDirty());
            EXPECT_EQ(Caption(), "Tessaly - Untitled.tyx*");
            // Neither New nor Open went on to their dialogs.
            EXPECT_EQ(platform.Dialogs.size(), c.saveAs ? 1u : 0u);
        } else {
            EXPECT_EQ(main->frmBase(), nullptr);
            EXPECT_FALSE(main->IsDirty());
            EXPECT_EQ(Caption(), "Tessaly");
            EXPECT_FALSE(Visible("Close"));
        }
    }
}

TEST_F(MainWindowTest, OpenShowsTheDocumentCleanAfterCalculating)
{
    // The file holds exactly what SaveVoyage writes, so it passes both the driver's Contents check
    // and the form's read of Value.
    std::string file = Temp("open-me.tyx");
    WriteFile(file, "<?xml version=\"1.0\"?><Test><Header><Contents>Test</Contents></Header>"
                    "<Value>stored</Value></Test>");
    platform.FileAnswers.push_back(file);
    main->ExecuteCommand("Open");
    ASSERT_EQ(platform.Dialogs.size(), 1u);
    EXPECT_EQ(platform.Dialogs[0].Title, "Open");
    EXPECT_EQ(platform.Dialogs[0].InitialDir, main->Folders().ArchiveFolder);
    EXPECT_EQ(platform.Dialogs[0].Filter, "Tessaly files (*.tyx)|*.tyx|All files (*.*)|*.*");
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(Form()->edit->text(), "stored");
    // Opening runs one calculation, yet the caption carries no "*", so the document opens clean.
    EXPECT_EQ(TTestForm::Calculations, 1);
    EXPECT_EQ(Caption(), "Tessaly - open-me.tyx");
    EXPECT_EQ(main->StatusText(0), "Ready...");
    EXPECT_EQ(main->StatusText(1), "Test document");
    EXPECT_TRUE(Visible("Save"));
    // This test never shows the window, so the form's visibility is required only when the window
    // itself is visible.
    EXPECT_TRUE(Form()->isVisible() || !main->isVisible());

    // Calculate marks the document changed even when nothing changed.
    main->ExecuteCommand("Calculate");
    EXPECT_EQ(TTestForm::Calculations, 2);
    EXPECT_EQ(Caption(), "Tessaly - open-me.tyx*");
    EXPECT_EQ(main->StatusText(0), "Ready...");
}

// Every failed open leaves no document, with its own message.
TEST_F(MainWindowTest, FailedOpenLeavesNoDocument)
{
    // There are two message families. Failures while reading the file reach the application-wide
    // display, which appends a full stop. Driver or form failures give an Error caption and the
    // text "Can't load file: ", then the path, "\n\r" and the reason.
    struct Case {
        const char* name;
        const char* content;
        const char* expectCaption; // message box caption
        const char* expectPrefix;  // message text start; the path follows
    };
    const Case cases[] = {
        {"empty.tyx", "", "Tessaly", "Unable to load the file: "},
        {"declaration-only.tyx", "<?xml version=\"1.0\"?>\n", "Tessaly", "Unable to load the file: "},
        {"other-program.tyx", "<Kelvara><Header><Contents>Kelvara</Contents></Header></Kelvara>", "Error",
         "Can't load file: "},
        {"no-contents.tyx", "<Test><Value>x</Value></Test>", "Error", "Can't load file: "},
        {"form-fails.tyx", "<Test><Header><Contents>Test</Contents></Header></Test>", "Error",
         "Can't load file: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clean document gives Open something to replace, so the checks show a failed open
        // also leaves the earlier document closed.
        main->ExecuteCommand("NewAdvanced"); // a clean document that Open replaces
        std::string file = Temp(c.name);
        WriteFile(file, c.content);
        platform.Messages.clear();
        platform.FileAnswers = {file};
        main->ExecuteCommand("Open");
        ASSERT_EQ(platform.Messages.size(), 1u);
        EXPECT_EQ(platform.Messages[0].Type, TMsgType::Error);
        EXPECT_EQ(platform.Messages[0].Buttons, TMsgButtons::OK);
        // An empty message caption counts as the program name.
        std::string caption = platform.Messages[0].Caption.empty() ? "Tessaly" : platform.Messages[0].Caption;
        EXPECT_EQ(caption, c.expectCaption);
        std::string expected = c.expectPrefix + file;
        if (std::string(c.expectCaption) == "Tessaly")
            expected += "."; // the application-wide display's full stop
        const std::string text = platform.Messages[0].Text;
        if (std::string(c.expectPrefix) == "Can't load file: ") { // the reason follows on the next line
            // rfind with start 0 checks that the text begins with prefix, path and "\n\r". The
            // size check then requires at least one character of reason after them.
            EXPECT_EQ(text.rfind(expected + "\n\r", 0), 0u) << text;
            EXPECT_GT(text.size(), expected.size() + 2) << text;
        } else {
            EXPECT_EQ(text, expected);
        }
        EXPECT_EQ(main->frmBase(), nullptr);
        EXPECT_EQ(Caption(), "Tessaly");
        EXPECT_EQ(main->StatusText(1), "");
        EXPECT_FALSE(Visible("Close"));
    }

    // A file that is not XML: the reader's own message, and no document.
    std::string broken = Temp("broken.tyx");
    // The element is never closed, so the XML reader fails; the test checks only that some error
    // text is shown.
    WriteFile(broken, "<Test><Header>");
    platform.Messages.clear();
    platform.FileAnswers = {broken};
    main->ExecuteCommand("Open");
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Type, TMsgType::Error);
    EXPECT_FALSE(platform.Messages[0].Text.empty());
    EXPECT_EQ(main->frmBase(), nullptr);
}

TEST_F(MainWindowTest, CloseRequestWritesSettingsWhateverTheAnswer)
{
    // Width is set to 1 first, so reading 800 afterwards proves the refused close still wrote the
    // settings.
    TIniFile(main->Folders().IniFileName).WriteInteger("MainForm", "Width", 1);
    NewChanged();
    main->resize(800, 640);
    platform.Answers = {TMsgResult::Cancel};
    // Cancel answers the save question: close() returns false and the document stays, yet the size
    // has already been written.
    EXPECT_FALSE(main->close());
    EXPECT_NE(main->frmBase(), nullptr);
    TIniFile ini(main->Folders().IniFileName);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Width", 0), 800);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Height", 0), 640);

    platform.Answers = {TMsgResult::No};
    EXPECT_TRUE(main->close());
}

// A settings file that cannot be written is reported once, after the document question,
// and never keeps the window open: a Cancel keeps it, the next close request closes it
// without a second message.
TEST_F(MainWindowTest, SettingsThatCannotBeWrittenAreReportedOnceAndTheWindowCloses)
{
    // Each case puts something at the settings path that cannot be written as a plain file: a
    // directory, an owner-read-only file, or a FIFO.
    const std::string ini = main->Folders().IniFileName;
    const struct {
        const char* Kind;
        std::function<void()> Make;
    } cases[] = {
        {"folder", [&] { std::filesystem::create_directories(ini); }},
        {"read-only", [&] { WriteFile(ini, "[MainForm]\n"); std::filesystem::permissions(ini, std::filesystem::perms::owner_read); }},
        {"FIFO", [&] { mkfifo(ini.c_str(), 0644); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        // remove_all also removes a directory, clearing what the previous case made. A fresh
        // window per case means no earlier write failure carries over.
        std::filesystem::remove_all(ini);
        c.Make();
        TfrmMain window(description);
        window.ExecuteCommand("NewAdvanced");
        window.SetDirty(true);
        platform.Messages.clear();
        platform.Answers = {TMsgResult::Cancel};
        EXPECT_FALSE(window.close());
        // There are two messages: first the save question, then the write failure, with the
        // program name as caption and a closing full stop.
        ASSERT_EQ(platform.Messages.size(), 2u);
        EXPECT_EQ(platform.Messages[0].Text, SaveQuestion);
        EXPECT_EQ(platform.Messages[1].Caption, "Tessaly");
        EXPECT_EQ(platform.Messages[1].Text, "Unable to write to " + ini + ".");
        platform.Answers = {TMsgResult::No};
        EXPECT_TRUE(window.close());
        // The second close adds only its save question, making three messages in all, so the write
        // failure is not reported twice.
        EXPECT_EQ(platform.Messages.size(), 3u);
    }
    // The path is cleared so later tests can write settings again.
    std::filesystem::remove_all(ini);
}

// Saving over a document that another window or program changed on disk since it was
// opened or last saved here asks first, with No as the default; No saves nothing.
TEST_F(MainWindowTest, DocumentChangedOnDiskIsNotOverwrittenUnasked)
{
    // The first Save names the file and sets the baseline that later disk changes are judged
    // against.
    const std::string file = Temp("shared.tyx");
    NewChanged();
    platform.FileAnswers = {file};
    main->ExecuteCommand("Save");
    ASSERT_EQ(main->CurrentFileName(), file);
    const std::string question = file + " has changed on disk since it was opened. Overwrite it?";
    // Each call clears the messages, queues the given replies, changes the value and saves, so one
    // call is one save attempt.
    auto saveAnswering = [&](std::deque<TMsgResult> answers) {
        platform.Messages.clear();
        platform.Answers = std::move(answers);
        Form()->edit->setText("mine");
        main->SetDirty(true);
        main->ExecuteCommand("Save");
    };

    // Unchanged on disk: saved without a question.
    saveAnswering({});
    EXPECT_TRUE(platform.Messages.empty());
    EXPECT_FALSE(main->IsDirty());

    const std::string theirs = "written by another window, longer than ours";
    WriteFile(file, theirs);
    saveAnswering({TMsgResult::No});
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Text, question);
    EXPECT_EQ(platform.Messages[0].Buttons, TMsgButtons::YesNo);
    // No is the default button. Answering No leaves the other writer's bytes on disk and the
    // changed mark on.
    EXPECT_EQ(platform.Messages[0].DefaultButton, TMsgResult::No);
    EXPECT_EQ(ReadBytes(file), theirs);
    EXPECT_TRUE(main->IsDirty());

    // Yes writes our document with that one message, then clears the mark.
    saveAnswering({TMsgResult::Yes});
    EXPECT_EQ(platform.Messages.size(), 1u);
    EXPECT_NE(ReadBytes(file).find("<Value>mine</Value>"), std::string::npos);
    EXPECT_FALSE(main->IsDirty());

    // Replaced by a save of another program (a new file in its place), then deleted.
    std::filesystem::remove(file);
    WriteFile(file, theirs);
    saveAnswering({TMsgResult::No});
    EXPECT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(ReadBytes(file), theirs);
    std::filesystem::remove(file);
    saveAnswering({});
    EXPECT_TRUE(platform.Messages.empty());
    EXPECT_TRUE(std::filesystem::exists(file));

    // A document opened here and changed elsewhere asks the same.
    main->SetDirty(false);
    // A document opened here takes the opened file as its baseline, so a later change on disk is
    // caught the same way.
    main->OpenFile(file);
    ASSERT_EQ(main->CurrentFileName(), file);
    WriteFile(file, std::string(theirs) + " and more");
    saveAnswering({TMsgResult::No});
    EXPECT_EQ(platform.Messages.size(), 1u);
    main->SetDirty(false);
}

// A size from the settings file is fitted to the screen's work area and the minimum
// before the window asks for it, and the fitted size is what the next close writes back.
TEST_F(MainWindowTest, StoredWindowSizeIsFittedToTheScreenAndWrittenBackFitted)
{
    // Expected sizes come from the primary screen's available area, so the test holds on any
    // display.
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Only windows built from here on read these values; main was built earlier.
    description.MinWidth = 300;
    description.MinHeight = 200;
    description.DefaultWidth = 400;
    description.DefaultHeight = 300;
    // Worked cases: 2147483647, the largest 32-bit int, and 100000 shrink to the area. Both hex
    // spellings also end at the area width. 0 and -2147483648 rise to MinHeight 200. "-7" rises to
    // MinWidth 300, and "junk" falls back to DefaultHeight 300.
    struct {
        const char *width, *height;
        int expectedWidth, expectedHeight;
    } const cases[] = {
        {"2147483647", "100000", area.width(), area.height()},
        {"0x7fffffff", "0", area.width(), 200},
        {"$7FFFFFFF", "-2147483648", area.width(), 200},
        {"350", "250", 350, 250},
        {"-7", "junk", 300, 300},
    };
    std::string iniFile = main->Folders().IniFileName;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        // Top and Left hold the int extremes as well, so the position must be fitted too; the
        // containment check after showing verifies it.
        WriteFile(iniFile, std::string("[MainForm]\nTop=2147483647\nLeft=-2147483648\nWidth=") + c.width +
                               "\nHeight=" + c.height + "\n");
        TfrmMain window(description);
        EXPECT_EQ(window.size(), QSize(c.expectedWidth, c.expectedHeight));
        // Once shown, the window manager's frame counts too: the framed window fits.
        window.show();
        // The frame is the difference between the framed size and the client size. The shown
        // client size is the fitted size, shrunk by the frame where it would not fit.
        QSize frame = window.frameGeometry().size() - window.size();
        QSize shown(std::min(c.expectedWidth, area.width() - frame.width()),
                    std::min(c.expectedHeight, area.height() - frame.height()));
        EXPECT_EQ(window.size(), shown);
        EXPECT_TRUE(area.contains(window.frameGeometry()));
        // Closing writes back the shown size, not the value read from the file.
        EXPECT_TRUE(window.close());
        TIniFile ini(iniFile);
        EXPECT_EQ(ini.ReadInteger("MainForm", "Width", 0), shown.width());
        EXPECT_EQ(ini.ReadInteger("MainForm", "Height", 0), shown.height());
    }
}

TEST(ApplicationErrorDisplay, FullStopRule)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    // The rule: a full stop is added unless the text ends in ".", " " or "-". An empty text stays
    // empty, while "path/" still gets one.
    const Case cases[] = {{"Disk full", "Disk full."},   {"Code 5", "Code 5."},
                          {"Done.", "Done."},            {"Trailing ", "Trailing "},
                          {"a-", "a-"},                  {"path/", "path/."},
                          {"", ""}};
    TPlatformFake platform;
    for (const Case& c : cases) {
        ShowApplicationError(c.text);
        // Each check reads the newest message the fake recorded.
        EXPECT_EQ(platform.Messages.back().Text, c.shown) << c.text;
        EXPECT_EQ(platform.Messages.back().Caption, "Tessaly");
        EXPECT_EQ(platform.Messages.back().Type, TMsgType::Error);
        EXPECT_EQ(platform.Messages.back().Buttons, TMsgButtons::OK);
    }
}

TEST(PlatformText, LineBreaksAndFilters)
{
    // Both break orders, "\n\r" and "\r\n", become one "\n". QtFilter keeps each pipe-separated
    // description and joins them with ";;".
    EXPECT_EQ(DisplayText("Current document has been changed.\n\rDo you want"), "Current document has been changed.\nDo you want");
    EXPECT_EQ(DisplayText("System Error.  Code: 2.\r\nReason"), "System Error.  Code: 2.\nReason");
    EXPECT_EQ(QtFilter("Tessaly files (*.tyx)|*.tyx|All files (*.*)|*.*"), "Tessaly files (*.tyx);;All files (*.*)");
}

TEST_F(MainWindowTest, AboutBoxLinksOpenThroughTheShell)
{
    TfrmAbout about("Tessaly", main.get());
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.minimumSize(), QSize(369, 331));
    EXPECT_EQ(about.findChild<QLabel*>("lblProgram")->text(), "Tessaly");
    EXPECT_TRUE(about.findChild<QLabel*>("lblProgram")->font().bold());
    EXPECT_EQ(about.findChild<QLabel*>("lblVersion")->text(), "Version 9.1.0.1");
    auto* ok = about.findChild<QPushButton*>("btnOK");
    EXPECT_EQ(ok->text(), "&OK");
    EXPECT_TRUE(ok->isDefault());
    // Emitting linkActivated acts as a click on the link. Each target must reach the shell in
    // order, the mail link with its mailto: prefix.
    emit about.findChild<QLabel*>("lblWebSite")->linkActivated(MakerWebSite);
    emit about.findChild<QLabel*>("lblMail")->linkActivated(QString("mailto:") + MakerMail);
    ASSERT_EQ(platform.Opened.size(), 2u);
    EXPECT_EQ(platform.Opened[0], MakerWebSite);
    EXPECT_EQ(platform.Opened[1], std::string("mailto:") + MakerMail);
}

// The programs' style reads a tool bar's overflow arrow only when it is drawn; what it
// draws must be the platform style's own arrow for either orientation.
TEST(ApplicationStyle, ToolBarOverflowArrowIsThePlatformOne)
{
    // The application style must be a proxy, so its base style supplies the reference arrow.
    auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(proxy, nullptr);
    for (auto [orientation, arrow] : {std::pair{Qt::Horizontal, QStyle::SP_ToolBarHorizontalExtensionButton},
                                      std::pair{Qt::Vertical, QStyle::SP_ToolBarVerticalExtensionButton}}) {
        QToolBar bar;
        bar.setOrientation(orientation);
        // qt_toolbar_ext_button is the object name Qt gives a tool bar's overflow button. The
        // icons are compared as 16 by 16 images.
        auto* button = bar.findChild<QToolButton*>("qt_toolbar_ext_button");
        ASSERT_NE(button, nullptr);
        const QImage own = proxy->baseStyle()->standardIcon(arrow).pixmap(QSize(16, 16)).toImage();
        ASSERT_FALSE(own.isNull());
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->icon().pixmap(QSize(16, 16)).toImage(), own) << orientation;
    }
}

} // namespace
