#pragma once
// The library grid's order and search, without the window: the row order for a sorted
// column and the waypoints a typed text finds. Both return indexes into `tblLibrary`;
// the table itself keeps its WpId order.

#include "marovin/core/RoutePlan.h"

#include <string>
#include <string_view>
#include <vector>

namespace marovin {

// The text in one case for comparing: capitals of ASCII, Latin-1, Latin Extended-A,
// Greek and Cyrillic become small letters ("Île" -> "île"); every other byte, broken
// UTF-8 included, is kept as it is.
std::string FoldCase(std::string_view utf8);

// The grid's rows sorted by a column (its control name, "colWpName"): indexes into the
// library, stable (waypoints of equal values keep their library order in either
// direction). Numbers and positions sort by value, the positions' grid forms
// ("colCalcLatitude") by the position they show: south to north, west to east. Texts
// sort without regard to case. An unknown column gives the library order.
std::vector<int> LibrarySortOrder(const std::vector<TLibraryWaypoint>& library, std::string_view column,
                                  bool descending);

// The library's names and descriptions in one case, prepared once per library so that
// a search as one types reads them without folding them again.
class TLibrarySearch {
public:
    explicit TLibrarySearch(const std::vector<TLibraryWaypoint>& library);

    // Indexes, in library order, of the waypoints whose name or description holds the
    // text in any case; every index for an empty text.
    std::vector<int> Match(std::string_view text) const;

private:
    // Each waypoint's folded name and description, each followed by a '\0' (which a
    // typed text never holds, so no match runs from one text into the next).
    std::string texts_;
    std::vector<size_t> ends_; // per waypoint: the offset just after its description's '\0'
};

// TLibrarySearch(library).Match(text), for a single search.
std::vector<int> FilterLibrary(const std::vector<TLibraryWaypoint>& library, std::string_view text);

} // namespace marovin
