#pragma once
// An automatic survey in metres, tonnes, t/cm and tm/cm, on a ship of the Data folder.

#include "kelvara/ui/FormBase.h"

namespace kelvara {

class TfrmAutoMetric : public TfrmBase {
    Q_OBJECT
public:
    // survey: an opened survey of this kind; none for a new one.
    TfrmAutoMetric(const shell::TFolders& folders, QWidget* owner, std::unique_ptr<TSurvey> survey = nullptr);
};

} // namespace kelvara
