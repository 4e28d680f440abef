#pragma once
// Screenshots of the real windows: a window grabbed once it has settled, saved as PNG,
// its file name printed so the calling script lists what it wrote.

#include <QPixmap>
#include <QString>
#include <QTest>
#include <QWidget>

#include <cstdio>

namespace test_support {

inline bool SaveScreenshot(QWidget& window, const QString& file)
{
    QTest::qWait(300); // pending layouts and paints first
    QPixmap shot = window.grab();
    if (!shot.save(file)) {
        std::fprintf(stderr, "error: cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

} // namespace test_support
