// Marovin's route plan window against its model, in one run: opening a 50,000-waypoint
// library into the window (the model read, the grid's models filled and the grid first
// painted) against the model's OpenLibrary alone, and Calculate on a 10,000-waypoint route
// through the window (the model's calculation, then the header, the grid's model and the
// total its footer shows) against the model's CalculateAll alone. Each figure is the best thread CPU time of
// alternating runs; the window runs on the offscreen platform with a throw-away home.
#include "BenchRatio.h"

#include "marovin/core/RoutePlan.h"
#include "marovin/ui/FormRoutePlan.h"
#include "marovin/ui/MarovinProgram.h"
#include "shell/ui/Application.h"
#include "shell/ui/FormMain.h"
#include "shell/ui/Grid.h"
#include "shell/ui/RowModel.h"

#include <QApplication>
#include <QPixmap>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

double ThreadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::pair<double, double> BestCpuOfPair(int repetitions, const std::function<void()>& a,
                                        const std::function<void()>& b)
{
    double bestA = 1e300, bestB = 1e300;
    for (int i = 0; i < repetitions; ++i) {
        double t = ThreadSeconds();
        a();
        bestA = std::min(bestA, ThreadSeconds() - t);
        t = ThreadSeconds();
        b();
        bestB = std::min(bestB, ThreadSeconds() - t);
    }
    return {bestA, bestB};
}

// The same zig-zag route as the model's benchmark: every kind of sailing occurs.
std::vector<marovin::TRouteWaypoint> MakeRoute(int count)
{
    marovin::TRoutePlan plan;
    plan.Init();
    for (int i = 0; i < count; ++i) {
        marovin::TRouteWaypoint wp;
        wp.RouteWpId = i + 1;
        wp.WpName = "Waypoint " + std::to_string(i + 1);
        wp.Latitude = -70.0 + (i * 7 % 1400) * 0.1;
        wp.Longitude = (i % 5 == 0) ? -179.9 + (i % 3) * 0.1 : -180.0 + (i * 13 % 3600) * 0.1;
        if (i % 7 == 3)
            wp.Latitude = -70.0 + ((i - 1) * 7 % 1400) * 0.1;
        plan.AddRouteWaypoint(wp);
    }
    return plan.tblRouteDetails;
}

// Paints the widget now, as its first showing does.
void Paint(QWidget* w)
{
    QPixmap shot = w->grab();
    benchmark::DoNotOptimize(shot.cacheKey());
}

} // namespace

int main(int argc, char** argv)
{
    const std::string home = std::filesystem::temp_directory_path().string() + "/orvanel-bench-window-" +
                             std::to_string(getpid());
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (home + "/Documents").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    bool ok = true;
    {
        shell::TApplication app(argc, argv, "Marovin");
        shell::TfrmMain main(marovin::Description());
        main.show();
        main.ExecuteCommand("NewRoutePlan");
        auto* form = dynamic_cast<marovin::TfrmRoutePlan*>(main.frmBase());
        if (!form) {
            std::fprintf(stderr, "error: no route plan window\n");
            return 1;
        }
        QApplication::processEvents();

        // Library load.
        const std::string file = home + "/library.xml";
        {
            marovin::TRoutePlan plan;
            for (int i = 0; i < 50000; ++i) {
                marovin::TLibraryWaypoint wp;
                wp.WpId = i + 1;
                wp.WpName = "Waypoint " + std::to_string(i + 1) + " & co";
                wp.Latitude = -60.0 + (i % 12000) * 0.01;
                wp.Longitude = -179.5 + (i % 35900) * 0.01;
                wp.Description = "Landfall " + std::to_string(i % 97);
                plan.tblLibrary.push_back(wp);
            }
            plan.SaveLibrary(file);
        }
        form->findChild<QTabWidget*>("tabMain")->setCurrentIndex(1);
        QApplication::processEvents();
        marovin::TRoutePlan library;
        auto [window, model] = BestCpuOfPair(15, [&] {
            form->OpenLibrary(file);
            QApplication::processEvents();
            Paint(form->LibraryGrid());
        }, [&] {
            library.OpenLibrary(file);
            benchmark::DoNotOptimize(library.tblLibrary.data());
        });
        if (std::getenv("MAROVIN_BENCH_DETAIL"))
            std::fprintf(stderr, "window library %.3f ms, model %.3f ms\n", window * 1e3, model * 1e3);
        ok &= bench::Report("marovin-window-library-open", window / model, 1.5);

        // Calculate.
        form->findChild<QTabWidget*>("tabMain")->setCurrentIndex(0);
        form->Plan().tblRouteDetails = MakeRoute(10000);
        form->CalculateAll();
        QApplication::processEvents();
        marovin::TRoutePlan route;
        route.Init();
        route.tblRouteDetails = MakeRoute(10000);
        const int distanceColumn = form->RouteModel()->ColumnByName("colCalcDistance");
        // The window's CalculateAll, as the Calculate command runs it: the model's, then the
        // header, the grid's model, its total, the passage times and the sketch's bookkeeping.
        auto [windowCalc, modelCalc] = BestCpuOfPair(21, [&] {
            form->CalculateAll();
            const QString total = form->RouteGrid()->Footer()->TextOf(distanceColumn);
            benchmark::DoNotOptimize(total.constData());
        }, [&] {
            route.CalculateAll();
            benchmark::DoNotOptimize(route.tblRoute.Distance);
        });
        if (std::getenv("MAROVIN_BENCH_DETAIL"))
            std::fprintf(stderr, "window calculate %.3f ms, model %.3f ms\n", windowCalc * 1e3, modelCalc * 1e3);
        ok &= bench::Report("marovin-window-calculate", windowCalc / modelCalc, 1.5);
        main.SetDirty(false);
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return ok ? 0 : 1;
}
