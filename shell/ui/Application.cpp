#include "Application.h"

#include "Utils.h"
#include "shell/core/Version.h"

#include <QIconEngine>
#include <QLocale>
#include <QPointer>
#include <QProxyStyle>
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

// The platform's own style, except that the overflow arrow of a tool bar is loaded when
// the bar first overflows. Every tool bar makes that button when it is built, and loading
// its picture is the first image read of the process: it looks up every image-format
// plugin on disk, a cost a window that never overflows its bar should not pay at start.
class TApplicationStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new TDeferredStyleIconEngine(QPointer<QStyle>(baseStyle()), which));
        return QProxyStyle::standardIcon(which, option, widget);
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
