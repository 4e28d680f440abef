#include "FormMain.h"

#include "CoreText.h"
#include "FormAbout.h"
#include "Platform.h"
#include "ReportOutput.h"
#include "SvgIcon.h"
#include "Utils.h"
#include "VistaFuncs.h"
#include "shell/core/Error.h"
#include "shell/core/IniFile.h"
#include "shell/core/Utils.h"
#include "shell/core/WindowBounds.h"
#include "shell/core/Xml.h"
#include "shell/platform/InstalledFiles.h"
#include "shell/platform/UserFolders.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedLayout>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>

#include <exception>
#include <stdexcept>

// Resources of a static library are registered by name from the global namespace.
static void InitShellResources()
{
    Q_INIT_RESOURCE(shell_icons);
}

namespace shell {

const char* const MakerWebSite = "https://www.orvanel-suite.org";
const char* const MakerMail = "support@orvanel-suite.org";

namespace {

// The window of that size placed on its screen's work area (see PlaceMainWindow).
TScreenRect PlaceOnScreen(const QWidget& window, QSize size)
{
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect();
    QRect desktop = screen ? screen->virtualGeometry() : QRect();
    QSize frame = window.frameGeometry().size() - window.size(); // none before the first show
    return PlaceMainWindow({size.width(), size.height()}, {window.minimumWidth(), window.minimumHeight()},
                           {frame.width(), frame.height()}, {area.x(), area.y(), area.width(), area.height()},
                           desktop.left(), desktop.top());
}

// What the window manager's frame adds to the window's size; nothing until the window is
// framed, which on some desktops happens only after it is shown.
QSize FrameOf(const QWidget& window)
{
    return window.frameGeometry().size() - window.size();
}

// A status bar panel of a given width that may shrink to its minimum.
class TStatusPanelLabel : public QLabel {
public:
    TStatusPanelLabel(const TStatusPanel& p, QWidget* parent) : QLabel(p.Text, parent), width_(p.Width)
    {
        setAlignment(p.Alignment);
        setMinimumWidth(p.MinWidth);
        setFrameShape(QFrame::NoFrame);
    }
    QSize sizeHint() const override { return {width_, QLabel::sizeHint().height()}; }

private:
    int width_;
};

} // namespace

QString ShellIcon(const char* name)
{
    return QString(":/shell/icons/%1.svg").arg(name);
}

TCommand Command(QString id, QString caption, QString hint, QKeySequence shortcut, const char* icon,
                 bool documentOnly)
{
    TCommand c;
    c.Id = std::move(id);
    c.Caption = std::move(caption);
    c.Hint = std::move(hint);
    c.Shortcut = std::move(shortcut);
    c.Icon = ShellIcon(icon);
    c.DocumentOnly = documentOnly;
    return c;
}

TCommand NewEntry(QString id, QString caption, QString hint, const char* icon)
{
    TCommand c = Command(std::move(id), std::move(caption), std::move(hint), {}, icon, false);
    c.CreatesDocument = true;
    return c;
}

bool MayOverwrite(const std::string& fileName, const TFileStamp& known)
{
    const TFileStamp now = FileStampOf(fileName);
    if (!now.Exists || now == known)
        return true;
    return Platform().MessageBox("", fileName + " has changed on disk since it was opened. Overwrite it?",
                                 TMsgType::Confirmation, TMsgButtons::YesNo, TMsgResult::No) == TMsgResult::Yes;
}

std::string HelpFileBesideProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath("OrvanelSuite.chm").toStdString();
}

void TProgramDriver::ReadHeader(TfrmMain&, const TXmlDocument&, const std::string&) {}
void TProgramDriver::ShowDocumentStatus(TfrmMain&) {}
void TProgramDriver::ClearDocumentStatus(TfrmMain&) {}
void TProgramDriver::LoadSettings(TfrmMain&, const TIniFile&) {}
void TProgramDriver::SaveSettings(TfrmMain&, TIniFile&) {}
void TProgramDriver::ExecuteCommand(TfrmMain&, const QString&) {}

TfrmMain::TfrmMain(const TProgramDescription& description, QWidget* parent)
    : QMainWindow(parent), description_(description)
{
    InitShellResources();
    setObjectName("frmMain");
    QFont f;
    ApplySystemFont(f);
    setFont(f);
    setMinimumSize(description_.MinWidth, description_.MinHeight);
    setWindowTitle(description_.Name);
    setWindowIcon(SvgIcon(description_.Icon));
    // Every program describes its driver; a window without one could open nothing.
    if (!description_.Driver)
        throw std::logic_error("program description without a driver");
    driver_ = description_.Driver();

    // The client area: pnlMain on the application-workspace colour, with the document
    // form stacked in front of it while a document is open.
    clientHost_ = new QWidget(this);
    clientHost_->setObjectName("clientHost");
    clientStack_ = new QStackedLayout(clientHost_);
    clientStack_->setContentsMargins(0, 0, 0, 0);
    pnlMain = new QWidget(clientHost_);
    pnlMain->setObjectName("pnlMain");
    pnlMain->setBackgroundRole(QPalette::Dark);
    pnlMain->setAutoFillBackground(true);
    clientStack_->addWidget(pnlMain);
    setCentralWidget(clientHost_);

    BuildCommands();
    BuildStatusBar();

    PrepareFolders();
    LoadSettings();

    // No document yet: the document commands are hidden and the document panels empty.
    ShowDocumentCommands(false);
    driver_->ClearDocumentStatus(*this);

    // Command keys reach their commands from every field of this window (see eventFilter).
    qApp->installEventFilter(this);
}

TfrmMain::~TfrmMain()
{
    qApp->removeEventFilter(this);
}

// ---------------------------------------------------------------------------------------
// Commands

void TfrmMain::BuildCommands()
{
    for (const TCommand& c : description_.Commands) {
        if (c.DocumentOnly)
            documentOnly_.insert(c.Id);
        auto* a = new QAction(SvgIcon(c.Icon), c.Caption, this);
        a->setObjectName("act" + c.Id);
        QString hint = c.Hint;
        if (description_.HintShowsShortcut && !c.Shortcut.isEmpty())
            hint += " (" + c.Shortcut.toString(QKeySequence::NativeText) + ")";
        a->setToolTip(hint);
        if (description_.StatusShowsHints)
            a->setStatusTip(hint);
        a->setShortcut(c.Shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setIconVisibleInMenu(true);
        a->setData(c.Id);
        actions_[c.Id] = a;
        addAction(a); // shortcuts work even for commands only in the bar
        if (c.DropDown.isEmpty()) {
            const QString id = c.Id;
            connect(a, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
        }
    }
    for (const TCommand& c : description_.Commands) {
        if (c.DropDown.isEmpty())
            continue;
        auto* menu = new QMenu(this);
        menu->setObjectName("mnu" + c.Id);
        for (const QString& id : c.DropDown)
            menu->addAction(actions_.at(id));
        actions_[c.Id]->setMenu(menu);
    }

    commandBar_ = new QToolBar(this);
    commandBar_->setObjectName("CommandBar");
    commandBar_->setWindowTitle("Commands");
    commandBar_->setIconSize(QSize(24, 24));
    commandBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    commandBar_->setMovable(false);
    commandBar_->setFloatable(false);
    commandBar_->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, commandBar_);
    // The document commands' buttons are made when a document first opens (see
    // ShowDocumentCommands): hidden until then, they would only lengthen the start.
    for (const QString& id : description_.CommandBar) {
        if (id == "|") {
            barOrder_.push_back(commandBar_->addSeparator());
            continue;
        }
        QAction* a = actions_.at(id);
        barOrder_.push_back(a);
        if (!documentOnly_.contains(id))
            AddToCommandBar(a, nullptr);
    }

    for (const TMenuDescription& m : description_.Menus) {
        QMenu* menu = menuBar()->addMenu(m.Caption);
        for (const QString& id : m.Items) {
            if (id == "|")
                menu->addSeparator();
            else
                menu->addAction(actions_.at(id));
        }
    }
    if (description_.Menus.empty())
        menuBar()->hide();

    // The help command stays visible but greyed when the help file is not beside the program.
    if (auto it = actions_.find(cmd::HelpContents); it != actions_.end())
        it->second->setEnabled(FileExists(description_.HelpFile));
}

// Puts a command's button on the bar before `before` (at the end when none).
void TfrmMain::AddToCommandBar(QAction* a, QAction* before)
{
    commandBar_->insertAction(before, a);
    if (a->menu()) {
        if (auto* button = qobject_cast<QToolButton*>(commandBar_->widgetForAction(a))) {
            button->setPopupMode(QToolButton::InstantPopup);
            button->setObjectName("btn" + a->data().toString());
        }
    }
}

QAction* TfrmMain::Action(const QString& id) const
{
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void TfrmMain::ExecuteCommand(const QString& id)
{
    QAction* a = Action(id);
    // A hidden or greyed command does nothing, whichever way it is reached.
    if (!a || !a->isVisible() || !a->isEnabled())
        return;
    RunGuarded([this, id] { Dispatch(id); });
}

void TfrmMain::RunGuarded(const std::function<void()>& command)
{
    // Errors a command does not catch itself reach the application-wide error display;
    // the program goes on in the state it had reached.
    try {
        command();
    } catch (const std::exception& e) {
        ShowApplicationError(e.what(), description_.Name.toStdString());
    }
}

void TfrmMain::Dispatch(const QString& id)
{
    const TCommand* command = nullptr;
    for (const TCommand& c : description_.Commands)
        if (c.Id == id)
            command = &c;
    if (command && command->CreatesDocument)
        NewDocument(id);
    else if (id == cmd::Open)
        OpenDocument();
    else if (id == cmd::Close)
        CloseDocument();
    else if (id == cmd::Save)
        SaveDocument(false);
    else if (id == cmd::SaveAs)
        SaveDocument(true);
    else if (id == cmd::ExportReport && frmBase_)
        frmBase_->ExportAsText();
    else if (id == cmd::PreviewReport && frmBase_)
        frmBase_->PreviewReport();
    else if (id == cmd::PrintReport && frmBase_)
        frmBase_->PrintReport();
    else if (id == cmd::Calculate)
        Calculate();
    else if (id == cmd::HelpContents)
        HelpContents();
    else if (id == cmd::WebSite)
        ShellOpen(MakerWebSite);
    else if (id == cmd::About)
        ShowAbout();
    else if (id == cmd::Exit)
        close();
    else
        driver_->ExecuteCommand(*this, id);
}

void TfrmMain::ShowDocumentCommands(bool show)
{
    if (show && !documentButtonsMade_) {
        // Each document command goes before the next item of the bar's order already on it.
        documentButtonsMade_ = true;
        const QList<QAction*> onBar = commandBar_->actions();
        for (size_t i = 0; i < barOrder_.size(); ++i) {
            QAction* a = barOrder_[i];
            if (a->isSeparator() || !documentOnly_.contains(a->data().toString()))
                continue;
            QAction* before = nullptr;
            for (size_t j = i + 1; j < barOrder_.size() && !before; ++j)
                if (onBar.contains(barOrder_[j]))
                    before = barOrder_[j];
            AddToCommandBar(a, before);
        }
    }
    for (const TCommand& c : description_.Commands)
        if (c.DocumentOnly)
            actions_.at(c.Id)->setVisible(show);
    UpdateSeparators();
}

// A separator shows only between two visible commands, so hiding a whole group of
// commands takes its separator with it.
void TfrmMain::UpdateSeparators()
{
    auto update = [](const QList<QAction*>& list) {
        QAction* pending = nullptr;
        bool seenVisible = false;
        for (QAction* a : list) {
            if (a->isSeparator()) {
                a->setVisible(false);
                if (seenVisible)
                    pending = a;
            } else if (a->isVisible()) {
                if (pending)
                    pending->setVisible(true);
                pending = nullptr;
                seenVisible = true;
            }
        }
    };
    update(commandBar_->actions());
    for (QAction* m : menuBar()->actions())
        if (m->menu())
            update(m->menu()->actions());
}

// ---------------------------------------------------------------------------------------
// Status bar

void TfrmMain::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar");
    for (size_t i = 0; i < description_.Panels.size(); ++i) {
        auto* label = new TStatusPanelLabel(description_.Panels[i], bar);
        label->setObjectName(QString("StatusPanel%1").arg(i));
        // The first panel takes what the others leave; the rest keep their widths.
        bar->addWidget(label, i == 0 ? 1 : 0);
        panels_.push_back(label);
    }
    panel0Text_ = panels_.empty() ? QString() : panels_[0]->text();
}

void TfrmMain::SetStatusText(int panel, const QString& text)
{
    if (panel < 0 || panel >= static_cast<int>(panels_.size()))
        return;
    if (panel == 0)
        panel0Text_ = text;
    panels_[panel]->setText(text);
    if (panel == 0)
        panels_[0]->repaint(); // "Calculating..." must show before the calculation runs
}

QString TfrmMain::StatusText(int panel) const
{
    if (panel < 0 || panel >= static_cast<int>(panels_.size()))
        return {};
    return panels_[panel]->text();
}

bool TfrmMain::event(QEvent* event)
{
    // A program that asks for it shows the hint of the command under the mouse in panel 0;
    // when the pointer leaves, the panel's own text returns.
    if (event->type() == QEvent::StatusTip) {
        if (description_.StatusShowsHints && !panels_.empty()) {
            QString tip = static_cast<QStatusTipEvent*>(event)->tip();
            panels_[0]->setText(tip.isEmpty() ? panel0Text_ : tip);
        }
        return true;
    }
    return QMainWindow::event(event);
}

bool TfrmMain::IsCommandKey(const QKeyEvent& key) const
{
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    for (const auto& [id, action] : actions_)
        if (action->isVisible() && action->isEnabled() && !action->shortcut().isEmpty() &&
            action->shortcut().matches(pressed) == QKeySequence::ExactMatch)
            return true;
    return false;
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // A field may claim a key before the shortcuts see it (a one-line field takes Ctrl+E
    // for "end of line"). The keys of this window's commands are the commands' own: the
    // claim is refused, so that every command works from every field.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && IsCommandKey(*static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Folders and settings

void TfrmMain::PrepareFolders()
{
    folders_ = SuiteFolders({description_.Name.toStdString(), description_.OwnFolders});
}

void TfrmMain::LoadSettings()
{
    TIniFile ini(folders_.IniFileName);
    // The stored Top and Left do not decide where the window shows: it is centred. The
    // stored size may be anything the file holds and is fitted to the screen at once.
    int height = ini.ReadInteger("MainForm", "Height", description_.DefaultHeight);
    int width = ini.ReadInteger("MainForm", "Width", description_.DefaultWidth);
    TScreenRect placed = PlaceOnScreen(*this, {width, height});
    move(placed.Left, placed.Top);
    resize(placed.Width, placed.Height);
    driver_->LoadSettings(*this, ini);
}

void TfrmMain::SaveSettings()
{
    TIniFile ini(folders_.IniFileName);
    // A maximised window stores its maximised size; the next start shows a normal
    // window of that size, centred.
    QRect frame = frameGeometry();
    ini.WriteInteger("MainForm", "Top", frame.top());
    ini.WriteInteger("MainForm", "Left", frame.left());
    ini.WriteInteger("MainForm", "Height", height());
    ini.WriteInteger("MainForm", "Width", width());
    driver_->SaveSettings(*this, ini);
}

void TfrmMain::CentreOnWorkArea()
{
    TScreenRect placed = PlaceOnScreen(*this, size());
    resize(placed.Width, placed.Height);
    move(placed.Left, placed.Top);
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!centred_) {
        centred_ = true;
        CentreOnWorkArea();
        const QSize frame = FrameOf(*this);
        frameFitted_ = frame.width() > 0 || frame.height() > 0;
    }
}

void TfrmMain::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    FitFrameOnWorkArea();
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FitFrameOnWorkArea();
}

// Where the window manager frames the window only after it is shown, the size it was
// shown with filled the work area without the frame, and the title bar or the status bar
// would be off the screen. The first time the frame is known, a framed window that does
// not fit the work area is fitted and centred again; later moves and sizes are the user's.
void TfrmMain::FitFrameOnWorkArea()
{
    if (!centred_ || frameFitted_ || !isVisible())
        return;
    const QSize frame = FrameOf(*this);
    if (frame.width() <= 0 && frame.height() <= 0)
        return;
    frameFitted_ = true;
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen || windowState() != Qt::WindowNoState)
        return;
    if (!screen->availableGeometry().contains(frameGeometry()))
        CentreOnWorkArea();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    bool mayClose = false;
    RunGuarded([&] { mayClose = CheckSave(); });
    // The settings are written at every close request, whatever the answer. A file that
    // cannot be written (read-only, a folder, a FIFO) is reported once and does not keep
    // the window open: otherwise the user could never close it.
    try {
        SaveSettings();
    } catch (const std::exception& e) {
        if (!settingsFailureShown_) {
            settingsFailureShown_ = true;
            ShowApplicationError(e.what(), description_.Name.toStdString());
        }
    }
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

// ---------------------------------------------------------------------------------------
// Document lifecycle

void TfrmMain::SetDirty(bool drt)
{
    isDirty_ = drt;
    UpdateCaption();
}

void TfrmMain::SetFileName(const std::string& name)
{
    currentFileName_ = name;
    UpdateCaption();
    // Report exports go beside the document, under its name.
    SetReportDocument(!frmBase_ ? std::string() : name.empty() ? folders_.ArchiveFolder + UntitledName() : name);
}

std::string TfrmMain::UntitledName() const
{
    return "Untitled." + description_.Extension;
}

void TfrmMain::UpdateCaption()
{
    if (!frmBase_) {
        setWindowTitle(description_.Name);
        return;
    }
    std::string name = currentFileName_.empty() ? UntitledName() : ExtractFileName(currentFileName_);
    setWindowTitle(description_.Name + " - " + Q(name) + (isDirty_ ? "*" : ""));
}

bool TfrmMain::CheckSave()
{
    if (!isDirty_)
        return true;
    TMsgResult answer = Platform().MessageBox(
        "", "Current document has been changed.\n\rDo you want to save these changes?",
        TMsgType::Confirmation, TMsgButtons::YesNoCancel);
    switch (answer) {
    case TMsgResult::Yes: return SaveDocument(false);
    case TMsgResult::No: return true;
    default: return false; // Cancel, or the box closed without an answer
    }
}

// Frees the document form and returns to "no document" without asking anything.
void TfrmMain::DropDocument()
{
    ShowDocumentCommands(false);
    clientStack_->setCurrentWidget(pnlMain);
    if (frmBase_) {
        TDocumentForm* form = frmBase_;
        frmBase_ = nullptr;
        clientStack_->removeWidget(form);
        delete form;
    }
}

bool TfrmMain::CloseDocument()
{
    if (!CheckSave())
        return false;
    DropDocument();
    driver_->ClearDocumentStatus(*this);
    SetDirty(false);
    SetFileName("");
    return true;
}

void TfrmMain::NewDocument(const QString& commandId)
{
    if (!CloseDocument())
        return;
    std::unique_ptr<TDocumentForm> form = driver_->CreateNew(*this, commandId);
    if (!form)
        return;
    frmBase_ = form.release();
    connect(frmBase_, &TDocumentForm::Changed, this, [this] { SetDirty(true); });
    ShowDocumentCommands(true);
    driver_->ShowDocumentStatus(*this);
    SetDirty(false);
    SetFileName("");
    frmBase_->Execute(clientHost_);
}

void TfrmMain::OpenDocument()
{
    if (!CloseDocument())
        return;

    TFileDialogOptions options;
    options.Title = "Open";
    options.DefaultExt = description_.Extension;
    options.Filter = description_.Filter;
    options.InitialDir = folders_.ArchiveFolder;
    std::string fileName;
    if (!Platform().OpenFileDialog(options, fileName))
        return;
    LoadDocument(fileName);
}

void TfrmMain::OpenFile(const std::string& fileName)
{
    RunGuarded([&] {
        if (CloseDocument())
            LoadDocument(fileName);
    });
}

void TfrmMain::LoadDocument(const std::string& fileName)
{
    // Taken before the file is read: a change made while it is read counts as a change.
    const TFileStamp stamp = FileStampOf(fileName);
    // Unreadable files and XML the reader rejects end here with the reader's message.
    TXmlDocument xml;
    xml.LoadFromFile(fileName);
    if (xml.IsEmpty())
        throw Error("Unable to load the file: " + fileName);
    driver_->ReadHeader(*this, xml, fileName);

    std::unique_ptr<TDocumentForm> form;
    std::string failure;
    // "Can't load file: " and the path, then on the next line why: the same error the
    // command-line programs print (the element and value that failed, a file of another
    // program, a kind the program does not know).
    const std::string cantLoad = "Can't load file: " + fileName;
    auto withReason = [&](const std::string& reason) { return reason.empty() ? cantLoad : cantLoad + "\n\r" + reason; };
    try {
        form = driver_->OpenForm(*this, xml, fileName);
        if (!form)
            return; // the driver has said why; no document is open
    } catch (const TOpenRefused& e) {
        failure = MessageWithReason(e);
    } catch (const Error& e) {
        // A file of another program or kind, or one the form could not read.
        failure = withReason(e.what() == cantLoad ? e.Reason() : e.what());
    } catch (const std::bad_alloc&) {
        failure = withReason("The file is too large to open: " + fileName);
    } catch (const std::exception& e) {
        failure = withReason(e.what());
    }
    if (!form) {
        // The half-built form is never shown.
        Platform().MessageBox("Error", failure, TMsgType::Error, TMsgButtons::OK);
        DropDocument();
        driver_->ClearDocumentStatus(*this);
        SetFileName("");
        return;
    }
    frmBase_ = form.release();
    connect(frmBase_, &TDocumentForm::Changed, this, [this] { SetDirty(true); });
    driver_->ShowDocumentStatus(*this);
    frmBase_->Execute(clientHost_);

    ShowDocumentCommands(true);
    // The document is open under its own name and unchanged also when its calculation
    // stops (a position that does not read): the error display reports the stop, and a
    // later Save goes back to this file, not to a new one.
    auto finish = [&] {
        if (description_.CalculateShowsProgress)
            SetStatusText(0, "Ready...");
        SetDirty(frmBase_->ChangedWhenOpened());
        SetFileName(fileName);
        documentStamp_ = stamp;
    };
    if (description_.CalculateShowsProgress)
        SetStatusText(0, "Calculating...");
    try {
        frmBase_->CalculateAll();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

bool TfrmMain::SaveDocument(bool asNew)
{
    if (!frmBase_)
        return false;
    std::string name = currentFileName_;
    if (asNew || name.empty()) {
        TFileDialogOptions options;
        options.Title = "Save";
        options.DefaultExt = description_.Extension;
        options.Filter = description_.Filter;
        options.InitialDir = folders_.ArchiveFolder;
        options.FileName = name.empty() ? UntitledName() : ExtractFileName(name);
        if (!Platform().SaveFileDialog(options, name))
            return false;
    }
    // Another window or program may have saved this document since it was read or last
    // saved here: its work is not overwritten unasked.
    if (name == currentFileName_ && !MayOverwrite(name, documentStamp_))
        return false;
    try {
        frmBase_->SaveVoyage(name);
    } catch (const std::exception&) {
        Platform().MessageBox("", "Can't save file: " + name, TMsgType::Plain, TMsgButtons::OK);
        return false;
    }
    documentStamp_ = FileStampOf(name);
    SetFileName(name);
    SetDirty(false);
    return true;
}

void TfrmMain::Calculate()
{
    if (!frmBase_)
        return;
    if (description_.CalculateShowsProgress)
        SetStatusText(0, "Calculating...");
    frmBase_->CalculateAll();
    if (description_.CalculateShowsProgress)
        SetStatusText(0, "Ready...");
    if (description_.CalculateMarksChanged)
        SetDirty(true);
}

void TfrmMain::HelpContents()
{
    ShellOpen(HelpTarget(description_.HelpFile));
}

void TfrmMain::ShowAbout()
{
    TfrmAbout about(description_.Name, this);
    about.exec();
}

} // namespace shell
