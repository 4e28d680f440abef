// Every kind of file the programs write, put to every fault a target can have: documents,
// settings, report text and PDF (exported or printed to a file), GPX and CSV. Each writer
// follows a link to a regular file, refuses a read-only or non-regular target with a clear
// message, keeps the permissions, ignores a planted "<target>.tmp~" link, takes names of
// 255 bytes, and leaves the old file and nothing else behind when the disk is full.

#include "marovin/core/Gpx.h"
#include "marovin/core/RouteCsv.h"
#include "marovin/core/RoutePlan.h"
#include "shell/core/Error.h"
#include "shell/core/IniFile.h"
#include "shell/core/ReportEngine.h"
#include "shell/core/ReportText.h"
#include "shell/core/Xml.h"
#include "shell/ui/Printing.h"
#include "shell/ui/ReportRender.h"

#include "tests/common/TempFolder.h"
#include "tests/common/TestFiles.h"

#include <QString>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace shell;
namespace fs = std::filesystem;

namespace {

using testing_support::ReadBytes;
using testing_support::TTempFolder;

// Truncates and writes in binary mode, so a planted fixture holds exactly these bytes and the
// later byte comparisons against "before" are exact.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Collects bare file names, not paths, of the folder's direct entries only; a std::set makes the
// comparison independent of directory order, so any extra sibling left by a writer shows up as a
// difference.
std::set<std::string> Entries(const std::string& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// Masking with 07777 keeps the permission bits plus setuid, setgid and sticky and drops the
// file-type bits, so the result compares directly with values such as 0600 or 0640.
mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// One page with one line of text, and the same line as a band for the text export.
TPreparedReport SmallReport()
{
    TPreparedItem item;
    item.X = 10;
    item.Y = 10;
    item.W = 80;
    item.H = 6;
    item.Text = "Cabo da Roca";
    TPreparedReport report;
    report.Title = "Route";
    report.Pages.push_back({{item}});
    report.Bands.push_back({TBandKind::Body, 0, {item}});
    return report;
}

marovin::TRoutePlan SmallRoute()
{
    marovin::TRoutePlan plan;
    plan.Init();
    return plan;
}

// Write gets the target path and reports a failure by throwing, which WriteCatching turns into
// text; Name labels each failure through SCOPED_TRACE.
struct TWriter {
    const char* Name;
    std::function<void(const std::string&)> Write;
    // The message of a refused target, from the reason the system or the writer gives.
    std::function<std::string(const std::string& path, const std::string& reason)> Message;
};

// For example, path "/tmp/x/a.out" with reason "The file is read-only" gives: Cannot create file
// "/tmp/x/a.out". The file is read-only
std::string CannotCreate(const std::string& path, const std::string& reason)
{
    return "Cannot create file \"" + path + "\". " + reason;
}

const std::vector<TWriter>& Writers()
{
    // Built once on first call and shared by every later call; the order here is the order of the
    // outer loop in the test.
    static const std::vector<TWriter> writers = {
        {"document", [](const std::string& path) {
             TXmlDocument doc;
             doc.CreateName("Data");
             doc.SaveToFile(path);
         }, CannotCreate},
        {"settings", [](const std::string& path) { TIniFile(path).WriteInteger("MainForm", "Width", 820); },
         [](const std::string& path, const std::string&) { return "Unable to write to " + path; }},
        {"report text", [](const std::string& path) { SaveReportText(SmallReport(), path); }, CannotCreate},
        {"report PDF", [](const std::string& path) { SaveReportPdf(SmallReport(), path); }, CannotCreate},
        {"report printed to a file", [](const std::string& path) {
             // The printer is pointed at the PDF file before the report is printed, so the pages
             // go to the target path.
             TPrinterPtr printer = NewPrinter();
             PrintToPdfFile(*printer, QString::fromStdString(path));
             PrintPreparedReport(*printer, SmallReport());
         }, CannotCreate},
        {"GPX", [](const std::string& path) {
             TXmlDocument doc;
             marovin::BuildRouteGpx(SmallRoute(), doc);
             doc.SaveToFile(path);
         }, CannotCreate},
        {"CSV", [](const std::string& path) { marovin::WriteRouteCsv(SmallRoute(), path); }, CannotCreate},
    };
    return writers;
}

// The writer's error message, or "" when it wrote. With `fileSizeLimit` the process may
// write no file beyond that many bytes, as on a disk that is full.
std::string WriteCatching(const TWriter& writer, const std::string& path, rlim_t fileSizeLimit = RLIM_INFINITY)
{
    // The soft limit RLIMIT_FSIZE caps the size of any file the process writes; with SIGXFSZ
    // ignored, a write past the cap fails with EFBIG ("File too large") instead of ending the
    // process with that signal.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Starts from the old limits so only the soft limit changes and the hard limit stays as it
    // was.
    struct rlimit limited = old;
    limited.rlim_cur = fileSizeLimit;
    setrlimit(RLIMIT_FSIZE, &limited);
    std::string message;
    try {
        writer.Write(path);
    } catch (const std::exception& e) {
        message = e.what();
        // An exception with empty text would otherwise read as success, since "" is what a
        // successful write returns.
        if (message.empty())
            message = "(an error without text)";
    }
    // Limit and handler are restored in reverse order so the next writer and fault run without the
    // cap.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    return message;
}

// Check may be null and runs after the common checks; FileSizeLimit stays infinite except for the
// full-disk fault.
struct TFault {
    const char* Kind;
    // Sets the folder up; returns the path to write to.
    std::function<std::string(const TTempFolder&)> Make;
    const char* Reason; // nullptr: the write succeeds
    std::function<void(const TTempFolder&, const std::string& path)> Check;
    rlim_t FileSizeLimit = RLIM_INFINITY;
};

} // namespace

TEST(FileWriters, EveryWriterUnderEveryFault)
{
    // 251 'n' characters plus ".out" make a name of exactly 255 bytes.
    const std::string longName = std::string(251, 'n') + ".out"; // 255 bytes
    const TFault faults[] = {
        {"new file", [](const TTempFolder& d) { return d.File("new.out"); }, nullptr, nullptr},
        {"permissions 0600 kept", [](const TTempFolder& d) {
             WriteFile(d.File("a.out"), "old");
             chmod(d.File("a.out").c_str(), 0600);
             return d.File("a.out"); },
         nullptr, [](const TTempFolder& d, const std::string&) { EXPECT_EQ(ModeOf(d.File("a.out")), 0600u); }},
        {"symbolic link followed", [](const TTempFolder& d) {
             fs::create_directory(d.File("real"));
             WriteFile(d.File("real/a.out"), "old");
             chmod(d.File("real/a.out").c_str(), 0640);
             // The link target is relative, so it resolves against the link's own folder: link.out
             // in the temporary folder points at real/a.out there. The check then asks that the
             // link stays a link, the real file gets new bytes and keeps 0640, and no leftover
             // appears beside it.
             fs::create_symlink("real/a.out", d.File("link.out"));
             return d.File("link.out"); },
         nullptr, [](const TTempFolder& d, const std::string& link) {
             EXPECT_TRUE(fs::is_symlink(link));
             EXPECT_NE(ReadBytes(d.File("real/a.out")), "old");
             EXPECT_EQ(ModeOf(d.File("real/a.out")), 0640u);
             EXPECT_EQ(Entries(d.File("real")), std::set<std::string>{"a.out"}); }},
        {"planted temporary link", [](const TTempFolder& d) {
             // The planted "a.out.tmp~" points at "victim"; the check asks that victim keeps its
             // bytes and the link survives, and the final entry comparison also needs it still
             // present.
             WriteFile(d.File("victim"), "victim");
             WriteFile(d.File("a.out"), "old");
             fs::create_symlink("victim", d.File("a.out.tmp~"));
             return d.File("a.out"); },
         nullptr, [](const TTempFolder& d, const std::string&) {
             EXPECT_EQ(ReadBytes(d.File("victim")), "victim");
             EXPECT_TRUE(fs::is_symlink(d.File("a.out.tmp~"))); }},
        {"name of 255 bytes", [&](const TTempFolder& d) {
             WriteFile(d.File(longName), "old");
             return d.File(longName); },
         nullptr, nullptr},
        {"read-only file", [](const TTempFolder& d) {
             WriteFile(d.File("a.out"), "old");
             chmod(d.File("a.out").c_str(), 0444);
             return d.File("a.out"); },
         "The file is read-only", nullptr},
        {"FIFO", [](const TTempFolder& d) {
             // Opening a FIFO for writing blocks until a reader opens it, so a writer that did not
             // refuse the FIFO would hang here.
             mkfifo(d.File("fifo.out").c_str(), 0644);
             return d.File("fifo.out"); },
         "Not a regular file", [](const TTempFolder&, const std::string& p) { EXPECT_TRUE(fs::is_fifo(p)); }},
        {"link to a device", [](const TTempFolder& d) {
             // A link to a character device; the check asks that it is still a link afterwards and
             // not replaced by a regular file.
             fs::create_symlink("/dev/null", d.File("null.out"));
             return d.File("null.out"); },
         "Not a regular file", [](const TTempFolder&, const std::string& p) { EXPECT_TRUE(fs::is_symlink(p)); }},
        {"full disk", [](const TTempFolder& d) {
             WriteFile(d.File("a.out"), "old");
             return d.File("a.out"); },
         "File too large", nullptr, 8},
    };
    for (const TWriter& writer : Writers()) {
        for (const TFault& fault : faults) {
            SCOPED_TRACE(std::string(writer.Name) + ", " + fault.Kind);
            // Each writer and fault pair gets a fresh temporary folder, so fixtures and leftovers
            // of one pair never reach another.
            TTempFolder dir;
            const std::string path = fault.Make(dir);
            // is_regular_file follows links, so the link case reads real/a.out ("old"); for the
            // FIFO it is false, which avoids a read that would block, and before stays "".
            const std::string before = fs::is_regular_file(path) ? ReadBytes(path) : "";
            // Taken after the fault is set up and before the write, so the fixtures themselves are
            // expected to remain.
            std::set<std::string> expected = Entries(dir.Path());
            const std::string message = WriteCatching(writer, path, fault.FileSizeLimit);
            if (fault.Reason) {
                EXPECT_EQ(message, writer.Message(path, fault.Reason));
                // Only a regular target (read-only file, full disk) can be compared; the FIFO and
                // device link have no bytes to keep.
                if (fs::is_regular_file(path)) {
                    EXPECT_EQ(ReadBytes(path), before);
                }
            } else {
                EXPECT_EQ(message, "");
                const std::string after = ReadBytes(path);
                // For a new file before is "", so non-empty already differs; for an existing
                // target the bytes must change. Inserting the target's name is a no-op when it
                // already existed, as with link.out.
                EXPECT_FALSE(after.empty());
                EXPECT_NE(after, before);
                expected.insert(fs::path(path).filename().string());
            }
            if (fault.Check)
                fault.Check(dir, path);
            EXPECT_EQ(Entries(dir.Path()), expected) << "nothing but the target";
        }
    }
}
