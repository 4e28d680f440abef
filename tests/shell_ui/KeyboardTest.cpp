// What the keyboard owes a user of the three programs, in their real windows and dialogs:
// one Alt+letter does one thing, Ctrl+Tab and Ctrl+PgDown turn the pages from any field,
// and Tab only stops where something can be typed.
#include "tests/common/Accelerators.h"
#include "tests/common/PlatformFake.h"
#include "tests/kelvara/TestSupport.h"
#include "tests/kelvara_ui/SurveyExamples.h"

#include "kelvara/core/Program.h"
#include "kelvara/ui/FormBase.h"
#include "kelvara/ui/FormManager.h"
#include "kelvara/ui/FormAutoProperties.h"
#include "kelvara/ui/FormManualProperties.h"
#include "kelvara/ui/FormNewAuto.h"
#include "kelvara/ui/FormNewManual.h"
#include "kelvara/ui/FormPickShip.h"
#include "kelvara/ui/FormShipTables.h"
#include "kelvara/ui/FormWizard.h"
#include "kelvara/ui/KelvaraProgram.h"
#include "marovin/core/Program.h"
#include "marovin/core/RoutePlan.h"
#include "marovin/ui/FormWaypoints.h"
#include "marovin/ui/MarovinProgram.h"
#include "shell/ui/FormAbout.h"
#include "shell/ui/FormMain.h"
#include "shell/ui/Grid.h"
#include "shell/ui/NumberEdit.h"
#include "tessaly/ui/TessalyProgram.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

using namespace shell;
using testing_support::AcceleratorClashes;
using testing_support::TPlatformFake;

namespace {

namespace fs = std::filesystem;

const kelvara::TProgramState kSurveyKinds[] = {
    kelvara::TProgramState::psAutoMetric, kelvara::TProgramState::psAutoImperial,
    kelvara::TProgramState::psManualMetric, kelvara::TProgramState::psManualImperial};

QString KindName(kelvara::TProgramState state)
{
    using kelvara::TProgramState;
    switch (state) {
    case TProgramState::psAutoMetric: return "auto-metric";
    case TProgramState::psAutoImperial: return "auto-imperial";
    case TProgramState::psManualMetric: return "manual-metric";
    case TProgramState::psManualImperial: return "manual-imperial";
    default: return "none";
    }
}

// Kelvara's window with the worked example's metric ship and the imperial example ship in
// its Data folder.
std::unique_ptr<TfrmMain> KelvaraWindow()
{
    auto main = std::make_unique<TfrmMain>(kelvara::Description());
    const std::string data = kelvara::DataFolder(main->Folders());
    fs::copy_file(kelvara_test::DataPath("WorkedExample.xml"), data + "WorkedExample.xml",
                  fs::copy_options::overwrite_existing);
    kelvara_test::WriteImperialShip(data + "ImperialExample.xml");
    return main;
}

// The example survey of a kind, written by the core and opened in the window.
void OpenSurvey(TfrmMain& main, kelvara::TProgramState state)
{
    main.SetDirty(false);
    const std::string data = kelvara::DataFolder(main.Folders());
    const std::string file = main.Folders().ArchiveFolder + KindName(state).toStdString() + ".kvx";
    kelvara_test::ExampleSurvey(state, data)->SaveVoyage(file);
    main.OpenFile(file);
}

// A dialog's clashes, named by its class and caption.
QStringList DialogClashes(QDialog* dialog)
{
    const QString name = QString("%1 (%2)").arg(dialog->metaObject()->className(), dialog->windowTitle());
    QStringList clashes = AcceleratorClashes(dialog, name);
    delete dialog;
    return clashes;
}

marovin::TLibraryWaypoint Waypoint(int id, const char* name, double latitude, double longitude)
{
    marovin::TLibraryWaypoint wp;
    wp.WpId = id;
    wp.WpName = name;
    wp.Latitude = latitude;
    wp.Longitude = longitude;
    return wp;
}

} // namespace

// Every main window (empty and with each kind of document) and every dialog of the three
// programs: no two captions shown together claim the same Alt+letter.
TEST(Keyboard, EveryAcceleratorIsUniqueInItsWindow)
{
    TPlatformFake platform;
    QStringList clashes;

    {
        std::unique_ptr<TfrmMain> main = KelvaraWindow();
        clashes << AcceleratorClashes(main.get(), "Kelvara");
        for (kelvara::TProgramState state : kSurveyKinds) {
            OpenSurvey(*main, state);
            EXPECT_NE(main->frmBase(), nullptr) << KindName(state).toStdString();
            clashes << AcceleratorClashes(main.get(), "Kelvara " + KindName(state));
        }
        const std::string data = kelvara::DataFolder(main->Folders());
        QWidget* owner = main.get();
        clashes << DialogClashes(new kelvara::TfrmNewAuto(data, owner));
        clashes << DialogClashes(new kelvara::TfrmNewManual(owner));
        clashes << DialogClashes(new kelvara::TfrmAutoProperties(owner));
        clashes << DialogClashes(new kelvara::TfrmManualProperties(owner));
        clashes << DialogClashes(new kelvara::TfrmPickShip({"WorkedExample.xml", "ImperialExample.xml"}, "Gone.xml", owner));
        clashes << DialogClashes(new kelvara::TfrmManager(data, owner));
        clashes << DialogClashes(new kelvara::TfrmWizard(data, owner));
        clashes << DialogClashes(new kelvara::TfrmShipTables(owner, data + "WorkedExample.xml"));
        clashes << DialogClashes(new TfrmAbout("Kelvara", owner));
        main->SetDirty(false);
    }
    {
        TfrmMain main(marovin::Description());
        clashes << AcceleratorClashes(&main, "Marovin");
        main.ExecuteCommand("NewRoutePlan");
        EXPECT_NE(main.frmBase(), nullptr);
        clashes << AcceleratorClashes(&main, "Marovin route plan");
        marovin::TRoutePlan plan;
        plan.Init();
        plan.AddLibraryWaypoint(Waypoint(1, "Bishop Rock", 49.8722, -6.4458));
        clashes << DialogClashes(new marovin::TfrmNewLibWp(plan, &main));
        clashes << DialogClashes(new marovin::TfrmNewRouteWpDir(plan, &main));
        clashes << DialogClashes(new marovin::TfrmNewRouteWp(plan, 0, &main));
        clashes << DialogClashes(new marovin::TfrmEditLibWp(&main));
        clashes << DialogClashes(new marovin::TfrmEditRouteWp(&main));
        clashes << DialogClashes(new marovin::TfrmNewLibrary(marovin::WaypointsFolder(main.Folders()), &main));
        main.SetDirty(false);
    }
    {
        TfrmMain main(tessaly::Description());
        clashes << AcceleratorClashes(&main, "Tessaly");
        for (const char* command : {"NewAdvanced", "NewAlternative"}) {
            main.SetDirty(false);
            main.ExecuteCommand(command);
            EXPECT_NE(main.frmBase(), nullptr) << command;
            clashes << AcceleratorClashes(&main, QString("Tessaly ") + command);
        }
        // The report preview, as the window opens it.
        const std::string templateName = "RepTessalyAlt.fr3";
        fs::copy_file(std::string(ORVANEL_TEMPLATES) + "/" + templateName,
                      main.Folders().TemplatesFolder + templateName, fs::copy_options::overwrite_existing);
        bool previewed = false;
        QTimer::singleShot(0, [&] {
            if (auto* preview = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                previewed = true;
                clashes << AcceleratorClashes(preview, "Report preview");
                preview->reject();
            }
        });
        main.ExecuteCommand(cmd::PreviewReport);
        EXPECT_TRUE(previewed);
        main.SetDirty(false);
    }
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join('\n').toStdString();
}

namespace {

// The window shown and active, so that the focus and the keys go where a user's would.
void ShowActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// The editor a focus belongs to: a number box for the text box inside it.
QWidget* EditorOf(QWidget* focus)
{
    if (focus && qobject_cast<QAbstractSpinBox*>(focus->parentWidget()))
        return focus->parentWidget();
    return focus;
}

bool IsReadOnlyEditor(QWidget* w)
{
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->isReadOnly();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        return spin->isReadOnly();
    return false;
}

} // namespace

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDown and Ctrl+PgUp turn the survey's pages from a grid,
// a cell being edited and a number box, wrapping at both ends; the same keys turn the
// pages of a dialog from its grid.
TEST(Keyboard, PageKeysTurnThePagesFromAnyField)
{
    TPlatformFake platform;
    std::unique_ptr<TfrmMain> main = KelvaraWindow();
    OpenSurvey(*main, kelvara::TProgramState::psAutoMetric);
    auto* form = dynamic_cast<kelvara::TfrmBase*>(main->frmBase());
    ASSERT_NE(form, nullptr);
    ShowActive(main.get());
    QTabWidget* pages = form->Pages();
    ASSERT_EQ(pages->count(), 4);
    const int last = pages->count() - 1;

    // From the ballast grid on the last page: the next page is the first.
    pages->setCurrentIndex(last);
    TGridView* grid = form->Grid();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    ASSERT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 0);
    // Back from the first page to the last one, where the grid has the focus again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pages->currentIndex(), last);
    EXPECT_TRUE(grid->hasFocus());

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page; // shown afterwards
    };
    // From a cell being edited, then on from whatever the page gave the focus to.
    grid->edit(grid->currentIndex());
    ASSERT_NE(QApplication::focusWidget(), grid);
    const Step steps[] = {
        {Qt::Key_PageUp, Qt::ControlModifier, last - 1},
        {Qt::Key_PageDown, Qt::ControlModifier, last},
        {Qt::Key_PageDown, Qt::ControlModifier, 0},
        {Qt::Key_PageUp, Qt::ControlModifier, last},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, last - 1},
        {Qt::Key_Tab, Qt::ControlModifier, last},
    };
    for (const Step& s : steps) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, s.key, s.modifiers);
        EXPECT_EQ(pages->currentIndex(), s.page) << QTest::toString(QKeySequence(s.key | s.modifiers));
    }

    // A number box of a survey page keeps Ctrl+PgDown from its own stepping.
    pages->setCurrentIndex(1);
    QWidget* reading = form->findChild<QWidget*>("txtFwdPort1");
    reading->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 2);

    // A dialog's pages: the ship tables editor, from its grid.
    main->SetDirty(false);
    const std::string data = kelvara::DataFolder(main->Folders());
    kelvara::TfrmShipTables editor(main.get(), data + "WorkedExample.xml");
    ShowActive(&editor);
    QTabWidget* tables = editor.Pages();
    tables->setCurrentIndex(2); // the hydrostatic table
    auto* tableGrid = tables->currentWidget()->findChild<TGridView*>();
    ASSERT_NE(tableGrid, nullptr);
    tableGrid->setFocus();
    tableGrid->setCurrentIndex(tableGrid->model()->index(0, 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tables->currentIndex(), 3);
}

// Tab goes round an automatic survey's pages without stopping at a value the user cannot
// type (corrections, true draughts, totals, the ship's name), while a click still gives
// such a value the focus to select and copy it.
TEST(Keyboard, TabPassesReadOnlyEditorsBy)
{
    TPlatformFake platform;
    std::unique_ptr<TfrmMain> main = KelvaraWindow();
    OpenSurvey(*main, kelvara::TProgramState::psAutoMetric);
    auto* form = dynamic_cast<kelvara::TfrmBase*>(main->frmBase());
    ASSERT_NE(form, nullptr);
    ShowActive(main.get());

    for (int page : {0, 1}) {
        SCOPED_TRACE(form->Pages()->tabText(page).toStdString());
        form->Pages()->setCurrentIndex(page);
        QWidget* shown = form->Pages()->currentWidget();
        QList<QWidget*> readOnly;
        for (QWidget* w : shown->findChildren<QWidget*>())
            if (w->isVisible() && IsReadOnlyEditor(w))
                readOnly << w;
        ASSERT_FALSE(readOnly.isEmpty()); // the page has values to pass by

        form->Pages()->tabBar()->setFocus(Qt::TabFocusReason);
        int editorsVisited = 0;
        for (int i = 0; i < 80; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* editor = EditorOf(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            EXPECT_FALSE(IsReadOnlyEditor(editor)) << editor->objectName().toStdString();
            if (shown->isAncestorOf(editor) && (qobject_cast<QLineEdit*>(editor) || qobject_cast<QAbstractSpinBox*>(editor)))
                ++editorsVisited;
        }
        EXPECT_GT(editorsVisited, 0);

        // Selectable with the mouse: a click gives the value the focus.
        QWidget* value = readOnly.front();
        EXPECT_EQ(value->focusPolicy(), Qt::ClickFocus) << value->objectName().toStdString();
        QTest::mouseClick(value, Qt::LeftButton);
        EXPECT_EQ(EditorOf(QApplication::focusWidget()), value);
    }
    EXPECT_TRUE(IsReadOnlyEditor(form->findChild<QWidget*>("txtShipName")));
    main->SetDirty(false);
}

// A text or number box that becomes read-only leaves the Tab chain and takes its place
// back with its own focus policy when it becomes editable again. A read-only text area
// stays a stop, to be scrolled; a policy a form sets after read-only is the form's.
TEST(Keyboard, ReadOnlyFollowsEditability)
{
    QWidget window;
    auto* line = new QLineEdit(&window);
    auto* number = new TNumberEdit(&window);
    auto* text = new QPlainTextEdit(&window);
    const Qt::FocusPolicy lineOwn = line->focusPolicy(), numberOwn = number->focusPolicy(),
                          textOwn = text->focusPolicy();
    for (bool readOnly : {true, false, true}) {
        SCOPED_TRACE(readOnly);
        line->setReadOnly(readOnly);
        number->setReadOnly(readOnly);
        text->setReadOnly(readOnly);
        EXPECT_EQ(line->focusPolicy(), readOnly ? Qt::ClickFocus : lineOwn);
        EXPECT_EQ(number->focusPolicy(), readOnly ? Qt::ClickFocus : numberOwn);
        EXPECT_EQ(text->focusPolicy(), textOwn);
    }
    // A box the form keeps out of the focus altogether is not made clickable.
    line->setReadOnly(false);
    line->setFocusPolicy(Qt::NoFocus);
    line->setReadOnly(true);
    EXPECT_EQ(line->focusPolicy(), Qt::NoFocus);
}
