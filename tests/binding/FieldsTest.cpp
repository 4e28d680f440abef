// Field tables: accessors of every kind, nested parts, lookups, and the file values they
// write and read.
#include "Sample.h"

#include "shell/core/FieldsXml.h"
#include "shell/core/Xml.h"

#include <gtest/gtest.h>

using namespace binding_test;

namespace {

// Every member gets a value distinct from its default. Loading false differs from the default
// true, Position 2 is the last of three items, and Shape Box is written as its ordinal 1.
TSample Filled()
{
    TSample s;
    s.Name = "MV Sample";
    s.Length = 123.45;
    s.Count = 7;
    s.Position = 2;
    s.Loading = false;
    s.Shape = TShape::Box;
    s.Initial = {8.5, "1 May"};
    s.Final = {10.25, "2 May"};
    return s;
}

// Serialises through WriteGroupedFields under a root named "Sample", so tests can search the text
// for element tags and compare two saves as strings.
std::string Saved(const TSample& s)
{
    shell::TXmlDocument doc;
    doc.CreateName("Sample");
    shell::WriteGroupedFields(doc.Root(), SampleFields(), s);
    return doc.SaveToString();
}

TEST(Fields, AccessorsLookupsAndNestedParts)
{
    const auto& t = SampleFields();
    TSample s = Filled();
    // Each control name maps to the value Filled gave that member. Nested readings gain the
    // suffix, so "txtDraft1" reads Initial.Draft (8.5). "TXTDRAFT2" only resolves if ByControl
    // ignores case.
    struct Case {
        const char* control;
        shell::TFieldValue value;
    } cases[] = {
        {"txtName", std::string("MV Sample")}, {"txtLength", 123.45}, {"spnCount", 7},
        {"cmbPosition", 2},                    {"ckLoading", false},  {"txtDraft1", 8.5},
        {"TXTDRAFT2", 10.25},                  {"txtDate2", std::string("2 May")},
    };
    for (const Case& c : cases) {
        const shell::TField<TSample>* f = shell::ByControl(t, c.control);
        // ByControl gives nullptr for an unknown name, and the ASSERT ends the test before f is
        // dereferenced.
        ASSERT_NE(f, nullptr) << c.control;
        EXPECT_EQ(f->Get(s), c.value) << c.control;
    }
    // Nested parts keep their element, gain the suffix and take the group.
    const auto* draft2 = shell::ByReport(t, "draft2");
    ASSERT_NE(draft2, nullptr);
    EXPECT_EQ(draft2->Element, "Draft");
    EXPECT_EQ(draft2->Group, "FinalSurvey");
    // Three decimals, matching the three places in ReadingFields' "0.000 m" format.
    EXPECT_EQ(draft2->Decimals(), 3);
    // The accessor for the suffixed copy reaches through TSample::Final, so writing 11.0 leaves
    // Initial.Draft at 8.5.
    draft2->Set(s, 11.0);
    EXPECT_EQ(s.Final.Draft, 11.0);
    EXPECT_EQ(s.Initial.Draft, 8.5);
    // An enumeration travels as its ordinal.
    shell::ByElement(t, "shape")->Set(s, 0);
    EXPECT_EQ(s.Shape, TShape::Fine);
    EXPECT_EQ(shell::ByReport(t, "Missing"), nullptr);
    EXPECT_EQ(shell::ItemText(*shell::ByElement(t, "Position"), 1), "Mid");
    // Index -1 is "nothing selected" for an ordinal list and has no item text.
    EXPECT_EQ(shell::ItemText(*shell::ByElement(t, "Position"), -1), "");

    // Optional members are empty without a value; the field's Missing stands in.
    TRow row;
    const auto& rows = RowFields();
    // A default TRow has every optional empty, so Get yields an empty value while ValueOrMissing
    // falls back to the field's WhenMissing.
    EXPECT_TRUE(shell::IsEmpty(rows[0].Get(row)));
    EXPECT_EQ(rows[0].ValueOrMissing(row), shell::TFieldValue(std::string("Tank")));
    rows[2].Set(row, 12.5);
    EXPECT_EQ(row.Volume, 12.5);
    // Setting an empty TFieldValue resets the optional rather than storing a zero.
    rows[2].Set(row, shell::TFieldValue{});
    EXPECT_FALSE(row.Volume.has_value());
}

TEST(Fields, WrittenInGroupsAndReadBackFromAnywhere)
{
    const std::string text = Saved(Filled());
    // Groups in table order; the computed weight has no element and is not stored.
    for (const char* part : {"<Voyage>", "<Name>MV Sample</Name>", "<Loading>False</Loading>", "<Shape>1</Shape>",
                             "<InitialSurvey>", "<Draft>8.5</Draft>", "<FinalSurvey>", "<Date>2 May</Date>"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
    EXPECT_LT(text.find("<InitialSurvey>"), text.find("<FinalSurvey>"));
    // The Weight field has an empty element name, so it is never written.
    EXPECT_EQ(text.find("Weight"), std::string::npos);

    shell::TXmlDocument doc;
    doc.LoadFromString(text);
    TSample back;
    // The first six entries are exactly the Voyage group, Name through Shape, so the computed and
    // nested fields are left out. FindFields locates those elements under the root although they
    // sit inside the Voyage group.
    shell::FindFields(doc.Root(), shell::TFieldTable<TSample>(SampleFields().begin(), SampleFields().begin() + 6), back);
    // ReadFields starts at the FinalSurvey node with the unsuffixed ReadingFields, so Draft and
    // Date fill back.Final directly.
    shell::ReadFields(doc.Root().NodeByName("FinalSurvey"), ReadingFields(), back.Final);
    // Only the text before InitialSurvey can match, because back.Initial was never read and saves
    // with its defaults.
    EXPECT_EQ(Saved(back).substr(0, text.find("<InitialSurvey>")), text.substr(0, text.find("<InitialSurvey>")));
    EXPECT_EQ(back.Final.Draft, 10.25);
    EXPECT_EQ(back.Final.Date, "2 May");
}

TEST(Fields, UnreadableValuesNameTheirElement)
{
    struct Case {
        const char* xml;
        const char* where;
        std::string message;
    } cases[] = {
        {"<S><Name>x</Name></S>", "", "Element 'Length' not found"},
        {"<S><Name>x</Name><Length>abc</Length></S>", "", "Cannot convert value to float (S/Length: 'abc')"},
        {"<S><Name>x</Name><Length>1</Length><Count>1.5</Count></S>", "", "'1.5' is not a valid integer value (S/Count)"},
        {"<S><Name>x</Name><Length>1</Length><Count>1</Count><Position>3</Position></S>", "",
         "Invalid Position: 3 (expected -1 to 2)"},
        // An enumeration has no "nothing selected".
        {"<S><Name>x</Name><Length>1</Length><Count>1</Count><Position>-1</Position><Loading>True</Loading>"
         "<Shape>-1</Shape></S>",
         "", "Invalid Shape: -1 (expected 0 to 1)"},
        {"<S><Draft>1</Draft></S>", "Row 2, ", "Element 'Date' not found (Row 2, element Date)"},
        {"<S><Draft>x</Draft><Date/></S>", "Row 2, ", "Cannot convert value to float (S/Draft: 'x') (Row 2)"},
    };
    for (const Case& c : cases) {
        shell::TXmlDocument doc;
        doc.LoadFromString(c.xml);
        try {
            // An empty where selects FindFields over the whole sample. Otherwise ReadFields gets
            // the prefix, and the expected messages show it ("Row 2").
            if (std::string(c.where).empty()) {
                TSample s;
                shell::FindFields(doc.Root(), SampleFields(), s);
            } else {
                TReading r;
                shell::ReadFields(doc.Root(), ReadingFields(), r, c.where);
            }
            // Reached only when no exception was thrown.
            ADD_FAILURE() << c.xml << " was read";
        } catch (const shell::Error& e) {
            // Each XML supplies every element before the faulty one, so the first error met is the
            // one expected. Position 3 falls outside -1..2 for three items, while Shape rejects -1
            // because its range is 0..1.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.xml << ": " << e.what();
        }
    }
}

} // namespace
