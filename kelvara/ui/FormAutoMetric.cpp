/*
 * Automatic metric survey form: wraps the opened survey given, or creates a new automatic metric
 * one.
 */
#include "FormAutoMetric.h"

namespace kelvara {

TfrmAutoMetric::TfrmAutoMetric(const shell::TFolders& folders, QWidget* owner, std::unique_ptr<TSurvey> survey)
    : TfrmBase(survey ? std::move(survey) : std::make_unique<TSurvey>(TProgramState::psAutoMetric), folders, owner)
{
    setObjectName("frmAutoMetric");
}

} // namespace kelvara
