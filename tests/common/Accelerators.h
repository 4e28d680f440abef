#pragma once
// The Alt+letter keys of a window, gathered as Qt itself reads them, to find two captions
// that claim the same letter. A window's keys work together: its menu bar, the tabs of its
// tab bars, and the buttons, group boxes and labels with a buddy that show with the
// current pages. Each menu (a menu bar's, a button's drop-down, a context menu) has keys
// of its own, live only while it is open.

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <map>
#include <vector>

namespace testing_support {

// The letter Alt selects in a caption ("&File" -> 'F', "P&rint" -> 'R'); null for none.
inline QChar AcceleratorOf(const QString& caption)
{
    const QKeySequence key = QKeySequence::mnemonic(caption);
    if (key.isEmpty())
        return {};
    return QChar(static_cast<char16_t>(key[0].key())).toUpper();
}

// The captions of one set of keys live together, by letter.
using TAcceleratorSet = std::map<QChar, QStringList>;

inline void AddAccelerator(TAcceleratorSet& set, const QString& caption)
{
    if (const QChar letter = AcceleratorOf(caption); !letter.isNull())
        set[letter] << caption;
}

// The keys live in the window as it shows now (pages as they are current).
inline TAcceleratorSet WindowAccelerators(QWidget* window)
{
    TAcceleratorSet set;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (w != window && !w->isVisibleTo(window))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            AddAccelerator(set, button->text());
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->buddy())
                AddAccelerator(set, label->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            AddAccelerator(set, group->title());
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i))
                    AddAccelerator(set, bar->tabText(i));
        } else if (auto* menuBar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : menuBar->actions())
                if (a->isVisible())
                    AddAccelerator(set, a->text());
        }
    }
    return set;
}

inline TAcceleratorSet MenuAccelerators(const QMenu* menu)
{
    TAcceleratorSet set;
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            AddAccelerator(set, a->text());
    return set;
}

// "<where>: Alt+F is both "&File" and "&Final Survey"", one line per letter taken twice.
inline QStringList Clashes(const QString& where, const TAcceleratorSet& set)
{
    QStringList lines;
    for (const auto& [letter, captions] : set)
        if (captions.size() > 1)
            lines << QString("%1: Alt+%2 is both \"%3\"").arg(where, letter, captions.join("\" and \""));
    return lines;
}

// Every clash of a window: as it shows, with each page of each of its tab widgets current
// in turn (put back afterwards), and in each of its menus. name: how a failure names it.
inline QStringList AcceleratorClashes(QWidget* window, const QString& name)
{
    QStringList lines = Clashes(name, WindowAccelerators(window));
    for (QTabWidget* pages : window->findChildren<QTabWidget*>()) {
        const int current = pages->currentIndex();
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            lines << Clashes(name + " / " + pages->tabText(i), WindowAccelerators(window));
        }
        pages->setCurrentIndex(current);
    }
    for (const QMenu* menu : window->findChildren<QMenu*>()) {
        const QString title = menu->title().isEmpty() ? menu->objectName() : menu->title();
        lines << Clashes(name + " / menu " + title, MenuAccelerators(menu));
    }
    lines.removeDuplicates();
    return lines;
}

} // namespace testing_support
