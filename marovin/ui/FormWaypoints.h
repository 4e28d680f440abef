#pragma once
// The six small dialogs of the route plan window: the three "New Waypoint" dialogs,
// which write into the route plan themselves and stay open between insertions, the two
// "Waypoint" edit dialogs, which only check the boxes the window filled, and "New
// Library", which checks a library name. What a box accepts, which check comes first
// and what is appended is decided in marovin/core/WaypointDialogs; these classes only
// lay out, show its messages and move the focus.

#include "marovin/core/LibrarySearch.h"
#include "marovin/core/WaypointDialogs.h"

#include <QDialog>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace marovin {

// What all six share: a client panel of labelled boxes above a bottom panel with two
// buttons, only the system menu in the title bar, resizable down to a minimum outer
// size, centred on the main window when shown.
class TWaypointDialogBase : public QDialog {
    Q_OBJECT
public:
    // The box of a field (nullptr when this dialog has none).
    QWidget* Box(TWaypointField field) const;

protected:
    // minimumOuter: the smallest size of the window with its frame, in pixels.
    TWaypointDialogBase(const QString& caption, QSize minimumOuter, QWidget* parent);

    // Adds a labelled row to the client panel; hint goes on the label, and on the box
    // when hintOnBox.
    void AddRow(TWaypointField field, const QString& labelObjectName, const QString& label, QWidget* box,
                const QString& hint, bool hintOnBox);
    // The bottom panel's two buttons, right-aligned; the one that is default takes Enter,
    // the cancel button (and Escape) closes with the cancel result.
    void AddButtons(QPushButton* action, QPushButton* cancel, bool cancelIsDefault);

    // The waypoint boxes the dialog has, as typed (absent boxes give "").
    TWaypointBoxes ReadBoxes() const;
    void WriteBoxes(const TWaypointBoxes& boxes);
    void ClearBoxes();
    // The message of a refused action, then the focus on the box to correct.
    void Show(const TDialogResult& result);
    void FocusBox(TWaypointField field);
    void SetFirstFocus(QWidget* widget) { firstFocus_ = widget; }

    void showEvent(QShowEvent* event) override;

    QLineEdit* NewLineEdit(const QString& objectName);
    QPlainTextEdit* NewDescription();

private:
    QGridLayout* grid_ = nullptr;
    std::vector<std::pair<TWaypointField, QWidget*>> boxes_;
    bool hasTallRow_ = false;
    QWidget* firstFocus_ = nullptr;
    QSize minimumOuter_;
    bool shown_ = false;
};

// The three "New Waypoint" dialogs: "&Insert" appends to the route plan and the dialog
// stays open for the next waypoint; "&Close" ends it.
class TWaypointInsertDialog : public TWaypointDialogBase {
    Q_OBJECT
signals:
    // After each waypoint appended (the window recalculates a route when the dialog has
    // closed).
    void Inserted();

protected:
    TWaypointInsertDialog(QWidget* parent);
    // The "&Insert" and "&Close" buttons; "&Insert" is the default.
    QPushButton* AddInsertButtons();
    // The dialog's own append; none when there is nothing to append.
    virtual std::optional<TDialogResult> Append() = 0;

private:
    void Insert();
};

// The library's "New Waypoint": number, name, position and description typed in.
class TfrmNewLibWp : public TWaypointInsertDialog {
    Q_OBJECT
public:
    TfrmNewLibWp(TRoutePlan& plan, QWidget* parent);

private:
    std::optional<TDialogResult> Append() override;
    TRoutePlan& plan_;
};

// The route's "New Waypoint" typed in directly: name, position and description.
class TfrmNewRouteWpDir : public TWaypointInsertDialog {
    Q_OBJECT
public:
    TfrmNewRouteWpDir(TRoutePlan& plan, QWidget* parent);

private:
    std::optional<TDialogResult> Append() override;
    TRoutePlan& plan_;
};

// "Add DB Wpt": a library waypoint picked by its number and name and appended to the
// route. The search box above the list narrows it to the waypoints whose name or
// description holds the typed text, as the library's search box does.
class TfrmNewRouteWp : public TWaypointInsertDialog {
    Q_OBJECT
public:
    TfrmNewRouteWp(TRoutePlan& plan, int currentLibraryIndex, QWidget* parent);

    // Index of the picked library waypoint (-1 in an empty library).
    int LibraryIndex() const { return libraryIndex_; }

signals:
    // The picked library waypoint became the library's current record.
    void LibraryRecordChanged(int libraryIndex);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Picked(int listIndex);
    void Search(const QString& text);
    void ShowRecord();
    std::optional<TDialogResult> Append() override;
    TRoutePlan& plan_;
    QComboBox* list_ = nullptr;
    std::vector<std::string> entries_; // the pick list of the whole library
    std::vector<int> listed_;          // the library index of each list entry
    std::optional<TLibrarySearch> search_; // prepared at the first search
    int libraryIndex_ = -1;
    bool openedAway_ = false; // the window showed another library record when opened
};

// The two "Waypoint" edit dialogs: the window sets the caption and fills the boxes,
// Save checks them and closes with OK.
class TWaypointEditDialog : public TWaypointDialogBase {
    Q_OBJECT
public:
    void SetWaypoint(const QString& caption, const TWaypointBoxes& boxes);
    TWaypointBoxes Boxes() const { return ReadBoxes(); }
    // After OK: the waypoint as the checks read it.
    const TWaypointEntry& Entry() const { return entry_; }

protected:
    TWaypointEditDialog(TWaypointDialog kind, QWidget* parent);

private:
    void Save();
    TWaypointDialog kind_;
    TWaypointEntry entry_;
};

class TfrmEditLibWp : public TWaypointEditDialog {
    Q_OBJECT
public:
    explicit TfrmEditLibWp(QWidget* parent);
};

// Positions may be left empty here: an empty box is stored as 0.
class TfrmEditRouteWp : public TWaypointEditDialog {
    Q_OBJECT
public:
    explicit TfrmEditRouteWp(QWidget* parent);
};

// "New Library": a name for a library file not yet in the Waypoints folder. Enter
// cancels; OK must be clicked or chosen with its accelerator.
class TfrmNewLibrary : public TWaypointDialogBase {
    Q_OBJECT
public:
    // waypointsFolder ends in a path separator.
    TfrmNewLibrary(const std::string& waypointsFolder, QWidget* parent);

    // The name as typed, blanks included.
    QString LibraryName() const;

private:
    void Ok();
    std::string waypointsFolder_;
    QLineEdit* name_ = nullptr;
};

} // namespace marovin
