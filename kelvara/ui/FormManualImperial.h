#pragma once
// A manual survey in feet, tonnes, t/in and tft/in: particulars and hydrostatics typed.

#include "kelvara/ui/FormBase.h"

namespace kelvara {

class TfrmManualImperial : public TfrmBase {
    Q_OBJECT
public:
    // survey: an opened survey of this kind; none for a new one.
    TfrmManualImperial(const shell::TFolders& folders, QWidget* owner, std::unique_ptr<TSurvey> survey = nullptr);
};

} // namespace kelvara
