/*
 * Creates the manual imperial survey window, making a new psManualImperial survey when none is
 * passed.
 */
#include "FormManualImperial.h"

namespace kelvara {

TfrmManualImperial::TfrmManualImperial(const shell::TFolders& folders, QWidget* owner, std::unique_ptr<TSurvey> survey)
    : TfrmBase(survey ? std::move(survey) : std::make_unique<TSurvey>(TProgramState::psManualImperial), folders, owner)
{
    setObjectName("frmManualImperial");
}

} // namespace kelvara
