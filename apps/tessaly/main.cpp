// Tessaly: start-up of the program.
#include "shell/ui/Application.h"
#include "shell/ui/FormMain.h"
#include "shell/ui/StartUp.h"
#include "tessaly/core/Program.h"
#include "tessaly/ui/TessalyProgram.h"

int main(int argc, char** argv)
{
    shell::TApplication app(argc, argv, tessaly::ProgramName);
    // Constructed after app, so it is destroyed before app, in reverse declaration order.
    shell::TfrmMain frmMain(tessaly::Description());
    frmMain.show();
    shell::CompleteStartUp(frmMain, app.arguments());
    // The value exec returns is passed back as the exit status.
    return app.exec();
}
