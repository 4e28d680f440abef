/*
 * Turns text pasted from a spreadsheet into hydrostatic or ballast rows, and turns rows back into
 * tab-separated text. SplitLines first breaks the text into lines and picks one cell separator for
 * the whole text. It then skips the leading heading lines and keeps each line's 1-based number.
 * Parse chooses one decimal mark for all cells and has ReadRows check every line against a column
 * table. The public parsers map the column values onto row fields. Rows come back only when no
 * line has an error, so a paste is all or nothing. CheckDraftOrder reports neighbouring
 * hydrostatic rows that are equal or descending.
 */
#include "HydrostaticPaste.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace kelvara {

namespace {

// Caps the lines PasteErrorMessage lists; the remaining errors are only counted.
constexpr size_t kMaxReportedLines = 20;

// Numeric columns must read as numbers. Required columns must be non-empty, while optional ones
// may be empty or missing at the end of a line and then read as 0.
struct TColumn {
    const char* Name;
    bool Numeric;
    bool Required;
};

// This order is the cell order of both pasting and copying. The first five columns are required,
// so a hydrostatic line holds 5 to 8 cells.
constexpr TColumn kHydrostaticColumns[] = {
    {"Draft", true, true},       {"Displacement", true, true}, {"TPC", true, true},
    {"MCT", true, true},         {"LCF", true, true},          {"FwdPPDist", true, false},
    {"AftPPDist", true, false},  {"MidPPDist", true, false},
};

constexpr TColumn kBallastColumns[] = {
    {"Tank", false, true},
    {"Capacity", true, true},
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Removes the spaces spreadsheets put between digit groups in some locales: no-break
// space (C2 A0) and narrow no-break space (E2 80 AF). A Unicode minus (E2 88 92) becomes "-".
std::string NormaliseNumberText(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    // A matched sequence advances i by one less than its length, because the loop's own ++i skips
    // the last byte.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 2, "\xC2\xA0") == 0) {
            i += 1;
        } else if (s.compare(i, 3, "\xE2\x80\xAF") == 0) {
            i += 2;
        } else if (s.compare(i, 3, "\xE2\x88\x92") == 0) {
            out += '-';
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a number whose decimal mark is `decimal`; the other of "." and "," may group the
// integer digits in threes. Anything else (units, words, "inf", "nan", an overflow) fails.
std::optional<double> ReadNumber(std::string_view cell, char decimal)
{
    const char group = decimal == '.' ? ',' : '.';
    std::string s = NormaliseNumberText(cell);
    std::string plain; // the number as from_chars reads it
    size_t i = 0;
    // A '+' is dropped rather than copied, because std::from_chars does not accept a leading plus
    // sign.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-')
            plain += '-';
        ++i;
    }
    // Integer part, with optional grouping: 1 to 3 digits, then groups of exactly 3.
    size_t digitsInGroup = 0, integerDigits = 0;
    bool grouped = false;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            plain += s[i];
            ++digitsInGroup;
            ++integerDigits;
        } else if (s[i] == group) {
            // With '.' as decimal, "1,234,567" passes. ",123" fails here with no digits before the
            // comma. "1234,567" fails here because 4 digits precede the first group mark.
            if (digitsInGroup == 0 || (grouped ? digitsInGroup != 3 : digitsInGroup > 3))
                return std::nullopt;
            grouped = true;
            digitsInGroup = 0;
        } else {
            break;
        }
    }
    // The last group must also hold exactly 3 digits, so "12,34" is rejected rather than read as
    // 1234.
    if (grouped && digitsInGroup != 3)
        return std::nullopt;
    size_t fractionDigits = 0;
    if (i < s.size() && s[i] == decimal) {
        plain += '.';
        for (++i; i < s.size() && IsDigit(s[i]); ++i, ++fractionDigits)
            plain += s[i];
    }
    // A bare sign or a lone decimal mark has no digits and fails, but ".5" and "5." have digits
    // and go on to be parsed.
    if (integerDigits + fractionDigits == 0)
        return std::nullopt;
    // An exponent must carry at least one digit, so "1e" and "1e+" fail.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            plain += s[i++];
        size_t expDigits = 0;
        for (; i < s.size() && IsDigit(s[i]); ++i, ++expDigits)
            plain += s[i];
        if (expDigits == 0)
            return std::nullopt;
    }
    // Any trailing text, such as the " m" in "12 m", rejects the whole cell.
    if (i != s.size())
        return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // The range error from "1e400", a partial read and a non-finite result all count as not a
    // number.
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool LooksNumeric(std::string_view cell)
{
    // A cell counts as numeric under either decimal mark. This test is used only to tell heading
    // lines from data lines.
    return ReadNumber(cell, '.') || ReadNumber(cell, ',');
}

struct TLine {
    // Number is the 1-based position of the raw line in the pasted text. Blank and heading lines
    // are counted too, so errors name the line as the user sees it.
    int Number = 0;
    std::vector<std::string> Cells;
};

enum class TSeparator { Tab, Semicolon, Blanks };

std::vector<std::string> SplitCells(std::string_view line, TSeparator separator)
{
    std::vector<std::string> cells;
    // Runs of blanks form one separator, so this mode never yields empty cells. A tank name with a
    // space, as in "Fore Peak 120", becomes three cells.
    if (separator == TSeparator::Blanks) {
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && IsBlank(line[i]))
                ++i;
            size_t start = i;
            while (i < line.size() && !IsBlank(line[i]))
                ++i;
            if (i > start)
                cells.emplace_back(line.substr(start, i - start));
        }
        return cells;
    }
    const char sep = separator == TSeparator::Tab ? '\t' : ';';
    size_t start = 0;
    while (true) {
        size_t end = line.find(sep, start);
        // When there is no further separator, substr with npos takes the rest of the line.
        std::string_view cell = Trim(line.substr(start, end == std::string_view::npos ? end : end - start));
        // A cell quoted by a CSV writer.
        if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
            cell = Trim(cell.substr(1, cell.size() - 2));
        cells.emplace_back(cell);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    // Empty cells at the end of a line are the spreadsheet's unused columns.
    while (!cells.empty() && cells.back().empty())
        cells.pop_back();
    return cells;
}

std::vector<TLine> SplitLines(std::string_view text, int& headerLines, const TColumn* columns, size_t columnCount)
{
    std::vector<std::string_view> raw;
    size_t start = 0;
    // Looping to text.size() keeps a last line that has no line break. "\r\n" counts as one break
    // and a lone '\r' or '\n' as one each. For example, "a\r\nb" gives "a" and "b".
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            raw.push_back(text.substr(start, i - start));
            if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    TSeparator separator = TSeparator::Blanks;
    // The separator is chosen once for the whole text. A single tab anywhere, even in a heading,
    // makes every line tab-split; only a text with no tab and no semicolon splits on blanks.
    if (std::any_of(raw.begin(), raw.end(), [](std::string_view l) { return l.find('\t') != l.npos; }))
        separator = TSeparator::Tab;
    else if (std::any_of(raw.begin(), raw.end(), [](std::string_view l) { return l.find(';') != l.npos; }))
        separator = TSeparator::Semicolon;

    std::vector<TLine> lines;
    headerLines = 0;
    bool inHeader = true;
    for (size_t n = 0; n < raw.size(); ++n) {
        std::vector<std::string> cells = SplitCells(raw[n], separator);
        // Blank lines are skipped anywhere in the text, but they still advance n, so later line
        // numbers stay true.
        if (cells.empty())
            continue;
        if (inHeader) {
            // A heading line has no number where the table expects one ("Draft [m]",
            // "T.P.C.", a line of units); the first line that has one starts the rows.
            bool anyNumber = false;
            // Only numeric columns within the expected count are tested. "Tank Capacity" is
            // therefore a heading, while "Aft 120" starts the ballast rows. Once inHeader is
            // false, later heading-like lines are read as data and fail.
            for (size_t c = 0; c < cells.size() && c < columnCount; ++c)
                anyNumber = anyNumber || (columns[c].Numeric && LooksNumeric(cells[c]));
            if (!anyNumber) {
                ++headerLines;
                continue;
            }
            inHeader = false;
        }
        lines.push_back({static_cast<int>(n + 1), std::move(cells)});
    }
    return lines;
}

struct TParsedRow {
    std::vector<double> Numbers;    // by column; 0 where a text column or an empty optional cell
    std::vector<std::string> Texts; // by column
};

// Reads every line with one decimal mark; bad lines go to errors.
std::vector<TParsedRow> ReadRows(const std::vector<TLine>& lines, const TColumn* columns, size_t columnCount,
                                 char decimal, std::vector<TPasteLineError>& errors)
{
    // Required columns number 5 for hydrostatics and 2 for ballast. The count gives the lower
    // bound of a line's cell count.
    size_t required = 0;
    for (size_t c = 0; c < columnCount; ++c)
        required += columns[c].Required ? 1 : 0;
    std::vector<TParsedRow> rows;
    for (const TLine& line : lines) {
        // At the row limit, one error names the first line beyond it and the lines after it are
        // not read.
        if (rows.size() == kMaxPastedRows) {
            errors.push_back({line.Number, "more than " + std::to_string(kMaxPastedRows) + " rows"});
            break;
        }
        if (line.Cells.size() < required || line.Cells.size() > columnCount) {
            // For example, a hydrostatic line of 4 cells reports "expected 5 to 8 values, found
            // 4", and a ballast line reports "expected 2 values".
            std::string expected = required == columnCount
                                       ? std::to_string(columnCount)
                                       : std::to_string(required) + " to " + std::to_string(columnCount);
            errors.push_back({line.Number, "expected " + expected + " values, found " +
                                               std::to_string(line.Cells.size())});
            continue;
        }
        TParsedRow row;
        row.Numbers.assign(columnCount, 0.0);
        row.Texts.assign(columnCount, std::string());
        std::string reason;
        // Reading stops at the first bad cell, so each line reports a single reason.
        for (size_t c = 0; c < columnCount && reason.empty(); ++c) {
            // A missing trailing optional column is treated like an empty cell and reads as 0.
            const std::string cell = c < line.Cells.size() ? line.Cells[c] : std::string();
            row.Texts[c] = cell;
            if (cell.empty()) {
                if (columns[c].Required)
                    reason = std::string(columns[c].Name) + " is empty";
                continue;
            }
            // Text columns keep only their string in Texts; their entry in Numbers stays 0.
            if (!columns[c].Numeric)
                continue;
            if (std::optional<double> v = ReadNumber(cell, decimal))
                row.Numbers[c] = *v;
            else
                reason = std::string(columns[c].Name) + ": \"" + cell + "\" is not a number";
        }
        if (!reason.empty())
            errors.push_back({line.Number, reason});
        else
            rows.push_back(std::move(row));
    }
    return rows;
}

struct TParsed {
    std::vector<TParsedRow> Rows;
    std::vector<TPasteLineError> Errors;
    int HeaderLines = 0;
    char DecimalMark = '.';
};

TParsed Parse(std::string_view text, const TColumn* columns, size_t columnCount)
{
    TParsed result;
    std::vector<TLine> lines = SplitLines(text, result.HeaderLines, columns, columnCount);

    // The decimal mark of the whole text. A cell holding both marks settles it (the later
    // one is decimal). Otherwise the reading with fewer bad lines wins; on a tie a text
    // with commas and no points reads "," (so "1,025" is 1.025, not 1025), else ".".
    int votesPoint = 0, votesComma = 0;
    bool anyPoint = false, anyComma = false;
    for (const TLine& line : lines) {
        for (size_t c = 0; c < line.Cells.size() && c < columnCount; ++c) {
            if (!columns[c].Numeric)
                continue;
            const std::string& cell = line.Cells[c];
            // rfind finds the last mark in the cell. "1,234.5" has the point after the comma and
            // votes '.', while "1.234,5" votes ','.
            size_t point = cell.rfind('.'), comma = cell.rfind(',');
            anyPoint = anyPoint || point != std::string::npos;
            anyComma = anyComma || comma != std::string::npos;
            if (point != std::string::npos && comma != std::string::npos)
                ++(point > comma ? votesPoint : votesComma);
        }
    }
    char preferred = '.';
    if (votesPoint != votesComma)
        preferred = votesPoint > votesComma ? '.' : ',';
    else if (anyComma && !anyPoint)
        preferred = ',';
    const char other = preferred == '.' ? ',' : '.';

    std::vector<TPasteLineError> errorsPreferred, errorsOther;
    // If the preferred mark reads every line cleanly, the other mark is never tried.
    std::vector<TParsedRow> rowsPreferred = ReadRows(lines, columns, columnCount, preferred, errorsPreferred);
    if (errorsPreferred.empty()) {
        result.Rows = std::move(rowsPreferred);
        result.DecimalMark = preferred;
        return result;
    }
    std::vector<TParsedRow> rowsOther = ReadRows(lines, columns, columnCount, other, errorsOther);
    // On equal error counts the preferred reading is kept and its errors are the ones reported.
    bool takeOther = errorsOther.size() < errorsPreferred.size();
    result.DecimalMark = takeOther ? other : preferred;
    result.Errors = takeOther ? std::move(errorsOther) : std::move(errorsPreferred);
    // Errors are empty only when the other reading was taken and was clean. Whenever errors are
    // reported, Rows therefore stays empty.
    if (result.Errors.empty())
        result.Rows = std::move(rowsOther);
    return result;
}

std::string NumberText(double v)
{
    char buffer[64];
    // to_chars without a format writes the shortest text that reads back to the same double. An
    // empty string is returned if it fails.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// A text cell on one line of its own: tabs and line breaks would split it.
std::string CellText(const std::string& s)
{
    std::string out = s;
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return out;
}

} // namespace

THydrostaticPaste ParseHydrostaticPaste(std::string_view text)
{
    TParsed parsed = Parse(text, kHydrostaticColumns, std::size(kHydrostaticColumns));
    THydrostaticPaste result;
    result.Errors = std::move(parsed.Errors);
    result.HeaderLines = parsed.HeaderLines;
    result.DecimalMark = parsed.DecimalMark;
    for (const TParsedRow& p : parsed.Rows) {
        THydrostaticRow r;
        // Indices follow the order of kHydrostaticColumns; optional columns that were absent
        // arrive as 0.
        r.Draft = p.Numbers[0];
        r.Displacement = p.Numbers[1];
        r.TPC = p.Numbers[2];
        r.MCT = p.Numbers[3];
        r.LCF = p.Numbers[4];
        r.FwdPPDist = p.Numbers[5];
        r.AftPPDist = p.Numbers[6];
        r.MidPPDist = p.Numbers[7];
        result.Rows.push_back(r);
    }
    return result;
}

TBallastPaste ParseBallastPaste(std::string_view text)
{
    TParsed parsed = Parse(text, kBallastColumns, std::size(kBallastColumns));
    TBallastPaste result;
    result.Errors = std::move(parsed.Errors);
    result.HeaderLines = parsed.HeaderLines;
    result.DecimalMark = parsed.DecimalMark;
    for (const TParsedRow& p : parsed.Rows) {
        TShipBallastRow r;
        // The tank name is the cell as split, trimmed of surrounding blanks and of one pair of CSV
        // quotes under tab or semicolon separators.
        r.Tank = p.Texts[0];
        r.Capacity = p.Numbers[1];
        result.Rows.push_back(r);
    }
    return result;
}

std::string PasteErrorMessage(const std::vector<TPasteLineError>& errors)
{
    // An empty error list gives an empty message.
    if (errors.empty())
        return {};
    std::string text = "Nothing was pasted. These lines cannot be read:";
    // With 25 errors, lines for the first 20 are listed, followed by "... and 5 more.".
    size_t shown = std::min(errors.size(), kMaxReportedLines);
    for (size_t i = 0; i < shown; ++i)
        text += "\n\rLine " + std::to_string(errors[i].Line) + ": " + errors[i].Reason;
    if (errors.size() > shown)
        text += "\n\r... and " + std::to_string(errors.size() - shown) + " more.";
    return text;
}

std::string CopyHydrostaticRows(const std::vector<THydrostaticRow>& rows, bool withHeader)
{
    std::string text;
    if (withHeader) {
        // The heading uses the column names. It has no number in a numeric column, so pasting the
        // copied text back treats it as a heading line.
        for (size_t c = 0; c < std::size(kHydrostaticColumns); ++c)
            text += (c ? "\t" : "") + std::string(kHydrostaticColumns[c].Name);
        text += '\n';
    }
    for (const THydrostaticRow& r : rows) {
        for (double v : {r.Draft, r.Displacement, r.TPC, r.MCT, r.LCF, r.FwdPPDist, r.AftPPDist, r.MidPPDist})
            text += NumberText(v) + '\t';
        text.back() = '\n';
    }
    return text;
}

std::string CopyBallastRows(const std::vector<TShipBallastRow>& rows, bool withHeader)
{
    std::string text = withHeader ? "Tank\tCapacity\n" : "";
    for (const TShipBallastRow& r : rows)
        text += CellText(r.Tank) + '\t' + NumberText(r.Capacity) + '\n';
    return text;
}

std::vector<TDraftOrderProblem> CheckDraftOrder(const std::vector<THydrostaticRow>& rows)
{
    std::vector<TDraftOrderProblem> problems;
    // Only neighbouring rows are compared, starting at 1, so an empty or single-row table reports
    // nothing. For draughts 2, 2.00000001 and 1.5, row 1 is EqualDraft and row 2 is OutOfOrder.
    for (size_t i = 1; i < rows.size(); ++i) {
        double d = rows[i].Draft, previous = rows[i - 1].Draft;
        TDraftOrderProblem p;
        // Row indices are 0-based here; DraftOrderText adds 1 when showing them.
        p.Row = i;
        p.PreviousRow = i - 1;
        p.Draft = d;
        p.PreviousDraft = previous;
        if (std::fabs(d - previous) < 1e-7) {
            p.Kind = TDraftOrderProblem::TKind::EqualDraft;
            problems.push_back(p);
        } else if (d < previous) {
            p.Kind = TDraftOrderProblem::TKind::OutOfOrder;
            problems.push_back(p);
        }
    }
    return problems;
}

std::string DraftOrderText(const std::vector<TDraftOrderProblem>& problems)
{
    std::string text;
    for (const TDraftOrderProblem& p : problems) {
        if (!text.empty())
            text += '\n';
        // The draughts are shown with the same shortest round-trip text used for copying.
        text += "Row " + std::to_string(p.Row + 1) + ": draft " + NumberText(p.Draft);
        if (p.Kind == TDraftOrderProblem::TKind::EqualDraft)
            text += " equals row " + std::to_string(p.PreviousRow + 1) + ".";
        else
            text += " is below row " + std::to_string(p.PreviousRow + 1) + " (" + NumberText(p.PreviousDraft) + ").";
    }
    return text;
}

} // namespace kelvara
