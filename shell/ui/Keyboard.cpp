#include "Keyboard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

namespace shell {

namespace {

// The focus policy an editor had before it was made read-only.
const char* const kEditableFocus = "orvanelEditableFocus";

// How many tab widgets contain w (0 for an outermost one).
int Nesting(const QWidget* w)
{
    int depth = 0;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QTabWidget*>(p))
            ++depth;
    return depth;
}

} // namespace

int PageStep(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return 0;
    const bool shift = mods & Qt::ShiftModifier;
    switch (key.key()) {
    case Qt::Key_Tab: return shift ? -1 : 1;
    case Qt::Key_Backtab: return -1; // Shift+Tab as most platforms report it
    case Qt::Key_PageDown: return shift ? 0 : 1;
    case Qt::Key_PageUp: return shift ? 0 : -1;
    default: return 0;
    }
}

QTabWidget* PagesFor(QWidget* focus)
{
    if (!focus)
        return nullptr;
    QWidget* window = focus->window();
    for (QWidget* w = focus; w && w != window; w = w->parentWidget())
        if (auto* pages = qobject_cast<QTabWidget*>(w); pages && pages->isVisible())
            return pages;
    QTabWidget* outermost = nullptr;
    for (QTabWidget* pages : window->findChildren<QTabWidget*>())
        if (pages->isVisible() && (!outermost || Nesting(pages) < Nesting(outermost)))
            outermost = pages;
    return outermost;
}

bool TurnPage(QTabWidget* pages, int step)
{
    const int count = pages->count();
    const QTabBar* bar = pages->tabBar();
    int index = pages->currentIndex();
    for (int i = 1; i < count; ++i) {
        index = ((index + step) % count + count) % count;
        if (pages->isTabEnabled(index) && bar->isTabVisible(index)) {
            pages->setCurrentIndex(index);
            // The page's own focus returns with it (the stack sees to that); a page with
            // nothing to focus leaves the focus on the tab bar, never on a hidden field.
            if (!pages->currentWidget()->isAncestorOf(QApplication::focusWidget()))
                pages->tabBar()->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

void FollowReadOnly(QWidget* editor)
{
    bool readOnly = false;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // The text box inside a number box or a list box follows its owner.
        if (qobject_cast<QAbstractSpinBox*>(editor->parentWidget()) ||
            qobject_cast<QComboBox*>(editor->parentWidget()))
            return;
        readOnly = line->isReadOnly();
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor)) {
        readOnly = spin->isReadOnly();
    } else {
        return; // a text area keeps its stop: the keyboard scrolls what it shows
    }
    if (readOnly) {
        if ((editor->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            editor->setProperty(kEditableFocus, static_cast<int>(editor->focusPolicy()));
            editor->setFocusPolicy(Qt::ClickFocus);
        }
    } else if (const QVariant saved = editor->property(kEditableFocus); saved.isValid()) {
        editor->setFocusPolicy(static_cast<Qt::FocusPolicy>(saved.toInt()));
        editor->setProperty(kEditableFocus, QVariant());
    }
}

TKeyboardRules::TKeyboardRules(QObject* parent) : QObject(parent) {}

bool TKeyboardRules::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ReadOnlyChange:
        if (watched->isWidgetType())
            FollowReadOnly(static_cast<QWidget*>(watched));
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        // The key reaches the focus first, then each parent in turn: it is taken at the
        // first, before a grid or text box can use it.
        if (!watched->isWidgetType())
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        const int step = PageStep(*key);
        if (step == 0)
            break;
        QTabWidget* pages = PagesFor(static_cast<QWidget*>(watched));
        if (!pages)
            break;
        if (event->type() == QEvent::KeyPress)
            TurnPage(pages, step);
        event->accept(); // the override: no shortcut takes a page key
        return true;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace shell
