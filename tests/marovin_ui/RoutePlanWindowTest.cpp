// The route plan window through the real main window: the route grid and its total, the
// route and library commands with their questions and messages, the library files, the
// reports, passage timing and the route sketch.
#include "tests/common/PlatformFake.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TestFiles.h"

#include "marovin/core/PassageTiming.h"
#include "marovin/core/Program.h"
#include "marovin/ui/FormRoutePlan.h"
#include "marovin/ui/MarovinProgram.h"
#include "marovin/ui/RouteChart.h"
#include "shell/core/IniFile.h"
#include "shell/ui/FormMain.h"
#include "shell/ui/Grid.h"
#include "shell/ui/RowModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <tuple>
#include <filesystem>
#include <fstream>

using namespace marovin;
using shell::TMsgButtons;
using shell::TMsgResult;
using shell::TMsgType;
using testing_support::ReadBytes;

namespace {

const std::string kData = std::string(ORVANEL_TEST_DATA) + "/marovin/";

std::string Temp(const std::string& name)
{
    static testing_support::TTempFolder folder;
    return folder.File(name);
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

struct TWp {
    const char* Name;
    double Latitude;
    double Longitude;
    int OrdNumber = 0; // 0: its place in the list
};

// A route plan file holding these waypoints in this order.
std::string RoutePlanText(const std::vector<TWp>& waypoints, const char* distance = "0", const char* wpCount = "0")
{
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RoutePlan><Header><Contents>Marovin</Contents>"
                    "<Version>9.1.0.1</Version><CalcMethod>Marovin</CalcMethod></Header><Route><RouteId>1</RouteId>"
                    "<RouteNo>07/2026</RouteNo><RouteName>Test</RouteName><Departure>A</Departure>"
                    "<Destination>B</Destination><Description>D</Description><Charts>C</Charts><Distance>" +
                    std::string(distance) + "</Distance><WpCount>" + wpCount + "</WpCount></Route>";
    int n = 0;
    for (const TWp& w : waypoints) {
        ++n;
        char position[100];
        std::snprintf(position, sizeof position, "<Latitude>%.6g</Latitude><Longitude>%.6g</Longitude>", w.Latitude,
                      w.Longitude);
        s += "<Waypoints><RouteWpId>" + std::to_string(n) + "</RouteWpId><WpName>" + w.Name + "</WpName>" + position +
             "<Description>x</Description><OrdNumber>" + std::to_string(w.OrdNumber ? w.OrdNumber : n) +
             "</OrdNumber><RouteId>1</RouteId></Waypoints>";
    }
    return s + "</RoutePlan>\n";
}

class RoutePlanWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every table model of the window is checked from its creation on.
        TfrmRoutePlan::ModelCreated = [](QAbstractItemModel& model) {
            new QAbstractItemModelTester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal, &model);
        };
        main = std::make_unique<shell::TfrmMain>(Description());
        // Every test starts from a fresh installation: no library yet.
        waypoints = WaypointsFolder(main->Folders());
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(waypoints, ec))
            std::filesystem::remove(entry.path(), ec);
        Driver()->LibraryFileName = waypoints + "default.xml";
    }
    void TearDown() override
    {
        if (main->frmBase())
            main->SetDirty(false);
        main.reset();
        TfrmRoutePlan::ModelCreated = nullptr;
    }

    TMarovinDriver* Driver() { return dynamic_cast<TMarovinDriver*>(main->Driver()); }
    TfrmRoutePlan* Form() { return dynamic_cast<TfrmRoutePlan*>(main->frmBase()); }
    shell::TRowModel* Route() { return Form()->RouteModel(); }
    shell::TRowModel* Library() { return Form()->LibraryModel(); }

    // Opens a route plan as the Open command does.
    void Open(const std::vector<TWp>& waypoints, const std::string& name = "route.mvx")
    {
        WriteText(Temp(name), RoutePlanText(waypoints));
        main->OpenFile(Temp(name));
        ASSERT_NE(Form(), nullptr) << (platform.Messages.empty() ? "" : platform.Messages.back().Text);
    }
    QString Cell(int row, const char* column)
    {
        return Route()->index(row, Route()->ColumnByName(column)).data().toString();
    }
    QStringList Column(const char* column)
    {
        QStringList out;
        for (int row = 0; row < Route()->rowCount(); ++row)
            out << Cell(row, column);
        return out;
    }
    QString Footer() { return Form()->RouteGrid()->Footer()->TextOf(Route()->ColumnByName("colCalcDistance")); }
    void Click(const char* button)
    {
        auto* b = Form()->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    QString Box(const char* name) { return Form()->findChild<QLineEdit*>(name)->text(); }
    std::vector<std::string> Texts()
    {
        std::vector<std::string> out;
        for (const auto& m : platform.Messages)
            out.push_back(m.Text);
        return out;
    }

    // Runs `act` on the modal dialog the next command opens (the dialog's own boxes and
    // buttons, found by their names), then lets the command go on.
    void InDialog(std::function<void(QDialog&)> act)
    {
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
    }
    static void Type(QDialog& d, const char* box, const QString& text)
    {
        auto* edit = d.findChild<QLineEdit*>(box);
        ASSERT_NE(edit, nullptr) << box;
        edit->setText(text);
    }
    static void Press(QDialog& d, const char* button)
    {
        auto* b = d.findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }

    testing_support::TPlatformFake platform;
    std::unique_ptr<shell::TfrmMain> main;
    std::string waypoints;
};

TEST_F(RoutePlanWindowTest, NewRoutePlanShowsTheDefaultsAndTheLibrary)
{
    main->resize(820, 755);
    main->show();
    main->ExecuteCommand("NewRoutePlan");
    ASSERT_NE(Form(), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(main->windowTitle(), "Marovin - Untitled.mvx");
    EXPECT_EQ(main->StatusText(1), "Waypoints Library: default.xml");
    auto* tabs = Form()->findChild<QTabWidget*>("tabMain");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "&Route");
    EXPECT_EQ(tabs->tabText(1), "&Library");
    EXPECT_EQ(tabs->tabText(2), "&Chart");
    EXPECT_EQ(tabs->currentIndex(), 0);

    EXPECT_EQ(Box("txtRouteNumber"), "01/2011");
    EXPECT_EQ(Box("txtRouteName"), "RouteName");
    EXPECT_EQ(Box("txtDeparture"), "Departure");
    EXPECT_EQ(Box("txtDestination"), "Destination");
    EXPECT_EQ(Box("txtDescription"), "Description");
    EXPECT_EQ(Form()->findChild<QPlainTextEdit*>("txtCharts")->toPlainText(), "Charts:\nList of Lights:\nALRS:");

    // The empty route: its columns in order, the hidden ones hidden, a zero total.
    EXPECT_EQ(Route()->rowCount(), 0);
    QStringList shown;
    for (int c = 0; c < Route()->columnCount(); ++c)
        if (!Form()->RouteGrid()->isColumnHidden(c))
            shown << Route()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(shown, QStringList({"Wpt No.", "Wpt Name", "Latitude", "Longitude", QString::fromUtf8("Course [\u00B0]"),
                                  "Distance [nm]"}));
    EXPECT_EQ(Footer(), "Total: 0.00 nm");

    // The new library: one waypoint, shown in the library's boxes.
    ASSERT_EQ(Library()->rowCount(), 1);
    EXPECT_EQ(Box("txtLibWpNumber"), "1");
    EXPECT_EQ(Box("txtLibWpName"), "Name");
    EXPECT_EQ(Box("txtLibLatitude"), QString::fromUtf8("10\u00B0 00.000' N"));
    EXPECT_EQ(Box("txtLibLongitude"), QString::fromUtf8("010\u00B0 00.000' E"));
    EXPECT_EQ(Box("txtLibDescription"), "Description");
    EXPECT_TRUE(Form()->findChild<QLineEdit*>("txtLibWpName")->isReadOnly());

    // The command columns, top to bottom.
    const char* const route[] = {"btnDetailsDBNew", "btnDetailsNew", "btnDetailsEdit", "btnDetailsDelete",
                                 "btnDetailsDeleteAll", "btnMoveUp", "btnMoveDown", "btnRouteExport",
                                 "btnRoutePreview", "btnRoutePrint"};
    const char* const captions[] = {"&Add DB Wpt", "Add &Wpt", "Ed&it Wpt", "&Delete Wpt", "Dele&te All Wpts",
                                    "Move &Up", "Move Dow&n", "&Export", "Print Pre&view", "&Print"};
    int previous = -1;
    for (size_t i = 0; i < std::size(route); ++i) {
        auto* b = Form()->findChild<QPushButton*>(route[i]);
        ASSERT_NE(b, nullptr) << route[i];
        EXPECT_EQ(b->text(), captions[i]);
        const int y = b->mapTo(Form(), QPoint(0, 0)).y();
        EXPECT_GT(y, previous) << route[i];
        previous = y;
    }
    for (const char* name : {"btnNewLibrary", "btnOpenLibrary", "btnSaveLibrary", "btnSaveLibraryAs", "btnLibNew",
                             "btnLibEdit", "btnLibDelete", "btnLibDeleteAll", "btnLibExport", "btnLibPreview",
                             "btnLibPrint"})
        EXPECT_NE(Form()->findChild<QPushButton*>(name), nullptr) << name;
}

// A library the window cannot read when it opens: the error is shown, the window opens
// all the same, and saving the route plan does not replace the damaged file.
TEST_F(RoutePlanWindowTest, UnreadableLibraryAtCreation)
{
    const std::string broken = "<Library><Waypoints><WpId>x7</WpId></Waypoints></Library>";
    WriteText(waypoints + "default.xml", broken);
    main->ExecuteCommand("NewRoutePlan");
    ASSERT_NE(Form(), nullptr);
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Caption, "Marovin");
    EXPECT_EQ(platform.Messages[0].Type, TMsgType::Error);
    EXPECT_EQ(main->StatusText(1), "Waypoints Library: default.xml");
    EXPECT_EQ(Library()->rowCount(), 0);
    platform.FileAnswers = {Temp("with-broken-library.mvx")};
    main->ExecuteCommand("SaveAs");
    EXPECT_TRUE(std::filesystem::exists(Temp("with-broken-library.mvx")));
    EXPECT_EQ(ReadBytes(waypoints + "default.xml"), broken);
}

// The route cases through the window: what the grid, its total and the header show after
// the calculation that follows opening.
TEST_F(RoutePlanWindowTest, RouteGridAndTotal)
{
    const double leg = 10.004 / 60; // a leg of 10.004 nm along a meridian
    struct Case {
        const char* name;
        std::vector<TWp> route;
        QStringList numbers, courses, distances;
        const char* footer;
        double distance;
    };
    const Case cases[] = {
        {"two waypoints", {{"A", 10, 10}, {"B", 11, 10}}, {"1", "2"}, {"0.0", "0.0"}, {"60.00", "0.00"},
         "Total: 60.00 nm", 60},
        {"legs rounded before summing",
         {{"A", 0, 10}, {"B", leg, 10}, {"C", 2 * leg, 10}, {"D", 3 * leg, 10}},
         {"1", "2", "3", "4"},
         {"0.0", "0.0", "0.0", "0.0"},
         {"10.00", "10.00", "10.00", "0.00"},
         "Total: 30.00 nm",
         30},
        {"a course just west of north", {{"A", 0, 0}, {"B", 1, -0.000693}}, {"1", "2"}, {"360.0", "0.0"},
         {"60.00", "0.00"}, "Total: 60.00 nm", 60},
        {"numbered in route order after opening",
         {{"C", 12, 10, 12}, {"A", 10, 10, 5}, {"B", 11, 10, 9}},
         {"1", "2", "3"},
         {"0.0", "0.0", "0.0"},
         {"60.00", "60.00", "0.00"},
         "Total: 120.00 nm",
         120},
        {"one waypoint", {{"A", 10, 10}}, {"1"}, {"0.0"}, {"0.00"}, "Total: 0.00 nm", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.route);
        QAbstractItemModelTester tester(Route(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(Column("colOrdNumber"), c.numbers);
        EXPECT_EQ(Column("colCalcCourse"), c.courses);
        EXPECT_EQ(Column("colCalcDistance"), c.distances);
        EXPECT_EQ(Footer(), c.footer);
        EXPECT_EQ(Form()->Plan().tblRoute.Distance, c.distance);
        EXPECT_EQ(Form()->Plan().tblRoute.WpCount, static_cast<int>(c.route.size()));
        // After the calculation the last waypoint is current, marked in the indicator.
        const int last = static_cast<int>(c.route.size()) - 1;
        EXPECT_EQ(Form()->CurrentRouteRow(), last);
        EXPECT_EQ(Route()->headerData(last, Qt::Vertical).toString(), QString::fromUtf8("\u25B6"));
        EXPECT_EQ(main->windowTitle(), "Marovin - route.mvx");
        main->SetDirty(false);
    }
    EXPECT_EQ(Cell(0, "colWpName"), "A");
    EXPECT_EQ(Cell(0, "colCalcLatitude"), QString::fromUtf8("10\u00B0 00.000' N"));
    EXPECT_EQ(Cell(0, "colCalcLongitude"), QString::fromUtf8("010\u00B0 00.000' E"));
}

TEST_F(RoutePlanWindowTest, MoveUpAndMoveDown)
{
    Open({{"A", 10, 10}, {"B", 11, 10}, {"C", 11, 11}});
    auto names = [&] { return Column("colWpName"); };
    struct Step {
        const char* button;
        int from;         // current row before
        QStringList order; // afterwards
        int current;      // current row afterwards
    };
    const Step steps[] = {
        {"btnMoveDown", 2, {"A", "B", "C"}, 2}, // the last cannot move down
        {"btnMoveUp", 0, {"A", "B", "C"}, 0},   // the first cannot move up
        {"btnMoveUp", 2, {"A", "C", "B"}, 1},   // the moved waypoint stays current...
        {"btnMoveUp", 1, {"C", "A", "B"}, 0},   // ...so it moves on
        {"btnMoveDown", 0, {"A", "C", "B"}, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.button) + " from " + std::to_string(s.from));
        main->SetDirty(false);
        Form()->SetCurrentRouteRow(s.from);
        Click(s.button);
        EXPECT_EQ(names(), s.order);
        EXPECT_EQ(Form()->CurrentRouteRow(), s.current);
        EXPECT_EQ(Column("colOrdNumber"), QStringList({"1", "2", "3"}));
        // The route is calculated every time, also when nothing moved.
        EXPECT_EQ(main->windowTitle(), "Marovin - route.mvx*");
        EXPECT_EQ(Cell(2, "colCalcDistance"), "0.00");
    }
    // A → C → B: the legs follow the new order.
    EXPECT_EQ(Column("colCalcCourse"), QStringList({"44.7", "270.0", "0.0"}));
    EXPECT_TRUE(platform.Messages.empty());
}

TEST_F(RoutePlanWindowTest, DeletingRouteWaypoints)
{
    Open({{"A", 10, 10}, {"B", 11, 10}, {"C", 12, 10}});
    // "No" keeps the waypoint.
    Form()->SetCurrentRouteRow(1);
    platform.Answers = {TMsgResult::No};
    Click("btnDetailsDelete");
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Text, "Delete waypoint - \"B\" ?");
    EXPECT_EQ(platform.Messages[0].Type, TMsgType::Confirmation);
    EXPECT_EQ(platform.Messages[0].Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(Route()->rowCount(), 3);

    // "Yes" deletes it; the route is calculated again.
    Form()->SetCurrentRouteRow(1);
    platform.Answers = {TMsgResult::Yes};
    Click("btnDetailsDelete");
    EXPECT_EQ(Column("colWpName"), QStringList({"A", "C"}));
    EXPECT_EQ(Column("colCalcDistance"), QStringList({"120.00", "0.00"}));
    EXPECT_EQ(Footer(), "Total: 120.00 nm");

    // Down to one waypoint: no deleted leg stays on it, in the total or in the header.
    Form()->SetCurrentRouteRow(1);
    platform.Answers = {TMsgResult::Yes};
    Click("btnDetailsDelete");
    EXPECT_EQ(Column("colCalcDistance"), QStringList({"0.00"}));
    EXPECT_EQ(Footer(), "Total: 0.00 nm");
    EXPECT_EQ(Form()->Plan().tblRoute.Distance, 0);
    EXPECT_EQ(Form()->Plan().tblRoute.WpCount, 1);

    // Delete All asks, and sets the header's totals without a calculation.
    main->SetDirty(false);
    Open({{"A", 10, 10}, {"B", 11, 10}});
    platform.Messages.clear();
    platform.Answers = {TMsgResult::No, TMsgResult::Yes};
    Click("btnDetailsDeleteAll");
    EXPECT_EQ(Route()->rowCount(), 2);
    Click("btnDetailsDeleteAll");
    EXPECT_EQ(Texts(), std::vector<std::string>(2, "Delete all route waypoints?"));
    EXPECT_EQ(Route()->rowCount(), 0);
    EXPECT_EQ(Footer(), "Total: 0.00 nm");
    EXPECT_EQ(Form()->Plan().tblRoute.Distance, 0);
    EXPECT_EQ(Form()->Plan().tblRoute.WpCount, 0);
    EXPECT_EQ(main->windowTitle(), "Marovin - route.mvx*");

    // An empty route: delete asks nothing; edit says there is nothing to edit.
    platform.Messages.clear();
    Click("btnDetailsDelete");
    Click("btnDetailsDeleteAll");
    EXPECT_TRUE(platform.Messages.empty());
    Click("btnDetailsEdit");
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Text, "There are no waypoints to edit.");
    EXPECT_EQ(platform.Messages[0].Type, TMsgType::Information);
}

// A position the calculation refuses (only a file can hold one): the error is shown by the
// application-wide error display, the legs before it are shown, and nothing of the file's
// former totals stays.
TEST_F(RoutePlanWindowTest, InvalidPositionLeavesNoStaleTotals)
{
    main->OpenFile(kData + "broken/invalid-latitude.mvx");
    ASSERT_NE(Form(), nullptr);
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Text, "Invalid Latitude.");
    EXPECT_EQ(platform.Messages[0].Caption, "Marovin");
    EXPECT_EQ(Column("colCalcDistance"), QStringList({"60.00", "0.00", "0.00"}));
    EXPECT_EQ(Footer(), "Total: 60.00 nm");
    EXPECT_EQ(Form()->Plan().tblRoute.Distance, 0);
    EXPECT_EQ(Form()->Plan().tblRoute.WpCount, 0);
    // The route stays open under its own name, unchanged, so Save writes back to it.
    EXPECT_EQ(main->windowTitle(), "Marovin - invalid-latitude.mvx");
}

TEST_F(RoutePlanWindowTest, LibraryCommands)
{
    main->ExecuteCommand("NewRoutePlan");
    WriteText(Temp("three.xml"), "<Library>"
                                 "<Waypoints><WpId>3</WpId><WpName>Charlie</WpName><Latitude>1</Latitude>"
                                 "<Longitude>2</Longitude><Description>c</Description></Waypoints>"
                                 "<Waypoints><WpId>1</WpId><WpName>Bravo</WpName><Latitude>-1.5</Latitude>"
                                 "<Longitude>-2.25</Longitude><Description>b</Description></Waypoints>"
                                 "<Waypoints><WpId>2</WpId><WpName>Alpha</WpName><Latitude>3</Latitude>"
                                 "<Longitude>4</Longitude><Description>a</Description></Waypoints>"
                                 "</Library>");
    Form()->OpenLibrary(Temp("three.xml"));
    QAbstractItemModelTester tester(Library(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester sorted(Form()->LibraryView(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto shown = [&](const char* column) {
        QStringList out;
        QAbstractItemModel* view = Form()->LibraryView();
        for (int row = 0; row < view->rowCount(); ++row)
            out << view->index(row, Library()->ColumnByName(column)).data().toString();
        return out;
    };
    EXPECT_EQ(shown("colWpId"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(shown("colCalcLatitude"), QStringList({QString::fromUtf8("01\u00B0 30.000' S"),
                                                     QString::fromUtf8("03\u00B0 00.000' N"),
                                                     QString::fromUtf8("01\u00B0 00.000' N")}));
    EXPECT_EQ(Box("txtLibWpName"), "Bravo");
    EXPECT_EQ(Box("txtLibLongitude"), QString::fromUtf8("002\u00B0 15.000' W"));

    // Sorting by a column orders the grid only; the library keeps its numbers' order.
    Form()->LibraryGrid()->horizontalHeader()->setSortIndicator(Library()->ColumnByName("colWpName"),
                                                                Qt::AscendingOrder);
    EXPECT_EQ(shown("colWpName"), QStringList({"Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(Form()->Plan().tblLibrary[0].WpName, "Bravo");
    EXPECT_EQ(Box("txtLibWpName"), "Bravo"); // the current waypoint stays current

    // Delete Wpt asks without a question mark; "Yes" deletes the current waypoint.
    Form()->SetCurrentLibraryIndex(2);
    platform.Answers = {TMsgResult::Yes};
    Click("btnLibDelete");
    EXPECT_EQ(Texts(), std::vector<std::string>({"Delete waypoint - \"Charlie\""}));
    EXPECT_EQ(shown("colWpName"), QStringList({"Alpha", "Bravo"}));
    EXPECT_EQ(main->windowTitle(), "Marovin - Untitled.mvx*");

    platform.Messages.clear();
    platform.Answers = {TMsgResult::No, TMsgResult::Yes};
    Click("btnLibDeleteAll");
    EXPECT_EQ(Library()->rowCount(), 2);
    Click("btnLibDeleteAll");
    EXPECT_EQ(Texts(), std::vector<std::string>(2, "Delete all library waypoints?"));
    EXPECT_EQ(Library()->rowCount(), 0);
    EXPECT_EQ(Box("txtLibWpName"), "");
    platform.Messages.clear();
    Click("btnLibEdit");
    EXPECT_EQ(Texts(), std::vector<std::string>({"There are no waypoints to edit."}));
}

// The position columns sort by the position (south to north, west to east), not by their
// text; the search box narrows the grid as one types; Edit and Delete act on the waypoint
// the narrowed, sorted grid shows, and the grid stays sorted and searched after them.
TEST_F(RoutePlanWindowTest, LibrarySearchAndSortByPosition)
{
    main->ExecuteCommand("NewRoutePlan");
    auto waypoint = [](int id, const char* name, double lat, double lon, const char* description) {
        char position[100];
        std::snprintf(position, sizeof position, "<Latitude>%g</Latitude><Longitude>%g</Longitude>", lat, lon);
        return "<Waypoints><WpId>" + std::to_string(id) + "</WpId><WpName>" + name + "</WpName>" + position +
               "<Description>" + description + "</Description></Waypoints>";
    };
    WriteText(Temp("search.xml"), "<Library>" + waypoint(1, "Bishop Rock", 5, -170, "Rock light") +
                                      waypoint(2, "Île Vierge", -10, 20, "Phare") +
                                      waypoint(3, "Ushant", 48.5, -5, "Off Creac'h") +
                                      waypoint(4, "Lizard", -0.5, 100, "Point, lighthouse") + "</Library>");
    Form()->OpenLibrary(Temp("search.xml"));
    auto names = [&] {
        QStringList out;
        QAbstractItemModel* view = Form()->LibraryView();
        for (int row = 0; row < view->rowCount(); ++row)
            out << view->index(row, Library()->ColumnByName("colWpName")).data().toString();
        return out;
    };
    const QString ile = QString::fromUtf8("Île Vierge");
    QHeaderView* header = Form()->LibraryGrid()->horizontalHeader();
    // As text, "00° 30.000' S" would come first and "10° 00.000' S" third.
    header->setSortIndicator(Library()->ColumnByName("colCalcLatitude"), Qt::AscendingOrder);
    EXPECT_EQ(names(), QStringList({ile, "Lizard", "Bishop Rock", "Ushant"}));
    header->setSortIndicator(Library()->ColumnByName("colCalcLongitude"), Qt::DescendingOrder);
    EXPECT_EQ(names(), QStringList({"Lizard", ile, "Ushant", "Bishop Rock"}));
    header->setSortIndicator(Library()->ColumnByName("colCalcLatitude"), Qt::AscendingOrder);

    auto* search = Form()->findChild<QLineEdit*>("txtLibSearch");
    ASSERT_NE(search, nullptr);
    QTest::keyClicks(search, "L");
    EXPECT_EQ(names(), QStringList({ile, "Lizard", "Bishop Rock"}));
    QTest::keyClicks(search, "I"); // names or descriptions holding "li", in any case
    EXPECT_EQ(names(), QStringList({"Lizard", "Bishop Rock"}));
    EXPECT_EQ(Box("txtLibWpName"), "Bishop Rock"); // current before, still found: still current

    // Edit the second row shown: the library's fourth waypoint, moved north past Bishop Rock.
    Form()->LibraryGrid()->setCurrentIndex(Form()->LibraryView()->index(0, 0));
    EXPECT_EQ(Box("txtLibWpName"), "Lizard");
    InDialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Waypoint No. 4");
        Type(d, "txtLatitude", "10N");
        Press(d, "btnSave");
    });
    Click("btnLibEdit");
    EXPECT_EQ(Form()->Plan().tblLibrary[3].Latitude, 10);
    EXPECT_EQ(Form()->Plan().tblLibrary[0].Latitude, 5);
    EXPECT_EQ(names(), QStringList({"Bishop Rock", "Lizard"}));
    EXPECT_EQ(Box("txtLibWpName"), "Lizard");

    // A search that finds one waypoint makes it current; Delete deletes that one.
    search->clear();
    QTest::keyClicks(search, QString::fromUtf8("ÎLE"));
    EXPECT_EQ(names(), QStringList({ile}));
    EXPECT_EQ(Box("txtLibWpName"), ile);
    platform.Messages.clear();
    platform.Answers = {TMsgResult::Yes};
    Click("btnLibDelete");
    EXPECT_EQ(Texts(), std::vector<std::string>({"Delete waypoint - \"Île Vierge\""}));
    ASSERT_EQ(Form()->Plan().tblLibrary.size(), 3u);
    for (const TLibraryWaypoint& wp : Form()->Plan().tblLibrary)
        EXPECT_NE(wp.WpName, "Île Vierge");

    // Nothing found: nothing current, and the commands touch no hidden waypoint.
    EXPECT_TRUE(names().isEmpty());
    EXPECT_EQ(Box("txtLibWpName"), "");
    platform.Messages.clear();
    Click("btnLibDelete");
    Click("btnLibEdit");
    EXPECT_EQ(Texts(), std::vector<std::string>({"There are no waypoints to edit."}));
    EXPECT_EQ(Form()->Plan().tblLibrary.size(), 3u);

    search->clear();
    EXPECT_EQ(names(), QStringList({"Bishop Rock", "Lizard", "Ushant"}));
}


// the file is copied into the folder once (never over a file there), and it stays the
// library path, so later saves go to it, not to the copy.
TEST_F(RoutePlanWindowTest, OpenLibraryFromOutsideTheWaypointsFolder)
{
    main->ExecuteCommand("NewRoutePlan");
    const std::string outside = Temp("coast.xml");
    WriteText(outside, "<Library><Waypoints><WpId>5</WpId><WpName>Ushant</WpName><Latitude>48.5</Latitude>"
                       "<Longitude>-5.1</Longitude><Description>light</Description></Waypoints></Library>");
    const std::string original = ReadBytes(outside);

    platform.FileAnswers = {outside};
    Click("btnOpenLibrary");
    EXPECT_TRUE(platform.Messages.empty()) << platform.Messages.front().Text;
    ASSERT_EQ(platform.Dialogs.size(), 1u);
    EXPECT_EQ(platform.Dialogs[0].Title, "Open");
    EXPECT_EQ(platform.Dialogs[0].DefaultExt, "xml");
    EXPECT_EQ(platform.Dialogs[0].Filter, "Library files (*.xml)|*.xml|All files (*.*)|*.*");
    EXPECT_EQ(platform.Dialogs[0].InitialDir, waypoints);
    EXPECT_TRUE(std::filesystem::exists(waypoints + "default.xml")); // saved before opening
    EXPECT_EQ(ReadBytes(waypoints + "coast.xml"), original);
    EXPECT_EQ(Driver()->LibraryFileName, outside);
    EXPECT_EQ(main->StatusText(1), "Waypoints Library: coast.xml");
    ASSERT_EQ(Library()->rowCount(), 1);
    EXPECT_EQ(Box("txtLibWpName"), "Ushant");

    // The library changes and is saved: to the chosen file; the copy stays as it was.
    platform.Answers = {TMsgResult::Yes};
    Click("btnLibDelete");
    Click("btnSaveLibrary");
    EXPECT_EQ(ReadBytes(waypoints + "coast.xml"), original);
    EXPECT_EQ(ReadBytes(outside).find("Ushant"), std::string::npos);
    // Opened again, the copy in the folder is not replaced.
    platform.FileAnswers = {outside};
    Click("btnOpenLibrary");
    EXPECT_EQ(ReadBytes(waypoints + "coast.xml"), original);

    // A file whose root is not "Library" is refused and nothing changes.
    const std::string route = Temp("not-a-library.xml");
    WriteText(route, RoutePlanText({{"A", 1, 1}}));
    platform.Messages.clear();
    platform.FileAnswers = {route};
    Click("btnOpenLibrary");
    EXPECT_EQ(Texts(), std::vector<std::string>({"Unknown file format: " + route}));
    EXPECT_EQ(Driver()->LibraryFileName, outside);
    EXPECT_FALSE(std::filesystem::exists(waypoints + "not-a-library.xml"));

    // A file without a root element: the application-wide error display names it, and the
    // library and its path stay.
    const std::string empty = Temp("empty.xml");
    WriteText(empty, "");
    platform.Messages.clear();
    platform.FileAnswers = {empty};
    Click("btnOpenLibrary");
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Text, "Unable to load the file: " + empty + ".");
    EXPECT_EQ(platform.Messages[0].Caption, "Marovin");
    EXPECT_EQ(Driver()->LibraryFileName, outside);
    EXPECT_EQ(main->StatusText(1), "Waypoints Library: coast.xml");

    // Cancelled: nothing changes.
    platform.Messages.clear();
    Click("btnOpenLibrary");
    EXPECT_TRUE(platform.Messages.empty());
    EXPECT_EQ(Driver()->LibraryFileName, outside);
}

TEST_F(RoutePlanWindowTest, SaveLibraryAsGoesThroughTheMainWindow)
{
    main->ExecuteCommand("NewRoutePlan");
    platform.FileAnswers = {waypoints + "harbour.xml"};
    Click("btnSaveLibraryAs");
    ASSERT_EQ(platform.Dialogs.size(), 1u);
    EXPECT_EQ(platform.Dialogs[0].Title, "Save");
    EXPECT_EQ(platform.Dialogs[0].FileName, "default.xml");
    EXPECT_TRUE(std::filesystem::exists(waypoints + "harbour.xml"));
    EXPECT_EQ(main->StatusText(1), "Waypoints Library: harbour.xml");
    EXPECT_EQ(main->windowTitle(), "Marovin - Untitled.mvx"); // the route plan is not marked
    // The route plan's save saves the library too, to its new path.
    std::filesystem::remove(waypoints + "harbour.xml");
    platform.FileAnswers = {Temp("saved.mvx")};
    main->ExecuteCommand("SaveAs");
    EXPECT_TRUE(std::filesystem::exists(waypoints + "harbour.xml"));
}

// Another window saved the library meanwhile: neither the route plan's save (which saves
// the library too) nor Save Library writes over it unasked; No keeps the other's file.
TEST_F(RoutePlanWindowTest, LibraryChangedOnDiskIsNotOverwrittenUnasked)
{
    main->ExecuteCommand("NewRoutePlan");
    const std::string library = waypoints + "default.xml";
    Click("btnSaveLibrary");
    ASSERT_TRUE(std::filesystem::exists(library));
    EXPECT_TRUE(platform.Messages.empty()) << Texts().front();
    const std::string theirs = ReadBytes(library) + "\r\n";
    WriteText(library, theirs);
    const std::string question = library + " has changed on disk since it was opened. Overwrite it?";

    platform.Answers = {TMsgResult::No};
    platform.FileAnswers = {Temp("shared.mvx")};
    main->ExecuteCommand("SaveAs");
    EXPECT_EQ(Texts(), std::vector<std::string>{question});
    EXPECT_EQ(platform.Messages.back().Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(platform.Messages.back().DefaultButton, TMsgResult::No);
    EXPECT_TRUE(std::filesystem::exists(Temp("shared.mvx")));
    EXPECT_EQ(ReadBytes(library), theirs);

    platform.Messages.clear();
    platform.Answers = {TMsgResult::No};
    Click("btnSaveLibrary");
    EXPECT_EQ(Texts(), std::vector<std::string>{question});
    EXPECT_EQ(ReadBytes(library), theirs);

    platform.Answers = {TMsgResult::Yes};
    Click("btnSaveLibrary");
    EXPECT_NE(ReadBytes(library), theirs);
    platform.Messages.clear();
    Click("btnSaveLibrary");
    EXPECT_TRUE(platform.Messages.empty());
}

// Saving and reopening writes the route plan exactly as the command-line companion does.
TEST_F(RoutePlanWindowTest, SaveAndReopenAsTheCompanionResaves)
{
    for (const char* name : {"route.mvx", "route-timed.mvx", "route-unsorted.mvx"}) {
        SCOPED_TRACE(name);
        const std::string source = kData + name;
        main->OpenFile(source);
        ASSERT_NE(Form(), nullptr);
        const std::string saved = Temp(std::string("window-") + name);
        platform.FileAnswers = {saved};
        main->ExecuteCommand("SaveAs");
        EXPECT_EQ(main->windowTitle(), QString::fromStdString("Marovin - window-" + std::string(name)));
        const std::string companion = Temp(std::string("cli-") + name);
        const int status = testing_support::ExitStatus(std::system(
            (std::string(MAROVIN_CLI) + " resave " + testing_support::Quote(source) + " " +
             testing_support::Quote(companion))
                .c_str()));
        ASSERT_EQ(status, 0);
        EXPECT_EQ(ReadBytes(saved), ReadBytes(companion));
        // Reopened and saved again: the same bytes.
        main->OpenFile(saved);
        const std::string again = Temp(std::string("again-") + name);
        platform.FileAnswers = {again};
        main->ExecuteCommand("SaveAs");
        EXPECT_EQ(ReadBytes(again), ReadBytes(saved));
    }
}

// Each report command loads its template anew; without it, its message and nothing else.
TEST_F(RoutePlanWindowTest, ReportsAndMissingTemplates)
{
    main->ExecuteCommand("NewRoutePlan");
    main->OpenFile(kData + "route.mvx");
    ASSERT_NE(Form(), nullptr);
    const std::string templates = main->Folders().TemplatesFolder;
    std::filesystem::copy_file(std::string(ORVANEL_TEMPLATES) + "/RepLibrary.fr3", templates + "RepLibrary.fr3",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(templates + "RepRoute.fr3");
    for (const char* button : {"btnRouteExport", "btnRoutePreview", "btnRoutePrint"}) {
        SCOPED_TRACE(button);
        platform.Messages.clear();
        Form()->SetCurrentRouteRow(1);
        Click(button);
        ASSERT_EQ(platform.Messages.size(), 1u);
        EXPECT_EQ(platform.Messages[0].Text, "Unable to find 'RepRoute.fr3' file.");
        EXPECT_EQ(platform.Messages[0].Buttons, TMsgButtons::OK);
        EXPECT_EQ(Form()->CurrentRouteRow(), 1); // nothing else happens
    }
    // The library report still works, and leaves the first waypoint current.
    Form()->OpenLibrary(kData + "library.xml");
    Form()->SetCurrentLibraryIndex(1);
    platform.Messages.clear();
    platform.FileAnswers = {Temp("library.txt")};
    Click("btnLibExport");
    EXPECT_TRUE(platform.Messages.empty()) << platform.Messages.front().Text;
    EXPECT_EQ(Form()->CurrentLibraryIndex(), 0);
    EXPECT_FALSE(ReadBytes(Temp("library.txt")).empty());

    // With its template the route report is the companion's, and the first waypoint is
    // current afterwards.
    std::filesystem::copy_file(std::string(ORVANEL_TEMPLATES) + "/RepRoute.fr3", templates + "RepRoute.fr3",
                               std::filesystem::copy_options::overwrite_existing);
    Form()->SetCurrentRouteRow(1);
    platform.FileAnswers = {Temp("route.txt")};
    Click("btnRouteExport");
    EXPECT_TRUE(platform.Messages.empty()) << platform.Messages.front().Text;
    EXPECT_EQ(Form()->CurrentRouteRow(), 0);
    EXPECT_EQ(platform.Opened.back(), Temp("route.txt"));
    const int status = testing_support::ExitStatus(
        std::system((std::string(MAROVIN_CLI) + " export-route " + testing_support::Quote(kData + "route.mvx") + " " +
                     testing_support::Quote(Temp("cli-route.txt")))
                        .c_str()));
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(Temp("route.txt")), ReadBytes(Temp("cli-route.txt")));
    for (const char* name : {"RepRoute.fr3", "RepLibrary.fr3"})
        std::filesystem::remove(templates + name);
}

// Passage timing: two header boxes; the grid shows the ETA and the leg's steaming time
// only for a route that has timing.
TEST_F(RoutePlanWindowTest, PassageTiming)
{
    main->OpenFile(kData + "route.mvx");
    ASSERT_NE(Form(), nullptr);
    auto* grid = Form()->RouteGrid();
    const int eta = Route()->ColumnByName("colEta");
    const int time = Route()->ColumnByName("colTime");
    EXPECT_TRUE(grid->isColumnHidden(eta));
    EXPECT_TRUE(grid->isColumnHidden(time));
    EXPECT_EQ(Box("txtPlannedSpeed"), "");

    auto* speed = Form()->findChild<QLineEdit*>("txtPlannedSpeed");
    auto* departure = Form()->findChild<QLineEdit*>("txtDepartureTime");
    departure->setText("2026-12-12T08:00+01:00");
    emit departure->editingFinished();
    speed->setText("12");
    emit speed->editingFinished();
    EXPECT_TRUE(platform.Messages.empty()) << platform.Messages.front().Text;
    EXPECT_EQ(main->windowTitle(), "Marovin - route.mvx*");
    EXPECT_EQ(Form()->Plan().tblRoute.PlannedSpeed, 12);
    EXPECT_EQ(Form()->Plan().tblRoute.DepartureTime, "2026-12-12T08:00:00+01:00");
    EXPECT_EQ(Box("txtDepartureTime"), "2026-12-12T08:00:00+01:00");
    EXPECT_FALSE(grid->isColumnHidden(eta));
    EXPECT_FALSE(grid->isColumnHidden(time));
    const TPassageTiming timing = CalcPassageTiming(Form()->Plan().tblRoute, Form()->Plan().tblRouteDetails);
    ASSERT_TRUE(timing.Valid);
    const int last = Route()->rowCount() - 1;
    EXPECT_EQ(Cell(0, "colEta"), "2026-12-12 08:00");
    EXPECT_EQ(Cell(last, "colEta"), QString::fromStdString(FormatLocalTime(timing.Eta.back())));
    EXPECT_EQ(Cell(0, "colTime"), QString::fromStdString(FormatDuration(timing.LegMinutes[0])));
    EXPECT_EQ(Cell(last, "colTime"), "");

    // A value the timing refuses is named and the boxes show the timing as it stands.
    speed->setText("250");
    emit speed->editingFinished();
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Text, "Invalid planned speed: 250 (0.1 to 100 knots, or 0 for none).");
    EXPECT_EQ(Box("txtPlannedSpeed"), "12.0");
    EXPECT_EQ(Form()->Plan().tblRoute.PlannedSpeed, 12);

    // The box takes knots only.
    QTest::keyClicks(speed, "x1-");
    EXPECT_EQ(speed->text(), "12.01");

    // Emptied, the timing is gone again.
    speed->setText("");
    emit speed->editingFinished();
    EXPECT_TRUE(grid->isColumnHidden(eta));
}

// The planned speed typed key by key with a decimal comma reads as knots with a point.
TEST_F(RoutePlanWindowTest, PlannedSpeedTakesADecimalComma)
{
    main->OpenFile(kData + "route.mvx");
    ASSERT_NE(Form(), nullptr);
    auto* speed = Form()->findChild<QLineEdit*>("txtPlannedSpeed");
    speed->setFocus();
    QTest::keyClicks(speed, "12,5,");
    EXPECT_EQ(speed->text(), "12.5"); // the second separator is refused
    emit speed->editingFinished();
    EXPECT_EQ(Form()->Plan().tblRoute.PlannedSpeed, 12.5);
}

// Header texts typed and not yet left are the user's: closing asks first, and saving
// from the box saves what it shows. Moving between the boxes changes nothing.
TEST_F(RoutePlanWindowTest, HeaderTypedThenCloseAsksFirst)
{
    main->show();
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    Open({{"A", 10, 10}, {"B", 11, 10}});
    const char* const question = "Current document has been changed.\n\rDo you want to save these changes?";
    const struct {
        const char* Box;
        const char* Keys;
    } cases[] = {{"txtRouteName", "Biscay"}, {"txtDescription", "Coastal"}, {"txtPlannedSpeed", "14"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Box);
        main->SetDirty(false);
        auto* box = Form()->findChild<QLineEdit*>(c.Box);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        EXPECT_EQ(main->windowTitle(), "Marovin - route.mvx");
        QTest::keyClicks(box, c.Keys);
        EXPECT_EQ(main->windowTitle(), "Marovin - route.mvx*");
        platform.Messages.clear();
        platform.Answers = {shell::TMsgResult::Cancel};
        main->ExecuteCommand("Close");
        ASSERT_EQ(platform.Messages.size(), 1u);
        EXPECT_EQ(platform.Messages[0].Text, question);
        ASSERT_NE(Form(), nullptr);
    }

    // Saved with the keyboard while the speed is still in its box.
    ASSERT_TRUE(Form()->findChild<QLineEdit*>("txtPlannedSpeed")->hasFocus());
    main->ExecuteCommand("Save");
    EXPECT_EQ(main->windowTitle(), "Marovin - route.mvx");
    EXPECT_EQ(Form()->Plan().tblRoute.PlannedSpeed, 14);
    EXPECT_NE(ReadBytes(Temp("route.mvx")).find("<PlannedSpeed>14</PlannedSpeed>"), std::string::npos);
}

// The sketch follows the route grid's current waypoint, and a click on the sketch moves
// the grid.
TEST_F(RoutePlanWindowTest, ChartKeepsInStepWithTheGrid)
{
    Open({{"A", 10, 10}, {"B", 11, 10}, {"C", 11, 11}});
    auto* tabs = Form()->findChild<QTabWidget*>("tabMain");
    Form()->SetCurrentRouteRow(1);
    tabs->setCurrentIndex(2);
    EXPECT_EQ(Form()->Chart()->CurrentWaypoint(), 1);
    Form()->SetCurrentRouteRow(0);
    EXPECT_EQ(Form()->Chart()->CurrentWaypoint(), 0);
    emit Form()->Chart()->WaypointClicked(2);
    EXPECT_EQ(Form()->CurrentRouteRow(), 2);
    EXPECT_EQ(Form()->Chart()->CurrentWaypoint(), 2);
}

// The grids only show: no typing, no row deletion from the keyboard.
TEST_F(RoutePlanWindowTest, GridsAreReadOnly)
{
    Open({{"A", 10, 10}, {"B", 11, 10}});
    for (QAbstractItemModel* model : std::initializer_list<QAbstractItemModel*>{Route(), Form()->LibraryView()})
        for (int c = 0; c < model->columnCount(); ++c)
            EXPECT_FALSE(model->flags(model->index(0, c)) & Qt::ItemIsEditable) << c;
    EXPECT_FALSE(Route()->HasNewRowLine());
    Form()->SetCurrentRouteRow(0);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::sendEvent(Form()->RouteGrid(), &del);
    EXPECT_EQ(Route()->rowCount(), 2);
    EXPECT_TRUE(platform.Messages.empty());
}

// The insert dialogs write into the tables and stay open: the grid follows each insert
// while the dialog is open, and the route is calculated when it closes.
TEST_F(RoutePlanWindowTest, InsertDialogsFillTheRoute)
{
    main->ExecuteCommand("NewRoutePlan");
    Form()->OpenLibrary(kData + "library.xml");
    std::vector<int> rowsSeen;
    InDialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "New Waypoint");
        for (auto [name, lat, lon] : {std::tuple{"Alpha", "10N", "10E"}, std::tuple{"Bravo", "11N", "10E"}}) {
            Type(d, "txtWpName", name);
            Type(d, "txtLatitude", lat);
            Type(d, "txtLongitude", lon);
            Press(d, "btnInsert");
            rowsSeen.push_back(Route()->rowCount());
        }
        Press(d, "btnClose");
    });
    Click("btnDetailsNew");
    EXPECT_TRUE(platform.Messages.empty()) << platform.Messages.front().Text;
    EXPECT_EQ(rowsSeen, std::vector<int>({1, 2}));
    EXPECT_EQ(Column("colWpName"), QStringList({"Alpha", "Bravo"}));
    EXPECT_EQ(Column("colCalcDistance"), QStringList({"60.00", "0.00"}));
    EXPECT_EQ(Footer(), "Total: 60.00 nm");
    EXPECT_EQ(Form()->CurrentRouteRow(), 1);

    // Add DB Wpt: picking moves the library's current waypoint; the same library
    // waypoint is refused the second time.
    const int picked = Form()->Plan().FindLibraryWaypoint(12);
    ASSERT_GE(picked, 0);
    InDialog([&](QDialog& d) {
        auto* list = d.findChild<QComboBox*>("cmbWpNumber");
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(list->findText("12 - ", Qt::MatchStartsWith));
        EXPECT_EQ(Form()->CurrentLibraryIndex(), picked);
        Press(d, "btnInsert");
        Press(d, "btnInsert");
    });
    Click("btnDetailsDBNew");
    ASSERT_EQ(platform.Messages.size(), 1u);
    const std::string name = Form()->Plan().tblLibrary[static_cast<size_t>(picked)].WpName;
    EXPECT_EQ(platform.Messages[0].Text, "Waypoint - " + name + " already exists. Enter new waypoint No.");
    EXPECT_EQ(Column("colWpName"), QStringList({"Alpha", "Bravo", QString::fromStdString(name)}));
    EXPECT_EQ(Column("colOrdNumber"), QStringList({"1", "2", "3"}));
    EXPECT_NE(Cell(1, "colCalcDistance"), "0.00"); // the leg to the added waypoint
    EXPECT_EQ(Form()->CurrentRouteRow(), 2);
    EXPECT_EQ(Box("txtLibWpName"), QString::fromStdString(name));
}

// Edit Wpt fills the dialog from the current waypoint; OK writes it back (and, for the
// route, recalculates); Close changes nothing.
TEST_F(RoutePlanWindowTest, EditDialogs)
{
    Open({{"A", 10, 10}, {"B", 11, 10}});
    Form()->SetCurrentRouteRow(1);
    InDialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Waypoint No. 2");
        EXPECT_EQ(d.findChild<QLineEdit*>("txtWpName")->text(), "B");
        EXPECT_EQ(d.findChild<QLineEdit*>("txtLatitude")->text(), "11-00.000N");
        EXPECT_EQ(d.findChild<QLineEdit*>("txtLongitude")->text(), "010-00.000E");
    });
    Click("btnDetailsEdit");
    EXPECT_EQ(main->windowTitle(), "Marovin - route.mvx");

    Form()->SetCurrentRouteRow(1);
    InDialog([&](QDialog& d) {
        Type(d, "txtWpName", "  Bravo  ");
        Type(d, "txtLatitude", "12N");
        Press(d, "btnSave");
    });
    emit Form()->RouteGrid()->doubleClicked(Route()->index(1, 0));
    EXPECT_EQ(Column("colWpName"), QStringList({"A", "Bravo"}));
    EXPECT_EQ(Column("colCalcDistance"), QStringList({"120.00", "0.00"}));
    EXPECT_EQ(Form()->Plan().tblRoute.Distance, 120);
    EXPECT_EQ(main->windowTitle(), "Marovin - route.mvx*");

    // The library's waypoint: updated, the route's copy untouched.
    Form()->OpenLibrary(kData + "library.xml");
    Form()->SetCurrentLibraryIndex(0);
    const int wpId = Form()->Plan().tblLibrary[0].WpId;
    InDialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromStdString("Waypoint No. " + std::to_string(wpId)));
        Type(d, "txtLatitude", "01-30.5S");
        Press(d, "btnSave");
    });
    Click("btnLibEdit");
    EXPECT_DOUBLE_EQ(Form()->Plan().tblLibrary[0].Latitude, -(1 + 30.5 / 60));
    EXPECT_EQ(Box("txtLibLatitude"), QString::fromUtf8("01\u00B0 30.500' S"));
    EXPECT_EQ(Column("colWpName"), QStringList({"A", "Bravo"}));
}

TEST_F(RoutePlanWindowTest, NewLibraryWaypointsAndNewLibrary)
{
    main->ExecuteCommand("NewRoutePlan");
    InDialog([&](QDialog& d) {
        Type(d, "txtWpNumber", "7");
        Type(d, "txtWpName", "Lizard");
        Type(d, "txtLatitude", "49-57.5N");
        Type(d, "txtLongitude", "5-12W");
        Press(d, "btnInsert");
        EXPECT_EQ(Library()->rowCount(), 2); // shown while the dialog stays open
    });
    Click("btnLibNew");
    EXPECT_EQ(Form()->Plan().tblLibrary.back().WpName, "Lizard");
    EXPECT_EQ(Route()->rowCount(), 0); // nothing is calculated

    // New Library: the current library is saved first; the name's blanks are trimmed
    // for the file; cancelling keeps the library.
    InDialog([](QDialog&) {});
    Click("btnNewLibrary");
    EXPECT_EQ(ReadBytes(waypoints + "default.xml").find("Lizard") != std::string::npos, true);
    EXPECT_EQ(Library()->rowCount(), 2);
    EXPECT_EQ(main->StatusText(1), "Waypoints Library: default.xml");

    InDialog([&](QDialog& d) {
        Type(d, "txtLibraryName", " Coast ");
        Press(d, "btnOK");
    });
    Click("btnNewLibrary");
    EXPECT_EQ(Driver()->LibraryFileName, waypoints + "Coast.xml");
    EXPECT_EQ(main->StatusText(1), "Waypoints Library: Coast.xml");
    ASSERT_EQ(Library()->rowCount(), 1);
    EXPECT_EQ(Box("txtLibWpName"), "Name");
    EXPECT_FALSE(std::filesystem::exists(waypoints + "Coast.xml")); // written at the next save
    Click("btnSaveLibrary");
    EXPECT_TRUE(std::filesystem::exists(waypoints + "Coast.xml"));
}

// The route and the library go to and come from GPX files, the route to a CSV file.
TEST_F(RoutePlanWindowTest, ExchangeFiles)
{
    main->OpenFile(kData + "route-timed.mvx");
    ASSERT_NE(Form(), nullptr);
    Form()->OpenLibrary(kData + "library.xml");
    auto trigger = [&](const char* action) {
        auto* a = Form()->findChild<QAction*>(action);
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    };
    platform.FileAnswers = {Temp("route.csv")};
    trigger("actRouteExportCsv");
    EXPECT_EQ(ReadBytes(Temp("route.csv")), ReadBytes(kData + "route-timed.csv"));
    EXPECT_EQ(platform.Dialogs.back().DefaultExt, "csv");
    EXPECT_EQ(platform.Dialogs.back().FileName, "route-timed.csv");

    platform.FileAnswers = {Temp("route.gpx")};
    trigger("actRouteExportGpx");
    platform.FileAnswers = {Temp("library.gpx")};
    trigger("actLibExportGpx");
    EXPECT_TRUE(platform.Messages.empty()) << platform.Messages.front().Text;

    // The route back from its GPX file: the same waypoints, calculated.
    const QStringList names = Column("colWpName");
    const QStringList distances = Column("colCalcDistance");
    platform.Answers = {TMsgResult::No, TMsgResult::Yes};
    platform.FileAnswers = {Temp("route.gpx"), Temp("route.gpx")};
    trigger("actRouteImportGpx");
    EXPECT_EQ(platform.Messages.back().Text,
              "Replace the 4 route waypoints by the 4 points of route.gpx?\n\rThe route number, names, departure, "
              "destination, description, charts, speed and departure time stay as they are.");
    trigger("actRouteImportGpx");
    EXPECT_EQ(Column("colWpName"), names);
    EXPECT_EQ(Column("colCalcDistance"), distances);

    // The library's waypoints are added with new numbers.
    const size_t before = Form()->Plan().tblLibrary.size();
    platform.Messages.clear();
    platform.FileAnswers = {Temp("library.gpx")};
    trigger("actLibImportGpx");
    EXPECT_EQ(Form()->Plan().tblLibrary.size(), 2 * before);
    EXPECT_EQ(Texts(), std::vector<std::string>({std::to_string(before) + " waypoints added to the library."}));

    // A file that is not GPX is refused whole.
    WriteText(Temp("bad.gpx"), "<gpx><wpt lat=\"95\" lon=\"0\"><name>Bad</name></wpt></gpx>");
    platform.Messages.clear();
    platform.FileAnswers = {Temp("bad.gpx")};
    trigger("actLibImportGpx");
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Caption, "Marovin");
    EXPECT_EQ(Form()->Plan().tblLibrary.size(), 2 * before);
}

// A route from a GPX file replaces the route's waypoints and nothing the user wrote in
// its header; a file whose route has no points changes nothing.
TEST_F(RoutePlanWindowTest, GpxRouteImportKeepsTheHeader)
{
    main->OpenFile(kData + "route-timed.mvx");
    ASSERT_NE(Form(), nullptr);
    auto* name = Form()->findChild<QLineEdit*>("txtRouteName");
    name->selectAll();
    QTest::keyClicks(name, "Typed name");
    const char* const boxes[] = {"txtRouteNumber", "txtRouteName",    "txtDeparture",    "txtDestination",
                                 "txtDescription", "txtPlannedSpeed", "txtDepartureTime"};
    auto header = [&] {
        QStringList texts;
        for (const char* box : boxes)
            texts << Box(box);
        return texts << Form()->findChild<QPlainTextEdit*>("txtCharts")->toPlainText();
    };
    const QStringList before = header();
    ASSERT_EQ(before[1], "Typed name");
    auto import = [&](const std::string& file) {
        auto* a = Form()->findChild<QAction*>("actRouteImportGpx");
        ASSERT_NE(a, nullptr);
        platform.Messages.clear();
        platform.FileAnswers = {file};
        a->trigger();
    };

    // A point without a name gets one; a name too long for its field is named after the import.
    WriteText(Temp("points.gpx"), "<gpx><rte><name>Other route</name><desc>Other description</desc>"
                                  "<rtept lat='50' lon='-1'><name>Alpha</name></rtept><rtept lat='49' lon='-2'/>"
                                  "<rtept lat='48' lon='-3'><name>" + std::string(31, 'C') + "</name></rtept>"
                                  "</rte></gpx>");
    platform.Answers = {TMsgResult::Yes};
    import(Temp("points.gpx"));
    EXPECT_EQ(Texts(), std::vector<std::string>(
                           {"Replace the 4 route waypoints by the 3 points of points.gpx?\n\rThe route number, names, "
                            "departure, destination, description, charts, speed and departure time stay as they are.",
                            "1 text was cut to fit their fields:\nrtept 3 \"" + std::string(31, 'C') +
                                "\" of rte 1: name cut to 30 characters"}));
    EXPECT_EQ(Column("colWpName"), QStringList({"Alpha", "RTEPT 2", QString(30, 'C')}));
    EXPECT_EQ(header(), before);
    EXPECT_EQ(Form()->Plan().tblRoute.RouteName, "Typed name");
    EXPECT_EQ(Form()->Plan().tblRoute.WpCount, 3);
    EXPECT_EQ(Cell(2, "colEta").isEmpty(), false); // the timing goes on with the new waypoints
    EXPECT_EQ(main->windowTitle(), "Marovin - route-timed.mvx*");

    // No points: refused before any question, the route as it was.
    WriteText(Temp("empty.gpx"), "<gpx><wpt lat='1' lon='1'/><rte><name>Empty</name></rte></gpx>");
    import(Temp("empty.gpx"));
    EXPECT_EQ(Texts(), std::vector<std::string>({"Can't import file: " + Temp("empty.gpx") +
                                                 "\n\rthe route (<rte>) holds no route points (<rtept>)"}));
    EXPECT_EQ(Column("colWpName"), QStringList({"Alpha", "RTEPT 2", QString(30, 'C')}));
    EXPECT_EQ(header(), before);
}

// The library named in the settings file is a file of the Waypoints folder or nothing:
// any other name gives the default library, with a word why, and the file it names is
// never written.
TEST_F(RoutePlanWindowTest, LibraryNameFromTheSettingsStaysInTheWaypointsFolder)
{
    const std::string decoy = Temp("decoy.txt");
    WriteText(decoy, "not a library");
    const struct {
        std::string Value;
        std::string Library; // in the Waypoints folder
        bool Refused;
    } cases[] = {
        {"coast.xml", "coast.xml", false},
        {"route lib.xml", "route lib.xml", false},
        {"", "default.xml", false},
        {"../../decoy.txt", "default.xml", true},
        {decoy, "default.xml", true},
        {"sub/lib.xml", "default.xml", true},
        {"..\\lib.xml", "default.xml", true},
        {"..", "default.xml", true},
        {"C:lib.xml", "default.xml", true},
    };
    const std::string ini = Temp("Marovin.ini");
    for (const auto& c : cases) {
        std::filesystem::remove(ini);
        shell::TIniFile(ini).WriteString("Database", "DataBase", c.Value);
        platform.Messages.clear();
        Driver()->LoadSettings(*main, shell::TIniFile(ini));
        EXPECT_EQ(Driver()->LibraryFileName, waypoints + c.Library) << c.Value;
        if (c.Refused)
            EXPECT_EQ(Texts(), std::vector<std::string>({"The waypoint library named in the settings file, \"" +
                                                         c.Value + "\", is not a file name in the Waypoints "
                                                                   "folder.\n\rThe library default.xml is used instead."}))
                << c.Value;
        else
            EXPECT_TRUE(Texts().empty()) << c.Value;
    }

    // A route saved after the refusal writes the default library, not the decoy.
    shell::TIniFile(ini).WriteString("Database", "DataBase", decoy);
    Driver()->LoadSettings(*main, shell::TIniFile(ini));
    main->ExecuteCommand("NewRoutePlan");
    ASSERT_NE(Form(), nullptr);
    platform.FileAnswers = {Temp("saved.mvx")};
    main->ExecuteCommand("SaveAs");
    EXPECT_TRUE(std::filesystem::exists(waypoints + "default.xml"));
    EXPECT_EQ(ReadBytes(decoy), "not a library");
}

} // namespace
