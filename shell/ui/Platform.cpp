/*
 * Routes every modal dialog and every shell open in the programs through an IPlatform. Platform()
 * returns the platform installed by SetPlatform or, when none is installed, a function-local
 * TQtPlatform that shows real Qt dialogs. TScriptedPlatform replaces the dialogs with queues: each
 * call first records what would have been shown, then pops the next queued answer. An empty queue
 * behaves as a cancel, or as OK for an OK-only message box. QtFilter and DisplayText convert the
 * pipe-separated filters and the message text before the Qt dialogs receive them.
 */
#include "Platform.h"

#include "CoreText.h"
#include "Printing.h"

#include "shell/core/Utils.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace shell {

namespace {

// The installed platform, or nullptr for the Qt one. SetPlatform only stores the pointer and
// nothing here deletes it, so the caller keeps the object alive until it calls
// SetPlatform(nullptr).
IPlatform* g_platform = nullptr;

} // namespace

IPlatform& Platform()
{
    // Constructed on the first call whether or not a test platform is installed, and then kept for
    // the life of the program.
    static TQtPlatform qtPlatform;
    return g_platform ? *g_platform : qtPlatform;
}

void SetPlatform(IPlatform* platform)
{
    g_platform = platform;
}

// Keeps the even-indexed '|' parts, which are the captions, and joins them with ";;". Qt reads the
// patterns from inside the captions' parentheses, so the odd-indexed pattern parts are dropped.
// Example: "Text file (*.txt)|*.txt|All files (*.*)|*.*" gives "Text file (*.txt);;All files
// (*.*)". An empty filter gives "".
std::string QtFilter(const std::string& filter)
{
    std::string out;
    size_t start = 0;
    int index = 0;
    // The comparison is `<=` rather than `<`, so a trailing '|' still yields a final empty part.
    // That part is read and then skipped or appended like any other.
    while (start <= filter.size()) {
        size_t bar = filter.find('|', start);
        std::string part = filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (index % 2 == 0) {
            if (!out.empty())
                out += ";;";
            out += part;
        }
        ++index;
        if (bar == std::string::npos)
            break;
        // When '|' is the last character, start becomes filter.size(). The loop runs once more,
        // reads the empty part, and then stops at npos.
        start = bar + 1;
    }
    return out;
}

std::string DisplayText(const std::string& text)
{
    return NormaliseLineBreaks(text);
}

TMsgResult TQtPlatform::MessageBox(const std::string& caption, const std::string& text,
                                   TMsgType type, TMsgButtons buttons, TMsgResult defaultButton)
{
    QMessageBox box(QApplication::activeWindow());
    // An empty caption falls back to the application's display name.
    box.setWindowTitle(caption.empty() ? QApplication::applicationDisplayName() : Q(caption));
    // Line breaks are normalised before Qt sees the text, so "\r\n" and "\n\r" each show as one
    // break.
    box.setText(Q(DisplayText(text)));
    switch (type) {
    case TMsgType::Error: box.setIcon(QMessageBox::Critical); break;
    case TMsgType::Information: box.setIcon(QMessageBox::Information); break;
    case TMsgType::Confirmation: box.setIcon(QMessageBox::Question); break;
    case TMsgType::Warning: box.setIcon(QMessageBox::Warning); break;
    case TMsgType::Plain: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (buttons) {
    case TMsgButtons::OK: box.setStandardButtons(QMessageBox::Ok); break;
    case TMsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case TMsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case TMsgButtons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    }
    switch (defaultButton) {
    case TMsgResult::OK: box.setDefaultButton(QMessageBox::Ok); break;
    case TMsgResult::Cancel: box.setDefaultButton(QMessageBox::Cancel); break;
    case TMsgResult::Yes: box.setDefaultButton(QMessageBox::Yes); break;
    case TMsgResult::No: box.setDefaultButton(QMessageBox::No); break;
    // None leaves the choice of default button to Qt.
    case TMsgResult::None: break;
    }
    // exec() blocks until the box is dismissed. Any result other than the four mapped buttons
    // comes back as None.
    switch (box.exec()) {
    case QMessageBox::Ok: return TMsgResult::OK;
    case QMessageBox::Cancel: return TMsgResult::Cancel;
    case QMessageBox::Yes: return TMsgResult::Yes;
    case QMessageBox::No: return TMsgResult::No;
    default: return TMsgResult::None;
    }
}

namespace {

// Uses the folder alone when no name is proposed, and otherwise joins the two. Example: "C:/Docs"
// with "a.txt" gives "C:/Docs/a.txt".
QString StartPath(const TFileDialogOptions& o)
{
    QString dir = Q(o.InitialDir);
    if (o.FileName.empty())
        return dir;
    return QDir(dir).filePath(Q(o.FileName));
}

// Appends the extension only when the name has no suffix at all. With DefaultExt "pdf", "report"
// becomes "report.pdf", while "report.txt" is left unchanged.
void AddDefaultExt(const TFileDialogOptions& o, QString& name)
{
    if (!o.DefaultExt.empty() && QFileInfo(name).suffix().isEmpty())
        name += "." + Q(o.DefaultExt);
}

} // namespace

bool TQtPlatform::OpenFileDialog(const TFileDialogOptions& options, std::string& fileName)
{
    QString name = QFileDialog::getOpenFileName(QApplication::activeWindow(), Q(options.Title),
                                                StartPath(options), Q(QtFilter(options.Filter)));
    if (name.isEmpty())
        return false;
    // The extension is added only when the name does not exist as typed, so an existing file
    // without an extension is returned unchanged.
    if (!QFileInfo::exists(name))
        AddDefaultExt(options, name);
    // Converts the path to the platform's native separators, for example backslashes on Windows.
    fileName = QDir::toNativeSeparators(name).toStdString();
    return true;
}

// The DontConfirmOverwrite flag means this dialog never asks about replacing a file. A caller that
// wants confirmation must ask itself, as ReportOutput's MayReplace does.
bool TQtPlatform::SaveFileDialog(const TFileDialogOptions& options, std::string& fileName)
{
    // The dialog does not ask before replacing an existing file; the file is replaced.
    QString name = QFileDialog::getSaveFileName(QApplication::activeWindow(), Q(options.Title),
                                                StartPath(options), Q(QtFilter(options.Filter)),
                                                nullptr, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return false;
    // Unlike the open dialog, the extension is added regardless of whether the typed name exists.
    AddDefaultExt(options, name);
    fileName = QDir::toNativeSeparators(name).toStdString();
    return true;
}

bool TQtPlatform::ShellOpen(const std::string& target, int& code, std::string& reason)
{
    QString t = Q(target);
    // Text containing "://" or starting with "mailto:" is treated as an address. Everything else
    // is treated as a local path and wrapped as a file URL.
    QUrl url = (t.contains("://") || t.startsWith("mailto:")) ? QUrl(t) : QUrl::fromLocalFile(t);
    // A missing local file is reported before the desktop is asked to open it. The code and reason
    // text set here are what callers pass on to the user.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        code = 2;
        reason = "The system cannot find the file specified.";
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        code = 1155;
        reason = "No application is associated with the specified file for this operation.";
        return false;
    }
    return true;
}

bool TQtPlatform::PrintDialog(QPrinter& printer, int pageCount)
{
    // Both dialogs are parented to the active window and delegate to the printing module.
    return ShowPrintDialog(printer, pageCount, QApplication::activeWindow());
}

bool TQtPlatform::PageSetupDialog(QPrinter& printer)
{
    return ShowPageSetupDialog(printer, QApplication::activeWindow());
}

TMsgResult TScriptedPlatform::MessageBox(const std::string& caption, const std::string& text,
                                         TMsgType type, TMsgButtons buttons, TMsgResult defaultButton)
{
    // The call is recorded before the answer is taken, so Messages grows even when no answer is
    // queued.
    Messages.push_back({caption, text, type, buttons, defaultButton});
    // With no queued answer, an OK-only box reports OK and every other box reports None.
    if (Answers.empty())
        return buttons == TMsgButtons::OK ? TMsgResult::OK : TMsgResult::None;
    TMsgResult r = Answers.front();
    Answers.pop_front();
    return r;
}

bool TScriptedPlatform::OpenFileDialog(const TFileDialogOptions& options, std::string& fileName)
{
    Dialogs.push_back(options);
    // An empty queue means cancel. A queued "" also cancels, but unlike an empty queue it consumes
    // an entry.
    if (FileAnswers.empty())
        return false;
    fileName = FileAnswers.front();
    FileAnswers.pop_front();
    return !fileName.empty();
}

bool TScriptedPlatform::SaveFileDialog(const TFileDialogOptions& options, std::string& fileName)
{
    // Open and Save share FileAnswers and Dialogs. Tests therefore queue the answers for both
    // kinds of dialog in the order the calls happen.
    return OpenFileDialog(options, fileName);
}

bool TScriptedPlatform::ShellOpen(const std::string& target, int& code, std::string& reason)
{
    Opened.push_back(target);
    // The target is recorded even when the open is set to fail. The code and reason match those of
    // the Qt missing-file case.
    if (ShellOpenFails) {
        code = 2;
        reason = "The system cannot find the file specified.";
        return false;
    }
    return true;
}

bool TScriptedPlatform::PrintDialog(QPrinter& printer, int pageCount)
{
    // The offered page count is recorded before the answer is consumed, so it is recorded even for
    // a cancelled dialog.
    PrintDialogs.push_back(pageCount);
    if (PrintAnswers.empty())
        return false;
    const std::string file = PrintAnswers.front();
    PrintAnswers.pop_front();
    if (file.empty())
        return false;
    // A PDF file stands in for the paper, so that what was printed can be read back.
    PrintToPdfFile(printer, Q(file));
    return true;
}

bool TScriptedPlatform::PageSetupDialog(QPrinter& printer)
{
    // The layout the dialog opened with is recorded before any answer is applied, so tests can
    // check what the user would have seen.
    PageSetups.push_back(PrinterPageLayout(printer));
    if (PageSetupAnswers.empty())
        return false;
    // The queued layout replaces the printer's layout, just as the OK button of a real dialog
    // would.
    SetPrinterPageLayout(printer, PageSetupAnswers.front());
    PageSetupAnswers.pop_front();
    return true;
}

} // namespace shell
