/*
 * Describes Tessaly's main window to the shell: its sizes, file type, commands, bar order and
 * status panels. It also supplies a driver that turns a New command or an opened file into one of
 * the two lashing forms. The driver picks the form class from the command id or from the
 * document's calculation method. It then shows that method in status panel 1.
 */
#include "TessalyProgram.h"

#include "tessaly/core/LashingBase.h"
#include "tessaly/core/Program.h"
#include "tessaly/ui/FormLashingAdvance.h"
#include "tessaly/ui/FormLashingAlternative.h"

namespace tessaly {

namespace {

namespace cmd = shell::cmd;
using shell::Command;
using shell::NewEntry;


class TTessalyDriver : public shell::TProgramDriver {
public:
    // Unknown command ids give nullptr and no form; only the two ids named in the New drop-down
    // build one.
    std::unique_ptr<shell::TDocumentForm> CreateNew(shell::TfrmMain& main, const QString& commandId) override
    {
        std::unique_ptr<TfrmLashing> form;
        if (commandId == "NewAdvanced") {
            form = std::make_unique<TfrmAdvanced>(main.Folders(), &main);
        } else if (commandId == "NewAlternative") {
            form = std::make_unique<TfrmAlternative>(main.Folders(), &main);
        } else {
            return nullptr;
        }
        // Only new forms run SetupUI; an opened form shows the document it was given as it is.
        form->SetupUI();
        return form;
    }

    // The document is opened by the same function as tessaly-cli's; the form then shows it.
    std::unique_ptr<shell::TDocumentForm> OpenForm(shell::TfrmMain& main, const shell::TXmlDocument& xml,
                                                   const std::string&) override
    {
        std::unique_ptr<TLashingDocument> doc = OpenLashingDocument(xml);
        // Any method other than Advanced is opened as an alternative document, so the cast below
        // relies on OpenLashingDocument returning that type for it.
        if (doc->CalcMethod() == TCalcMethod::Advanced) {
            return std::make_unique<TfrmAdvanced>(
                main.Folders(), &main, std::unique_ptr<TAdvancedDocument>(static_cast<TAdvancedDocument*>(doc.release())));
        }
        return std::make_unique<TfrmAlternative>(
            main.Folders(), &main,
            std::unique_ptr<TAlternativeDocument>(static_cast<TAlternativeDocument*>(doc.release())));
    }

    void ShowDocumentStatus(shell::TfrmMain& main) override
    {
        // frmBase is cast to TfrmLashing, the base of both forms this driver creates.
        const bool advanced =
            static_cast<TfrmLashing*>(main.frmBase())->Document().CalcMethod() == TCalcMethod::Advanced;
        // Panel 1 is the second, narrower panel declared in Panels below.
        main.SetStatusText(1, advanced ? "Tessaly (Advanced Method)" : "Tessaly (Alternative Method)");
    }

    void ClearDocumentStatus(shell::TfrmMain& main) override
    {
        main.SetStatusText(1, "");
    }
};

} // namespace

shell::TProgramDescription Description()
{
    shell::TProgramDescription d;
    d.Name = ProgramName;
    d.Icon = shell::ShellIcon("tessaly");
    // The folders are those of the set the command line uses too, so the window and the command
    // line find the same Templates.
    d.OwnFolders = FolderSet().OwnFolders;
    d.MinWidth = 750; d.MinHeight = 600; d.DefaultWidth = 750; d.DefaultHeight = 600;
    d.Extension = "tyx";
    d.Filter = "Tessaly files (*.tyx)|*.tyx|All files (*.*)|*.*";
    // The New button itself opens no form; its drop-down lists the two entries whose ids CreateNew
    // recognises.
    shell::TCommand newCommand = Command("New", "New", "New", {}, "new", false);
    newCommand.DropDown = {"NewAdvanced", "NewAlternative"};
    d.Commands = {
        newCommand,
        NewEntry("NewAdvanced", "Advanced Method", "Advanced Method", "newadvanced"),
        NewEntry("NewAlternative", "Alternative Method", "Alternative Method", "newalternative"),
        Command(cmd::Open, "Open", "Open", QKeySequence("Ctrl+O"), "open", false),
        Command(cmd::Close, "Close", "Close", QKeySequence("Ctrl+W"), "close", true),
        Command(cmd::Save, "Save", "Save", QKeySequence("Ctrl+S"), "save", true),
        Command(cmd::SaveAs, "Save As...", "Save As", QKeySequence("Ctrl+Shift+S"), "saveas", true),
        Command(cmd::ExportReport, "Export Report", "Export Report", QKeySequence("Ctrl+E"), "export", true),
        Command(cmd::PreviewReport, "Preview Report", "Preview Report", QKeySequence("Ctrl+Shift+P"), "preview", true),
        Command(cmd::PrintReport, "Print Report", "Print Report", QKeySequence("Ctrl+P"), "print", true),
        Command(cmd::Calculate, "Calculate", "Calculate", QKeySequence("F5"), "calculate", true),
        Command(cmd::HelpContents, "Help Contents", "Help Contents", QKeySequence("F1"), "help", false),
        Command(cmd::About, "About", "About", {}, "about", false),
        Command(cmd::Exit, "Exit", "Exit", {}, "exit", false),
    };
    // The strings "|" separate groups on the bar; the other entries are command ids declared
    // above.
    d.CommandBar = {"New", "|", cmd::Open, "|", cmd::Close, "|", cmd::Save, cmd::SaveAs, "|", cmd::ExportReport,
                    cmd::PreviewReport, cmd::PrintReport, "|", cmd::Calculate, "|", cmd::HelpContents,
                    cmd::About, "|", cmd::Exit};
    d.HintShowsShortcut = false;
    d.StatusShowsHints = false;
    // Panel 0 shows "Ready..." at first; panel 1 starts empty and takes the method text.
    d.Panels = {{500, 300, Qt::AlignLeft | Qt::AlignVCenter, "Ready..."},
                {100, 0, Qt::AlignLeft | Qt::AlignVCenter, ""}};
    // Each call makes a fresh driver.
    d.Driver = [] { return std::make_unique<TTessalyDriver>(); };
    return d;
}

} // namespace tessaly
