// Kelvara: start-up of the program.
#include "kelvara/ui/KelvaraProgram.h"
#include "kelvara/core/Program.h"
#include "shell/ui/Application.h"
#include "shell/ui/FormMain.h"
#include "shell/ui/StartUp.h"

int main(int argc, char** argv)
{
    shell::TApplication app(argc, argv, kelvara::ProgramName);
    // Declared after app, the form is destroyed before it when main returns.
    shell::TfrmMain frmMain(kelvara::Description());
    frmMain.show();
    // Start-up completes only once the form is shown, taking the argument list from the
    // application object.
    shell::CompleteStartUp(frmMain, app.arguments());
    return app.exec();
}
