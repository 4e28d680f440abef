#include "InstalledFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace shell {

namespace {

QString ExistingDir(const QString& path)
{
    QFileInfo info(path);
    return info.isDir() ? QDir::cleanPath(info.absoluteFilePath()) : QString();
}

// Asks the desktop's MIME database for the program that opens CHM files.
bool ChmViewerInstalled()
{
#if defined(Q_OS_WIN)
    return true; // the system's own help viewer
#else
    QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
    if (xdgMime.isEmpty())
        return false;
    QProcess query;
    query.start(xdgMime, {"query", "default", "application/vnd.ms-htmlhelp"});
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
#endif
}

} // namespace

std::string InstalledTemplatesFolder()
{
    QString exeDir = QCoreApplication::applicationDirPath();
    // Installed: <prefix>/lib/orvanel/ -> <prefix>/share; build folder: build/bin/ -> build/share.
    for (const char* relative : {"/../../share/orvanel/templates", "/../share/orvanel/templates"}) {
        QString dir = ExistingDir(exeDir + relative);
        if (!dir.isEmpty())
            return dir.toStdString();
    }
    return {};
}

std::string HelpTarget(const std::string& chmFile, bool chmViewerInstalled)
{
    if (chmViewerInstalled)
        return chmFile;
    QString folder = QFileInfo(QString::fromStdString(chmFile)).absolutePath();
    // Installed beside the programs in lib/orvanel; in the build folder, in build/bin.
    for (const char* relative : {"/../../share/doc/orvanel/html/index.html", "/../share/doc/orvanel/html/index.html"}) {
        QFileInfo index(folder + relative);
        if (index.isFile())
            return QDir::cleanPath(index.absoluteFilePath()).toStdString();
    }
    return chmFile;
}

std::string HelpTarget(const std::string& chmFile)
{
    return HelpTarget(chmFile, ChmViewerInstalled());
}

} // namespace shell
