/*
 * Implements the Marovin driver and the program description. The driver builds the route plan
 * window through the factory it was given, and keeps a guarded pointer to the last window built so
 * that the library save flow acts only while that window is alive and is the one the main window
 * shows. The library's path lives in LibraryFileName. LoadSettings builds it from the settings
 * file and the Waypoints folder, SaveSettings writes back only the file name, and SetStatusBar
 * names it in status panel 1. Description fills in the window's sizes, commands, command bar and
 * panels, and hands out a driver factory that captures the form factory.
 */
#include "MarovinProgram.h"

#include "marovin/core/Program.h"
#include "marovin/core/RoutePlan.h"
#include "marovin/ui/FormRoutePlan.h"
#include "shell/core/IniFile.h"
#include "shell/core/Utils.h"
#include "shell/ui/Platform.h"

#include <cctype>

namespace marovin {

namespace {

namespace cmd = shell::cmd;
using shell::Command;
using shell::NewEntry;

// Used both when the settings name no library and when the name they give is refused.
constexpr const char* kDefaultLibrary = "default.xml";

// A name that stays inside the folder it is joined to: no folder part (either kind of
// separator), no drive, not "." or "..", no control characters.
bool IsPlainFileName(const std::string& name)
{
    if (name == "." || name == "..")
        return false;
    // A letter followed by a colon is a drive even without a separator, so "C:lib.xml" is refused
    // as well as "C:\lib.xml".
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    // Each char is cast to unsigned char, so the bytes of non-ASCII (UTF-8) names, which are
    // negative as signed char, are not taken for control characters.
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

} // namespace

TMarovinDriver::TMarovinDriver(TFormFactory routePlanForm) : routePlanForm_(std::move(routePlanForm)) {}

std::unique_ptr<shell::TDocumentForm> TMarovinDriver::CreateNew(shell::TfrmMain& main, const QString&)
{
    std::unique_ptr<TfrmBase> form = routePlanForm_(main, *this);
    form->Init();
    // form_ is a QPointer, so it turns null when the window is destroyed; SaveLibrary relies on
    // that.
    form_ = form.get();
    return form;
}

std::unique_ptr<shell::TDocumentForm> TMarovinDriver::OpenForm(shell::TfrmMain& main, const shell::TXmlDocument& xml,
                                                               const std::string& fileName)
{
    // The check comes before any window is built, so a refused file leaves form_ untouched.
    if (ReadDocumentContents(xml) != ProgramName) // refused in the words of marovin-cli
        throw TOpenError("Can't load file: " + fileName, "the file is not a Marovin route plan");
    std::unique_ptr<TfrmBase> form = routePlanForm_(main, *this);
    form->OpenVoyageDocument(xml);
    form_ = form.get();
    return form;
}

void TMarovinDriver::ClearDocumentStatus(shell::TfrmMain& main)
{
    SetStatusBar(main);
}

void TMarovinDriver::LoadSettings(shell::TfrmMain& main, const shell::TIniFile& ini)
{
    // The default covers a missing key; an empty value is handled just below.
    std::string name = ini.ReadString("Database", "DataBase", kDefaultLibrary);
    if (name.empty()) {
        name = kDefaultLibrary;
    } else if (!IsPlainFileName(name)) {
        // The settings file is plain text anyone can edit: a folder part, ".." or an
        // absolute path would let it point the library (which every route save rewrites)
        // at any file of the user's.
        shell::Platform().MessageBox("",
                                     "The waypoint library named in the settings file, \"" + name +
                                         "\", is not a file name in the Waypoints folder.\n\rThe library " +
                                         kDefaultLibrary + " is used instead.",
                                     shell::TMsgType::Warning, shell::TMsgButtons::OK);
        name = kDefaultLibrary;
    }
    // The checked plain name is appended directly to the Waypoints folder string.
    LibraryFileName = WaypointsFolder(main.Folders()) + name;
}

void TMarovinDriver::SaveSettings(shell::TfrmMain&, shell::TIniFile& ini)
{
    // Only the name is kept. A library saved in another folder through Save As is therefore looked
    // for in the Waypoints folder at the next start.
    ini.WriteString("Database", "DataBase", shell::ExtractFileName(LibraryFileName));
}

void TMarovinDriver::SetStatusBar(shell::TfrmMain& main)
{
    main.SetStatusText(1, "Waypoints Library: " + QString::fromStdString(shell::ExtractFileName(LibraryFileName)));
}

bool TMarovinDriver::SaveLibrary(shell::TfrmMain& main, TSaveType sType)
{
    // Nothing happens unless the window this driver last built still exists and is the main
    // window's current form.
    if (!form_ || main.frmBase() != form_)
        return false;
    std::string name = LibraryFileName;
    if (sType == TSaveType::stSaveAs || name.empty()) {
        shell::TFileDialogOptions options;
        options.Title = "Save";
        options.DefaultExt = "xml";
        options.Filter = "Library files (*.xml)|*.xml|All files (*.*)|*.*";
        options.InitialDir = WaypointsFolder(main.Folders());
        // The dialog suggests the current file name, or "Untitled.xml" when there is none.
        options.FileName = name.empty() ? "Untitled.xml" : shell::ExtractFileName(name);
        // The chosen path is written into name. On cancel nothing is saved and LibraryFileName is
        // unchanged.
        if (!shell::Platform().SaveFileDialog(options, name))
            return false;
    }
    // The window may refuse to overwrite the chosen path; then nothing is written and the old path
    // stays current.
    if (!form_->MayOverwriteLibrary(name))
        return false;
    try {
        form_->SaveLibrary(name);
    } catch (const std::exception&) {
        shell::Platform().MessageBox("", "Can't save file: " + name, shell::TMsgType::Plain, shell::TMsgButtons::OK);
        return false;
    }
    // The path is taken only after the write succeeded, so a failed Save As leaves the previous
    // library current.
    LibraryFileName = name;
    SetStatusBar(main);
    return true;
}

shell::TProgramDescription Description(TMarovinDriver::TFormFactory routePlanForm)
{
    // An empty std::function tests false, which is what the defaulted parameter gives.
    if (!routePlanForm)
        routePlanForm = [](shell::TfrmMain& main, TMarovinDriver& driver) -> std::unique_ptr<TfrmBase> {
            return std::make_unique<TfrmRoutePlan>(main, driver);
        };
    shell::TProgramDescription d;
    d.Name = ProgramName;
    d.Icon = shell::ShellIcon("marovin");
    d.OwnFolders = FolderSet().OwnFolders;
    d.MinWidth = 600; d.MinHeight = 500; d.DefaultWidth = 820; d.DefaultHeight = 755;
    d.Extension = "mvx";
    d.Filter = "Marovin files (*.mvx)|*.mvx|All files (*.*)|*.*";
    d.Commands = {
        NewEntry("NewRoutePlan", "New Route Plan", "New Route Plan", "new"),
        Command(cmd::Open, "Open Route Plan", "Open Route Plan", QKeySequence("Ctrl+O"), "open", false),
        Command(cmd::Close, "Close Route Plan", "Close Route Plan", QKeySequence("Ctrl+W"), "close", true),
        Command(cmd::Save, "Save Route Plan", "Save Route Plan", QKeySequence("Ctrl+S"), "save", true),
        Command(cmd::SaveAs, "Save  Route Plan As...", "Save  Route Plan As", {}, "saveas", true),
        Command(cmd::Calculate, "Calculate", "Calculate", QKeySequence("F5"), "calculate", true),
        Command(cmd::HelpContents, "Help Contents", "Help Contents", QKeySequence("F1"), "help", false),
        Command(cmd::About, "About", "About", {}, "about", false),
        Command(cmd::Exit, "Exit", "Exit", {}, "exit", false),
    };
    // The first entry (NewRoutePlan) gets Ctrl+N here, after construction. Reordering the list
    // would attach the shortcut to another command.
    d.Commands[0].Shortcut = QKeySequence("Ctrl+N");
    d.CommandBar = {"NewRoutePlan", cmd::Open, "|", cmd::Close, "|", cmd::Save, cmd::SaveAs, "|",
                    cmd::Calculate, "|", cmd::HelpContents, cmd::About, "|", cmd::Exit};
    d.HintShowsShortcut = true;
    d.StatusShowsHints = true;
    // SetStatusBar writes to the second panel (index 1).
    d.Panels = {{400, 300, Qt::AlignLeft | Qt::AlignVCenter, "Ready..."},
                {100, 100, Qt::AlignLeft | Qt::AlignVCenter, ""}};
    // Each driver gets its own copy of the form factory.
    d.Driver = [routePlanForm] { return std::make_unique<TMarovinDriver>(routePlanForm); };
    return d;
}

} // namespace marovin
