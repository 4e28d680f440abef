// The yardstick of the start-up benchmark: a bare Qt Widgets main window, started and
// watched exactly as the programs are. Like every real window it draws a line of text (its
// status bar), so the yardstick pays for the font system as the programs do; an empty
// window would start before fonts are even looked up.
#include "shell/ui/StartupProbe.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(750, 600);
    window.statusBar()->showMessage("Ready...");
    window.show();
    shell::WatchFirstShow(window);
    return app.exec();
}
