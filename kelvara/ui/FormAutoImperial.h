#pragma once
// An automatic survey in feet, tonnes, t/in and tft/in, on a ship of the Data folder.

#include "kelvara/ui/FormBase.h"

namespace kelvara {

class TfrmAutoImperial : public TfrmBase {
    Q_OBJECT
public:
    // survey: an opened survey of this kind; none for a new one.
    TfrmAutoImperial(const shell::TFolders& folders, QWidget* owner, std::unique_ptr<TSurvey> survey = nullptr);
};

} // namespace kelvara
