// The rules the new-ship wizard and the ship tables editor share below their windows.

#include "kelvara/core/ShipRules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvara {
namespace {

TEST(ShipRules, NamesThatCannotNameAShipFile)
{
    struct TCase {
        const char* Name;
        const char* Found; // what the message names; empty: the name is fine
    } cases[] = {
        {"Ocean Star", ""},
        {"  Ocean Star  ", ""}, // the blanks at the ends are trimmed, not refused
        {"M.V. Øresund", ""},
        {"M/V Star", "\"/\""},
        {"Back\\slash", "\"\\\""},
        {"Star: II", "\":\""},
        {"What?", "\"?\""},
        {"Tab\tin the middle", "a control character"},
        {"Bell\x07Ring", "a control character"},
        {"Bell\x07", ""}, // a control character at an end is trimmed like a blank
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string problem = ShipFileNameProblem(c.Name);
        if (!*c.Found) {
            EXPECT_EQ(problem, "");
            continue;
        }
        EXPECT_NE(problem.find("cannot name its ship file: it contains " + std::string(c.Found) + "."),
                  std::string::npos)
            << problem;
    }
    EXPECT_EQ(NewShipFilePath("/data/", "  Ocean Star \t"), "/data/Ocean Star.xml");
}

TEST(ShipRules, ParticularsStoredTrimmedAndAbsolute)
{
    TDM dm;
    StoreParticulars(dm, {" Ocean Star ", -120, -5000, -1.025}, 1, MctTypeOf(false, true), 1);
    ASSERT_EQ(dm.tblParticulars.size(), 1u);
    ASSERT_EQ(dm.tblOptions.size(), 1u);
    EXPECT_EQ(dm.tblParticulars[0].ShipName, "Ocean Star");
    EXPECT_EQ(dm.tblParticulars[0].LBP, 120);
    EXPECT_EQ(dm.tblParticulars[0].LightShip, 5000);
    EXPECT_EQ(dm.tblOptions[0].TableDensity, 1.025);
    EXPECT_EQ(dm.tblOptions[0].MctType, 2);
    EXPECT_EQ(dm.tblOptions[0].ShipShape, 1);
    EXPECT_EQ(dm.tblOptions[0].LcfType, 1);
    EXPECT_EQ(MctTypeOf(true, false), 0);
    EXPECT_EQ(MctTypeOf(true, true), 1);
}

} // namespace
} // namespace kelvara
