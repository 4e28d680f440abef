#pragma once
// Kelvara's main window: its description (sizes, menus, commands in bar order, status
// panels) and its driver, which builds the survey forms in the order the window sets
// them up: new automatic and manual surveys from the new-survey dialogs' choices, opened
// surveys from their files, and the survey properties.

#include "kelvara/core/Types.h"
#include "shell/ui/FormMain.h"

#include <memory>
#include <string>

namespace kelvara {

class TSurvey;
class TfrmBase;

shell::TProgramDescription Description();

// What the new-survey dialogs hand back.
struct TNewSurveyChoices {
    TProgramState ProgramState = TProgramState::psAutoMetric;
    bool IsLoading = true;
    bool IsListCorrection = false;
    // Automatic surveys: how the perpendicular corrections are made, and the ship file
    // (the Data folder joined with its name).
    TPerpCorrection PerpCorrection = TPerpCorrection::pcNoDeflection;
    std::string PathToDB;
    // Manual surveys: the ship's options as typed.
    TShipShape ShipShape = TShipShape::ssFinerShape;
    TLcfType LcfType = TLcfType::ltFromAftPerp;
    TMctType MctType = TMctType::mtSantimeters;
};

// The survey form of a kind, over an opened survey or a new one.
std::unique_ptr<TfrmBase> CreateSurveyForm(TProgramState state, const shell::TFolders& folders, QWidget* owner,
                                           std::unique_ptr<TSurvey> survey = nullptr);
// A new survey set up as the main window does after its dialog: SetupUI, the choices,
// SetupGrid and InitNew. Throws shell::Error when the ship file cannot be read.
std::unique_ptr<TfrmBase> NewSurveyForm(const TNewSurveyChoices& choices, const shell::TFolders& folders,
                                        QWidget* owner);

} // namespace kelvara
