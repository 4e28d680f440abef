/*
 * Finishes start-up once the main window exists: missing report templates are copied into the
 * user's Templates folder first, and then a document named on the command line is opened.
 */
#include "StartUp.h"

#include "FormMain.h"
#include "shell/core/TemplateCopy.h"
#include "shell/platform/InstalledFiles.h"

#include <QFileInfo>

#ifdef ORVANEL_STARTUP_PROBE
#include "StartupProbe.h"
#endif

namespace shell {

QString DocumentArgument(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Index 0 is the program, and empty arguments and options are skipped, so {"app", "-x",
        // "a.doc"} gives a.doc resolved against the current folder.
        if (a.isEmpty() || a.startsWith('-'))
            continue;
        return QFileInfo(a).absoluteFilePath();
    }
    return {};
}

void CompleteStartUp(TfrmMain& frmMain, const QStringList& arguments)
{
#ifdef ORVANEL_STARTUP_PROBE
    // Benchmark builds only: report when the window is first on screen, then quit.
    WatchFirstShow(frmMain);
#endif
    CopyMissingTemplates(InstalledTemplatesFolder(), frmMain.Folders().TemplatesFolder);
    QString document = DocumentArgument(arguments);
    if (!document.isEmpty())
        frmMain.OpenFile(document.toStdString());
}

} // namespace shell
