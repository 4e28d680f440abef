// Marovin: start-up of the program.
#include "marovin/ui/MarovinProgram.h"
#include "marovin/core/Program.h"
#include "shell/ui/Application.h"
#include "shell/ui/FormMain.h"
#include "shell/ui/StartUp.h"

int main(int argc, char** argv)
{
    shell::TApplication app(argc, argv, marovin::ProgramName);
    shell::TfrmMain frmMain(marovin::Description());
    frmMain.show();
    // Start-up completes on a visible form, with arguments taken from the application object
    // rather than raw argv.
    shell::CompleteStartUp(frmMain, app.arguments());
    // Whatever exec returns becomes the process exit status.
    return app.exec();
}
