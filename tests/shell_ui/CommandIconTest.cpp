// The command icons: drawn at build time for the sizes windows show, the same pixels the
// SVG files give; other sizes and the greyed look still come from the files.
#include "shell/ui/FormMain.h"
#include "shell/ui/RenderedIcons.h"
#include "shell/ui/SvgIcon.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace shell;

namespace {

// The reference drawing: the SVG rendered straight into a transparent, premultiplied image of the
// given square size, without going through QIcon.
QImage DrawnFromFile(const QString& file, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(file).render(&painter);
    return image;
}

// Converting to the premultiplied format lets QImage equality compare these images with the ones
// from DrawnFromFile.
QImage Shown(const QIcon& icon, int size, QIcon::Mode mode = QIcon::Normal)
{
    return icon.pixmap(QSize(size, size), mode).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// True when every pixel has zero alpha, and also for an image with no pixels.
bool Blank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

TEST(CommandIcons, DrawnAtBuildTimeAsTheFilesDrawThem)
{
    std::set<std::string> files;
    for (size_t i = 0; i < kRenderedIconCount; ++i) {
        const TRenderedIcon& rendered = kRenderedIcons[i];
        const QString file = QString::fromLatin1(rendered.FileName);
        files.insert(rendered.FileName);
        const QImage expected = DrawnFromFile(file, rendered.Size);
        // A blank reference would make the comparisons below pass on any blank image, so each file
        // must draw something.
        ASSERT_FALSE(Blank(expected)) << rendered.FileName;
        // Wraps the table's bytes without copying, four bytes per pixel, so a row of a 16-pixel
        // icon is 64 bytes.
        const QImage table(reinterpret_cast<const uchar*>(rendered.Pixels), rendered.Size, rendered.Size,
                           rendered.Size * 4, QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(table, expected) << rendered.FileName << " at " << rendered.Size;
        EXPECT_EQ(Shown(SvgIcon(file), rendered.Size), expected) << rendered.FileName << " at " << rendered.Size;
    }
    // The table must cover at least these two files.
    EXPECT_TRUE(files.count(ShellIcon("open").toStdString()));
    EXPECT_TRUE(files.count(ShellIcon("kelvara").toStdString()));
}

TEST(CommandIcons, OtherSizesAndTheGreyedLookComeFromTheFile)
{
    const QIcon icon = SvgIcon(ShellIcon("save"));
    const QImage odd = Shown(icon, 20);
    EXPECT_EQ(odd.size(), QSize(20, 20));
    EXPECT_FALSE(Blank(odd));
    // At a device pixel ratio of 2.0, a 24×24 request gives 48×48 pixels.
    const QImage twice = icon.pixmap(QSize(24, 24), 2.0).toImage();
    EXPECT_EQ(twice.size(), QSize(48, 48));
    EXPECT_FALSE(Blank(twice));
    const QImage greyed = Shown(icon, 24, QIcon::Disabled);
    EXPECT_FALSE(Blank(greyed));
    // The disabled look must still draw something, and differ from the normal one.
    EXPECT_NE(greyed, Shown(icon, 24));
}

} // namespace
