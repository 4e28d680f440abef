#include "KelvaraProgram.h"

#include "kelvara/core/Program.h"
#include "kelvara/core/ShipList.h"
#include "kelvara/core/Survey.h"
#include "kelvara/ui/FormAutoImperial.h"
#include "kelvara/ui/FormAutoMetric.h"
#include "kelvara/ui/FormAutoProperties.h"
#include "kelvara/ui/FormManualImperial.h"
#include "kelvara/ui/FormManualMetric.h"
#include "kelvara/ui/FormManager.h"
#include "kelvara/ui/FormManualProperties.h"
#include "kelvara/ui/FormNewAuto.h"
#include "kelvara/ui/FormNewManual.h"
#include "kelvara/ui/FormPickShip.h"
#include "shell/core/Utils.h"
#include "shell/ui/Platform.h"

#include <algorithm>
#include <tuple>

namespace kelvara {

namespace {

namespace cmd = shell::cmd;
using shell::Command;
using shell::NewEntry;

QString KindText(TProgramState state)
{
    switch (state) {
    case TProgramState::psManualMetric: return "Manual Metric";
    case TProgramState::psManualImperial: return "Manual Imperial";
    case TProgramState::psAutoMetric: return "Auto Metric";
    case TProgramState::psAutoImperial: return "Auto Imperial";
    case TProgramState::psEmpty: break;
    }
    return {};
}

TfrmBase* SurveyForm(shell::TfrmMain& main)
{
    // Every document form of this program is a survey form.
    return static_cast<TfrmBase*>(main.frmBase());
}

class TKelvaraDriver : public shell::TProgramDriver {
public:
    // The new-survey dialog of the command, then the form set up from its choices; nothing
    // when the dialog is cancelled.
    std::unique_ptr<shell::TDocumentForm> CreateNew(shell::TfrmMain& main, const QString& commandId) override
    {
        TNewSurveyChoices choices;
        if (commandId == "NewAuto") {
            TfrmNewAuto dialog(DataFolder(main.Folders()), &main);
            if (dialog.exec() != QDialog::Accepted)
                return nullptr;
            choices.ProgramState = dialog.ProgramState;
            choices.IsLoading = dialog.IsLoading;
            choices.IsListCorrection = dialog.IsListCorrection;
            choices.PerpCorrection = dialog.PerpCorrection;
            choices.PathToDB = dialog.PathToDB;
        } else if (commandId == "NewManual") {
            TfrmNewManual dialog(&main);
            if (dialog.exec() != QDialog::Accepted)
                return nullptr;
            choices.ProgramState = dialog.ProgramState;
            choices.IsLoading = dialog.IsLoading;
            choices.IsListCorrection = dialog.IsListCorrection;
            choices.ShipShape = dialog.ShipShape;
            choices.LcfType = dialog.LcfType;
            choices.MctType = dialog.MctType;
        } else {
            return nullptr;
        }
        std::unique_ptr<TfrmBase> form = NewSurveyForm(choices, main.Folders(), &main);
        return form;
    }

    // The header as the survey's reader reads it: Contents, CalcMethod, Loading (and the
    // ship file of an automatic survey) must be there.
    void ReadHeader(shell::TfrmMain&, const shell::TXmlDocument& xml, const std::string&) override
    {
        ReadSurveyHeader(xml);
    }

    // The survey is opened by the same function as kelvara-cli's, which names a ship file
    // that is gone ("Can't find file: ") and refuses a file that is no survey ("Can't load
    // file: "); then the form of its kind is set up over it. A survey that reads but whose
    // ship cannot be used may be opened with another ship of the Data folder instead; it
    // then shows changed, since saving it writes the new ship's name.
    std::unique_ptr<shell::TDocumentForm> OpenForm(shell::TfrmMain& main, const shell::TXmlDocument& xml,
                                                   const std::string&) override
    {
        const std::string dataFolder = DataFolder(main.Folders());
        std::unique_ptr<TSurvey> survey;
        bool otherShip = false;
        try {
            survey = OpenSurveyDocument(xml, dataFolder);
        } catch (const shell::Error& e) {
            std::string shipFile;
            if (!OnlyTheShipFailed(xml, dataFolder, shipFile))
                throw shell::TOpenRefused(e.what(), e.Reason());
            survey = OpenWithAnotherShip(main, xml, e, shipFile);
            if (!survey)
                return nullptr;
            otherShip = true;
        }
        const TProgramState state = survey->MState;
        std::unique_ptr<TfrmBase> form = CreateSurveyForm(state, main.Folders(), &main, std::move(survey));
        form->SetupUI(IsMetricState(state));
        form->SetupGrid(IsManualState(state));
        form->InitOpen();
        form->SetChangedWhenOpened(otherShip);
        return form;
    }

    // The survey's own ship cannot be used: after the message that says why, the ships of
    // the Data folder in the survey's units are offered in its place. None when there is
    // no such ship or the user cancels.
    std::unique_ptr<TSurvey> OpenWithAnotherShip(shell::TfrmMain& main, const shell::TXmlDocument& xml,
                                                 const shell::Error& failure, const std::string& shipFile)
    {
        const std::string dataFolder = DataFolder(main.Folders());
        const bool metric = IsMetricState(static_cast<TProgramState>(ReadSurveyHeader(xml).CalcMethod));
        std::vector<std::string> ships = ListShips(dataFolder).FileNames(metric ? TShipUnits::Metric
                                                                                : TShipUnits::Imperial);
        ships.erase(std::remove(ships.begin(), ships.end(), shipFile), ships.end());
        shell::Platform().MessageBox("Error", shell::MessageWithReason(failure), shell::TMsgType::Error,
                                     shell::TMsgButtons::OK);
        if (ships.empty())
            return nullptr;
        TfrmPickShip picker(ships, shipFile, &main);
        if (picker.exec() != QDialog::Accepted || picker.Chosen().empty())
            return nullptr;
        try {
            return OpenSurveyWithShip(xml, dataFolder, picker.Chosen());
        } catch (const shell::Error& e) {
            throw shell::TOpenRefused(e.what(), e.Reason());
        }
    }

    void ShowDocumentStatus(shell::TfrmMain& main) override
    {
        main.SetStatusText(1, KindText(SurveyForm(main)->Survey().MState));
        main.SetStatusText(2, SurveyForm(main)->Survey().IsLoading ? "Loading" : "Discharging");
    }

    void ClearDocumentStatus(shell::TfrmMain& main) override
    {
        main.SetStatusText(1, "");
        main.SetStatusText(2, "");
    }

    void ExecuteCommand(shell::TfrmMain& main, const QString& id) override
    {
        if (id == "ShipManager") {
            // The manager warns before it deletes the ship of the survey open here.
            std::string openShip;
            if (main.frmBase() && SurveyForm(main)->Survey().IsAuto())
                openShip = shell::ExtractFileName(SurveyForm(main)->Survey().PathToDB);
            TfrmManager(DataFolder(main.Folders()), &main, openShip).exec();
        }
        else if (id == "Properties" && main.frmBase())
            Properties(main);
    }

    // The survey's options in their dialog; on OK they go back into the survey and the
    // editors follow them. The survey is recalculated either way. Options changed mark the
    // survey changed even when its readings are not complete enough for a recalculation,
    // so that closing asks before they are lost.
    void Properties(shell::TfrmMain& main)
    {
        TfrmBase* form = SurveyForm(main);
        TSurvey& s = form->Survey();
        const auto options = [&s] {
            return std::make_tuple(s.IsLoading, s.IsListCorrection, s.PerpCorrection, s.ShipShape, s.LcfType,
                                   s.MctType);
        };
        const auto before = options();
        bool confirmed = false;
        if (s.IsManual()) {
            TfrmManualProperties dialog(&main);
            dialog.IsMetric = s.IsMetric();
            dialog.IsLoading = s.IsLoading;
            dialog.IsListCorrection = s.IsListCorrection;
            dialog.ShipShape = s.ShipShape;
            dialog.LcfType = s.LcfType;
            dialog.MctType = s.MctType;
            dialog.Init();
            confirmed = dialog.exec() == QDialog::Accepted;
            if (confirmed) {
                s.IsLoading = dialog.IsLoading;
                s.IsListCorrection = dialog.IsListCorrection;
                s.ShipShape = dialog.ShipShape;
                s.LcfType = dialog.LcfType;
                s.MctType = dialog.MctType;
            }
        } else {
            TfrmAutoProperties dialog(&main);
            dialog.IsLoading = s.IsLoading;
            dialog.IsListCorrection = s.IsListCorrection;
            dialog.PerpCorrection = s.PerpCorrection;
            dialog.Init();
            confirmed = dialog.exec() == QDialog::Accepted;
            if (confirmed) {
                s.IsLoading = dialog.IsLoading;
                s.IsListCorrection = dialog.IsListCorrection;
                s.PerpCorrection = dialog.PerpCorrection;
            }
        }
        if (confirmed) {
            form->ApplyOptions();
            ShowDocumentStatus(main);
        }
        if (options() != before)
            main.SetDirty(true);
        form->CalculateAll();
    }
};

} // namespace

std::unique_ptr<TfrmBase> CreateSurveyForm(TProgramState state, const shell::TFolders& folders, QWidget* owner,
                                           std::unique_ptr<TSurvey> survey)
{
    switch (state) {
    case TProgramState::psManualMetric: return std::make_unique<TfrmManualMetric>(folders, owner, std::move(survey));
    case TProgramState::psManualImperial:
        return std::make_unique<TfrmManualImperial>(folders, owner, std::move(survey));
    case TProgramState::psAutoMetric: return std::make_unique<TfrmAutoMetric>(folders, owner, std::move(survey));
    case TProgramState::psAutoImperial: return std::make_unique<TfrmAutoImperial>(folders, owner, std::move(survey));
    case TProgramState::psEmpty: break;
    }
    throw shell::Error("Unknown survey");
}

std::unique_ptr<TfrmBase> NewSurveyForm(const TNewSurveyChoices& choices, const shell::TFolders& folders,
                                        QWidget* owner)
{
    const TProgramState state = choices.ProgramState;
    std::unique_ptr<TfrmBase> form = CreateSurveyForm(state, folders, owner);
    form->SetupUI(IsMetricState(state));
    TSurvey& s = form->Survey();
    s.MState = state;
    s.IsLoading = choices.IsLoading;
    s.IsListCorrection = choices.IsListCorrection;
    if (IsManualState(state)) {
        s.ShipShape = choices.ShipShape;
        s.LcfType = choices.LcfType;
        s.MctType = choices.MctType;
        s.PerpCorrection = TPerpCorrection::pcManual;
        s.PathToDB = "None";
        s.TableDensity = 1.025;
    } else {
        s.PathToDB = choices.PathToDB;
        s.PerpCorrection = choices.PerpCorrection;
    }
    form->SetupGrid(IsManualState(state));
    form->InitNew(); // an automatic survey's ship: particulars, options (LcfType among them) and tanks
    return form;
}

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
    // Panel 0 follows the hints; the survey form marks itself changed when it calculates.
    d.CalculateShowsProgress = false;
    d.CalculateMarksChanged = false;
    d.Panels = {{400, 0, Qt::AlignLeft | Qt::AlignVCenter, "Ready..."},
                {200, 100, Qt::AlignCenter, ""},
                {100, 50, Qt::AlignCenter, ""}};
    d.Driver = [] { return std::make_unique<TKelvaraDriver>(); };
    return d;
}

} // namespace kelvara
