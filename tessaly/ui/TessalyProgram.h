#pragma once
// Tessaly's main window: its description (sizes, commands in bar order, status panels)
// and the driver that builds TfrmAdvanced and TfrmAlternative.

#include "shell/ui/FormMain.h"

namespace tessaly {

shell::TProgramDescription Description();

} // namespace tessaly
