#pragma once
// Start-up benchmark probe, compiled into benchmark builds only: once the window has been
// exposed and drawn for the first time, prints "shown <wall ns> <cpu ns>" (CLOCK_MONOTONIC,
// the clock the benchmark reads when it starts the process, and the CPU time the process
// has used so far, which a busy machine does not inflate) and quits. The bare Qt window the
// programs are measured against uses the same probe.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <ctime>

namespace shell {

class TFirstShowProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && !done_) {
            auto* window = static_cast<QWindow*>(watched);
            if (window->isExposed()) {
                done_ = true;
                // Queued, so the expose event (and the paint it triggers) completes first.
                QTimer::singleShot(0, [] {
                    timespec now{}, cpu{};
                    clock_gettime(CLOCK_MONOTONIC, &now);
                    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
                    std::printf("shown %lld %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                                static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec);
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                });
            }
        }
        return false;
    }

private:
    bool done_ = false;
};

// Call after show(): the native window exists then.
inline void WatchFirstShow(QWidget& window)
{
    window.winId();
    if (QWindow* handle = window.windowHandle())
        handle->installEventFilter(new TFirstShowProbe(handle));
}

} // namespace shell
