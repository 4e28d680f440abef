/*
 * Automatic imperial survey form: wraps the opened survey given, or creates a new automatic
 * imperial one.
 */
#include "FormAutoImperial.h"

namespace kelvara {

TfrmAutoImperial::TfrmAutoImperial(const shell::TFolders& folders, QWidget* owner, std::unique_ptr<TSurvey> survey)
    : TfrmBase(survey ? std::move(survey) : std::make_unique<TSurvey>(TProgramState::psAutoImperial), folders, owner)
{
    setObjectName("frmAutoImperial");
}

} // namespace kelvara
