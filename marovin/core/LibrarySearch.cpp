#include "LibrarySearch.h"

#include "marovin/core/RouteFields.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace marovin {

namespace {

// The small letter of a capital below U+0800; any other code point as it is.
char32_t FoldCodePoint(char32_t c)
{
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c | 1; // capitals on the even code points
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c + 1 : c; // capitals on the odd code points
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return c + 0x20;
    if (c == 0x386)
        return 0x3AC;
    if (c >= 0x388 && c <= 0x38A)
        return c + 0x25;
    if (c == 0x38C)
        return 0x3CC;
    if (c == 0x38E || c == 0x38F)
        return c + 0x3F;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;
    return c;
}

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Orders the keyed rows: by key, then by library index, so that equal keys keep their
// library order in both directions.
template <class Key>
std::vector<int> OrderOf(std::vector<std::pair<Key, int>> keyed, bool descending)
{
    if (descending)
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            if (b.first < a.first)
                return true;
            if (a.first < b.first)
                return false;
            return a.second < b.second;
        });
    else
        std::sort(keyed.begin(), keyed.end());
    std::vector<int> order(keyed.size());
    for (size_t i = 0; i < keyed.size(); ++i)
        order[i] = keyed[i].second;
    return order;
}

// The field whose value orders a column: the grid forms of the position order by the
// position itself, not by their text ("01° 30.000' S" must come before "01° 00.000' N").
const shell::TField<TLibraryWaypoint>* SortField(std::string_view column)
{
    if (column == "colCalcLatitude")
        column = "colLatitude";
    else if (column == "colCalcLongitude")
        column = "colLongitude";
    for (const auto& f : LibraryWaypointFields())
        if (f.Control == column)
            return &f;
    return nullptr;
}

} // namespace

std::string FoldCase(std::string_view utf8)
{
    std::string out;
    out.resize(utf8.size()); // a folded letter takes as many bytes as the capital
    size_t o = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out[o++] = static_cast<char>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF && i + 1 < utf8.size() && IsContinuation(static_cast<unsigned char>(utf8[i + 1]))) {
            const char32_t c = FoldCodePoint((char32_t(b & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            out[o++] = static_cast<char>(0xC0 | (c >> 6));
            out[o++] = static_cast<char>(0x80 | (c & 0x3F));
            i += 2;
            continue;
        }
        out[o++] = utf8[i++];
    }
    out.resize(o);
    return out;
}

std::vector<int> LibrarySortOrder(const std::vector<TLibraryWaypoint>& library, std::string_view column,
                                  bool descending)
{
    const int count = static_cast<int>(library.size());
    const shell::TField<TLibraryWaypoint>* field = SortField(column);
    if (!field) {
        std::vector<int> order(library.size());
        std::iota(order.begin(), order.end(), 0);
        return order;
    }
    if (field->Kind == shell::TFieldKind::Text) {
        std::vector<std::pair<std::string, int>> keyed;
        keyed.reserve(library.size());
        for (int i = 0; i < count; ++i)
            keyed.emplace_back(FoldCase(shell::AsText(field->Get(library[static_cast<size_t>(i)]))), i);
        return OrderOf(std::move(keyed), descending);
    }
    std::vector<std::pair<double, int>> keyed;
    keyed.reserve(library.size());
    for (int i = 0; i < count; ++i) {
        const shell::TFieldValue v = field->Get(library[static_cast<size_t>(i)]);
        const double value = shell::AsDouble(v);
        // A value that is missing or not a number sorts first; NaN would break the order.
        keyed.emplace_back(shell::IsEmpty(v) || std::isnan(value) ? -std::numeric_limits<double>::infinity() : value,
                           i);
    }
    return OrderOf(std::move(keyed), descending);
}

TLibrarySearch::TLibrarySearch(const std::vector<TLibraryWaypoint>& library)
{
    size_t size = 0;
    for (const TLibraryWaypoint& wp : library)
        size += wp.WpName.size() + wp.Description.size() + 2;
    std::string raw;
    raw.reserve(size);
    ends_.reserve(library.size());
    for (const TLibraryWaypoint& wp : library) {
        raw += wp.WpName;
        raw += '\0';
        raw += wp.Description;
        raw += '\0';
        ends_.push_back(raw.size());
    }
    // Folding keeps every byte count and every '\0' (a broken sequence is copied byte by
    // byte), so the offsets of the raw text are those of the folded one.
    texts_ = FoldCase(raw);
}

std::vector<int> TLibrarySearch::Match(std::string_view text) const
{
    std::vector<int> rows;
    if (text.empty()) {
        rows.resize(ends_.size());
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }
    const std::string needle = FoldCase(text);
    if (needle.find('\0') != std::string::npos)
        return rows;
    const std::string_view all(texts_);
    // One pass over all texts; a match belongs to the waypoint whose texts end after it.
    // Matches come in text order, so that waypoint is found by walking on from the last
    // one (a match lies before the last end, so the walk stops inside the table).
    size_t waypoint = 0;
    for (size_t at = all.find(needle); at != std::string_view::npos; at = all.find(needle, at)) {
        while (ends_[waypoint] <= at)
            ++waypoint;
        rows.push_back(static_cast<int>(waypoint));
        at = ends_[waypoint]; // on to the next waypoint
    }
    return rows;
}

std::vector<int> FilterLibrary(const std::vector<TLibraryWaypoint>& library, std::string_view text)
{
    return TLibrarySearch(library).Match(text);
}

} // namespace marovin
