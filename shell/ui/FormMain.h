#pragma once
// The main window every program of the suite shows. It owns the document lifecycle
// (New, Open, Save, Save As, Close, the unsaved-changes question, the changed flag and
// the caption) and is configured by a program description: name, document extension,
// window sizes, command table, status panels, and a driver that builds the program's
// document forms and does what the program does differently.

#include "DocumentForm.h"
#include "shell/core/AtomicFile.h"
#include "shell/core/Error.h"
#include "shell/core/Folders.h"

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QStackedLayout;
class QToolBar;
class QToolButton;

namespace shell {

class TIniFile;
class TXmlDocument;
class TfrmMain;

// Command identifiers the main window handles itself; a program's own commands go to its
// driver.
namespace cmd {
inline const QString Open = "Open";
inline const QString Close = "Close";
inline const QString Save = "Save";
inline const QString SaveAs = "SaveAs";
inline const QString ExportReport = "ExportReport";
inline const QString PreviewReport = "PreviewReport";
inline const QString PrintReport = "PrintReport";
inline const QString Calculate = "Calculate";
inline const QString HelpContents = "HelpContents";
inline const QString WebSite = "WebSite";
inline const QString About = "About";
inline const QString Exit = "Exit";
} // namespace cmd

struct TCommand {
    QString Id;
    QString Caption;          // "&Open"; shown in menus and drop-downs
    QString Hint;             // "Open"; tool tip (with the shortcut where the program adds it)
    QKeySequence Shortcut;
    QString Icon;             // resource path of the 24 by 24 icon
    bool DocumentOnly = false; // hidden, not greyed, while no document is open
    bool CreatesDocument = false; // a "New" entry: handed to the driver's CreateNew
    QStringList DropDown;     // ids offered by a drop-down button ("New")
};

// A command of the bar or the menus; icon names one of the shell's icons ("open").
TCommand Command(QString id, QString caption, QString hint, QKeySequence shortcut, const char* icon,
                 bool documentOnly);
// A "New" entry of a drop-down: the driver's CreateNew builds its document.
TCommand NewEntry(QString id, QString caption, QString hint, const char* icon);
// Resource path of one of the shell's icons: ":/shell/icons/<name>.svg".
QString ShellIcon(const char* name);
// "OrvanelSuite.chm" in the folder of the running program.
std::string HelpFileBesideProgram();

struct TMenuDescription {
    QString Caption;          // "&File"
    QStringList Items;        // command ids; "|" is a separator
};

struct TStatusPanel {
    int Width = 100;
    int MinWidth = 0;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString Text;
};

// A driver's Open refuses the file with a message of its own (shown in the error box in
// place of "Can't load file: "), such as "Can't find file: " for a file the document
// needs beside it that is gone.
class TOpenRefused : public Error {
public:
    using Error::Error;
};

// What one program's main window does differently: the forms it builds, how it opens a
// file, its status panels, its own settings and its own commands.
class TProgramDriver {
public:
    virtual ~TProgramDriver() = default;

    // New: builds and sets up the form for the "New" command chosen (a program may first
    // show its own dialog). nullptr when the user cancelled or nothing can be created.
    virtual std::unique_ptr<TDocumentForm> CreateNew(TfrmMain& main, const QString& commandId) = 0;

    // Open, after the file was read as XML with a root element (xml): the header values
    // the program reads before it decides on a form. Errors thrown here reach the
    // application-wide error display (a missing header element, in the reader's words).
    virtual void ReadHeader(TfrmMain& main, const TXmlDocument& xml, const std::string& fileName);

    // Open, after ReadHeader: opens the document
    // as the program's command-line companion does and builds the form over it. Throws
    // when the file is not a document of this program or cannot be read into one ("Can't
    // load file: " is shown, or the TOpenRefused text); nullptr when the driver has told
    // the user itself why no form shows. CalculateAll is left to the main window.
    virtual std::unique_ptr<TDocumentForm> OpenForm(TfrmMain& main, const TXmlDocument& xml,
                                                    const std::string& fileName) = 0;

    // Status panels of an open document (after New and Open) and of no document (at
    // start, after Close and after a failed Open).
    virtual void ShowDocumentStatus(TfrmMain& main);
    virtual void ClearDocumentStatus(TfrmMain& main);

    // The program's own settings beside the window bounds: read once after the window's
    // own, written at every close request.
    virtual void LoadSettings(TfrmMain& main, const TIniFile& ini);
    virtual void SaveSettings(TfrmMain& main, TIniFile& ini);

    // Commands of the program's own (ship manager, properties).
    virtual void ExecuteCommand(TfrmMain& main, const QString& commandId);
};

struct TProgramDescription {
    QString Name;                 // "Kelvara": the caption and the settings file's name
    QString Icon;                 // resource path of the window icon
    std::vector<std::string> OwnFolders; // below the suite folder after Templates and Archive
    int MinWidth = 750;
    int MinHeight = 600;
    int DefaultWidth = 750;
    int DefaultHeight = 600;

    std::string Extension;        // "tyx", without its dot
    std::string Filter;           // "Tessaly files (*.tyx)|*.tyx|All files (*.*)|*.*"

    std::vector<TCommand> Commands;
    QStringList CommandBar;       // ids in bar order; "|" is a separator
    std::vector<TMenuDescription> Menus; // a menu bar; empty for a program with none
    bool HintShowsShortcut = false;   // "Open (Ctrl+O)"
    bool StatusShowsHints = false;    // panel 0 follows the hint under the mouse
    bool CalculateShowsProgress = true; // "Calculating..." and "Ready..." in panel 0 around a calculation
    bool CalculateMarksChanged = true;  // Calculate marks the document changed (else the form decides)
    std::vector<TStatusPanel> Panels;

    // Help file beside the program; its absence greys the help command.
    std::string HelpFile = HelpFileBesideProgram();

    // The program's driver (required).
    std::function<std::unique_ptr<TProgramDriver>()> Driver;
};

// Before a file this window read or last wrote is saved over: when it has changed on disk
// since (`known` is its stamp from then; another window or program wrote it), asks
// "<file> has changed on disk since it was opened. Overwrite it?" with No as the default.
// True when the save may go on: the file is as it was, is gone, or the answer is Yes.
bool MayOverwrite(const std::string& fileName, const TFileStamp& known);

// The maker's addresses, opened by the About box and a program's web command.
extern const char* const MakerWebSite;
extern const char* const MakerMail;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(const TProgramDescription& description, QWidget* parent = nullptr);
    ~TfrmMain() override;

    const TFolders& Folders() const { return folders_; }
    const TProgramDescription& Description() const { return description_; }
    TProgramDriver* Driver() const { return driver_.get(); }

    // Marks the open document changed (or clean) and rebuilds the caption.
    void SetDirty(bool drt);
    bool IsDirty() const { return isDirty_; }
    const std::string& CurrentFileName() const { return currentFileName_; }
    TDocumentForm* frmBase() const { return frmBase_; }
    // Runs a command by id exactly as its button or menu item does.
    void ExecuteCommand(const QString& id);
    // Opens a document as the Open command does once its dialog has named the file (a
    // document given on the command line).
    void OpenFile(const std::string& fileName);
    QAction* Action(const QString& id) const;

    void SetStatusText(int panel, const QString& text);
    QString StatusText(int panel) const;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildCommands();
    void BuildStatusBar();
    void PrepareFolders();
    void LoadSettings();
    void SaveSettings();
    void CentreOnWorkArea();
    void FitFrameOnWorkArea();

    void RunGuarded(const std::function<void()>& command);
    void Dispatch(const QString& id);

    bool CheckSave();
    bool CloseDocument();
    void NewDocument(const QString& commandId);
    void OpenDocument();
    void LoadDocument(const std::string& fileName);
    bool SaveDocument(bool asNew);
    void Calculate();
    void HelpContents();
    void ShowAbout();

    void DropDocument();
    void SetFileName(const std::string& name);
    void UpdateCaption();
    void ShowDocumentCommands(bool show);
    void AddToCommandBar(QAction* a, QAction* before);
    void UpdateSeparators();
    std::string UntitledName() const;
    bool IsCommandKey(const QKeyEvent& key) const;

    TProgramDescription description_;
    std::unique_ptr<TProgramDriver> driver_;
    TFolders folders_;

    TDocumentForm* frmBase_ = nullptr;
    bool isDirty_ = false;
    std::string currentFileName_;
    TFileStamp documentStamp_; // the document's file as it was read or last written here

    QWidget* clientHost_ = nullptr;
    QStackedLayout* clientStack_ = nullptr;
    QWidget* pnlMain = nullptr;
    QToolBar* commandBar_ = nullptr;
    std::vector<QAction*> barOrder_;  // the bar's commands and separators in their order
    QSet<QString> documentOnly_;      // the commands shown only with a document
    bool documentButtonsMade_ = false; // the document commands are on the bar
    std::map<QString, QAction*> actions_;
    std::vector<QLabel*> panels_;
    QString panel0Text_;
    bool showingHint_ = false;
    bool centred_ = false;
    bool frameFitted_ = false;          // placed with the window manager's frame known
    bool settingsFailureShown_ = false; // "Unable to write to" is said once, not at every close
};

} // namespace shell
