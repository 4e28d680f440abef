#include "KelvaraProgram.h"

#include "kelvara/core/Program.h"
#include "kelvara/core/Survey.h"
#include "kelvara/ui/FormManager.h"
#include "shell/ui/Platform.h"

namespace kelvara {

namespace {

namespace cmd = shell::cmd;
using shell::Command;
using shell::NewEntry;

void ShowNotAvailable(const char* what)
{
    shell::Platform().MessageBox("", std::string(what) + " is not available in this version.",
                                 shell::TMsgType::Information, shell::TMsgButtons::OK);
}

class TKelvaraDriver : public shell::TProgramDriver {
public:
    std::unique_ptr<shell::TDocumentForm> CreateNew(shell::TfrmMain&, const QString&, int&) override
    {
        ShowNotAvailable("The survey form");
        return nullptr;
    }

    // The header as the survey's reader reads it: Contents, CalcMethod, Loading (and the
    // ship file of an automatic survey) must be there.
    void ReadHeader(shell::TfrmMain&, const shell::TXmlDocument& xml, const std::string&) override
    {
        ReadSurveyHeader(xml);
    }

    // The survey is opened by the same function as kelvara-cli's, which names a ship file
    // that is gone ("Can't find file: ") and refuses a file that is no survey ("Can't load
    // file: "); both are this program's own error boxes.
    std::unique_ptr<shell::TDocumentForm> OpenForm(shell::TfrmMain& main, const shell::TXmlDocument& xml,
                                                   const std::string&, int&) override
    {
        try {
            OpenSurveyDocument(xml, DataFolder(main.Folders()));
        } catch (const shell::Error& e) {
            throw shell::TOpenRefused(e.what());
        }
        ShowNotAvailable("The survey form");
        return nullptr;
    }

    void ClearDocumentStatus(shell::TfrmMain& main) override
    {
        main.SetStatusText(1, "");
        main.SetStatusText(2, "");
    }

    void ExecuteCommand(shell::TfrmMain& main, const QString& id) override
    {
        if (id == "ShipManager")
            TfrmManager(DataFolder(main.Folders()), &main).exec();
        else if (id == "Properties")
            ShowNotAvailable("The survey properties dialog");
    }
};

} // namespace

shell::TProgramDescription Description()
{
    shell::TProgramDescription d;
    d.Name = ProgramName;
    d.Icon = shell::ShellIcon("kelvara");
    d.OwnFolders = FolderSet().OwnFolders;
    d.MinWidth = 715; d.MinHeight = 600; d.DefaultWidth = 820; d.DefaultHeight = 755;
    d.Extension = "kvx";
    d.Filter = "Kelvara files (*.kvx)|*.kvx|All files (*.*)|*.*";
    shell::TCommand newCommand = Command("New", "New", "New Survey", {}, "new", false);
    newCommand.DropDown = {"NewManual", "NewAuto"};
    d.Commands = {
        newCommand,
        NewEntry("NewManual", "&Manual Survey", "Manual Survey", "newmanual"),
        NewEntry("NewAuto", "&Auto Survey", "Auto Survey", "newauto"),
        Command(cmd::Open, "&Open", "Open", QKeySequence("Ctrl+O"), "open", false),
        Command(cmd::Close, "&Close", "Close", QKeySequence("Ctrl+W"), "close", true),
        Command(cmd::Save, "&Save", "Save", QKeySequence("Ctrl+S"), "save", true),
        Command(cmd::SaveAs, "Save &As...", "Save As", {}, "saveas", true),
        Command(cmd::ExportReport, "&Export Report", "Export Report", QKeySequence("Ctrl+E"), "export", true),
        Command(cmd::PreviewReport, "Preview &Report", "Preview Report", {}, "preview", true),
        Command(cmd::PrintReport, "&Print Report", "Print Report", QKeySequence("Ctrl+P"), "print", true),
        Command(cmd::Exit, "E&xit", "Exit", {}, "exit", false),
        Command(cmd::Calculate, "&Calculate", "Calculate", QKeySequence("F5"), "calculate", true),
        Command("ShipManager", "&Ship Manager", "Ship Manager", QKeySequence("F4"), "shipmanager", false),
        Command("Properties", "&Properties", "Properties", QKeySequence("F6"), "properties", true),
        Command(cmd::HelpContents, "&Contents", "Contents", QKeySequence("F1"), "help", false),
        Command(cmd::WebSite, "&Visit Web Site", "Visit Web Site", {}, "web", false),
        Command(cmd::About, "&About", "About", {}, "about", false),
    };
    d.CommandBar = {"New", "|", "ShipManager", "|", cmd::Open, cmd::Close, "|", cmd::Save, cmd::SaveAs, "|",
                    cmd::ExportReport, cmd::PreviewReport, cmd::PrintReport, "|", cmd::Calculate, "|",
                    "Properties", "|", cmd::HelpContents, cmd::About, "|", cmd::Exit};
    d.Menus = {
        {"&File", {"New", cmd::Open, "|", cmd::Close, "|", cmd::Save, cmd::SaveAs, "|", cmd::ExportReport,
                   cmd::PreviewReport, cmd::PrintReport, "|", cmd::Exit}},
        {"&Ship", {cmd::Calculate, "ShipManager", "Properties"}},
        {"&Help", {cmd::HelpContents, cmd::WebSite, "|", cmd::About}},
    };
    d.HintShowsShortcut = true;
    d.StatusShowsHints = true;
    d.CalculateShowsStatus = false;
    d.Panels = {{400, 0, Qt::AlignLeft | Qt::AlignVCenter, "Ready..."},
                {200, 100, Qt::AlignCenter, ""},
                {100, 50, Qt::AlignCenter, ""}};
    d.Driver = [] { return std::make_unique<TKelvaraDriver>(); };
    return d;
}

} // namespace kelvara
