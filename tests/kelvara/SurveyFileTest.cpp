// The survey file: byte-exact writing, the reading rules, the Open flow and broken files.

#include "kelvara/core/Survey.h"

#include "shell/core/Error.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <sys/stat.h>

using kelvara::TPerpCorrection;
using kelvara::TProgramState;
using kelvara::TSurvey;
using kelvara_test::DataPath;
using kelvara_test::ReadBytes;
using kelvara_test::TTempFolder;

namespace {

// Binary mode keeps every "\r\n" of the text as written, so edited fixtures keep their line
// endings. The stream is a temporary and closes at the end of the statement, so the file is
// complete before the next open.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Opens as the program does and recalculates.
std::unique_ptr<TSurvey> Open(const std::string& path, const TTempFolder& temp)
{
    // Takes the ship from the Data folder given as the second argument, not from beside the
    // survey. CalculateAll is what fills Constant and TotalCargo for the tests that check them
    // after opening.
    std::unique_ptr<TSurvey> s = kelvara::OpenSurveyDocument(path, temp.Data());
    s->CalculateAll();
    return s;
}

} // namespace

TEST(SurveyFile, NewWorkedExampleIsWrittenByteForByte)
{
    TTempFolder temp;
    temp.CopyShip("WorkedExample.xml");
    // IsLoading and PerpCorrection are set before InitNew, as the program's new-survey flow does.
    // PathToDB must name the copied ship because InitNew reads particulars and options from it.
    TSurvey s(TProgramState::psAutoMetric);
    s.IsLoading = true;
    s.PerpCorrection = TPerpCorrection::pcNoDeflection;
    s.PathToDB = temp.Data() + "WorkedExample.xml";
    s.InitNew();
    s.VoyageNumber = "V-12";
    s.LoadingPort = "Rotterdam";
    s.DischargingPort = "Gdansk";
    s.Cargo = "Wheat in bulk";
    s.Survey1.Date = "11.12.2026 08:00";
    s.Survey2.Date = "12.12.2026 16:30";
    auto set = [](kelvara::TSurveyValues& v, double f, double a, double m, double d, double fo) {
        v.FwdPort = v.FwdStbd = f;
        v.AftPort = v.AftStbd = a;
        v.MidPort = v.MidStbd = m;
        v.Density = d;
        v.FuelOil = fo;
    };
    set(s.Survey1, 4.6, 5.4, 5.0, 1.02, 100);
    set(s.Survey2, 5.7, 5.9, 5.8, 1.025, 90);
    // Computed figures are written too, so they must exist before saving. Any change to element
    // order, number formatting or line endings in SaveVoyage breaks the byte comparison below.
    s.CalculateAll();
    s.SaveVoyage(temp.File("new.kvx"));
    EXPECT_EQ(ReadBytes(temp.File("new.kvx")), ReadBytes(DataPath("WorkedExample.kvx")));
}

TEST(SurveyFile, OpenAndResaveGivesTheSameBytes)
{
    TTempFolder temp;
    temp.CopyShip("WorkedExample.xml");
    auto s = Open(DataPath("WorkedExample.kvx"), temp);
    // PathToDB is rebuilt as the Data folder plus the file's DataBase name, whatever folder the
    // survey file came from.
    EXPECT_EQ(s->PathToDB, temp.Data() + "WorkedExample.xml");
    // Reading then writing must reproduce the file exactly, so every value read must also be
    // written back unchanged.
    EXPECT_EQ(s->SaveVoyageToString(), ReadBytes(DataPath("WorkedExample.kvx")));
    // Constant is the initial net displacement less light ship: 9865.265 - 9700 = 165.265.
    // TotalCargo is the final net less the initial: 11511.113 - 9865.265 = 1645.848.
    EXPECT_NEAR(s->Constant, 165.265, 0.0005);
    EXPECT_NEAR(s->TotalCargo, 1645.848, 0.0005);
}

TEST(SurveyFile, ManualSurveyRoundTrip)
{
    TTempFolder temp;
    // A manual survey has no ship database. The name with XML special characters and blanks, the
    // CRLF remarks and the seven-decimal values test escaping and full-precision numbers.
    TSurvey s(TProgramState::psManualImperial);
    s.IsListCorrection = true;
    s.ShipName = "  Sea & <Sky> 'A' \"B\"";
    s.Remarks = "line one\r\nline two";
    s.LBP = 12.345;
    s.Survey1.Displ = 45678.123;
    s.Survey1.FwdPort = 31.0416667; // feet, typed with seven decimals
    s.Survey2.Density = 1.0254321;
    s.SaveVoyage(temp.File("manual.kvx"));
    std::string text = ReadBytes(temp.File("manual.kvx"));
    // A survey without a ship saves "None" as its DataBase.
    EXPECT_NE(text.find("<DataBase>None</DataBase>"), std::string::npos);
    EXPECT_NE(text.find("<PerpCorrection>0</PerpCorrection>"), std::string::npos);
    EXPECT_NE(text.find("<CalcMethod>2</CalcMethod>"), std::string::npos);
    EXPECT_EQ(text.find("<Ballast>"), std::string::npos); // empty table, no element

    // No ship file was copied into the Data folder, yet the survey opens: a DataBase of None
    // triggers no ship lookup.
    auto back = Open(temp.File("manual.kvx"), temp);
    EXPECT_EQ(back->MState, TProgramState::psManualImperial);
    EXPECT_TRUE(back->IsListCorrection);
    EXPECT_EQ(back->ShipName, "Sea & <Sky> 'A' \"B\""); // leading blanks do not survive
    EXPECT_EQ(back->Remarks, "line one\r\nline two");
    EXPECT_DOUBLE_EQ(back->LBP, 12.345);
    EXPECT_EQ(back->Survey1.Displ, 45678.123); // every digit typed
    EXPECT_EQ(back->Survey1.FwdPort, 31.0416667);
    EXPECT_EQ(back->Survey2.Density, 1.0254321);
    EXPECT_TRUE(back->tblBallast.empty());
}

TEST(SurveyFile, OpenedImperialSurveyTakesTheShipMetricKeepsTheFile)
{
    TTempFolder temp;
    temp.CopyShip("HandEditedShip.xml");
    temp.CopyShip("WorkedExample.xml");
    struct Case {
        TProgramState kind;
        const char* ship;
        double shipLbp;
        // When true, the opened values come from the ship file and overwrite what the survey file
        // saved. When false, the file's own values stand.
        bool takesShip; // imperial: particulars and options from the ship database
    } cases[] = {
        {TProgramState::psAutoImperial, "HandEditedShip.xml", 328.084, true},
        {TProgramState::psAutoMetric, "WorkedExample.xml", 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ship);
        TSurvey s(c.kind);
        s.PathToDB = temp.Data() + c.ship;
        s.InitNew();
        s.ShipName = "Renamed";
        s.LBP = 111;
        // The test picks whichever shape the ship does not have, so a shape read back from the
        // file can be told apart from the ship's.
        kelvara::TShipShape shipShape = s.ShipShape;
        kelvara::TShipShape otherShape = shipShape == kelvara::TShipShape::ssBoxShape
                                             ? kelvara::TShipShape::ssFinerShape
                                             : kelvara::TShipShape::ssBoxShape;
        s.ShipShape = otherShape;
        s.tblBallast.push_back({"Extra tank", 5, 1.0, 0, 0, {}, 0, 0, {}});
        s.SaveVoyage(temp.File("auto.kvx"));

        auto back = Open(temp.File("auto.kvx"), temp);
        EXPECT_EQ(back->ShipName, c.takesShip ? "Sea & Sky" : "Renamed");
        EXPECT_DOUBLE_EQ(back->LBP, c.takesShip ? c.shipLbp : 111);
        // The calculation engine's length must follow LBP, whichever source LBP came from.
        EXPECT_DOUBLE_EQ(back->calc->lbp, back->LBP);
        EXPECT_EQ(back->ShipShape, c.takesShip ? shipShape : otherShape);
        EXPECT_EQ(back->tblBallast.back().Tank, "Extra tank"); // rows come from the file
        // Both ships give 1.025, so table density alone does not tell the two paths apart.
        EXPECT_DOUBLE_EQ(back->TableDensity, 1.025);
    }
}

TEST(SurveyFile, ReadingRules)
{
    TTempFolder temp;
    temp.CopyShip("WorkedExample.xml");
    {
        SCOPED_TRACE("a later InitialSurvey overwrites an earlier one");
        // Each InitialSurvey element is applied in turn, so the last one wins.
        auto s = Open(DataPath("TwoInitialSurveys.kvx"), temp);
        EXPECT_EQ(s->Survey1.Date, "second");
        EXPECT_DOUBLE_EQ(s->Survey1.FuelOil, 123.5);
    }
    std::string good = ReadBytes(DataPath("WorkedExample.kvx"));
    {
        SCOPED_TRACE("UseBallastTable false or missing opens the same");
        std::string noFlag = good;
        // 45 is the length of the removed line: 4 blanks + 17 + 4 + 18 characters of tags and
        // value + 2 for CRLF. The resave still equals the original, so the writer restores the
        // flag by itself.
        noFlag.erase(noFlag.find("    <UseBallastTable>True</UseBallastTable>\r\n"), 45);
        WriteText(temp.File("noflag.kvx"), noFlag);
        EXPECT_EQ(Open(temp.File("noflag.kvx"), temp)->SaveVoyageToString(), good);
    }
    {
        SCOPED_TRACE("values are found anywhere, names in any case");
        std::string moved = good;
        // 27 is the length of "<LightShip>9700</LightShip>". The lowercase copy must still be
        // found.
        moved.replace(moved.find("<LightShip>9700</LightShip>"), 27, "<lightship>9700</lightship>");
        WriteText(temp.File("moved.kvx"), moved);
        EXPECT_DOUBLE_EQ(Open(temp.File("moved.kvx"), temp)->LightShip, 9700);
    }
}

TEST(SurveyFile, BrokenFilesCannotBeOpened)
{
    TTempFolder temp;
    temp.CopyShip("WorkedExample.xml");
    // Most failures share this message. The detail is kept separately in Reason(), not in what().
    auto cantLoad = [](const char* f) { return "Can't load file: " + DataPath(f); };
    struct Case {
        const char* file;
        std::string message;
        // For these cases what() only has to begin with the message (rfind at position 0), because
        // more detail follows it.
        bool prefixOnly;
    } cases[] = {
        {"MissingLightShip.kvx", cantLoad("MissingLightShip.kvx"), false},
        {"MissingSurveyValue.kvx", cantLoad("MissingSurveyValue.kvx"), false},
        {"BadFloat.kvx", cantLoad("BadFloat.kvx"), false},
        {"BadInteger.kvx", cantLoad("BadInteger.kvx"), false},
        {"BadOrdinal.kvx", cantLoad("BadOrdinal.kvx"), false},
        {"CommentInDraught.kvx", cantLoad("CommentInDraught.kvx"), false}, // never read as 4 m
        {"NotKelvara.kvx", cantLoad("NotKelvara.kvx"), false},
        {"Empty.kvx", "Unable to load the file: " + DataPath("Empty.kvx"), false},
        {"MissingShip.kvx", "Can't find file: " + temp.Data() + "Gone.xml", false},
        {"NotXml.kvx", "Invalid XML", true},
        {"JunkAfterRoot.kvx", "Invalid XML", true},
        {"NoSuchFile.kvx", "Cannot open file \"" + DataPath("NoSuchFile.kvx") + "\"", true},
    };
    // Why a file cannot be loaded: the reason the window shows below "Can't load file: ".
    const std::map<std::string, std::string> reasons = {
        {"MissingLightShip.kvx", "Element 'LightShip' not found"},
        {"BadFloat.kvx", "Cannot convert value to float (InitialSurvey/FuelOil: '1O0')"},
        {"CommentInDraught.kvx", "The value of InitialSurvey/FwdDraftPort holds a comment, not only text"},
        {"NotKelvara.kvx", "The file is not a Kelvara survey (Contents 'Marovin')"},
    };
    for (const Case& c : cases) {
        try {
            kelvara::OpenSurveyDocument(DataPath(c.file), temp.Data());
            // Reached only when nothing is thrown. An exception other than shell::Error escapes
            // the catch and fails the test on its own.
            ADD_FAILURE() << c.file << " opened";
        } catch (const shell::Error& e) {
            if (c.prefixOnly)
                EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.file << ": " << e.what();
            else
                EXPECT_EQ(e.what(), c.message) << c.file;
            // Reasons are checked only for the files listed in the map. The other cases check the
            // message alone.
            if (reasons.count(c.file)) {
                EXPECT_EQ(e.Reason(), reasons.at(c.file)) << c.file;
            }
        }
    }
}

TEST(SurveyFile, FailedReadChangesNothing)
{
    TTempFolder temp;
    temp.CopyShip("WorkedExample.xml");
    // The survey is open and calculated first, so a failed read has real state that it could
    // damage.
    auto s = Open(DataPath("WorkedExample.kvx"), temp);
    std::string before = s->SaveVoyageToString();
    // Both a value that cannot be converted and a missing value must throw before anything is
    // assigned. The comparison below proves the survey is unchanged.
    EXPECT_THROW(s->OpenVoyage(DataPath("BadFloat.kvx")), shell::Error);
    EXPECT_THROW(s->OpenVoyage(DataPath("MissingSurveyValue.kvx")), shell::Error);
    EXPECT_EQ(s->SaveVoyageToString(), before);
}

TEST(SurveyFile, ShipThatFailsToLoadFailsTheOpen)
{
    TTempFolder temp;
    // The Data folder's WorkedExample.xml is taken from ShipMissingLBP.xml, so the survey names a
    // ship file that exists but cannot be loaded.
    temp.CopyShip("ShipMissingLBP.xml", "WorkedExample.xml");
    EXPECT_THROW(kelvara::OpenSurveyDocument(DataPath("WorkedExample.kvx"), temp.Data()), shell::Error);
}

// A survey names its ship by a file name of the Data folder. Any other `DataBase` is refused
// before a file is looked at, also where the path would lead to a real ship.
TEST(SurveyFile, ShipNamesThatLeaveTheDataFolderAreRefused)
{
    TTempFolder temp;
    temp.CopyShip("WorkedExample.xml");
    const std::string survey = ReadBytes(DataPath("WorkedExample.kvx"));
    const std::string named = "<DataBase>WorkedExample.xml</DataBase>";
    // Guards the replace below: find would return npos, and replace would throw instead of failing
    // clearly.
    ASSERT_NE(survey.find(named), std::string::npos);
    auto refused = [](const std::string& name) {
        return "The survey's ship file \"" + name +
               "\" is not a file name of the Data folder: a survey reads its ship from the Data folder only.";
    };
    struct Case {
        std::string dataBase;
        std::string message; // empty: the survey opens
    } cases[] = {
        {"WorkedExample.xml", ""},
        {"Ship..xml", "Can't find file: " + temp.Data() + "Ship..xml"}, // dots inside a name are no folder
        {"../Data/WorkedExample.xml", refused("../Data/WorkedExample.xml")},
        {temp.Data() + "WorkedExample.xml", refused(temp.Data() + "WorkedExample.xml")},
        {"..\\Data\\WorkedExample.xml", refused("..\\Data\\WorkedExample.xml")},
        {"Sub/WorkedExample.xml", refused("Sub/WorkedExample.xml")},
        {"C:WorkedExample.xml", refused("C:WorkedExample.xml")},
        {"..", refused("..")},
        {".", refused(".")},
        {"", refused("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataBase);
        std::string text = survey;
        text.replace(text.find(named), named.size(), "<DataBase>" + c.dataBase + "</DataBase>");
        // The survey is written outside the Data folder, so only its DataBase name can lead back
        // to the ship.
        const std::string file = temp.Path() + "/survey.kvx";
        WriteText(file, text);
        try {
            auto s = kelvara::OpenSurveyDocument(file, temp.Data());
            EXPECT_EQ(c.message, "") << "opened";
            // A refused case that opened anyway fails above, because its message is not empty.
            EXPECT_EQ(s->PathToDB, temp.Data() + c.dataBase);
        } catch (const shell::Error& e) {
            // A case that should open but throws fails here, comparing the error with an empty
            // message.
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

// A folder, FIFO or other file that is not a regular file where the ship file should be is
// named as such, never taken for a missing file, and never opened (a FIFO would block).
TEST(SurveyFile, ShipThatIsNoRegularFileIsNamedSo)
{
    TTempFolder temp;
    const std::string ship = temp.Data() + "WorkedExample.xml";
    for (const char* kind : {"folder", "fifo"}) {
        SCOPED_TRACE(kind);
        // Clears what the previous kind left at that path, so each kind starts with nothing there.
        std::filesystem::remove_all(ship);
        if (std::string(kind) == "folder")
            std::filesystem::create_directory(ship);
        else
            ASSERT_EQ(mkfifo(ship.c_str(), 0600), 0);
        try {
            // The ship must be named as not a regular file before any open is tried. Opening a
            // FIFO with no writer would hang the test.
            kelvara::OpenSurveyDocument(DataPath("WorkedExample.kvx"), temp.Data());
            ADD_FAILURE() << "opened";
        } catch (const shell::Error& e) {
            // The folder and the FIFO get the same message, naming the full path in the Data
            // folder.
            EXPECT_EQ(e.what(), "Not a regular file: " + ship);
        }
    }
}
