#pragma once
// Keys that work the same in every window of the suite, installed once on the application:
// - Ctrl+Tab and Ctrl+PgDown show the next page of the window's tab widget, Ctrl+Shift+Tab
//   and Ctrl+PgUp the one before, wrapping at the ends, from any field of the window. A
//   grid or text box would otherwise take Ctrl+Tab for itself. The tab widget is the one
//   around the focus; a field outside every tab widget (a header above the pages) turns
//   the window's outermost one.
// - A read-only text box or number box (a computed value, a total, a name looked up) is
//   no stop of the Tab key: Tab goes from one field the user can type into to the next.
//   A click still gives it the focus, so its text can be selected and copied. When it
//   becomes editable again, it takes back the focus policy it had. A read-only text area
//   (a result or a notice of several lines) stays a stop: the keyboard scrolls it.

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

// Takes a read-only text or number box out of the Tab chain, or puts an editable one back.
void FollowReadOnly(QWidget* editor);

class TKeyboardRules : public QObject {
    Q_OBJECT
public:
    explicit TKeyboardRules(QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace shell
