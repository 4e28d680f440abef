// Pasting hydrostatic and ballast rows from a spreadsheet, copying them back, and the
// draught-order check of a hydrostatic table.

#include "kelvara/core/HydrostaticPaste.h"

#include <gtest/gtest.h>

#include <vector>

using kelvara::THydrostaticRow;

namespace {

// Tests how ParseHydrostaticPaste turns pasted text into hydrostatic rows, and how it reports the
// header lines it skipped and the decimal mark it settled on. A paste with any unreadable line
// yields no rows, only one error per bad line. PasteErrorMessage joins those errors into one
// message, and CopyHydrostaticRows writes rows as tab-separated text that parses back to the same
// values. ParseBallastPaste and CopyBallastRows do the same for tank name and capacity pairs, and
// CheckDraftOrder with DraftOrderText flags drafts that do not rise from row to row. Values
// flattens a row's eight numbers in column order, so whole rows compare in one EXPECT_EQ.
std::vector<double> Values(const THydrostaticRow& r)
{
    return {r.Draft, r.Displacement, r.TPC, r.MCT, r.LCF, r.FwdPPDist, r.AftPPDist, r.MidPPDist};
}

} // namespace

TEST(HydrostaticPaste, ReadsTheLayoutsOfSpreadsheetsAndDocuments)
{
    using V = std::vector<std::vector<double>>;
    // The tab, semicolon and blank-separated layouts carry the same numbers, so dot-decimal and
    // comma-decimal texts are checked against one expectation.
    const V twoRows = {{2, 1000.5, 10.25, 120, 51.5, 1.5, -2, 0.25}, {3, 12345.75, 11, 125, 51.25, 1.5, -2, 0.25}};
    // Lines with only five cells come back with 0 in the three PP distance columns.
    const V fiveColumns = {{2, 1000.5, 10.25, 120, 51.5, 0, 0, 0}, {3, 1500, 11, 125, 51.25, 0, 0, 0}};
    // Each case fixes the rows, the number of header lines skipped and the decimal mark the parser
    // should infer. In the semicolon case "12.345,75" reads as 12345.75 because the comma is the
    // decimal mark there and the dot groups thousands. In the case whose name says commas are read
    // only as decimal marks, "1,000" comes back as 1, not one thousand.
    struct Case {
        const char* name;
        const char* text;
        V rows;
        int headerLines;
        char decimal;
    } cases[] = {
        {"tabs with header", "Draft\tDispl\tTPC\tMCT\tLCF\tFwd\tAft\tMid\n"
                             "2\t1000.5\t10.25\t120\t51.5\t1.5\t-2\t0.25\n"
                             "3\t12,345.75\t11\t125\t51.25\t1.5\t-2\t0.25\n",
         twoRows, 1, '.'},
        {"semicolons with decimal commas and quotes, CRLF, header and units line",
         "Draft;Displacement;TPC;MCT;LCF;FwdPPDist;AftPPDist;MidPPDist\r\n[m];[t];[t/cm];[tm/cm];[m];[m];[m];[m]\r\n"
         "2;1000,5;10,25;120;51,5;1,5;-2;0,25\r\n\"3\";\"12.345,75\";11;125;51,25;1,5;\xE2\x88\x92"
         "2;0,25\r\n",
         twoRows, 2, ','},
        {"tabs with decimal commas, no header, trailing empty cells",
         "2\t1000,5\t10,25\t120\t51,5\t1,5\t-2\t0,25\t\t\n3\t12\xC2\xA0"
         "345,75\t11\t125\t51,25\t1,5\t-2\t0,25\n",
         twoRows, 0, ','},
        {"blanks, five columns, blank lines", "\n  2   1000.5  10.25  120  51.5\n\n3 1.5e3 11 125 51.25\n\n", fiveColumns, 0,
         '.'},
        {"optional cells left empty", "2;1000,5;10,25;120;51,5;;;\n3;1500;11;125;51,25\n", fiveColumns, 0, ','},
        {"commas only read as decimal marks", "2,0\t1,000\t10\t120\t51\n", {{2, 1, 10, 120, 51, 0, 0, 0}}, 0, ','},
        {"nothing", "\n\r\n", {}, 0, '.'},
    };
    for (const Case& c : cases) {
        kelvara::THydrostaticPaste paste = kelvara::ParseHydrostaticPaste(c.text);
        // Printing PasteErrorMessage makes a failing case show which line the parser refused.
        EXPECT_TRUE(paste.Errors.empty()) << c.name << ": " << kelvara::PasteErrorMessage(paste.Errors);
        V rows;
        for (const THydrostaticRow& r : paste.Rows)
            rows.push_back(Values(r));
        EXPECT_EQ(rows, c.rows) << c.name;
        EXPECT_EQ(paste.HeaderLines, c.headerLines) << c.name;
        EXPECT_EQ(paste.DecimalMark, c.decimal) << c.name;
    }
}

TEST(HydrostaticPaste, ABadLineIsNamedAndNothingIsTaken)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<kelvara::TPasteLineError> errors;
    } cases[] = {
        {"a word in a number", "Draft\tDispl\tTPC\tMCT\tLCF\n2\t1000\t10\t120\t51\n3\t15OO\t11\t125\t51\n",
         {{3, "Displacement: \"15OO\" is not a number"}}},
        {"a unit in a cell", "2;1000;10;120;51\n\n3 m;1500;11;125;51\n", {{3, "Draft: \"3 m\" is not a number"}}},
        {"too few values", "2\t1000\t10\t120\t51\n3\t1500\t11\n", {{2, "expected 5 to 8 values, found 3"}}},
        {"too many values", "2;1000;10;120;51;0;0;0;9\n", {{1, "expected 5 to 8 values, found 9"}}},
        {"a required value empty", "2\t\t10\t120\t51\n", {{1, "Displacement is empty"}}},
        {"not finite", "2 1000 10 120 51\n3 inf 11 125 51\n4 1e999 12 130 51\n5 nan 13 135 51\n",
         {{2, "Displacement: \"inf\" is not a number"},
          {3, "Displacement: \"1e999\" is not a number"},
          {4, "Displacement: \"nan\" is not a number"}}},
        {"grouping that is not in threes", "2.5\t1,00\t10\t120\t51\n", {{1, "Displacement: \"1,00\" is not a number"}}},
        {"marks mixed across lines", "2.5\t1000.5\t10\t120\t51\n3,5\t1500,5\t11\t125\t51\n",
         {{2, "Draft: \"3,5\" is not a number"}}},
    };
    for (const Case& c : cases) {
        kelvara::THydrostaticPaste paste = kelvara::ParseHydrostaticPaste(c.text);
        EXPECT_TRUE(paste.Rows.empty()) << c.name;
        // ASSERT stops the case before the loop below indexes past a shorter error list.
        ASSERT_EQ(paste.Errors.size(), c.errors.size()) << c.name << ": " << kelvara::PasteErrorMessage(paste.Errors);
        for (size_t i = 0; i < c.errors.size(); ++i) {
            EXPECT_EQ(paste.Errors[i].Line, c.errors[i].Line) << c.name;
            EXPECT_EQ(paste.Errors[i].Reason, c.errors[i].Reason) << c.name;
        }
    }
}

// An empty list gives an empty message. Otherwise a lead sentence is followed by one "Line N:
// reason" entry per error, each preceded by "\n\r". With 23 errors the message ends by counting 3
// more, so 20 entries are written out in full.
TEST(HydrostaticPaste, ErrorMessageNamesTheLines)
{
    EXPECT_EQ(kelvara::PasteErrorMessage({}), "");
    EXPECT_EQ(kelvara::PasteErrorMessage({{3, "Draft is empty"}, {7, "expected 5 to 8 values, found 2"}}),
              "Nothing was pasted. These lines cannot be read:\n\rLine 3: Draft is empty\n\r"
              "Line 7: expected 5 to 8 values, found 2");
    std::vector<kelvara::TPasteLineError> many(23, {1, "x"});
    std::string message = kelvara::PasteErrorMessage(many);
    EXPECT_NE(message.find("\n\r... and 3 more."), std::string::npos) << message;
}

// The loop writes kMaxPastedRows + 1 data lines, one over the limit. The whole paste is refused
// with a single error naming that first excess line.
TEST(HydrostaticPaste, TooManyRowsAreRefused)
{
    std::string text;
    for (size_t i = 0; i <= kelvara::kMaxPastedRows; ++i)
        text += "1 2 3 4 5\n";
    kelvara::THydrostaticPaste paste = kelvara::ParseHydrostaticPaste(text);
    EXPECT_TRUE(paste.Rows.empty());
    ASSERT_EQ(paste.Errors.size(), 1u);
    EXPECT_EQ(paste.Errors[0].Line, static_cast<int>(kelvara::kMaxPastedRows + 1));
}

// Copying writes each value with enough digits to read back exactly: 0.1 + 0.2 appears as
// 0.30000000000000004, 1e-5 as 1e-05, and 1.0/3 with 16 digits. The leading 0 of each initializer
// is not among the eight values written or compared.
TEST(HydrostaticPaste, CopyThenPasteGivesTheSameRows)
{
    std::vector<THydrostaticRow> rows = {
        {0, 0.1, 123.456789012345, 0.1 + 0.2, 1e-5, -51.25, 3.5, -2.75, 1.0 / 3},
        {0, 9.1, 98765.4321, 25, 180, 48, 0, 0, 0},
    };
    std::string copied = kelvara::CopyHydrostaticRows(rows, false);
    EXPECT_EQ(copied.substr(0, copied.find('\n') + 1),
              "0.1\t123.456789012345\t0.30000000000000004\t1e-05\t-51.25\t3.5\t-2.75\t0.3333333333333333\n");
    // With and without a header line, parsing the copy returns the same rows, and the header
    // counts as one skipped line.
    for (bool header : {false, true}) {
        kelvara::THydrostaticPaste back = kelvara::ParseHydrostaticPaste(kelvara::CopyHydrostaticRows(rows, header));
        ASSERT_EQ(back.Rows.size(), rows.size()) << header;
        EXPECT_EQ(back.HeaderLines, header ? 1 : 0);
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(Values(back.Rows[i]), Values(rows[i])) << header << " row " << i;
    }
    // With no rows and a header, the copy holds only the tab-separated column names.
    EXPECT_EQ(kelvara::CopyHydrostaticRows({}, true),
              "Draft\tDisplacement\tTPC\tMCT\tLCF\tFwdPPDist\tAftPPDist\tMidPPDist\n");
}

// The ballast header line is skipped, "1.234,5" reads as 1234.5 with the comma as the decimal
// mark, and tank names keep their spaces and punctuation. A row with an empty tank name or a
// capacity that is not a number is an error, and as with hydrostatic rows any error leaves Rows
// empty.
TEST(HydrostaticPaste, BallastRows)
{
    kelvara::TBallastPaste paste = kelvara::ParseBallastPaste("Tank;Capacity [m3]\nNo.1 DB (P);1.234,5\nFore Peak;85\n");
    EXPECT_TRUE(paste.Errors.empty()) << kelvara::PasteErrorMessage(paste.Errors);
    EXPECT_EQ(paste.HeaderLines, 1);
    ASSERT_EQ(paste.Rows.size(), 2u);
    EXPECT_EQ(paste.Rows[0].Tank, "No.1 DB (P)");
    EXPECT_DOUBLE_EQ(paste.Rows[0].Capacity, 1234.5);
    EXPECT_EQ(paste.Rows[1].Tank, "Fore Peak");

    kelvara::TBallastPaste bad = kelvara::ParseBallastPaste("A\t100\n\t50\nC\tfull\n");
    EXPECT_TRUE(bad.Rows.empty());
    ASSERT_EQ(bad.Errors.size(), 2u);
    EXPECT_EQ(bad.Errors[0].Line, 2);
    EXPECT_EQ(bad.Errors[0].Reason, "Tank is empty");
    EXPECT_EQ(bad.Errors[1].Line, 3);

    // On copy, the tab inside this tank name is written as a space, so the name cannot split into
    // two cells.
    std::vector<kelvara::TShipBallastRow> rows = {{0, "Tank\twith tab", 100.5}};
    EXPECT_EQ(kelvara::CopyBallastRows(rows, true), "Tank\tCapacity\nTank with tab\t100.5\n");
}

// CheckDraftOrder compares each row only with the row before it: an equal draft gives EqualDraft
// and a lower one gives OutOfOrder. Row and PreviousRow are 0-based, while DraftOrderText shows
// 1-based row numbers. 2.00000001 after 2 counts as equal. In {1, 2, 21, 3, 4} only the drop to 3
// is flagged, not the 4 that is still below 21.
TEST(HydrostaticPaste, DraftOrderCheck)
{
    using K = kelvara::TDraftOrderProblem::TKind;
    struct Expected {
        K kind;
        size_t row;
    };
    struct Case {
        std::vector<double> drafts;
        std::vector<Expected> problems;
        const char* text;
    } cases[] = {
        {{}, {}, ""},
        {{5}, {}, ""},
        {{1, 2, 3}, {}, ""},
        {{1, 2, 2.00000001, 3}, {{K::EqualDraft, 2}}, "Row 3: draft 2.00000001 equals row 2."},
        {{1, 2, 21, 3, 4}, {{K::OutOfOrder, 3}}, "Row 4: draft 3 is below row 3 (21)."},
        {{3, 2, 2, 1},
         {{K::OutOfOrder, 1}, {K::EqualDraft, 2}, {K::OutOfOrder, 3}},
         "Row 2: draft 2 is below row 1 (3).\nRow 3: draft 2 equals row 2.\nRow 4: draft 1 is below row 3 (2)."},
    };
    for (const Case& c : cases) {
        std::vector<THydrostaticRow> rows;
        for (double d : c.drafts) {
            // Only Draft is set, since the cases vary nothing else.
            THydrostaticRow r;
            r.Draft = d;
            rows.push_back(r);
        }
        std::vector<kelvara::TDraftOrderProblem> problems = kelvara::CheckDraftOrder(rows);
        ASSERT_EQ(problems.size(), c.problems.size()) << c.text;
        for (size_t i = 0; i < problems.size(); ++i) {
            EXPECT_EQ(problems[i].Kind, c.problems[i].kind) << c.text;
            EXPECT_EQ(problems[i].Row, c.problems[i].row) << c.text;
            EXPECT_EQ(problems[i].PreviousRow, c.problems[i].row - 1) << c.text;
        }
        EXPECT_EQ(kelvara::DraftOrderText(problems), c.text);
    }
}
