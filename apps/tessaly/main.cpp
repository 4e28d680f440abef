// Tessaly: start-up of the program.
#include "shell/ui/Application.h"
#include "tessaly/core/Program.h"
#include "tessaly/ui/TessalyProgram.h"

int main(int argc, char** argv)
{
    shell::TApplication app(argc, argv, tessaly::ProgramName);
    shell::TfrmMain frmMain(tessaly::Description());
    frmMain.show();
    return app.exec();
}
