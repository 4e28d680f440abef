/*
 * Desktop helpers that go through Platform(): one opens a target with the system shell, the others
 * show an error box.
 */
#include "Utils.h"

#include "Platform.h"
#include "shell/core/Error.h"
#include "shell/core/Utils.h"

#include <QApplication>

namespace shell {

void ShellOpen(const std::string& target)
{
    int code = 0;
    std::string reason;
    if (!Platform().ShellOpen(target, code, reason))
        throw Error(FormatC("System Error.  Code: %d.\r\n%s", code, reason.c_str()));
}

std::string WithFullStop(const std::string& text)
{
    // Code 46 is '.', so text ending in it or in a lower code such as ',' stays as it is; "Saved"
    // becomes "Saved.", and empty text stays empty.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > 46)
        return text + ".";
    return text;
}

void ShowApplicationError(const std::string& text, const std::string& programName)
{
    Platform().MessageBox(programName.empty() ? QApplication::applicationName().toStdString() : programName,
                          WithFullStop(text), TMsgType::Error, TMsgButtons::OK);
}

} // namespace shell
