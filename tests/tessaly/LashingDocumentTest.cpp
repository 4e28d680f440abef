/*
 * Tests the .tyx voyage files of both methods: saving new documents against golden files, opening
 * and resaving byte for byte, round trips of unusual cells, and the exact error each broken file
 * raises. A broken file must also leave the document it was opened into unchanged. The tests also
 * cover OpenLashingDocument, which chooses the document class from the file header and wraps
 * failures inside OpenVoyage in TOpenError. The last tests check report values looked up by name
 * and the rows FillReportTable builds. TempDir gives each test its own scratch folder, and Data
 * points at the checked-in files.
 */
#include "tessaly/core/LashingAdvance.h"
#include "tessaly/core/LashingAlternative.h"
#include "tessaly/core/LashingBase.h"

#include "shell/core/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tessaly;
namespace fs = std::filesystem;

namespace {

// Root of the checked-in test files, set by the build through ORVANEL_TEST_DATA.
const std::string Data = std::string(ORVANEL_TEST_DATA) + "/tessaly/";

// Reads in binary mode so that line endings are compared as written.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates a scratch folder on construction and deletes it, with its contents, on destruction, so
// every exit from a test cleans up.
class TempDir {
public:
    TempDir()
    {
        // The process id and the test name keep folders apart between concurrent test runs and
        // between tests.
        path_ = fs::temp_directory_path() / ("tessaly-test-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

TEST(LashingDocument, NewDocumentsMatchTheGoldenFiles)
{
    TempDir dir;
    for (TCalcMethod method : {TCalcMethod::Advanced, TCalcMethod::Alternative}) {
        // A new document of either method, set up as the program shows it, must save exactly as
        // its golden file.
        std::unique_ptr<TLashingDocument> d = CreateLashingDocument(method);
        d->SetupUI();
        const std::string golden = Data + (method == TCalcMethod::Advanced ? "new-advanced.tyx" : "new-alternative.tyx");
        const std::string out = dir.File("new.tyx");
        d->SaveVoyage(out);
        EXPECT_EQ(ReadBytes(out), ReadBytes(golden)) << golden;
        // VoyageText must equal the saved bytes, so the text can be compared without writing a
        // file.
        EXPECT_EQ(d->VoyageText(), ReadBytes(golden)) << golden;
    }
}

TEST(LashingDocument, CompleteDocumentsSurviveOpenAndSaveByteForByte)
{
    for (const char* name : {"good/advanced-complete.tyx", "good/alternative-complete.tyx"}) {
        std::unique_ptr<TLashingDocument> d = OpenLashingDocument(Data + name);
        // Opening and rendering again must reproduce every byte, number formatting and text
        // escaping included.
        EXPECT_EQ(d->VoyageText(), ReadBytes(Data + name)) << name;
    }
    std::unique_ptr<TLashingDocument> d = OpenLashingDocument(Data + "good/advanced-complete.tyx");
    ASSERT_EQ(d->CalcMethod(), TCalcMethod::Advanced);
    const TParticulars& p = d->Particulars;
    EXPECT_EQ(p.ShipName, "MV Orvanel Star");
    EXPECT_EQ(p.CargoName, "Transformer & cradle");
    EXPECT_EQ(p.ShipGM, 2);
    EXPECT_EQ(p.ShipBreadth, 20);
    EXPECT_EQ(p.StableArm, 0.8);
    EXPECT_EQ(p.VertPosition, 0);
    EXPECT_EQ(p.Remarks, "Checked at Antwerp");
    // The cast is valid because the method was asserted Advanced just above.
    const auto& rows = static_cast<TAdvancedDocument&>(*d).Lashings;
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2].Position, "STBD->FWD");
    EXPECT_EQ(rows[2].LeverArm, 0.5);
    EXPECT_EQ(rows[3].MSL, 60.0);
}

TEST(LashingDocument, ListIndexesAndUnsetCellsRoundTrip)
{
    TempDir dir;
    TAlternativeDocument d;
    d.SetupUI();
    // VertPosition and LongPosition are list indexes; -1 means nothing selected and must survive
    // the trip.
    d.Particulars.VertPosition = 3;  // "Lower Hold"
    d.Particulars.LongPosition = -1; // no selection
    d.Particulars.FrictionCoef = 0;
    d.Particulars.RestrictedArea = true;
    // A newline, XML special characters and quotes must come back unchanged.
    d.Particulars.Remarks = "two\nlines <&> \"quoted\"";
    d.Lashings[0].VertPos = "";           // the list's empty entry
    // Unset cells are written with defaults, so after reading they hold PORT, the default type and
    // 0.
    d.Lashings[1].VertPos = std::nullopt; // no value: written as PORT
    d.Lashings[1].Type = std::nullopt;    // no value: written as the default type
    d.Lashings[1].MSL = std::nullopt;
    // CSFy is never written, so it reads back as no value, while Fy is stored and comes back as 0.
    d.Lashings[2].CSFy = 12.5; // not stored
    d.Lashings[2].MSL = 123.4567;
    // Values with more than six significant digits must keep every digit through save and open.
    d.Particulars.CargoMass = 45678.123; // typed with more than six digits
    d.Particulars.ShipGM = -1.2345678;
    d.SaveVoyage(dir.File("a.tyx"));

    TAlternativeDocument back;
    back.OpenVoyage(dir.File("a.tyx"));
    EXPECT_EQ(back.Particulars.VertPosition, 3);
    EXPECT_EQ(back.Particulars.LongPosition, -1);
    EXPECT_EQ(back.Particulars.FrictionCoef, 0);
    EXPECT_TRUE(back.Particulars.RestrictedArea);
    EXPECT_EQ(back.Particulars.Remarks, d.Particulars.Remarks);
    EXPECT_EQ(back.Lashings[0].VertPos, "");
    EXPECT_EQ(back.Lashings[1].VertPos, "PORT");
    EXPECT_EQ(back.Lashings[1].Type, "Class 1 chain");
    EXPECT_EQ(back.Lashings[1].MSL, 0.0);
    EXPECT_EQ(back.Lashings[2].Fy, 0.0);
    EXPECT_EQ(back.Lashings[2].CSFy, std::nullopt);
    EXPECT_EQ(back.Lashings[2].MSL, 123.4567);
    EXPECT_EQ(back.Particulars.CargoMass, 45678.123);
    EXPECT_EQ(back.Particulars.ShipGM, -1.2345678);
}

// Coefficients stored in a file are those of the inputs they were last calculated with:
// read as stored, then replaced by the calculation after the open, or cleared (0, as in a
// new document) when it cannot run.
TEST(LashingDocument, StoredCoefficientsGiveWayToTheCalculationAfterOpening)
{
    TempDir dir;
    TAlternativeDocument d;
    d.SetupUI();
    d.Lashings[0].Fy = 0.25; // as last calculated with other inputs
    d.Lashings[0].Fx = 0.75;
    d.SaveVoyage(dir.File("a.tyx"));

    TAlternativeDocument opened;
    opened.OpenVoyage(dir.File("a.tyx"));
    // OpenVoyage takes the stored coefficients as they are and does not recalculate them.
    EXPECT_EQ(opened.Lashings[0].Fy, 0.25);
    EXPECT_EQ(opened.Lashings[0].Fx, 0.75);
    EXPECT_EQ(opened.Lashings[0].CSFy, std::nullopt);
    // CalculateAll fails on all-zero particulars and resets the computed columns to 0, including
    // CSFy, which was unset.
    EXPECT_FALSE(opened.CalculateAll()); // particulars all 0
    EXPECT_EQ(opened.Lashings[0].Fy, 0.0);
    EXPECT_EQ(opened.Lashings[0].Fx, 0.0);
    EXPECT_EQ(opened.Lashings[0].CSFy, 0.0);

    opened.Particulars = {};
    // Setting these ten particulars to 1 is enough for the calculation to run.
    for (double TParticulars::*f : {&TParticulars::ShipLength, &TParticulars::ShipBreadth, &TParticulars::ShipSpeed,
                                    &TParticulars::ShipGM, &TParticulars::CargoMass, &TParticulars::CargoLength,
                                    &TParticulars::CargoWidth, &TParticulars::CargoHeight, &TParticulars::TippingArm,
                                    &TParticulars::StableArm})
        opened.Particulars.*f = 1;
    ASSERT_TRUE(opened.CalculateAll());
    EXPECT_NEAR(*opened.Lashings[0].Fy, GetFy(40, 30, 0.3), 1e-15);
    // CSFy is MSL / 1.35 times the transverse coefficient: 90 / 1.35 × GetFy(40, 30, 0.3).
    EXPECT_NEAR(*opened.Lashings[0].CSFy, 90 / 1.35 * GetFy(40, 30, 0.3), 1e-12);
}

TEST(LashingDocument, UnusualButReadableDocuments)
{
    // Fewer rows than Lashing elements: the extra ones are ignored.
    TAdvancedDocument fewer;
    fewer.OpenVoyage(Data + "good/count-below-lashings.tyx");
    // LashingsCount decides the row count when it is smaller than the number of Lashing elements.
    EXPECT_EQ(fewer.RowCount(), 2);

    // Particulars outside their groups, names in another case.
    TAdvancedDocument loose;
    // Particulars are found by name in any case, even outside their group elements.
    loose.OpenVoyage(Data + "good/ungrouped.tyx");
    EXPECT_EQ(loose.Particulars.ShipLength, 100);
    EXPECT_EQ(loose.Particulars.Remarks, "Checked at Antwerp");
    EXPECT_EQ(loose.RowCount(), 5);

    // A position outside the list is kept and counts nowhere.
    TAdvancedDocument odd;
    odd.OpenVoyage(Data + "good/odd-position.tyx");
    EXPECT_EQ(odd.Lashings[0].Position, "MIDSHIPS");
    // The same document with only row 0 moved to PORT shows how much that row would add.
    TAdvancedDocument reference = odd;
    reference.Lashings[0].Position = "PORT";
    ASSERT_TRUE(odd.CalculateAll());
    ASSERT_TRUE(reference.CalculateAll());
    // The difference is that row's full contribution, so MIDSHIPS added nothing to port sliding or
    // port tipping.
    EXPECT_NEAR(reference.Balance.PortSliding - odd.Balance.PortSliding, 60 * GetFValue(40, 0.3), 1e-9);
    EXPECT_NEAR(reference.Balance.PortTipping - odd.Balance.PortTipping, 60, 1e-9);
    // The unknown position is kept and saved again unchanged.
    EXPECT_NE(odd.VoyageText().find("<Position>MIDSHIPS</Position>"), std::string::npos);
}

TEST(LashingDocument, BrokenDocumentsFailWithAClearErrorAndChangeNothing)
{
    // Each broken file must raise a shell::Error whose message contains this text. Conversion
    // errors name the group, the element and the raw value, and an overflowing float such as 1E999
    // is rejected like text.
    struct Case { const char* file; std::string message; } cases[] = {
        {"empty.tyx", "Unable to load the file: " + Data + "broken/empty.tyx"},
        {"declaration-only.tyx", "Unable to load the file: " + Data + "broken/declaration-only.tyx"},
        {"malformed.tyx", "Invalid XML"},
        {"junk-after-root.tyx", "Invalid XML"},
        {"missing-shiplength.tyx", "Element 'ShipLength' not found"},
        {"bad-float.tyx", "Cannot convert value to float (CargoParticulars/CargoMass: 'ten')"},
        {"infinite-float.tyx", "Cannot convert value to float (CargoParticulars/CargoMass: '1E999')"},
        {"bad-integer.tyx", "'x3' is not a valid integer value (CargoParticulars/FrictionCoef)"},
        {"bad-bool.tyx", "Cannot convert value to bool (General/RestrictedArea: 'maybe')"},
        {"list-index-out-of-range.tyx", "Invalid VertPosition: 4 (expected -1 to 3)"},
        {"count-above-lashings.tyx", "LashingsCount is 6 but the file holds 5 Lashing elements"},
        {"negative-count.tyx", "Invalid LashingsCount: -1"},
        {"lashing-missing-msl.tyx", "Element 'MSL' not found (Lashing 2, element MSL)"},
        {"missing-file.tyx", "Cannot open file"},
    };
    for (const Case& c : cases) {
        TAdvancedDocument d;
        d.SetupUI();
        d.Particulars.ShipName = "kept";
        // The document as it was before the open. Any failed open must leave it exactly like this.
        const std::string before = d.VoyageText();
        try {
            d.OpenVoyage(Data + "broken/" + c.file);
            ADD_FAILURE() << c.file << " opened";
        } catch (const shell::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.file << ": " << e.what();
        }
        // A failed open changes nothing, not even fields read before the error.
        EXPECT_EQ(d.VoyageText(), before) << c.file;
    }

    TAlternativeDocument alt;
    // An unreadable angle in an alternative row fails the same way.
    EXPECT_THROW(alt.OpenVoyage(Data + "broken/lashing-bad-angle.tyx"), shell::Error);
}

TEST(LashingDocument, OpenChoosesTheMethodFromTheHeader)
{
    // The CalcMethod value in the header chooses the document class.
    EXPECT_EQ(OpenLashingDocument(Data + "new-advanced.tyx")->CalcMethod(), TCalcMethod::Advanced);
    EXPECT_EQ(OpenLashingDocument(Data + "new-alternative.tyx")->CalcMethod(), TCalcMethod::Alternative);

    struct Case { const char* file; std::string message; } cases[] = {
        {"not-tessaly.tyx", "The file is not a Tessaly document: "},
        {"unknown-method.tyx", "Unknown calculation method \"advanced\""},
        {"missing-calcmethod.tyx", "Element 'CalcMethod' not found"},
        {"empty.tyx", "Unable to load the file: "},
    };
    // These files fail before any document is opened, so they must raise a plain shell::Error and
    // never TOpenError.
    for (const Case& c : cases) {
        try {
            OpenLashingDocument(Data + "broken/" + c.file);
            ADD_FAILURE() << c.file << " opened";
        } catch (const TOpenError& e) {
            ADD_FAILURE() << c.file << " failed in OpenVoyage: " << e.what();
        } catch (const shell::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.file << ": " << e.what();
        }
    }

    // A failure inside OpenVoyage is the program's "Can't load file: " with the reason.
    const std::string path = Data + "broken/count-above-lashings.tyx";
    try {
        OpenLashingDocument(path);
        ADD_FAILURE() << "opened";
    } catch (const TOpenError& e) {
        // The message names only the path, and Reason() keeps the cause from OpenVoyage.
        EXPECT_EQ(std::string(e.what()), "Can't load file: " + path);
        EXPECT_EQ(e.Reason(), "LashingsCount is 6 but the file holds 5 Lashing elements");
    }
}

TEST(LashingDocument, SaveFailureLeavesTheTargetAlone)
{
    TAdvancedDocument d;
    d.SetupUI();
    // An unwritable folder fails the save with a shell::Error.
    EXPECT_THROW(d.SaveVoyage("/nonexistent-folder/x.tyx"), shell::Error);

    TempDir dir;
    const std::string target = dir.File("keep.tyx");
    std::ofstream(target) << "old";
    // A NaN cannot be written, so the save fails after the target already exists.
    d.Particulars.ShipLength = std::nan(""); // cannot be stored
    EXPECT_THROW(d.SaveVoyage(target), shell::Error);
    // The failed save must leave the old content of the target in place.
    EXPECT_EQ(ReadBytes(target), "old");
}

TEST(LashingReport, ValuesByNameWithoutRegardToCase)
{
    const std::vector<std::string>& names = ReportValueNames();
    // The list of report names is fixed at 35 entries, from VesselName to Remarks.
    ASSERT_EQ(names.size(), 35u);
    EXPECT_EQ(names.front(), "VesselName");
    EXPECT_EQ(names[5], "BGM");
    EXPECT_EQ(names.back(), "Remarks");

    std::unique_ptr<TLashingDocument> d = OpenLashingDocument(Data + "good/advanced-complete.tyx");
    // Before a calculation the results are zeros and empty texts.
    EXPECT_EQ(d->ReportValue("Fy")->Text, "0.00 kN");
    EXPECT_EQ(d->ReportValue("PortSlidingResult")->Text, "");
    ASSERT_TRUE(d->CalculateAll());

    // The names are deliberately written in mixed case, because the lookup ignores case. Each
    // value is text with its unit and formatting applied.
    struct Case { const char* name; const char* text; } cases[] = {
        {"vesselname", "MV Orvanel Star"}, {"LENGTH", "100.00 m"}, {"Breadth", "20.00 m"},
        {"Gm", "2.00 m"}, {"Speed", "15.00 kt"}, {"BGM", "10.00"}, {"CargoSpec", "Transformer & cradle"},
        {"Vertical", "Deck High"}, {"Longitudinal", "0.5"}, {"Friction", "0.3"},
        {"CargoMass", "10.00 t"}, {"CargoHeight", "3.00 m"}, {"CargoTippingArm", "1.20 m"},
        {"CargoStableArm", "0.80 m"}, {"ay", "7.97 m/s2"}, {"Fx", "42.50 kN"}, {"fz", "43.00 kN"},
        {"PortTipping", "258.48"}, {"FwdSliding", "46.53"}, {"AftSlidingResult", "O.K."},
        {"Remarks", "Checked at Antwerp"},
    };
    for (const Case& c : cases) {
        const std::optional<shell::TReportValue> v = d->ReportValue(c.name);
        ASSERT_TRUE(v) << c.name;
        EXPECT_EQ(v->Text, c.text) << c.name;
        // All of these, numbers included, are returned as text.
        EXPECT_FALSE(v->IsNumber) << c.name;
    }
    for (const std::string& name : names)
        EXPECT_TRUE(d->ReportValue(name)) << name;
    // cf appears in the result lines but is no report name, so the lookup returns no value.
    EXPECT_FALSE(d->ReportValue("cf"));
    EXPECT_FALSE(d->ReportValue("WindForceX"));

    // No GM: BGM is the number 0, not a text; nothing selected shows an empty list text.
    d->Particulars.ShipGM = 0;
    d->Particulars.VertPosition = -1;
    // With GM 0 the value is the number 0 instead of a formatted text.
    EXPECT_EQ(*d->ReportValue("bgm"), shell::TReportValue::Num(0));
    // An unselected list shows an empty text.
    EXPECT_EQ(d->ReportValue("Vertical")->Text, "");
}

TEST(LashingReport, TableRowsWithDefaultsForEmptyCells)
{
    TAdvancedDocument adv;
    adv.SetupUI();
    adv.Lashings.resize(2);
    // A default-constructed row shows how FillReportTable fills unset cells.
    adv.Lashings[1] = TAdvancedLashing{};
    using V = shell::TReportValue;
    shell::TReportDataset t = adv.FillReportTable();
    EXPECT_EQ(t.UserName, "frxDBDataset");
    EXPECT_EQ(t.Fields, (std::vector<std::string>{"Type", "Position", "Number", "MSL", "VerticalAngle", "LeverArm"}));
    ASSERT_EQ(t.Rows.size(), 2u);
    EXPECT_EQ(t.Rows[0], (std::vector<V>{V::Str("Class 1 chain"), V::Str("PORT"), V::Num(1), V::Num(90), V::Num(40),
                                         V::Num(1)}));
    // Unset cells appear as the default type, PORT and zeros.
    EXPECT_EQ(t.Rows[1], (std::vector<V>{V::Str("Class 1 chain"), V::Str("PORT"), V::Num(0), V::Num(0), V::Num(0),
                                         V::Num(0)}));

    TAlternativeDocument alt;
    alt.SetupUI();
    alt.Lashings.resize(3);
    alt.Lashings[1] = TAlternativeLashing{};
    // An empty side stays an empty string and is not replaced by PORT.
    alt.Lashings[2].VertPos = "";
    alt.Lashings[2].HorizPos = "AFT";
    alt.Lashings[2].CSFy = 57.5;
    t = alt.FillReportTable();
    EXPECT_EQ(t.Fields, (std::vector<std::string>{"mtType", "mtMSL", "mtAlpha", "mtVertPos", "mtBeta", "mtHorizPos",
                                                  "mtC", "mtFy", "mtCSFy", "mtFx", "mtCSFx"}));
    ASSERT_EQ(t.Rows.size(), 3u);
    EXPECT_EQ(t.Rows[0], (std::vector<V>{V::Str("Class 1 chain"), V::Num(90), V::Num(40), V::Str("STBD"), V::Num(30),
                                         V::Str("FWD"), V::Num(1), V::Num(0), V::Num(0), V::Num(0), V::Num(0)}));
    EXPECT_EQ(t.Rows[1], (std::vector<V>{V::Str("Class 1 chain"), V::Num(0), V::Num(0), V::Str("PORT"), V::Num(0),
                                         V::Str("FWD"), V::Num(0), V::Num(0), V::Num(0), V::Num(0), V::Num(0)}));
    EXPECT_EQ(t.Rows[2][3], V::Str(""));
    EXPECT_EQ(t.Rows[2][5], V::Str("AFT"));
    // A stored CSFy goes into the table as it is, without being recalculated.
    EXPECT_EQ(t.Rows[2][8], V::Num(57.5));
}

} // namespace
