#pragma once
// Marovin's main window: its description (sizes, commands in bar order, status panels)
// and its driver, which also keeps the current waypoint library: its path in the
// settings file, its status panel and its Save / Save As flow.

#include "marovin/ui/FormBase.h"
#include "shell/ui/FormMain.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

namespace marovin {

enum class TSaveType { stSave, stSaveAs };

class TMarovinDriver : public shell::TProgramDriver {
public:
    // Builds the route plan window, owned by main. The window reaches the library through
    // this driver (LibraryFileName, SetStatusBar, SaveLibrary), handed to it here.
    using TFormFactory = std::function<std::unique_ptr<TfrmBase>(shell::TfrmMain& main, TMarovinDriver& driver)>;

    explicit TMarovinDriver(TFormFactory routePlanForm);

    std::unique_ptr<shell::TDocumentForm> CreateNew(shell::TfrmMain& main, const QString& commandId) override;
    std::unique_ptr<shell::TDocumentForm> OpenForm(shell::TfrmMain& main, const shell::TXmlDocument& xml,
                                                   const std::string& fileName) override;
    // Without a document, panel 1 names the library (it stays through Close).
    void ClearDocumentStatus(shell::TfrmMain& main) override;
    // "Database"/"DataBase": the library's file name in the Waypoints folder. Anything
    // but a plain file name (a folder part, "..", an absolute path) gives "default.xml",
    // with a message saying so.
    void LoadSettings(shell::TfrmMain& main, const shell::TIniFile& ini) override;
    void SaveSettings(shell::TfrmMain& main, shell::TIniFile& ini) override;

    // Full path of the current waypoint library.
    std::string LibraryFileName;
    // Panel 1: "Waypoints Library: " and the library's file name.
    void SetStatusBar(shell::TfrmMain& main);
    // The library save flow: asks for a name for stSaveAs or while the library has none,
    // then the route plan window writes it. False when cancelled or failed ("Can't save
    // file: " shown); the route plan's changed flag and caption are not touched.
    bool SaveLibrary(shell::TfrmMain& main, TSaveType sType);

private:
    TFormFactory routePlanForm_;
    QPointer<TfrmBase> form_;
};

// The program's description; without a factory the route plan window is TfrmRoutePlan.
shell::TProgramDescription Description(TMarovinDriver::TFormFactory routePlanForm = {});

} // namespace marovin
