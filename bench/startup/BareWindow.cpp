// The yardstick of the start-up benchmark: a bare Qt Widgets main window, started and
// watched exactly as the programs are.
#include "shell/ui/StartupProbe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(750, 600);
    window.show();
    shell::WatchFirstShow(window);
    return app.exec();
}
