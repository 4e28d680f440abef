// The ship database: loading (order, renumbering, reading rules), byte-exact saving, broken files.

#include "kelvara/core/DataModule.h"

#include "shell/core/Error.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using kelvara::TDM;
using kelvara_test::DataPath;
using kelvara_test::ReadBytes;

TEST(DataModule, HandEditedShipLoadsSortedAndRenumbered)
{
    TDM dm;
    dm.FillAllTables(DataPath("HandEditedShip.xml"));
    ASSERT_EQ(dm.tblParticulars.size(), 1u);
    EXPECT_EQ(dm.tblParticulars[0].ShipName, "Sea & Sky"); // entity decoded, blanks trimmed
    EXPECT_DOUBLE_EQ(dm.tblParticulars[0].LBP, 328.084);   // found as "lbp"
    ASSERT_EQ(dm.tblHydrostatic.size(), 3u);
    // File order 19.685, 13.123, 16.404 (IDs 7, 3, 9): renumbered 1, 2, 3 in file order,
    // then held in ascending draught order.
    EXPECT_DOUBLE_EQ(dm.tblHydrostatic[0].Draft, 13.123);
    EXPECT_EQ(dm.tblHydrostatic[0].HydrostaticID, 2);
    EXPECT_DOUBLE_EQ(dm.tblHydrostatic[1].Draft, 16.404);
    EXPECT_EQ(dm.tblHydrostatic[1].HydrostaticID, 3);
    EXPECT_DOUBLE_EQ(dm.tblHydrostatic[2].Draft, 19.685);
    EXPECT_EQ(dm.tblHydrostatic[2].HydrostaticID, 1);
    ASSERT_EQ(dm.tblballast.size(), 2u);
    EXPECT_EQ(dm.tblballast[0].Tank, "No.2 DB"); // ballast keeps file order
    EXPECT_EQ(dm.tblballast[0].BallastID, 1);
    EXPECT_EQ(dm.tblballast[1].Tank, "");
    ASSERT_EQ(dm.tblOptions.size(), 1u);
    EXPECT_DOUBLE_EQ(dm.tblOptions[0].TableDensity, 1.025); // "1,025"
    EXPECT_EQ(dm.tblOptions[0].MctType, 2);
    EXPECT_FALSE(dm.IsMetric());
}

TEST(DataModule, SaveIsByteExact)
{
    struct Case {
        const char* source;
        const char* expected;
    } cases[] = {
        {"WorkedExample.xml", "WorkedExample.xml"},          // a file the program wrote itself
        {"HandEditedShip.xml", "HandEditedShip.expected.xml"}, // sorted, renumbered, every leaf
        // A name whose text looks like a character reference ("&#1;") is saved as text.
        {"ShipNameLiteralReference.xml", "ShipNameLiteralReference.xml"},
        // A value no text of 15 digits holds is saved as the value its 15 digits read back
        // as, and a second save keeps the bytes of the first.
        {"ShipHugeTableDensity.xml", "ShipHugeTableDensity.expected.xml"},
        {"ShipHugeTableDensity.expected.xml", "ShipHugeTableDensity.expected.xml"},
    };
    for (const Case& c : cases) {
        TDM dm;
        dm.FillAllTables(DataPath(c.source));
        EXPECT_EQ(dm.SaveAllTablesToString(), ReadBytes(DataPath(c.expected))) << c.source;
    }
}

TEST(DataModule, SaveWritesTheFileAndEmptyTablesWriteNoRecords)
{
    kelvara_test::TTempFolder temp;
    TDM dm;
    dm.tblParticulars.push_back({1, "Empty", 120, 5000});
    dm.SaveAllTables(temp.File("empty.xml"));
    std::string text = ReadBytes(temp.File("empty.xml"));
    EXPECT_EQ(text.find("<Hydrostatic>"), std::string::npos);
    EXPECT_EQ(text.find("<Ballast>"), std::string::npos);
    EXPECT_NE(text.find("<TableDensity>1.025</TableDensity>"), std::string::npos);

    TDM back;
    back.FillAllTables(temp.File("empty.xml"));
    EXPECT_TRUE(back.tblHydrostatic.empty());
    EXPECT_TRUE(back.tblballast.empty());
    EXPECT_EQ(back.tblParticulars.at(0).ShipName, "Empty");
}

// Values typed with more than six significant digits come back as typed.
TEST(DataModule, TypedValuesReadBackWithEveryDigit)
{
    kelvara_test::TTempFolder temp;
    TDM dm;
    dm.tblParticulars.push_back({1, "Precise", 182.3456789, 12345.678});
    kelvara::THydrostaticRow row;
    row.Draft = 10.0123;
    row.Displacement = 45678.123;
    row.TPC = 52.123456;
    row.MCT = 612.3456;
    row.LCF = -3.1234567;
    dm.tblHydrostatic.push_back(row);
    dm.SaveAllTables(temp.File("precise.xml"));

    TDM back;
    back.FillAllTables(temp.File("precise.xml"));
    EXPECT_EQ(back.tblParticulars.at(0).LBP, 182.3456789);
    EXPECT_EQ(back.tblParticulars.at(0).LightShip, 12345.678);
    const kelvara::THydrostaticRow& r = back.tblHydrostatic.at(0);
    EXPECT_EQ(r.Displacement, 45678.123);
    EXPECT_EQ(r.TPC, 52.123456);
    EXPECT_EQ(r.MCT, 612.3456);
    EXPECT_EQ(r.LCF, -3.1234567);
}

TEST(DataModule, EqualDraughtsKeepTheirOrder)
{
    TDM dm;
    for (int id : {1, 2, 3}) {
        kelvara::THydrostaticRow r;
        r.HydrostaticID = id;
        r.Draft = id == 2 ? 1.0 : 2.0;
        dm.InsertHydrostatic(r);
    }
    ASSERT_EQ(dm.tblHydrostatic.size(), 3u);
    EXPECT_EQ(dm.tblHydrostatic[0].HydrostaticID, 2);
    EXPECT_EQ(dm.tblHydrostatic[1].HydrostaticID, 1);
    EXPECT_EQ(dm.tblHydrostatic[2].HydrostaticID, 3);
}

TEST(DataModule, BrokenShipFilesFailWithAClearMessage)
{
    struct Case {
        const char* file;
        std::string message; // the start of the error text
    } cases[] = {
        {"ShipMissingLBP.xml", "Element 'LBP' not found"},
        {"ShipBadFloat.xml", "Cannot convert value to float"},
        {"ShipBadInteger.xml", "'0.5' is not a valid integer value"},
        {"ShipEmpty.xml", "Unable to load the file: " + DataPath("ShipEmpty.xml")},
        {"NotXml.kvx", "Invalid XML"},
        {"NoSuchShip.xml", "Cannot open file \"" + DataPath("NoSuchShip.xml") + "\""},
        // Options outside their ordinals would make a survey compute in the wrong units.
        {"ShipBadShipShape.xml", "Invalid value of 'ShipShape' in the ship file " + DataPath("ShipBadShipShape.xml") + ": 2"},
        {"ShipBadMctType.xml", "Invalid value of 'MctType' in the ship file " + DataPath("ShipBadMctType.xml") + ": 4"},
        {"ShipBadLcfType.xml", "Invalid value of 'LcfType' in the ship file " + DataPath("ShipBadLcfType.xml") + ": -1"},
        // Text that is not XML is refused whole, not read up to the bad character.
        {"ShipNameNul.xml", "Invalid XML in \"" + DataPath("ShipNameNul.xml") +
                                "\": character reference &#0; is not allowed in element ShipName"},
        {"ShipJunkAfterRoot.xml", "Invalid XML in \"" + DataPath("ShipJunkAfterRoot.xml") +
                                      "\": text outside the root element"},
    };
    for (const Case& c : cases) {
        TDM dm;
        try {
            dm.FillAllTables(DataPath(c.file));
            ADD_FAILURE() << c.file << " loaded";
        } catch (const shell::Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.file << ": " << e.what();
        }
    }
}

TEST(DataModule, FailedSaveLeavesTheOldFile)
{
    kelvara_test::TTempFolder temp;
    temp.CopyShip("WorkedExample.xml");
    std::string path = temp.Data() + "WorkedExample.xml";
    TDM dm;
    dm.FillAllTables(path);
    dm.tblHydrostatic[0].TPC = std::numeric_limits<double>::infinity();
    EXPECT_THROW(dm.SaveAllTables(path), shell::Error);
    EXPECT_EQ(ReadBytes(path), ReadBytes(DataPath("WorkedExample.xml")));
}
