#include "SvgIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <memory>

namespace shell {

namespace {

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
        QPixmap pm = scaledPixmap(rect.size(), mode, state, ratio);
        painter->drawPixmap(rect, pm);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        QSize pixels = size * scale;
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
        if (!renderer_)
            renderer_ = std::make_unique<QSvgRenderer>(fileName_);
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        renderer_->render(&p);
        p.end();
        pm = QPixmap::fromImage(std::move(image));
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
    std::unique_ptr<QSvgRenderer> renderer_;
};

} // namespace

QIcon SvgIcon(const QString& fileName)
{
    return QIcon(new TSvgIconEngine(fileName));
}

} // namespace shell
