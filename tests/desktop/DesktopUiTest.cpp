// What a program does around its main window on a desktop: a document named on the
// command line opens as the Open command opens it, the shipped templates reach the user,
// help finds the manual, and report exports go beside the document under its name.

#include "shell/core/Folders.h"
#include "shell/core/ReportData.h"
#include "shell/platform/InstalledFiles.h"
#include "shell/ui/Application.h"
#include "shell/ui/FormMain.h"
#include "shell/ui/Platform.h"
#include "shell/ui/ReportOutput.h"
#include "shell/ui/StartUp.h"
#include "tessaly/ui/TessalyProgram.h"

#include "tests/common/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace shell;
namespace fs = std::filesystem;
using testing_support::ReadBytes;

namespace {

// Base folder of the test data with a trailing slash, so that subpaths such as "tessaly/good/" can
// be appended by plain string concatenation.
const std::string kData = std::string(ORVANEL_TEST_DATA) + "/";

// Creates any missing parent folders first, so a file can be written several levels deep inside an
// empty scratch folder. The stream is a temporary, so the file is closed before the next statement
// reads it.
void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Each test gets a fresh scratch folder, a scripted platform that records the messages and dialogs
// it is asked to show and hands back queued answers, and a main window built for the Tessaly
// program description.
class Desktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The platform is set before the window is created. TearDown clears it only after the
        // window is destroyed, so the window never outlives the platform it was given.
        SetPlatform(&platform);
        main = std::make_unique<TfrmMain>(tessaly::Description());
        work = fs::path(scratch.path().toStdString());
    }
    void TearDown() override
    {
        // Some tests leave the document marked as changed. The flag is cleared before the window
        // is destroyed.
        main->SetDirty(false);
        main.reset();
        SetPlatform(nullptr);
    }

    std::string Caption() const { return main->windowTitle().toStdString(); }

    // Declared first, so it is destroyed last. The folder, with everything the test copied into
    // it, is removed after the window and the platform are gone.
    QTemporaryDir scratch;
    fs::path work;
    TScriptedPlatform platform;
    std::unique_ptr<TfrmMain> main;
};

// Each good document, started as a bare file name from its own folder, must give the state Open
// gives: full path, file name in the caption, method in status pane 1, not changed, and no message
// or dialog.
TEST_F(Desktop, DocumentOnTheCommandLineOpensAsOpenDoes)
{
    struct TCase {
        const char* File;
        const char* Status;
    } cases[] = {
        {"advanced-complete.tyx", "Tessaly (Advanced Method)"},
        {"alternative-complete.tyx", "Tessaly (Alternative Method)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        fs::copy_file(kData + "tessaly/good/" + c.File, work / c.File, fs::copy_options::overwrite_existing);
        // Given relative to the current folder, as a file manager or shell may pass it.
        QString old = QDir::currentPath();
        // The current folder is switched only around start-up and then restored, so later cases
        // and tests resolve paths as before.
        QDir::setCurrent(QString::fromStdString(work.string()));
        CompleteStartUp(*main, {"tessaly", "-style=fusion", c.File});
        QDir::setCurrent(old);
        ASSERT_NE(main->frmBase(), nullptr);
        EXPECT_EQ(main->CurrentFileName(), (work / c.File).string());
        EXPECT_EQ(Caption(), std::string("Tessaly - ") + c.File);
        EXPECT_EQ(main->StatusText(1).toStdString(), c.Status);
        EXPECT_FALSE(main->IsDirty());
        EXPECT_TRUE(platform.Messages.empty());
        EXPECT_TRUE(platform.Dialogs.empty()); // no Open dialog
    }
    // With no argument after the program name there is no document. With an option followed by two
    // paths, the first path is taken and the second is ignored.
    EXPECT_EQ(DocumentArgument({"tessaly"}), QString());
    EXPECT_EQ(DocumentArgument({"tessaly", "--reverse", "/a/b.tyx", "c.tyx"}), QString("/a/b.tyx"));
}

// Each broken file, plus a path that does not exist, must give through start-up the same messages
// as Open, with the same caption, text and type in the same order. No document may be left open,
// and the file must be unchanged.
TEST_F(Desktop, BrokenDocumentOnTheCommandLineShowsTheOpenMessagesAndKeepsRunning)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(kData + "tessaly/broken"))
        files.push_back(entry.path().string());
    files.push_back((work / "missing.tyx").string());
    // Guards against a missing or empty data folder, which would let the loop pass without
    // checking anything.
    ASSERT_GT(files.size(), 5u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // Read before both attempts, so the final check shows that neither the Open command nor
        // start-up wrote to the file.
        std::string before = ReadBytes(file);
        // The Open command with its dialog answering the file...
        platform.Messages.clear();
        platform.FileAnswers = {file};
        main->ExecuteCommand("Open");
        // Copied because the list is cleared before the start-up run.
        std::vector<TScriptedPlatform::TShown> byOpen = platform.Messages;
        ASSERT_FALSE(byOpen.empty());
        // ...and the same file given at start.
        platform.Messages.clear();
        CompleteStartUp(*main, {"tessaly", QString::fromStdString(file)});
        ASSERT_EQ(platform.Messages.size(), byOpen.size());
        for (size_t i = 0; i < byOpen.size(); ++i) {
            EXPECT_EQ(platform.Messages[i].Caption, byOpen[i].Caption);
            EXPECT_EQ(platform.Messages[i].Text, byOpen[i].Text);
            EXPECT_EQ(platform.Messages[i].Type, byOpen[i].Type);
        }
        EXPECT_EQ(main->frmBase(), nullptr);
        EXPECT_EQ(Caption(), "Tessaly");
        EXPECT_FALSE(main->Action("Save")->isVisible());
        EXPECT_EQ(ReadBytes(file), before);
    }
}

// A changed untitled document must prompt the save question before another file opens. Answering
// Cancel keeps the untitled document, and the caption's trailing star shows it is still changed.
TEST_F(Desktop, CommandLineDocumentAsksAboutUnsavedChangesFirst)
{
    main->ExecuteCommand("NewAdvanced");
    main->SetDirty(true);
    fs::copy_file(kData + "tessaly/good/advanced-complete.tyx", work / "a.tyx");
    platform.Answers = {TMsgResult::Cancel};
    main->OpenFile((work / "a.tyx").string());
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Text, "Current document has been changed.\n\rDo you want to save these changes?");
    EXPECT_EQ(Caption(), "Tessaly - Untitled.tyx*");
}

TEST_F(Desktop, StartUpHandsTheShippedTemplatesToTheUser)
{
    const std::string shipped = InstalledTemplatesFolder();
    ASSERT_FALSE(shipped.empty()); // build/share/orvanel/templates beside build/bin
    const fs::path user = main->Folders().TemplatesFolder;
    // Removing the folder makes every shipped template missing except the one written next, which
    // holds the user's own text.
    fs::remove_all(user);
    WriteFile(user / "RepTessalyAdv.fr3", "# my own layout\n");
    CompleteStartUp(*main, {"tessaly"});
    for (const char* name : {"RepKelvara.fr3", "RepRoute.fr3", "RepLibrary.fr3", "RepTessalyAlt.fr3"})
        EXPECT_EQ(ReadBytes((user / name).string()), ReadBytes(std::string(ORVANEL_TEMPLATES) + name)) << name;
    EXPECT_EQ(ReadBytes((user / "RepTessalyAdv.fr3").string()), "# my own layout\n");
    fs::remove(user / "RepTessalyAdv.fr3");
    // Runs start-up again after the user's copy is removed. Nothing further is checked, so this
    // pass only has to complete without failing.
    CompleteStartUp(*main, {"tessaly"});
}

// The CHM is chosen unless there is no viewer and the HTML copy exists under share/doc of the same
// prefix. With neither a viewer nor the HTML copy, the CHM is still returned.
TEST(HelpTarget, TheChmUnlessNoViewerAndTheHtmlCopyIsInstalled)
{
    QTemporaryDir dir;
    const fs::path prefix = dir.path().toStdString();
    const std::string chm = (prefix / "lib/orvanel/OrvanelSuite.chm").string();
    const std::string html = (prefix / "share/doc/orvanel/html/index.html").string();
    WriteFile(chm, "chm");
    struct TCase {
        bool Viewer;
        bool HtmlInstalled;
        std::string Expected;
    } cases[] = {
        {true, true, chm},
        {true, false, chm},
        {false, true, html},
        {false, false, chm}, // the shell then says why it cannot open it
    };
    for (const TCase& c : cases) {
        // The share tree is cleared each time, so an HTML copy written for an earlier case does
        // not carry over.
        fs::remove_all(prefix / "share");
        if (c.HtmlInstalled)
            WriteFile(html, "<html></html>");
        EXPECT_EQ(HelpTarget(chm, c.Viewer), c.Expected) << c.Viewer << c.HtmlInstalled;
    }
}

// Start-up runs once per test, so the shipped report templates are in the user's Templates folder
// before any export.
class DesktopExport : public Desktop {
protected:
    void SetUp() override
    {
        Desktop::SetUp();
        CompleteStartUp(*main, {"tessaly"}); // the templates
    }
    // The text export of the open document, answering the dialog with `answer`.
    void Export(const std::string& answer)
    {
        // The queued path answers the save dialog. An empty answer acts as a cancelled dialog, as
        // the replace test shows.
        platform.FileAnswers = {answer};
        main->ExecuteCommand("ExportReport");
    }
};

TEST_F(DesktopExport, DialogsOpenBesideTheDocumentAndProposeItsName)
{
    // A document never saved: the Archive folder and the untitled name.
    main->ExecuteCommand("NewAdvanced");
    // Cancelled, so only the proposed folder and name are checked.
    Export("");
    ASSERT_EQ(platform.Dialogs.size(), 1u);
    EXPECT_EQ(platform.Dialogs[0].InitialDir, main->Folders().ArchiveFolder);
    EXPECT_EQ(platform.Dialogs[0].FileName, "Untitled.txt");

    // An opened one: its own folder and name, for text and PDF alike.
    fs::create_directories(work / "Voyage 12");
    fs::copy_file(kData + "tessaly/good/advanced-complete.tyx", work / "Voyage 12/Heavy lift.tyx");
    // Cleared so that opening the file is not held up by the unsaved-changes question.
    main->SetDirty(false);
    main->OpenFile((work / "Voyage 12/Heavy lift.tyx").string());
    ASSERT_NE(main->frmBase(), nullptr);
    Export((work / "Voyage 12/Heavy lift.txt").string());
    // The proposed folder ends with a separator. The proposed name is the document's base name
    // with the export extension.
    EXPECT_EQ(platform.Dialogs.back().InitialDir, (work / "Voyage 12").string() + "/");
    EXPECT_EQ(platform.Dialogs.back().FileName, "Heavy lift.txt");
    EXPECT_TRUE(fs::exists(work / "Voyage 12/Heavy lift.txt"));

    // A minimal template written straight into the scratch folder. The folder is passed with a
    // trailing slash, the same form as the InitialDir values checked here.
    WriteFile(work / "One.fr3", "Report \"One\"\nBand Body Height 5\n  Text 0 0 20 5: one\n");
    TReportSource pdfSource;
    pdfSource.TemplateName = "One.fr3";
    pdfSource.TemplatesFolder = work.string() + "/";
    platform.FileAnswers = {""};
    // Called directly rather than through a command, yet it still proposes the open document's
    // folder and name with a .pdf extension.
    ExportReportAsPdf(pdfSource);
    EXPECT_EQ(platform.Dialogs.back().Title, "Export to PDF");
    EXPECT_EQ(platform.Dialogs.back().FileName, "Heavy lift.pdf");
    EXPECT_EQ(platform.Dialogs.back().InitialDir, (work / "Voyage 12").string() + "/");

    // Saved under another name: the exports follow.
    platform.FileAnswers = {(work / "Renamed.tyx").string()};
    // After Save As to work/Renamed.tyx, the next export proposes Renamed.txt in work.
    main->ExecuteCommand("SaveAs");
    Export("");
    EXPECT_EQ(platform.Dialogs.back().FileName, "Renamed.txt");
    EXPECT_EQ(platform.Dialogs.back().InitialDir, work.string() + "/");
}

TEST_F(DesktopExport, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    fs::copy_file(kData + "tessaly/good/advanced-complete.tyx", work / "Cargo.tyx");
    main->OpenFile((work / "Cargo.tyx").string());
    const fs::path out = work / "Cargo.txt";
    WriteFile(out, "the report sent last week");

    // No: the dialog comes back with the name chosen; cancelling it writes nothing.
    platform.Answers = {TMsgResult::No};
    // First answer: the existing path. Answering No to the replace question reopens the dialog
    // with that name, and the second, empty answer cancels it.
    platform.FileAnswers = {out.string(), ""};
    main->ExecuteCommand("ExportReport");
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Text, "Cargo.txt already exists.\nDo you want to replace it?");
    EXPECT_EQ(platform.Messages[0].Buttons, TMsgButtons::YesNo);
    ASSERT_EQ(platform.Dialogs.size(), 2u);
    EXPECT_EQ(platform.Dialogs[1].FileName, "Cargo.txt");
    EXPECT_EQ(ReadBytes(out.string()), "the report sent last week");
    EXPECT_TRUE(platform.Opened.empty());

    // Yes: replaced and opened.
    platform.Messages.clear();
    platform.Answers = {TMsgResult::Yes};
    platform.FileAnswers = {out.string()};
    main->ExecuteCommand("ExportReport");
    // Messages were cleared, so exactly one replace question is expected. Yes writes the report
    // over the old text and opens the result once.
    EXPECT_EQ(platform.Messages.size(), 1u);
    EXPECT_NE(ReadBytes(out.string()).find("CARGO SECURING"), std::string::npos);
    EXPECT_EQ(platform.Opened, std::vector<std::string>{out.string()});
}

} // namespace

// Unless a Qt platform is already chosen, Qt runs offscreen. HOME and the XDG folders point into a
// temporary home, so any suite folders and templates the tests create stay out of the real user's
// home.
int main(int argc, char** argv)
{
    // A throw-away home: the suite folder of this run is its own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until RUN_ALL_TESTS returns, so the home exists for every test.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (home.path() + "/Documents").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    // Created after the environment is set, so the application and every window built in the
    // fixtures see the temporary home.
    shell::TApplication app(argc, argv, "Tessaly");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
