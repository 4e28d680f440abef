// Marovin's six waypoint dialogs, headless: their layout (captions, labels, hints, buttons,
// first focus, minimum sizes), the checks and their messages and focus, the key filters,
// and the insert dialogs writing into the route plan while they stay open.
#include "tests/common/PlatformFake.h"
#include "tests/common/TempFolder.h"

#include "marovin/ui/FormWaypoints.h"
#include "marovin/ui/MarovinProgram.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace marovin;
using shell::TMsgType;

namespace {

// The expected texts, byte for byte. The format messages break lines with \r\n, and the hints mix
// lower- and upper-case hemisphere letters.
const char* const kLatFormats = "Invalid Format.\r\nAcceptable Formats:\r\n22-12.3N\r\n22-12N\r\n22N";
const char* const kLonFormats = "Invalid Format.\r\nAcceptable Formats:\r\n122-12.3W\r\n122-12W\r\n122W";
const char* const kLatHint = "Format: 22-12.3n; 22-12N; 22n";
const char* const kLonHint = "Format: 122-12.3w; 122-12W; 122w";

// Same record builder as the screenshot tool's; the description defaults to empty.
TLibraryWaypoint LibraryWaypoint(int id, const char* name, double latitude, double longitude,
                                 const char* description = "")
{
    TLibraryWaypoint wp;
    wp.WpId = id;
    wp.WpName = name;
    wp.Latitude = latitude;
    wp.Longitude = longitude;
    wp.Description = description;
    return wp;
}

// The dialogs as the route plan window opens them: owned by a widget inside the main
// window, over a route plan with a small library.
class WaypointDialogTest : public ::testing::Test {
protected:
    // Each test gets a fresh main window and plan. owner is the central widget, so the dialogs are
    // owned by a widget inside main, and centring is measured against main's frame.
    void SetUp() override
    {
        main = std::make_unique<shell::TfrmMain>(Description());
        // Inside the headless screen (800 x 600), so that nothing moves the dialogs.
        main->resize(600, 500);
        main->move(50, 40);
        owner = new QWidget(main.get());
        main->setCentralWidget(owner);
        main->show();
        // Init runs before the records are added. The three records sit at indexes 0, 1 and 2 in
        // the order added, and later tests rely on this: tblLibrary[1] is Ushant, and the picker
        // lists them in this order.
        plan.Init();
        plan.AddLibraryWaypoint(LibraryWaypoint(1, "Bishop Rock", 49.8722, -6.4458));
        plan.AddLibraryWaypoint(LibraryWaypoint(3, "Ushant", 48 + 29.0 / 60, -(5 + 21.0 / 60), "Off Creac'h"));
        plan.AddLibraryWaypoint(LibraryWaypoint(7, "Fastnet", 51 + 23.3 / 60, -(9 + 36.1 / 60)));
        // Counts every plan change. FailedAppendKeepsTheDialogAndThePlan replaces this callback
        // with one that throws.
        plan.OnChanged = [this] { ++changes; };
    }

    // Shows the dialog (not modally, so the test can drive it) and waits for it.
    template <class T>
    T& Open(std::unique_ptr<T>& dialog)
    {
        // EXPECT rather than ASSERT, so a window that is never exposed is recorded but the test
        // goes on. Taking unique_ptr<T>& lets it serve both unique_ptr<QDialog> and the concrete
        // dialog types.
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return *dialog;
    }

    // Reads whichever of the three box kinds has that object name. An unknown name, or another
    // widget type, adds a failure and returns an empty string, so the caller's comparison fails
    // too.
    static QString Text(QWidget* dialog, const char* box)
    {
        QWidget* w = dialog->findChild<QWidget*>(box);
        if (auto* line = qobject_cast<QLineEdit*>(w))
            return line->text();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
            return memo->toPlainText();
        if (auto* list = qobject_cast<QComboBox*>(w))
            return list->currentText();
        ADD_FAILURE() << "no box " << box;
        return {};
    }
    // Boxes the dialog lacks are skipped silently. This lets one TWaypointBoxes serve
    // TfrmNewRouteWpDir, which has no number box. Every present box is overwritten, so nothing
    // typed earlier survives.
    static void Type(QWidget* dialog, const TWaypointBoxes& boxes)
    {
        auto set = [dialog](const char* name, const std::string& text) {
            if (auto* line = dialog->findChild<QLineEdit*>(name))
                line->setText(QString::fromStdString(text));
            else if (auto* memo = dialog->findChild<QPlainTextEdit*>(name))
                memo->setPlainText(QString::fromStdString(text));
        };
        set("txtWpNumber", boxes.WpNumber);
        set("txtWpName", boxes.WpName);
        set("txtLatitude", boxes.Latitude);
        set("txtLongitude", boxes.Longitude);
        set("txtDescription", boxes.Description);
    }
    // ASSERT_NE in a void helper returns only from the helper: the test goes on after a missing
    // button, with the failure recorded.
    static void Click(QWidget* dialog, const char* button)
    {
        QPushButton* b = dialog->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    // focusWidget is the child that last took focus even when the dialog is not the active window,
    // which may happen headless. It is empty when no child took focus.
    static QString Focused(QWidget* dialog)
    {
        return dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
    }

    // Collects messages as Text, Type and Buttons instead of showing boxes. It is declared first,
    // so it is built before main and destroyed after it.
    testing_support::TPlatformFake platform;
    std::unique_ptr<shell::TfrmMain> main;
    // Owned by main through the Qt parent; the pointer is kept only to pass as the dialogs'
    // parent.
    QWidget* owner = nullptr;
    TRoutePlan plan;
    int changes = 0;
};

TEST_F(WaypointDialogTest, LayoutCaptionsHintsButtonsAndFirstFocus)
{
    // HintOnBox says whether the box carries the same tooltip as its label. ReadOnly is read
    // through the widget's readOnly property.
    struct TRow {
        const char* Label;
        const char* LabelText;
        const char* Box;
        const char* Hint;   // on the label
        bool HintOnBox;
        bool ReadOnly;
    };
    struct TCase {
        const char* Name;
        std::function<QDialog*(QWidget*)> Create;
        const char* Caption;
        std::vector<TRow> Rows; // top to bottom
        const char* Action;     // button name and text
        const char* ActionText;
        const char* Cancel;
        const char* CancelText;
        bool CancelIsDefault;
        const char* FirstFocus;
        QSize Minimum;
    };
    using R = TRow;
    // Shared rows; & marks the mnemonic letter. Cases whose label text differs spell the row out
    // in full, as TfrmNewLibWp's "Na&me:" and TfrmEditLibWp's "&Latitude:" do.
    const R number{"lblWpNumber", "Wpt &No:", "txtWpNumber", "Waypoint number", false, false};
    const R numberFixed{"lblWpNumber", "Wpt &No:", "txtWpNumber", "Waypoint number", false, true};
    const R name{"lblWpName", "&Wpt Name:", "txtWpName", "Waypoint name", true, false};
    const R lat{"lblLatitude", "L&atitude:", "txtLatitude", kLatHint, true, false};
    const R lon{"lblLongitude", "L&ongitude:", "txtLongitude", kLonHint, true, false};
    const R description{"lblDescription", "&Description:", "txtDescription", "Description", true, false};
    // An outer size, frame included, as the check at 359 compares it.
    const QSize waypointMinimum(253, 263);
    // In TfrmNewRouteWp every row below the number list is read-only, and its hints sit only on
    // the labels, so first focus goes to btnInsert. TfrmNewLibrary alone has Cancel as its default
    // button.
    const TCase cases[] = {
        {"TfrmNewLibWp", [this](QWidget* o) { return new TfrmNewLibWp(plan, o); }, "New Waypoint",
         {number, {"lblWpName", "Na&me:", "txtWpName", "Waypoint name", true, false}, lat, lon, description},
         "btnInsert", "&Insert", "btnClose", "&Close", false, "txtWpNumber", waypointMinimum},
        {"TfrmEditLibWp", [](QWidget* o) { return new TfrmEditLibWp(o); }, "Waypoint",
         {numberFixed, name, {"lblLatitude", "&Latitude:", "txtLatitude", kLatHint, true, false},
          {"lblLongitude", "L&ongitude:", "txtLongitude", kLonHint, true, false}, description},
         "btnSave", "&Save", "btnClose", "&Close", false, "txtWpName", waypointMinimum},
        {"TfrmEditRouteWp", [](QWidget* o) { return new TfrmEditRouteWp(o); }, "Waypoint",
         {numberFixed, name, lat, lon, description}, "btnSave", "&Save", "btnClose", "&Close", false, "txtWpName",
         waypointMinimum},
        {"TfrmNewRouteWpDir", [this](QWidget* o) { return new TfrmNewRouteWpDir(plan, o); }, "New Waypoint",
         {name, lat, lon, description}, "btnInsert", "&Insert", "btnClose", "&Close", false, "txtWpName",
         waypointMinimum},
        {"TfrmNewRouteWp", [this](QWidget* o) { return new TfrmNewRouteWp(plan, 0, o); }, "New Waypoint",
         {{"lblWpSearch", "&Search:", "txtWpSearch", "Search waypoint name or description", false, false},
          {"lblWpNumber", "Wpt &No:", "cmbWpNumber", "Waypoint number", false, false},
          {"lblWpName", "&Wpt Name:", "txtWpName", "Waypoint name", false, true},
          {"lblLatitude", "L&atitude:", "txtLatitude", kLatHint, false, true},
          {"lblLongitude", "L&ongitude:", "txtLongitude", kLonHint, false, true},
          {"lblDescription", "&Description:", "txtDescription", "Description", false, true}},
         "btnInsert", "&Insert", "btnClose", "&Close", false, "btnInsert", waypointMinimum},
        {"TfrmNewLibrary", [](QWidget* o) { return new TfrmNewLibrary("/nowhere/", o); }, "New Library",
         {{"lblLibraryName", "Library name:", "txtLibraryName", "", false, false}}, "btnOK", "&OK", "btnCancel",
         "&Cancel", true, "txtLibraryName", QSize(294, 136)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The unique_ptr deletes the dialog at the end of each pass. A deleted QObject leaves its
        // parent's child list, so owner never deletes it a second time.
        std::unique_ptr<QDialog> dialog(c.Create(owner));
        Open(dialog);
        EXPECT_EQ(dialog->windowTitle(), c.Caption);
        // A system menu, but no minimise, maximise or context-help buttons.
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                              Qt::WindowContextHelpButtonHint));

        // Starts at -1 so the first box, at y >= 0, passes. Each later box must start strictly
        // lower, which checks that Rows is in top-to-bottom order.
        int previousTop = -1;
        for (const TRow& r : c.Rows) {
            auto* label = dialog->findChild<QLabel*>(r.Label);
            QWidget* box = dialog->findChild<QWidget*>(r.Box);
            ASSERT_NE(label, nullptr) << r.Label;
            ASSERT_NE(box, nullptr) << r.Box;
            EXPECT_EQ(label->text(), r.LabelText);
            EXPECT_EQ(label->buddy(), box) << r.Label;
            EXPECT_EQ(label->toolTip(), r.Hint) << r.Label;
            EXPECT_EQ(box->toolTip(), r.HintOnBox ? QString(r.Hint) : QString()) << r.Box;
            // QLineEdit and QPlainTextEdit both have a readOnly property. QComboBox has none, so
            // the invalid QVariant reads false, matching the combo row's ReadOnly of false.
            const bool readOnly = box->property("readOnly").toBool();
            EXPECT_EQ(readOnly, r.ReadOnly) << r.Box;
            const int top = box->mapTo(dialog.get(), QPoint(0, 0)).y();
            EXPECT_GT(top, previousTop) << r.Box;
            previousTop = top;
            // Label and box side by side, on one line.
            EXPECT_LT(label->geometry().right(), box->geometry().left()) << r.Box;
        }
        if (auto* memo = dialog->findChild<QPlainTextEdit*>("txtDescription")) {
            EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        }
        // The count of editable boxes must equal the row count, so the dialog holds no box beyond
        // the listed rows.
        EXPECT_EQ(dialog->findChildren<QLineEdit*>().size() + dialog->findChildren<QPlainTextEdit*>().size() +
                      dialog->findChildren<QComboBox*>().size(),
                  c.Rows.size());

        auto* action = dialog->findChild<QPushButton*>(c.Action);
        auto* cancel = dialog->findChild<QPushButton*>(c.Cancel);
        ASSERT_TRUE(action && cancel);
        EXPECT_EQ(action->text(), c.ActionText);
        EXPECT_EQ(cancel->text(), c.CancelText);
        // Exactly one of the two buttons is the default, and Enter presses that one.
        EXPECT_EQ(cancel->isDefault(), c.CancelIsDefault);
        EXPECT_EQ(action->isDefault(), !c.CancelIsDefault);
        // The buttons side by side below the boxes, the cancel button on the right.
        EXPECT_LT(action->x(), cancel->x());
        // The action button's top must lie below the last row's top, previousTop as left by the
        // loop.
        EXPECT_GT(action->mapTo(dialog.get(), QPoint(0, 0)).y(), previousTop);

        EXPECT_EQ(Focused(dialog.get()), c.FirstFocus);

        // Centred on the main window; resizable, but not below the minimum.
        const QPoint offset = dialog->frameGeometry().center() - main->frameGeometry().center();
        // A Manhattan length of 2 allows rounding, for example an offset of (1, 1).
        EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
        // (The minimum is the outer size, frame included.)
        const QSize frame = dialog->frameGeometry().size() - dialog->size();
        // minimumSize is the inner size, so adding the frame's width and height gives the outer
        // minimum the case lists.
        EXPECT_EQ(dialog->minimumSize() + frame, c.Minimum);
        dialog->resize(400, 500);
        EXPECT_EQ(dialog->size(), QSize(400, 500));
        // A resize below the minimum is clamped, so the outer size lands exactly on c.Minimum.
        dialog->resize(100, 100);
        EXPECT_EQ(dialog->frameGeometry().size(), c.Minimum);

        // The cancel button closes with the cancel result and no message.
        cancel->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    // Across all six dialogs, nothing raised a message: neither the layout checks nor the cancel
    // clicks.
    EXPECT_TRUE(platform.Messages.empty());
}

// The waypoint checks of the three dialogs that check typed positions, run by Insert or
// Save: the first failing check's message, the box that gets the focus, and whether the
// dialog closed (the edit dialogs close with OK once every check passes).
TEST_F(WaypointDialogTest, ChecksShowTheFirstFailureAndFocusItsBox)
{
    // The kind picks the dialog class and its action button: btnInsert for the two insert dialogs,
    // btnSave for the two edit dialogs.
    enum TKind { NewLib, EditLib, EditRoute, NewDir };
    struct TCase {
        TKind Dialog;
        TWaypointBoxes Boxes; // number, name, latitude, longitude, description
        const char* Message;  // "" when every check passes
        const char* Focus;    // the box focused after the message
    };
    // The order shows the order of the checks. First come number and name, then both presence
    // checks, then latitude range or format, then longitude. "x" with no latitude reports the
    // latitude; "95N" with no longitude reports the longitude. A blank-only box counts as empty.
    // 90S and 180W pass, so both bounds are inclusive. The edit-route dialog passes empty
    // positions but not 91N or 180.5E. The number field of the NewDir cases is never read, since
    // that dialog has no number box.
    const TCase cases[] = {
        {NewLib, {" ", "", "", "", ""}, "Waypoint Number is required.", "txtWpNumber"},
        {NewLib, {"12", " ", "", "", ""}, "Waypoint Name is required.", "txtWpName"},
        {NewLib, {"12", "A", "", "x", ""}, "Latitude is required.", "txtLatitude"},
        {NewLib, {"12", "A", "95N", "", ""}, "Longitude is required.", "txtLongitude"},
        {NewLib, {"12", "A", "95N", "1E", ""}, "Latitude must be from 0 to 90.", "txtLatitude"},
        {NewLib, {"12", "A", "22-1.2.3N", "1E", ""}, kLatFormats, "txtLatitude"},
        {NewLib, {"12", "A", "22N", "122-1.2.3W", ""}, kLonFormats, "txtLongitude"},
        {NewLib, {"12", "A", "22N", "181E", ""}, "Longitude must be from 0 to 180.", "txtLongitude"},
        {NewDir, {"", " ", "22N", "1E", ""}, "Waypoint Name is required.", "txtWpName"},
        {NewDir, {"", "A", "22N", "", ""}, "Longitude is required.", "txtLongitude"},
        {EditLib, {"3", "", "22N", "1E", ""}, "Waypoint Name is required.", "txtWpName"},
        {EditLib, {"3", "A", "", "1E", ""}, "Latitude is required.", "txtLatitude"},
        {EditLib, {"3", "A", "90S", "180W", ""}, "", ""},
        {EditRoute, {"3", "A", "", "", ""}, "", ""}, // empty positions pass: stored as 0
        {EditRoute, {"3", "A", "91N", "", ""}, "Latitude must be from 0 to 90.", "txtLatitude"},
        {EditRoute, {"3", "A", "", "180.5E", ""}, "Longitude must be from 0 to 180.", "txtLongitude"},
    };
    for (const TCase& c : cases) {
        // The message alone does not tell cases apart, so the positions are added to the trace.
        SCOPED_TRACE(std::string(c.Message) + " / " + c.Boxes.Latitude + " / " + c.Boxes.Longitude);
        std::unique_ptr<QDialog> dialog;
        const char* action = "btnInsert";
        switch (c.Dialog) {
        case NewLib: dialog = std::make_unique<TfrmNewLibWp>(plan, owner); break;
        case NewDir: dialog = std::make_unique<TfrmNewRouteWpDir>(plan, owner); break;
        case EditLib: dialog = std::make_unique<TfrmEditLibWp>(owner); action = "btnSave"; break;
        case EditRoute: dialog = std::make_unique<TfrmEditRouteWp>(owner); action = "btnSave"; break;
        }
        Open(dialog);
        // The edit dialogs are filled through SetWaypoint, caption and boxes at once. The insert
        // dialogs have their boxes typed. The TWaypointEditDialog base tells the two apart.
        if (auto* edit = dynamic_cast<TWaypointEditDialog*>(dialog.get()))
            edit->SetWaypoint("Waypoint No. 3", c.Boxes);
        else
            Type(dialog.get(), c.Boxes);
        // Cleared right before the click, so only this click's messages are counted.
        platform.Messages.clear();
        Click(dialog.get(), action);
        if (*c.Message) {
            ASSERT_EQ(platform.Messages.size(), 1u);
            EXPECT_EQ(platform.Messages[0].Text, c.Message);
            EXPECT_EQ(platform.Messages[0].Type, TMsgType::Error);
            EXPECT_EQ(platform.Messages[0].Buttons, shell::TMsgButtons::OK);
            EXPECT_EQ(Focused(dialog.get()), c.Focus);
            EXPECT_TRUE(dialog->isVisible());
        } else {
            EXPECT_TRUE(platform.Messages.empty());
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
        }
    }
    // Every insert case fails its check, and the edit dialogs only hand back their boxes, so
    // neither table grows.
    EXPECT_EQ(plan.tblLibrary.size(), 3u);
    EXPECT_TRUE(plan.tblRouteDetails.empty());
}

TEST_F(WaypointDialogTest, EditDialogShowsTheWaypointAndHandsBackTheBoxes)
{
    TRouteWaypoint wp;
    wp.RouteWpId = 3;
    wp.WpName = "Ushant";
    wp.Latitude = 48 + 29.0 / 60;
    wp.Longitude = -(5 + 21.0 / 60);
    wp.Description = "Off Creac'h";
    auto dialog = std::make_unique<TfrmEditRouteWp>(owner);
    // The test expects degrees and minutes with three decimals and a hemisphere letter. Longitude
    // degrees are padded to three digits: -(5 + 21/60) shows as "005-21.000W", and 48 + 29/60 as
    // "48-29.000N".
    dialog->SetWaypoint(QString::fromStdString(EditDialogCaption(wp.RouteWpId)), EditBoxesOf(wp));
    Open(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Waypoint No. 3");
    EXPECT_EQ(Text(dialog.get(), "txtWpNumber"), "3");
    EXPECT_EQ(Text(dialog.get(), "txtLatitude"), "48-29.000N");
    EXPECT_EQ(Text(dialog.get(), "txtLongitude"), "005-21.000W");
    EXPECT_EQ(Text(dialog.get(), "txtDescription"), "Off Creac'h");

    // The latitude emptied and the name changed: accepted, handed back as typed.
    dialog->findChild<QLineEdit*>("txtLatitude")->clear();
    // Blanks on both sides, to show Boxes keeps them and Entry trims them.
    dialog->findChild<QLineEdit*>("txtWpName")->setText(" Ouessant ");
    Click(dialog.get(), "btnSave");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Boxes hands back the raw text, untrimmed and with the latitude still empty. Entry below
    // holds the values as read: name trimmed, empty latitude as 0, longitude parsed back to the
    // negative west value.
    const TWaypointBoxes boxes = dialog->Boxes();
    EXPECT_EQ(boxes.WpNumber, "3");
    EXPECT_EQ(boxes.WpName, " Ouessant ");
    EXPECT_EQ(boxes.Latitude, "");
    EXPECT_EQ(boxes.Longitude, "005-21.000W");
    EXPECT_EQ(boxes.Description, "Off Creac'h");
    // What the window stores: the boxes as the checks read them.
    EXPECT_EQ(dialog->Entry().WpName, "Ouessant");
    EXPECT_EQ(dialog->Entry().Latitude, 0);
    EXPECT_NEAR(dialog->Entry().Longitude, -(5 + 21.0 / 60), 1e-9);
}

TEST_F(WaypointDialogTest, NewLibraryWaypointsGoInOneAfterAnother)
{
    auto dialog = std::make_unique<TfrmNewLibWp>(plan, owner);
    // One dialog stays open for all cases. Inserted is counted across them, and the boxes are
    // retyped each time.
    QSignalSpy inserted(dialog.get(), &TfrmNewLibWp::Inserted);
    Open(dialog);

    struct TCase {
        TWaypointBoxes Boxes;
        const char* Message; // "" when the waypoint goes in
        TMsgType Type;
    };
    // The first case is stored trimmed and accepts lower-case n and w. "7" is taken by Fastnet.
    // "99999999999" is beyond int range and is reported as a Plain message, not an Error. "2" is
    // free.
    const TCase cases[] = {
        {{"12", " Lizard ", "49-57.5n", "5-12.1w", " Point "}, "", TMsgType::Plain},
        {{"7", "Again", "1N", "1E", ""}, "Waypoint with No. = 7 already exists. Enter new Waypoint No.",
         TMsgType::Error},
        // Read as number 7, shown as typed.
        {{"007", "Again", "1N", "1E", ""}, "Waypoint with No. = 007 already exists. Enter new Waypoint No.",
         TMsgType::Error},
        {{"99999999999", "Big", "1N", "1E", ""}, "Invalid format: '99999999999' is not a valid integer value",
         TMsgType::Plain},
        {{"2", "Wolf Rock", "49-56.7N", "5-48.5W", ""}, "", TMsgType::Plain},
    };
    size_t expectedSize = plan.tblLibrary.size();
    int expectedInserted = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Boxes.WpNumber);
        platform.Messages.clear();
        Type(dialog.get(), c.Boxes);
        Click(dialog.get(), "btnInsert");
        EXPECT_TRUE(dialog->isVisible());
        // After both success and failure, focus returns to the number box, ready for the next
        // waypoint.
        EXPECT_EQ(Focused(dialog.get()), "txtWpNumber");
        if (*c.Message) {
            ASSERT_EQ(platform.Messages.size(), 1u);
            EXPECT_EQ(platform.Messages[0].Text, c.Message);
            EXPECT_EQ(platform.Messages[0].Type, c.Type);
            // On failure the boxes keep what was typed, so the number can be corrected in place.
            EXPECT_EQ(Text(dialog.get(), "txtWpNumber"), QString::fromStdString(c.Boxes.WpNumber));
            EXPECT_EQ(Text(dialog.get(), "txtWpName"), QString::fromStdString(c.Boxes.WpName));
        } else {
            EXPECT_TRUE(platform.Messages.empty());
            ++expectedSize;
            ++expectedInserted;
            // On success every box is cleared for the next waypoint.
            for (const char* box : {"txtWpNumber", "txtWpName", "txtLatitude", "txtLongitude", "txtDescription"})
                EXPECT_EQ(Text(dialog.get(), box), "") << box;
        }
        EXPECT_EQ(plan.tblLibrary.size(), expectedSize);
        EXPECT_EQ(inserted.count(), expectedInserted);
    }
    // FindLibraryWaypoint gives the record's index, negative when absent. Lizard was stored
    // trimmed, and "49-57.5n" reads as 49 + 57.5/60 ≈ 49.958. The w of "5-12.1w" makes -(5 +
    // 12.1/60) ≈ -5.202.
    const int lizard = plan.FindLibraryWaypoint(12);
    ASSERT_GE(lizard, 0);
    EXPECT_EQ(plan.tblLibrary[lizard].WpName, "Lizard");
    EXPECT_EQ(plan.tblLibrary[lizard].Description, "Point");
    EXPECT_NEAR(plan.tblLibrary[lizard].Latitude, 49 + 57.5 / 60, 1e-9);
    EXPECT_NEAR(plan.tblLibrary[lizard].Longitude, -(5 + 12.1 / 60), 1e-9);
    EXPECT_GE(plan.FindLibraryWaypoint(2), 0);
}

TEST_F(WaypointDialogTest, TypedRouteWaypointsAreNumberedAfterTheRoute)
{
    auto dialog = std::make_unique<TfrmNewRouteWpDir>(plan, owner);
    QSignalSpy inserted(dialog.get(), &TfrmNewRouteWpDir::Inserted);
    Open(dialog);
    // The second entry has a blank-padded name and lower-case hemisphere letters. Both are stored
    // trimmed and parsed like upper case.
    for (const TWaypointBoxes& boxes : {TWaypointBoxes{"", "T1", "10N", "10E", "first"},
                                        TWaypointBoxes{"", " T2 ", "11n", "10e", ""}}) {
        Type(dialog.get(), boxes);
        Click(dialog.get(), "btnInsert");
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(Focused(dialog.get()), "txtWpName");
        // txtWpNumber is not listed: this dialog has no number box, and its numbers come from the
        // route.
        for (const char* box : {"txtWpName", "txtLatitude", "txtLongitude", "txtDescription"})
            EXPECT_EQ(Text(dialog.get(), box), "") << box;
    }
    EXPECT_TRUE(platform.Messages.empty());
    EXPECT_EQ(inserted.count(), 2);
    ASSERT_EQ(plan.tblRouteDetails.size(), 2u);
    // Over an empty route, the typed waypoints are numbered 1 and 2 in order. OrdNumber follows
    // the same count, and "11n" is stored as 11.
    EXPECT_EQ(plan.tblRouteDetails[0].RouteWpId, 1);
    EXPECT_EQ(plan.tblRouteDetails[0].Description, "first");
    EXPECT_EQ(plan.tblRouteDetails[1].RouteWpId, 2);
    EXPECT_EQ(plan.tblRouteDetails[1].OrdNumber, 2);
    EXPECT_EQ(plan.tblRouteDetails[1].WpName, "T2");
    EXPECT_EQ(plan.tblRouteDetails[1].Latitude, 11);
}

// A failing append keeps the dialog as it was: the message, the focus, the boxes as
// typed, no record and no "inserted" for the window.
TEST_F(WaypointDialogTest, FailedAppendKeepsTheDialogAndThePlan)
{
    // Three dialogs are open at once over the same plan.
    auto library = std::make_unique<TfrmNewLibWp>(plan, owner);
    auto typed = std::make_unique<TfrmNewRouteWpDir>(plan, owner);
    auto picked = std::make_unique<TfrmNewRouteWp>(plan, 0, owner);
    struct TCase {
        QDialog* Dialog;
        TWaypointBoxes Boxes;
        const char* Focus;
    };
    const TCase cases[] = {
        {library.get(), {"12", "Lizard", "49N", "5W", ""}, "txtWpNumber"},
        {typed.get(), {"", "T1", "10N", "10E", ""}, "txtWpName"},
        {picked.get(), {}, "cmbWpNumber"},
    };
    // The text expected at 579 is a fixed prefix followed by the exception's what() text. At the
    // end both tables must be as before, so the append that raised the callback leaves no record.
    plan.OnChanged = [] { throw std::runtime_error("disk full"); };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Focus);
        // The old string form of SIGNAL serves three classes that each declare Inserted().
        QSignalSpy inserted(c.Dialog, SIGNAL(Inserted()));
        // Shown directly instead of through Open, which takes a unique_ptr.
        c.Dialog->show();
        // Nothing is typed into the picker. It inserts the waypoint picked on opening, the
        // library's first.
        if (!c.Boxes.WpName.empty())
            Type(c.Dialog, c.Boxes);
        platform.Messages.clear();
        Click(c.Dialog, "btnInsert");
        ASSERT_EQ(platform.Messages.size(), 1u);
        EXPECT_EQ(platform.Messages[0].Text, "Cannot set a value due to the exception: disk full");
        EXPECT_EQ(platform.Messages[0].Type, TMsgType::Plain);
        // Each dialog's focus goes to its first input: the number box, the name box, or the list.
        EXPECT_EQ(Focused(c.Dialog), c.Focus);
        EXPECT_TRUE(c.Dialog->isVisible());
        EXPECT_EQ(inserted.count(), 0);
        if (!c.Boxes.WpName.empty()) {
            EXPECT_EQ(Text(c.Dialog, "txtWpName"), QString::fromStdString(c.Boxes.WpName));
        }
    }
    EXPECT_EQ(plan.tblLibrary.size(), 3u);
    EXPECT_TRUE(plan.tblRouteDetails.empty());
}

TEST_F(WaypointDialogTest, AddDbWptPicksFromTheLibraryAndRefusesAWaypointTwice)
{
    // The window showed library record 2 when it opened the dialog.
    auto dialog = std::make_unique<TfrmNewRouteWp>(plan, 2, owner);
    // LibraryRecordChanged carries the picked index in plan.tblLibrary as its first argument.
    QSignalSpy moved(dialog.get(), &TfrmNewRouteWp::LibraryRecordChanged);
    QSignalSpy inserted(dialog.get(), &TfrmNewRouteWp::Inserted);
    Open(dialog);
    auto* list = dialog->findChild<QComboBox*>("cmbWpNumber");
    ASSERT_NE(list, nullptr);
    // Not editable, so only a library waypoint can be chosen.
    EXPECT_FALSE(list->isEditable());
    QStringList numbers;
    for (int i = 0; i < list->count(); ++i)
        numbers << list->itemText(i);
    // Entries read "<number> - <name>" in library order.
    EXPECT_EQ(numbers, QStringList({"1 - Bishop Rock", "3 - Ushant", "7 - Fastnet"}));

    // Opening picks the library's first waypoint.
    EXPECT_EQ(list->currentIndex(), 0);
    // Although opened with record 2, the dialog picks index 0 and signals it once.
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.takeFirst().at(0).toInt(), 0);
    EXPECT_EQ(Text(dialog.get(), "txtWpName"), "Bishop Rock");

    // Picking 3 moves the library's current record and shows the waypoint, positions in
    // the grid's form.
    list->setCurrentIndex(1);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.takeFirst().at(0).toInt(), 1);
    EXPECT_EQ(dialog->LibraryIndex(), 1);
    EXPECT_EQ(Text(dialog.get(), "txtWpName"), "Ushant");
    // CalcLatitude and CalcLongitude give the same text the grid shows.
    EXPECT_EQ(Text(dialog.get(), "txtLatitude"), QString::fromStdString(plan.tblLibrary[1].CalcLatitude()));
    EXPECT_EQ(Text(dialog.get(), "txtLongitude"), QString::fromStdString(plan.tblLibrary[1].CalcLongitude()));
    EXPECT_EQ(Text(dialog.get(), "txtDescription"), "Off Creac'h");

    // Inserted once; the second time refused, the dialog open with the same selection.
    Click(dialog.get(), "btnInsert");
    EXPECT_TRUE(platform.Messages.empty());
    ASSERT_EQ(plan.tblRouteDetails.size(), 1u);
    // RouteWpId takes the library number, 3, not a running count as typed waypoints get.
    EXPECT_EQ(plan.tblRouteDetails[0].RouteWpId, 3);
    EXPECT_EQ(plan.tblRouteDetails[0].WpName, "Ushant");
    EXPECT_EQ(plan.tblRouteDetails[0].Description, "Off Creac'h");
    Click(dialog.get(), "btnInsert");
    ASSERT_EQ(platform.Messages.size(), 1u);
    // The refusal names the waypoint, not its number. Focus and selection stay on the list, so
    // another pick can follow.
    EXPECT_EQ(platform.Messages[0].Text, "Waypoint - Ushant already exists. Enter new waypoint No.");
    EXPECT_EQ(platform.Messages[0].Type, TMsgType::Error);
    EXPECT_EQ(Focused(dialog.get()), "cmbWpNumber");
    EXPECT_EQ(plan.tblRouteDetails.size(), 1u);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(list->currentIndex(), 1);

    // Another pick goes in after it.
    list->setCurrentIndex(2);
    Click(dialog.get(), "btnInsert");
    ASSERT_EQ(plan.tblRouteDetails.size(), 2u);
    EXPECT_EQ(plan.tblRouteDetails[1].RouteWpId, 7);
    EXPECT_EQ(plan.tblRouteDetails[1].OrdNumber, 2);
    EXPECT_EQ(inserted.count(), 2);
    // Only the pick of index 2 is counted here; the earlier signals were taken off. Insert itself
    // emits no LibraryRecordChanged.
    EXPECT_EQ(moved.count(), 1);
}

// The search box narrows the list to the waypoints whose name or description holds the
// text; the picked waypoint stays picked while listed, else the first listed is picked,
// and Insert appends the waypoint the list shows, not the record of the same list place.
TEST_F(WaypointDialogTest, AddDbWptSearchNarrowsTheList)
{
    auto dialog = std::make_unique<TfrmNewRouteWp>(plan, 0, owner);
    QSignalSpy moved(dialog.get(), &TfrmNewRouteWp::LibraryRecordChanged);
    Open(dialog);
    auto* list = dialog->findChild<QComboBox*>("cmbWpNumber");
    auto* search = dialog->findChild<QLineEdit*>("txtWpSearch");
    ASSERT_TRUE(list && search);
    auto listed = [&] {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    };

    // Matching ignores case: "T" finds the t in "Ushant" and "Fastnet", while "Bishop Rock" and
    // "Off Creac'h" hold none.
    QTest::keyClicks(search, "T");
    EXPECT_EQ(listed(), QStringList({"3 - Ushant", "7 - Fastnet"}));
    // List place 0 is library index 1: once the list is narrowed, list places and library indexes
    // differ. Bishop Rock, no longer listed, gave way to the first listed waypoint.
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(dialog->LibraryIndex(), 1);
    EXPECT_EQ(Text(dialog.get(), "txtWpName"), "Ushant");
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.takeFirst().at(0).toInt(), 1);

    list->setCurrentIndex(1); // Fastnet
    moved.clear();
    // "Fastnet" holds "tn"; "Ushant" holds "nt", which does not match.
    QTest::keyClicks(search, "n"); // "Tn": in "Fastnet" only
    EXPECT_EQ(listed(), QStringList({"7 - Fastnet"}));
    EXPECT_EQ(dialog->LibraryIndex(), 2);
    EXPECT_EQ(moved.count(), 0); // still picked, not picked again
    // setText narrows the list as typing does. Ushant matches by its description alone, and
    // Fastnet, no longer listed, gives way to it.
    search->setText("creac"); // the description
    EXPECT_EQ(listed(), QStringList({"3 - Ushant"}));
    EXPECT_EQ(dialog->LibraryIndex(), 1);
    // List place 0 here is Ushant, not library record 0, Bishop Rock.
    Click(dialog.get(), "btnInsert");
    ASSERT_EQ(plan.tblRouteDetails.size(), 1u);
    EXPECT_EQ(plan.tblRouteDetails[0].WpName, "Ushant");

    // Nothing found: nothing picked, nothing inserted.
    search->setText("zulu");
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(dialog->LibraryIndex(), -1);
    EXPECT_EQ(Text(dialog.get(), "txtWpName"), "");
    Click(dialog.get(), "btnInsert");
    EXPECT_EQ(plan.tblRouteDetails.size(), 1u);

    // With all waypoints listed again and nothing picked, the first waypoint is picked.
    search->clear();
    EXPECT_EQ(listed(), QStringList({"1 - Bishop Rock", "3 - Ushant", "7 - Fastnet"}));
    EXPECT_EQ(dialog->LibraryIndex(), 0);
    EXPECT_TRUE(platform.Messages.empty());
}

TEST_F(WaypointDialogTest, AddDbWptOverAnEmptyLibraryInsertsNothing)
{
    plan.DeleteAllLibraryWaypoints();
    // -1 means the window showed no library record.
    auto dialog = std::make_unique<TfrmNewRouteWp>(plan, -1, owner);
    QSignalSpy moved(dialog.get(), &TfrmNewRouteWp::LibraryRecordChanged);
    QSignalSpy inserted(dialog.get(), &TfrmNewRouteWp::Inserted);
    Open(dialog);
    EXPECT_EQ(dialog->findChild<QComboBox*>("cmbWpNumber")->count(), 0);
    EXPECT_EQ(Text(dialog.get(), "txtWpName"), "");
    Click(dialog.get(), "btnInsert");
    EXPECT_TRUE(plan.tblRouteDetails.empty());
    EXPECT_TRUE(platform.Messages.empty());
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(inserted.count(), 0);
}

// Typed characters a box does not accept are dropped; keys that type nothing still work
// the dialog (Enter presses the default button).
TEST_F(WaypointDialogTest, KeyFiltersDropWhatABoxDoesNotTake)
{
    struct TCase {
        const char* Dialog;
        const char* Box;
        QString Keys;     // typed one by one
        QString Expected; // the box afterwards
    };
    // Latitude keeps digits, '-', '.' and N or S in either case. Longitude keeps E or W instead,
    // and a comma becomes the point. The number box keeps ASCII digits only. The name box keeps
    // everything. Dropped here are x, space, ';', ñ, E in a latitude, N in a longitude, and
    // U+0130.
    const TCase cases[] = {
        {"NewLib", "txtLatitude", "22-12.3n", "22-12.3n"},
        {"NewLib", "txtLatitude", "x2 2Ss\u00F1E", "22Ss"},
        {"NewLib", "txtLatitude", "22-12,3n", "22-12.3n"}, // a decimal comma is the point
        {"NewLib", "txtLongitude", "122-12,35W", "122-12.35W"},
        {"NewLib", "txtLongitude", "122-12.3WwEeNn", "122-12.3WwEe"},
        {"NewLib", "txtWpNumber", "0a7-.,\uFF13\u0663", "07"}, // digits beyond code 255 too
        {"NewLib", "txtWpName", "Cap d'Ail, 2\u00B0", "Cap d'Ail, 2\u00B0"},
        {"NewDir", "txtLatitude", "1x0;N", "10N"},
        {"NewDir", "txtLongitude", "5-2,5E", "5-2.5E"},
        {"EditLib", "txtLongitude", "5;W", "5W"},
        {"EditRoute", "txtLatitude", "4 5\u0130s", "45s"},
        {"EditRoute", "txtLongitude", "4-1,5e", "4-1.5e"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Dialog) + " " + c.Box + " " + c.Keys.toStdString());
        std::unique_ptr<QDialog> dialog;
        const std::string kind = c.Dialog;
        if (kind == "NewLib")
            dialog = std::make_unique<TfrmNewLibWp>(plan, owner);
        else if (kind == "NewDir")
            dialog = std::make_unique<TfrmNewRouteWpDir>(plan, owner);
        else if (kind == "EditLib")
            dialog = std::make_unique<TfrmEditLibWp>(owner);
        else
            dialog = std::make_unique<TfrmEditRouteWp>(owner);
        Open(dialog);
        auto* box = dialog->findChild<QLineEdit*>(c.Box);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        for (QChar ch : c.Keys) {
            // With Key_unknown, only the event's text reaches the filter. Each character is its
            // own press with no release, and sendEvent delivers it at once.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
        EXPECT_EQ(box->text(), c.Expected);
        // Backspace is taken everywhere.
        QTest::keyClick(box, Qt::Key_Backspace);
        // Backspace removes the last kept character, so the text loses exactly one.
        EXPECT_EQ(box->text(), c.Expected.chopped(1));
    }

    // Enter in a filtered box runs Insert: the empty number is reported.
    auto dialog = std::make_unique<TfrmNewLibWp>(plan, owner);
    Open(dialog);
    // Pasted text reads its comma as typed keys do.
    auto* longitude = dialog->findChild<QLineEdit*>("txtLongitude");
    // insert() turns the comma into a point, as typed keys do.
    longitude->insert("122-12,35W");
    EXPECT_EQ(longitude->text(), "122-12.35W");
    platform.Messages.clear();
    auto* latitude = dialog->findChild<QLineEdit*>("txtLatitude");
    latitude->setFocus();
    // Return in the latitude box presses the default Insert button. The number box is empty, so
    // its check reports first.
    QTest::keyClick(latitude, Qt::Key_Return);
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Text, "Waypoint Number is required.");
}

TEST_F(WaypointDialogTest, NewLibraryNeedsAFreeNameAndEnterCancels)
{
    // A library counts as existing when its file is in the folder. The path ends in a slash, the
    // same form as "/nowhere/".
    testing_support::TTempFolder folder;
    std::ofstream(folder.File("Coast.xml")) << "<Library></Library>\n";
    const std::string waypoints = folder.Path() + "/";

    struct TCase {
        QString Typed;
        const char* Message; // "" when the dialog closes with OK
    };
    // A blank-only name counts as empty. " Coast " is trimmed before the file check, but the
    // message shows it as typed, hence the two spaces after the colon. The message breaks its
    // lines with \n\r, in that order.
    const TCase cases[] = {
        {"", "Library name is required."},
        {"   ", "Library name is required."},
        {" Coast ", "Library:  Coast  already exists.\n\rPlease enter another library name"},
        {"Coast", "Library: Coast already exists.\n\rPlease enter another library name"},
        {" Pacific ", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        auto dialog = std::make_unique<TfrmNewLibrary>(waypoints, owner);
        Open(dialog);
        dialog->findChild<QLineEdit*>("txtLibraryName")->setText(c.Typed);
        platform.Messages.clear();
        Click(dialog.get(), "btnOK");
        if (*c.Message) {
            ASSERT_EQ(platform.Messages.size(), 1u);
            EXPECT_EQ(platform.Messages[0].Text, c.Message);
            EXPECT_EQ(platform.Messages[0].Type, TMsgType::Error);
            EXPECT_EQ(Focused(dialog.get()), "txtLibraryName");
            EXPECT_TRUE(dialog->isVisible());
        } else {
            EXPECT_TRUE(platform.Messages.empty());
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            EXPECT_EQ(dialog->LibraryName(), c.Typed); // as typed, blanks and all
        }
    }

    // Enter cancels, even with a good name typed: OK is chosen on purpose only.
    auto dialog = std::make_unique<TfrmNewLibrary>(waypoints, owner);
    Open(dialog);
    auto* name = dialog->findChild<QLineEdit*>("txtLibraryName");
    name->setFocus();
    QTest::keyClicks(name, "Pacific");
    platform.Messages.clear();
    // Cancel is the default button, so Return rejects the dialog without running the checks.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(platform.Messages.empty());
}

} // namespace
