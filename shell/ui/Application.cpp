#include "Application.h"

#include "Keyboard.h"
#include "Utils.h"
#include "shell/core/Version.h"

#include <QIconEngine>
#include <QLinearGradient>
#include <QMainWindow>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionToolBar>
#include <clocale>
#include <exception>

namespace shell {

namespace {

// An icon of the style that is read from disk only when first drawn or measured.
class TDeferredStyleIconEngine : public QIconEngine {
public:
    TDeferredStyleIconEngine(QPointer<QStyle> style, QStyle::StandardPixmap which)
        : style_(std::move(style)), which_(which)
    {
    }

    QIconEngine* clone() const override { return new TDeferredStyleIconEngine(style_, which_); }
    QString key() const override { return QStringLiteral("orvanel-deferred-style"); }
    bool isNull() override { return false; } // the style has one; not worth a read to ask
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon().pixmap(size, scale, mode, state);
    }

private:
    const QIcon& Icon()
    {
        if (!loaded_) {
            loaded_ = true;
            if (style_)
                icon_ = style_->standardIcon(which_);
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    bool loaded_ = false;
    QIcon icon_;
};

// `over` seen through `paint` of opacity alpha (0..255).
QColor Blend(const QColor& paint, int alpha, const QColor& over)
{
    auto mix = [alpha](int p, int o) { return (p * alpha + o * (255 - alpha) + 127) / 255; };
    return QColor(mix(paint.red(), over.red()), mix(paint.green(), over.green()), mix(paint.blue(), over.blue()));
}

// The platform's own style, with two changes that keep the start of a window short:
// - The overflow arrow of a tool bar is loaded when the bar first overflows. Every tool bar
//   makes that button when it is built, and loading its picture is the first image read of
//   the process: it looks up every image-format plugin on disk, a cost a window that never
//   overflows its bar should not pay at start.
// - The bevel of a main window's top tool bar is drawn with solid colours. The default style
//   draws its light and dark edges as translucent lines, and the raster engine hands every
//   long translucent line to a pool of helper threads: the first paint of a window would
//   start threads and wait for them, only to draw three lines. The colours are the same.
class TApplicationStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new TDeferredStyleIconEngine(QPointer<QStyle>(baseStyle()), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_ToolBar && DrawTopToolBar(option, painter, widget))
            return;
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    // The default style's bevel of a horizontal main-window tool bar at the top: a gradient
    // from a slightly lighter window colour down to the window colour, a light line at the
    // top, and a dark line over a light one at the bottom. False for any other bar or style.
    bool DrawTopToolBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionToolBar*>(option);
        if (!bar || !widget || !qobject_cast<const QMainWindow*>(widget->parentWidget()) ||
            bar->toolBarArea != Qt::TopToolBarArea || !(bar->state & State_Horizontal) ||
            (bar->positionOfLine != QStyleOptionToolBar::OnlyOne && bar->positionOfLine != QStyleOptionToolBar::End) ||
            baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
            return false;
        const QRect r = bar->rect;
        const QColor window = bar->palette.window().color();
        const QColor top = window.lighter(104);
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, window);
        painter->save();
        painter->fillRect(r, gradient);
        const QColor white(255, 255, 255), black(0, 0, 0);
        constexpr int lightAlpha = 90, darkAlpha = 60;
        painter->setPen(Blend(black, darkAlpha, window));
        painter->drawLine(r.left(), r.bottom() - 1, r.right(), r.bottom() - 1);
        painter->setPen(Blend(white, lightAlpha, window));
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->setPen(Blend(white, lightAlpha, top));
        painter->drawLine(r.topLeft(), r.topRight());
        painter->restore();
        return true;
    }
};

} // namespace

void FixNumberFormat()
{
    std::setlocale(LC_NUMERIC, "C");
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(c);
}

TApplication::TApplication(int& argc, char** argv, const QString& title) : QApplication(argc, argv)
{
    // The title is the caption of the application-wide error display. It is not set as a
    // display name as well: the platform would append that to every window and dialog
    // title a second time, and each caption is exactly the program's own.
    setApplicationName(title);
    setOrganizationName("Orvanel");
    setApplicationVersion(shell::kProgramVersion);
    setStyle(new TApplicationStyle);
    FixNumberFormat();
    installEventFilter(new TKeyboardRules(this));
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowApplicationError(e.what());
    } catch (...) {
        ShowApplicationError("Unknown error");
    }
    return false;
}

} // namespace shell
