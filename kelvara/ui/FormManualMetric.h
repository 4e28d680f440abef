#pragma once
// A manual survey in metres, tonnes, t/cm and tm/cm: particulars and hydrostatics typed.

#include "kelvara/ui/FormBase.h"

namespace kelvara {

class TfrmManualMetric : public TfrmBase {
    Q_OBJECT
public:
    // survey: an opened survey of this kind; none for a new one.
    TfrmManualMetric(const shell::TFolders& folders, QWidget* owner, std::unique_ptr<TSurvey> survey = nullptr);
};

} // namespace kelvara
