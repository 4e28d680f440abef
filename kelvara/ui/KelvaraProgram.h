#pragma once
// Kelvara's main window: its description (sizes, menus, commands in bar order, status
// panels) and its driver. The survey forms and the ship dialogs are not part of this
// build yet: New, Ship Manager and Properties say so, and Open checks a survey file as
// the program does (a missing ship file is named) before saying so.

#include "shell/ui/FormMain.h"

namespace kelvara {

shell::TProgramDescription Description();

} // namespace kelvara
