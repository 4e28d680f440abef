// Start-up of each program, from process start to its first shown window, against a bare
// Qt Widgets main window started the same way in the same run. Each process is started
// with a throw-away home (so the user's suite folder is untouched and every start is a
// first start), on the offscreen platform unless a display is named; the programs of the
// benchmark build print the moment their window was first exposed and drawn, then quit.
// Starts alternate between the competitors and the best of each is compared. The figure is
// the CPU time the process used up to that moment (loader, Qt, the program's own start),
// which the other work of a shared machine does not distort; wall times are shown beside.

#include "BenchRatio.h"

#include <fcntl.h>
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

struct TStart {
    double Wall = -1; // s from the spawn to the window shown
    double Cpu = -1;  // s of CPU the process used until then
};

// Starts `program` and reads its "shown" line; negative times on failure.
TStart StartUp(const std::string& program)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0); // platform notes
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    long long started = MonotonicNs();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return {};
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
    long long shown = 0, cpu = 0;
    if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str() + at, "shown %lld %lld", &shown, &cpu) != 2)
        return {};
    return {(shown - started) / 1e9, cpu / 1e9};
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

    struct TProgram {
        const char* Name;
        std::string Path;
        double BestCpu = std::numeric_limits<double>::max();
        double BestWall = std::numeric_limits<double>::max();
    };
    std::vector<TProgram> programs = {{"startup_bare_window", BARE_WINDOW}, {"startup_kelvara", KELVARA},
                                      {"startup_marovin", MAROVIN}, {"startup_tessaly", TESSALY}};
    bool ok = true;
    // Round 0 warms the file cache and makes the first-start folders for all alike.
    const int rounds = 20;
    for (int round = 0; round <= rounds && ok; ++round) {
        for (TProgram& p : programs) {
            TStart t = StartUp(p.Path);
            if (t.Cpu < 0) {
                std::fprintf(stderr, "startup: %s did not show its window\n", p.Name);
                ok = false;
                break;
            }
            if (round > 0) {
                p.BestCpu = std::min(p.BestCpu, t.Cpu);
                p.BestWall = std::min(p.BestWall, t.Wall);
            }
        }
    }
    std::filesystem::remove_all(home);
    if (!ok)
        return 1;
    const TProgram& bare = programs[0];
    std::printf("startup: bare Qt window %.1f ms CPU (%.1f ms wall)\n", bare.BestCpu * 1000, bare.BestWall * 1000);
    for (size_t i = 1; i < programs.size(); ++i) {
        const TProgram& p = programs[i];
        std::printf("startup: %s %.1f ms CPU (%.1f ms wall)\n", p.Name + 8, p.BestCpu * 1000, p.BestWall * 1000);
        ok = bench::Report(p.Name, p.BestCpu / bare.BestCpu, 1.2) && ok;
    }
    return ok ? 0 : 1;
}
