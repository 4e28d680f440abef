/*
 * Creates the manual metric survey window, making a new psManualMetric survey when none is passed.
 */
#include "FormManualMetric.h"

namespace kelvara {

TfrmManualMetric::TfrmManualMetric(const shell::TFolders& folders, QWidget* owner, std::unique_ptr<TSurvey> survey)
    : TfrmBase(survey ? std::move(survey) : std::make_unique<TSurvey>(TProgramState::psManualMetric), folders, owner)
{
    setObjectName("frmManualMetric");
}

} // namespace kelvara
