#pragma once
// What every program does once its main window is up: the report templates the user
// lacks are copied into the Templates folder, and a document named on the command line
// (a double-clicked file) is opened as the Open command opens it.

#include <QStringList>

namespace shell {

class TfrmMain;

// `arguments` as QCoreApplication::arguments(): the program, then its arguments. The first
// argument that is not an option names the document; a relative path is taken from the
// current folder. A file that cannot be opened shows the Open command's messages and
// leaves the program running with no document.
void CompleteStartUp(TfrmMain& frmMain, const QStringList& arguments);

// The document path among the arguments, absolute; empty when there is none.
QString DocumentArgument(const QStringList& arguments);

} // namespace shell
