// The library grid's sort and search: rows ordered by value, stable in both directions,
// and the waypoints a typed text finds in names and descriptions, in any case.
#include "marovin/core/LibrarySearch.h"

#include <gtest/gtest.h>

#include <limits>

using namespace marovin;

namespace {

std::vector<TLibraryWaypoint> Library()
{
    // WpId, name, latitude, longitude, description; the library's own (WpId) order.
    return {
        {1, "Bravo", -1.5, -2.25, "buoy"},
        {2, "alpha", 3, 4, "Off the Île de Sein"},
        {3, "Charlie", 1, 2, "light"},
        {4, "ÎLE VIERGE", -1.5, 179.5, "Phare"},
        {5, "Delta", 0.5, -179.5, ""},
    };
}

TEST(LibrarySearch, SortsByValueAndKeepsEqualValuesInLibraryOrder)
{
    struct TCase {
        const char* Column;
        bool Descending;
        std::vector<int> Order;
    };
    const TCase cases[] = {
        {"colWpId", false, {0, 1, 2, 3, 4}},
        {"colWpId", true, {4, 3, 2, 1, 0}},
        // Text ignores case: "alpha" before "Bravo".
        {"colWpName", false, {1, 0, 2, 4, 3}},
        {"colWpName", true, {3, 4, 2, 0, 1}},
        // The grid's position texts sort south to north, west to east, not as text
        // ("01° 30.000' S" is south of "00° 30.000' N"); equal latitudes keep their order.
        {"colCalcLatitude", false, {0, 3, 4, 2, 1}},
        {"colCalcLatitude", true, {1, 2, 4, 0, 3}},
        {"colLatitude", false, {0, 3, 4, 2, 1}},
        {"colCalcLongitude", false, {4, 0, 2, 1, 3}},
        {"colLongitude", true, {3, 1, 2, 0, 4}},
        {"colDescription", false, {4, 0, 2, 1, 3}},
        {"colNoSuchColumn", true, {0, 1, 2, 3, 4}},
    };
    const std::vector<TLibraryWaypoint> library = Library();
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Column) + (c.Descending ? " descending" : ""));
        EXPECT_EQ(LibrarySortOrder(library, c.Column, c.Descending), c.Order);
    }
    EXPECT_TRUE(LibrarySortOrder({}, "colWpName", false).empty());
}

// A position that is not a number (a damaged library) sorts first instead of breaking the
// order of the others.
TEST(LibrarySearch, PositionThatIsNotANumberSortsFirst)
{
    std::vector<TLibraryWaypoint> library = Library();
    library[2].Latitude = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(LibrarySortOrder(library, "colCalcLatitude", false), (std::vector<int>{2, 0, 3, 4, 1}));
}

TEST(LibrarySearch, FindsNameOrDescriptionInAnyCase)
{
    struct TCase {
        const char* Text;
        std::vector<int> Rows;
    };
    const TCase cases[] = {
        {"", {0, 1, 2, 3, 4}},
        {"ALPHA", {1}},         // name, other case
        {"harl", {2}},          // inside a name
        {"BUOY", {0}},          // description only
        {"île", {1, 3}},        // UTF-8 capitals and small letters alike
        {"ÎLE", {1, 3}},
        {"ile", {}},            // an accent is a letter of its own
        {"a", {0, 1, 2, 3, 4}}, // every waypoint once, though some hold it twice
        {"PHARE", {3}},         // a description, other case
        {"de sein", {1}},
        {"zulu", {}},
    };
    const std::vector<TLibraryWaypoint> library = Library();
    const TLibrarySearch search(library);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(search.Match(c.Text), c.Rows);
        EXPECT_EQ(FilterLibrary(library, c.Text), c.Rows);
    }
    EXPECT_EQ(search.Match(std::string_view("Sein\0", 5)), std::vector<int>{});
    EXPECT_TRUE(TLibrarySearch({}).Match("a").empty());
}

TEST(LibrarySearch, FoldCaseKeepsLengthAndBrokenText)
{
    EXPECT_EQ(FoldCase("ÎLE Ÿ ŁÓDŹ ΑΘΗΝΑ МОСКВА Ёж"), "île ÿ łódź αθηνα москва ёж");
    EXPECT_EQ(FoldCase("×ß"), "×ß"); // no capitals
    // A cut sequence and a stray byte stay as they are.
    EXPECT_EQ(FoldCase(std::string_view("A\xC3\0B\xFF", 5)), std::string("a\xC3\0b\xFF", 5));
}

} // namespace
