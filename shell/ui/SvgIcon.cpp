#include "SvgIcon.h"

#include "RenderedIcons.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include <optional>

namespace shell {

namespace {

// The build-time drawing of an icon file at that size; none when there is none.
const TRenderedIcon* FindRendered(const QString& fileName, QSize pixels)
{
    if (pixels.width() != pixels.height())
        return nullptr;
    for (size_t i = 0; i < kRenderedIconCount; ++i) {
        const TRenderedIcon& icon = kRenderedIcons[i];
        if (icon.Size == pixels.width() && fileName == QLatin1String(icon.FileName))
            return &icon;
    }
    return nullptr;
}

class TSvgIconEngine : public QIconEngine {
public:
    explicit TSvgIconEngine(QString fileName) : fileName_(std::move(fileName)) {}

    QIconEngine* clone() const override { return new TSvgIconEngine(fileName_); }
    QString key() const override { return QStringLiteral("orvanel-svg"); }
    bool isNull() override { return fileName_.isEmpty(); }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap pm = scaledPixmap(rect.size() * ratio, mode, state, ratio);
        painter->drawPixmap(rect, pm);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `pixels` is the size in device pixels, as QIcon passes it: for a screen of twice the
    // density, twice the size asked of QIcon.
    QPixmap scaledPixmap(const QSize& pixels, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        if (pixels.isEmpty())
            return {};
        QString cacheKey = QStringLiteral("orvanel-svg:%1:%2x%3:%4")
                               .arg(fileName_)
                               .arg(pixels.width())
                               .arg(pixels.height())
                               .arg(static_cast<int>(mode));
        QPixmap pm;
        if (QPixmapCache::find(cacheKey, &pm))
            return pm;
        if (const TRenderedIcon* rendered = FindRendered(fileName_, pixels)) {
            // Drawn when the program was built: copied, not parsed and rendered.
            const QImage image(reinterpret_cast<const uchar*>(rendered->Pixels), rendered->Size, rendered->Size,
                               rendered->Size * 4, QImage::Format_ARGB32_Premultiplied);
            pm = QPixmap::fromImage(image);
        } else {
            // Another size: drawn from the file by Qt's SVG icon engine, which is loaded
            // for the purpose (the programs do not load Qt's SVG support at start).
            if (!svg_)
                svg_ = QIcon(fileName_);
            pm = svg_->pixmap(pixels, QIcon::Normal);
        }
        if (mode != QIcon::Normal) {
            // Greyed and selected looks as the style draws them for every other icon.
            if (QPixmap generated = QIcon(pm).pixmap(pixels, mode); !generated.isNull())
                pm = generated;
        }
        pm.setDevicePixelRatio(scale);
        QPixmapCache::insert(cacheKey, pm);
        return pm;
    }

private:
    QString fileName_;
    std::optional<QIcon> svg_;
};

} // namespace

QIcon SvgIcon(const QString& fileName)
{
    return QIcon(new TSvgIconEngine(fileName));
}

} // namespace shell
