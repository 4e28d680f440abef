#pragma once
// Keys that work the same in every window of the suite, installed once on the application:
// - Ctrl+Tab and Ctrl+PgDown show the next page of the window's tab widget, Ctrl+Shift+Tab
//   and Ctrl+PgUp the one before, wrapping at the ends, from any field of the window. A
//   grid or text box would otherwise take Ctrl+Tab for itself. The tab widget is the one
//   around the focus; a field outside every tab widget (a header above the pages) turns
//   the window's outermost one.

#include <QObject>

class QKeyEvent;
class QTabWidget;
class QWidget;

namespace shell {

// The page step a key asks for: +1 (next page), -1 (page before) or 0 (not a page key).
int PageStep(const QKeyEvent& key);

// The tab widget a page key pressed in `focus` turns; null when its window has none shown.
QTabWidget* PagesFor(QWidget* focus);

// Shows the page `step` pages on from the current one, wrapping, skipping hidden and
// greyed pages. False when there is no other page to show.
bool TurnPage(QTabWidget* pages, int step);

class TKeyboardRules : public QObject {
    Q_OBJECT
public:
    explicit TKeyboardRules(QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace shell
