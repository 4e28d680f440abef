#include "Application.h"

#include "Utils.h"
#include "shell/core/Version.h"

#include <QLocale>
#include <clocale>
#include <exception>

namespace shell {

void FixNumberFormat()
{
    std::setlocale(LC_NUMERIC, "C");
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(c);
}

TApplication::TApplication(int& argc, char** argv, const QString& title) : QApplication(argc, argv)
{
    // The title is the caption of the application-wide error display. It is not set as a
    // display name as well: the platform would append that to every window and dialog
    // title a second time, and each caption is exactly the program's own.
    setApplicationName(title);
    setOrganizationName("Orvanel");
    setApplicationVersion(shell::kProgramVersion);
    FixNumberFormat();
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowApplicationError(e.what());
    } catch (...) {
        ShowApplicationError("Unknown error");
    }
    return false;
}

} // namespace shell
