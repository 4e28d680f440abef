// Start-up of each program, from process start to its first shown window, against a bare
// Qt Widgets main window started the same way in the same run. Each process is started
// with a throw-away home (so the user's suite folder is untouched and every start is a
// first start), on the offscreen platform unless a display is named; the programs of the
// benchmark build print the moment their window was first exposed and drawn, then quit.
// Starts alternate between the competitors and the best of each is compared.

#include "BenchRatio.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Seconds from the start of `program` to its "shown" line; a negative value on failure.
double StartUp(const std::string& program)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    long long started = MonotonicNs();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return -1;
    }
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    size_t at = text.find("shown ");
    if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    long long shown = std::atoll(text.c_str() + at + 6);
    return (shown - started) / 1e9;
}

} // namespace

int main()
{
    // A home of its own for every run; the settings and folders it gets stay there.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvanel-startup-XXXXXX").string();
    const std::string home = mkdtemp(pattern.data());
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (home + "/Documents").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);

    const std::string bare = BARE_WINDOW;
    struct TProgram {
        const char* Name;
        std::string Path;
        double Best = std::numeric_limits<double>::max();
    };
    std::vector<TProgram> programs = {{"startup_kelvara", KELVARA}, {"startup_marovin", MAROVIN},
                                      {"startup_tessaly", TESSALY}};
    double bareBest = std::numeric_limits<double>::max();
    bool ok = true;
    // One round of warm-up fills the file cache for all of them alike.
    const int rounds = 16;
    for (int round = 0; round <= rounds && ok; ++round) {
        double b = StartUp(bare);
        if (b < 0) {
            std::fprintf(stderr, "startup: the bare window did not start\n");
            ok = false;
            break;
        }
        if (round > 0)
            bareBest = std::min(bareBest, b);
        for (TProgram& p : programs) {
            double t = StartUp(p.Path);
            if (t < 0) {
                std::fprintf(stderr, "startup: %s did not show its window\n", p.Name);
                ok = false;
                break;
            }
            if (round > 0)
                p.Best = std::min(p.Best, t);
        }
    }
    std::filesystem::remove_all(home);
    if (!ok)
        return 1;
    std::printf("startup: bare Qt window %.1f ms\n", bareBest * 1000);
    for (const TProgram& p : programs) {
        std::printf("%s: %.1f ms, ", p.Name, p.Best * 1000);
        ok = bench::Report(p.Name, p.Best / bareBest, 1.2) && ok;
    }
    return ok ? 0 : 1;
}
