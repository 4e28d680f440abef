#include "shell/core/AtomicFile.h"
#include "shell/core/Error.h"
#include "shell/core/Utils.h"
#include "shell/core/Xml.h"

#include <gtest/gtest.h>

#include <bit>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <fcntl.h>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace shell;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (fs::temp_directory_path() / "orvanel-xml-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

std::string ExpectMessage(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "<no error>";
}

} // namespace

// Six digits where they read back as the value (those texts never change), else the
// fewest up to 15 that do, else 15.
TEST(XmlFloatText, KeepsTheDigitsThatReadBack)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        // six digits read back: the bytes files have always had
        {1.025, "1.025"},        {0.5, ".5"},             {-0.25, "-.25"},
        {0.01234, ".01234"},     {0.001234, "1.234E-3"},  {100, "100"},
        {100000000, "1.00000E8"}, {0.0000001, "1E-7"},    {0, "0"},
        {-0.0, "0"},             {0.1, ".1"},             {-1.5, "-1.5"},
        {7.8125, "7.8125"},      {1e20, "1.00000E20"},    {123456, "123456"},
        {std::numeric_limits<double>::denorm_min(), "4.94066E-324"},
        // more digits where six do not read back
        {12.3456789, "12.3456789"}, {1234567, "1234567"}, {12345678, "12345678"},
        {123456789, "123456789"},   {45678.123, "45678.123"}, {123456.5, "123456.5"},
        {999999.5, "999999.5"},     {-(122 + 12.35 / 60), "-122.205833333333"},
        {-(33 + 50.0 / 60), "-33.8333333333333"}, {179 + 52.0 / 60, "179.866666666667"},
        {37.7749295, "37.7749295"}, {0.000123456789, "1.23456789E-4"},
        // no text of up to 15 digits reads back: 15, rounded half to even
        {0.1 + 0.2, ".3"},          {3.141592653589793, "3.14159265358979"},
        {1.0 / 3, ".333333333333333"}, {100000000000000.5, "1.00000E14"}, // its 15 digits read back as 1E14
        {100000000000001.5, "100000000000002"}, {9007199254740993.0, "9007199254740990"},
        {std::numeric_limits<double>::max(), "1.79769313486231E308"},
        // ... without the zeros the 15 end in, as the value they read back as is written
        {6.6666666660000014e33, "6.666666666E33"}, {1.0000000000000002, "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToXmlText(c.value), c.text) << "value " << c.value;
}

// Whatever the value, the text it is saved with is saved with again once read: a file
// saved a second time keeps its bytes.
TEST(XmlFloatText, SavingWhatWasReadKeepsTheText)
{
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 200000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const double value = std::bit_cast<double>(state);
        if (!std::isfinite(value))
            continue;
        const std::string text = FloatToXmlText(value);
        ASSERT_EQ(FloatToXmlText(XmlTextToFloat(text)), text) << text;
    }
}

// Positions imported with seven decimals read back as the same double; positions typed in
// degrees and minutes (whose degrees repeat without end) come back in the same minutes,
// and saving what was read writes the same text again, so a waypoint never moves because
// it was saved.
TEST(XmlFloatText, PositionsReadBack)
{
    uint64_t state = 88172645463325252ull;
    for (int i = 0; i < 100000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const auto tenMillionths = static_cast<int64_t>(state % 3600000001ull) - 1800000000;
        const double decimal = static_cast<double>(tenMillionths) / 1e7;
        const std::string text = FloatToXmlText(decimal);
        ASSERT_EQ(XmlTextToFloat(text), decimal) << text;

        const int thousandths = static_cast<int>(state % 60000);
        const int degrees = static_cast<int>(state >> 40) % 180;
        const double typed = degrees + thousandths / 1000.0 / 60; // 122 12.350
        const double back = XmlTextToFloat(FloatToXmlText(typed));
        ASSERT_NEAR((back - degrees) * 60 * 1000, thousandths, 1e-6) << FloatToXmlText(typed);
        ASSERT_EQ(FloatToXmlText(back), FloatToXmlText(typed));
    }
}

TEST(XmlFloatText, NonFiniteValuesAreRefused)
{
    EXPECT_THROW(FloatToXmlText(std::numeric_limits<double>::infinity()), Error);
    EXPECT_THROW(FloatToXmlText(-std::numeric_limits<double>::infinity()), Error);
    EXPECT_THROW(FloatToXmlText(std::nan("")), Error);
    TXmlDocument doc;
    doc.CreateName("Data");
    TXmlNode rec = doc.Root().NodeNew("Ship");
    EXPECT_EQ(ExpectMessage([&] { rec.WriteFloat("LBP", std::nan("")); }),
              "Cannot store the value of 'LBP': it is not a finite number.");
    EXPECT_FALSE(rec.NodeByName("LBP")) << "nothing half-written";
}

// Each text is read alike as a terminated text (a document's value) and as a view.
TEST(XmlReaders, FloatTexts)
{
    const struct {
        const char* Text;
        double Value;
    } good[] = {{"1,5", 1.5}, {".1", 0.1},          {"-.25", -0.25}, {"1.234E-3", 0.001234}, {"  +2e2", 200},
                {"5.", 5},    {"1e-400", 0},        {"-59.99", -59.99}, {"122.205833333333", 122.205833333333},
                {" 4.5 ", 4.5}, {"1234567890123456", 1234567890123456.0}};
    for (const auto& g : good) {
        EXPECT_EQ(XmlTextToFloat(g.Text), g.Value) << g.Text;
        EXPECT_EQ(XmlTextToFloat(std::string_view(g.Text)), g.Value) << g.Text;
    }
    for (const char* bad : {"", " ", "abc", "1.2.3", "1e", "1e+", "--1", "1 2", "0x10", "inf", "nan", "1e999", ".", "-"}) {
        EXPECT_EQ(ExpectMessage([&] { XmlTextToFloat(bad); }), "Cannot convert value to float") << bad;
        EXPECT_EQ(ExpectMessage([&] { XmlTextToFloat(std::string_view(bad)); }), "Cannot convert value to float") << bad;
    }
}

TEST(XmlReaders, IntegerTexts)
{
    const struct {
        const char* Text;
        int Value;
    } good[] = {{"42", 42}, {"  -7", -7}, {"+3", 3}, {"$1F", 31}, {"0x10", 16}, {"007", 7}, {"123456789", 123456789},
                {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}};
    for (const auto& g : good) {
        EXPECT_EQ(XmlTextToInteger(g.Text), g.Value) << g.Text;
        EXPECT_EQ(XmlTextToInteger(std::string_view(g.Text)), g.Value) << g.Text;
    }
    for (const char* bad : {"", "1.5", "12 ", "abc", "2147483648", "99999999999999999999", "$", "0x", "- 1", "-", "+"}) {
        const std::string message = std::string("'") + bad + "' is not a valid integer value";
        EXPECT_EQ(ExpectMessage([&] { XmlTextToInteger(bad); }), message) << bad;
        EXPECT_EQ(ExpectMessage([&] { XmlTextToInteger(std::string_view(bad)); }), message) << bad;
    }
}

TEST(XmlReaders, BoolTexts)
{
    for (const char* t : {"True", "true", "T", "1", "Yes", "y"})
        EXPECT_TRUE(XmlTextToBool(t)) << t;
    for (const char* f : {"False", "f", "0", "No", "n"})
        EXPECT_FALSE(XmlTextToBool(f)) << f;
    for (const char* bad : {"", "maybe", "2"})
        EXPECT_EQ(ExpectMessage([&] { XmlTextToBool(bad); }), "Cannot convert value to bool") << bad;
}

TEST(XmlWriter, ReadableLayoutByteForByte)
{
    TXmlDocument doc;
    doc.CreateName("Kelvara");
    TXmlNode header = doc.Root().NodeNew("Header");
    header.WriteString("Contents", "Kelvara");
    header.WriteInteger("CalcMethod", 3);
    TXmlNode ship = doc.Root().NodeNew("Ship");
    ship.WriteString("ShipName", "");
    ship.WriteFloat("LBP", 120.5);
    ship.WriteBool("IsLoading", true);
    ship.WriteString("Remark", "A&B <c> 'd' \"e\"");
    doc.Root().NodeNew("Empty");
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<Kelvara>\r\n"
        "  <Header>\r\n"
        "    <Contents>Kelvara</Contents>\r\n"
        "    <CalcMethod>3</CalcMethod>\r\n"
        "  </Header>\r\n"
        "  <Ship>\r\n"
        "    <ShipName/>\r\n"
        "    <LBP>120.5</LBP>\r\n"
        "    <IsLoading>True</IsLoading>\r\n"
        "    <Remark>A&amp;B &lt;c&gt; &apos;d&apos; &quot;e&quot;</Remark>\r\n"
        "  </Ship>\r\n"
        "  <Empty/>\r\n"
        "</Kelvara>\r\n";
    EXPECT_EQ(doc.SaveToString(), expected);

    TXmlDocument empty;
    empty.CreateName("Library");
    EXPECT_EQ(empty.SaveToString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Library></Library>\r\n");
}

// Records written with their fields in changing orders, a name the parser would not take,
// emptied and refilled values, and a comment after the root of a loaded document: the
// file holds exactly what was built, in the order it was built.
TEST(XmlWriter, BuiltAsWrittenWhateverTheOrderAndNames)
{
    TXmlDocument doc;
    doc.LoadFromString("<R><Old>1</Old></R><!-- after the root -->");
    TXmlNode root = doc.Root();
    for (int i = 0; i < 3; ++i) {
        TXmlNode rec = root.NodeNew("Rec");
        if (i == 1)
            rec.WriteString("B", "first");
        rec.WriteString("A", i == 2 ? "" : "a");
        rec.WriteString("B", "b");
        rec.WriteString("a b", "odd");
        rec.NodeNew("Sub").WriteInteger("A", i);
    }
    root.NodeByName("Rec").WriteString("A", "again");
    root.FindNodes("Rec")[2].WriteString("a", "filled");
    root.WriteString("Old", "2");
    const std::string sub = "    <Sub>\r\n      <A>%</A>\r\n    </Sub>\r\n";
    auto withSub = [&](const std::string& fields, int i) {
        std::string s = sub;
        s.replace(s.find('%'), 1, std::to_string(i));
        return "  <Rec>\r\n" + fields + s + "  </Rec>\r\n";
    };
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R>\r\n  <Old>2</Old>\r\n" +
                                 withSub("    <A>again</A>\r\n    <B>b</B>\r\n    <a b>odd</a b>\r\n", 0) +
                                 withSub("    <B>b</B>\r\n    <A>a</A>\r\n    <a b>odd</a b>\r\n", 1) +
                                 withSub("    <A>filled</A>\r\n    <B>b</B>\r\n    <a b>odd</a b>\r\n", 2) +
                                 "</R>\r\n";
    EXPECT_EQ(doc.SaveToString(), expected);
    EXPECT_EQ(root.Children().size(), 4u);
    EXPECT_EQ(root.FindNodes("A").size(), 6u);
    EXPECT_EQ(root.FindNodes("Rec")[1].ReadString("A"), "a");
}

TEST(XmlWriter, WriteFindsExistingLeafInAnyCase)
{
    TXmlDocument doc;
    doc.CreateName("R");
    TXmlNode rec = doc.Root().NodeNew("Rec");
    rec.WriteString("Name", "a");
    rec.WriteString("NAME", "b");
    EXPECT_EQ(rec.Children().size(), 1u);
    EXPECT_EQ(rec.ReadString("name"), "b");
}

// The handle that makes a record appends its fields without searching the record while
// it alone has filled it; copies of the handle, names in another case, and a record that
// became text in between must still find the one element of each name.
TEST(XmlWriter, RecordFieldsFoundWhicheverHandleWrites)
{
    TXmlDocument doc;
    doc.CreateName("R");
    TXmlNode root = doc.Root();
    for (int i = 0; i < 3; ++i) { // the first record of a kind makes its prototypes
        TXmlNode rec = root.NodeNew("Rec");
        TXmlNode copy = rec;
        rec.WriteString("A", "a");
        copy.WriteString("B", "b");
        rec.WriteString("b", "B");
        rec.WriteString("C", "c");
        copy.WriteString("c", "C");
        rec.WriteString("D", "d");
    }
    for (int i = 0; i < 3; ++i) {
        TXmlNode outer = root.NodeNew("Outer");
        TXmlNode box = outer.NodeNew("Box");
        TXmlNode empty = outer.NodeNew("Box");
        box.WriteString("A", "1");
        outer.WriteString("Box", "flat"); // the first box's field is taken out
        box.WriteString("B", "2");
        box.WriteString("A", "3");
        empty.WriteString("a", "4");
        empty.WriteString("A", "5");
    }
    std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R>\r\n";
    for (int i = 0; i < 3; ++i)
        expected += "  <Rec>\r\n    <A>a</A>\r\n    <B>B</B>\r\n    <C>C</C>\r\n    <D>d</D>\r\n  </Rec>\r\n";
    for (int i = 0; i < 3; ++i)
        expected += "  <Outer>\r\n    <Box>\r\n      <B>2</B>\r\n      <A>3</A>\r\n    </Box>\r\n"
                    "    <Box>\r\n      <a>5</a>\r\n    </Box>\r\n  </Outer>\r\n";
    expected += "</R>\r\n";
    EXPECT_EQ(doc.SaveToString(), expected);
}

TEST(XmlRoundTrip, StringsAndLineBreaksSurvive)
{
    TempDir dir;
    TXmlDocument doc;
    doc.CreateName("Tessaly");
    TXmlNode rec = doc.Root().NodeNew("Particulars");
    rec.WriteString("Special", "A & B <c> 'd' \"e\"");
    rec.WriteString("Lines", "first\r\nsecond\rthird\nfourth");
    rec.WriteString("Padded", "  keep me  ");
    rec.WriteString("Greek", "\xCE\xB1\xCE\xB2 \xC2\xB0");
    // Text that only looks like a character reference is text: a file holds it as "&amp;#1;".
    rec.WriteString("Literal", "Hold &#1; &#x0;");
    doc.SaveToFile(dir.File("a.xml"));
    const std::string first = ReadAll(dir.File("a.xml"));

    TXmlDocument back;
    back.LoadFromFile(dir.File("a.xml"));
    TXmlNode r = back.Root().FindNode("particulars");
    EXPECT_EQ(r.ReadString("Special"), "A & B <c> 'd' \"e\"");
    EXPECT_EQ(r.ReadString("Lines"), "first\r\nsecond\rthird\nfourth");
    EXPECT_EQ(r.ReadString("Padded"), "keep me");
    EXPECT_EQ(r.ReadString("Greek"), "\xCE\xB1\xCE\xB2 \xC2\xB0");
    EXPECT_EQ(r.ReadString("Literal"), "Hold &#1; &#x0;");

    back.SaveToFile(dir.File("b.xml"));
    TXmlDocument again;
    again.LoadFromFile(dir.File("b.xml"));
    EXPECT_EQ(again.Root().FindNode("Lines").ValueAsString(), "first\r\nsecond\rthird\nfourth");
    // A second save of what was read is byte for byte the same, but for the trimmed blanks.
    TXmlDocument unpadded;
    unpadded.LoadFromString(first);
    EXPECT_EQ(ReadAll(dir.File("b.xml")), unpadded.SaveToString());
}

TEST(XmlReader, EntitiesAndCommaFloatsAndHandEditedCase)
{
    TXmlDocument doc;
    doc.LoadFromString("<?xml version=\"1.0\"?>\n<data>\n <ship>\n  <lbp>  1,5 </lbp>\n"
                       "  <NAME>&#65;&#x42;&amp;&lt;</NAME>\n  <Flag> yes</Flag>\n </ship>\n</data>\n");
    TXmlNode ship = doc.Root().NodeByName("Ship");
    ASSERT_TRUE(ship);
    EXPECT_DOUBLE_EQ(ship.ReadFloat("LBP"), 1.5);
    EXPECT_EQ(ship.ReadString("Name"), "AB&<");
    EXPECT_TRUE(ship.ReadBool("flag"));
}

TEST(XmlReader, SearchOrderIsDepthFirst)
{
    TXmlDocument doc;
    doc.LoadFromString("<R><A><X>1</X><B><X>2</X></B></A><X>3</X><C><x>4</x></C></R>");
    std::vector<TXmlNode> all = doc.Root().FindNodes("X");
    ASSERT_EQ(all.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(all[static_cast<size_t>(i)].ValueAsInteger(), i + 1);
    EXPECT_EQ(doc.Root().FindNode("x").ValueAsInteger(), 1);
    EXPECT_EQ(doc.Root().NodeByName("X").ValueAsInteger(), 3);
    EXPECT_FALSE(doc.Root().FindNode("Nothing"));
    EXPECT_TRUE(doc.Root().FindNode("R").IsNone()) << "the node itself is not its own descendant";
}

TEST(XmlReader, MissingElementFailsTheRead)
{
    TXmlDocument doc;
    doc.LoadFromString("<Data><Ship><LBP>100</LBP></Ship></Data>");
    TXmlNode ship = doc.Root().FindNode("Ship");
    EXPECT_EQ(ExpectMessage([&] { ship.ReadFloat("Breadth"); }), "Element 'Breadth' not found");
    EXPECT_THROW(doc.Root().FindNode("Missing").ValueAsString(), Error);
}

TEST(XmlReader, EmptyDocumentIsNoErrorButEmpty)
{
    TempDir dir;
    for (const char* text : {"", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", "   \r\n"}) {
        WriteAll(dir.File("e.xml"), text);
        TXmlDocument doc;
        EXPECT_NO_THROW(doc.LoadFromFile(dir.File("e.xml")));
        EXPECT_TRUE(doc.IsEmpty()) << "'" << text << "'";
    }
}

TEST(XmlReader, BrokenFilesGiveAClearError)
{
    // Every file in tests/data/shell/broken is malformed XML.
    int count = 0;
    for (const auto& entry : fs::directory_iterator(std::string(ORVANEL_TEST_DATA) + "/shell/broken")) {
        ++count;
        TXmlDocument doc;
        std::string message = ExpectMessage([&] { doc.LoadFromFile(entry.path().string()); });
        EXPECT_EQ(message.rfind("Invalid XML in \"" + entry.path().string() + "\"", 0), 0u)
            << entry.path() << ": " << message;
        EXPECT_TRUE(doc.IsEmpty()) << entry.path();
    }
    EXPECT_GE(count, 4);
}

TEST(XmlReader, MissingFileAndFolder)
{
    TempDir dir;
    TXmlDocument doc;
    EXPECT_EQ(ExpectMessage([&] { doc.LoadFromFile(dir.File("none.xml")); })
                  .rfind("Cannot open file \"" + dir.File("none.xml") + "\". ", 0),
              0u);
    EXPECT_EQ(ExpectMessage([&] { doc.LoadFromFile(dir.Path()); }).rfind("Cannot open file", 0), 0u);
}

TEST(XmlReader, DeepNestingNeitherCrashesNorRecurses)
{
    const int depth = 1000000;
    std::string text;
    text.reserve(static_cast<size_t>(depth) * 8);
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    text += "<Deep>7</Deep>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    TXmlDocument doc;
    try {
        doc.LoadFromString(text);
    } catch (const Error&) {
        SUCCEED() << "refused cleanly";
        return;
    }
    EXPECT_EQ(doc.Root().FindNode("deep").ValueAsInteger(), 7);
    EXPECT_EQ(doc.Root().FindNodes("a").size(), static_cast<size_t>(depth - 1));
    EXPECT_FALSE(doc.Root().FindNode("Shallow"));
}

TEST(XmlSave, FailedSaveLeavesTheOldFileUntouched)
{
    TempDir dir;
    const std::string target = dir.File("keep.xml");
    WriteAll(target, "old content");
    TXmlDocument doc;
    doc.CreateName("RoutePlan");

    // A folder where the file should be.
    fs::create_directory(dir.File("folder.xml"));
    EXPECT_EQ(ExpectMessage([&] { doc.SaveToFile(dir.File("folder.xml")); })
                  .rfind("Cannot create file \"" + dir.File("folder.xml") + "\". ", 0),
              0u);

    // A folder that does not exist.
    EXPECT_EQ(ExpectMessage([&] { doc.SaveToFile(dir.File("no/such/x.xml")); }).rfind("Cannot create file", 0), 0u);

    if (geteuid() != 0) {
        chmod(dir.Path().c_str(), 0500);
        EXPECT_THROW(doc.SaveToFile(target), Error);
        chmod(dir.Path().c_str(), 0700);
        EXPECT_EQ(ReadAll(target), "old content");
    }

    doc.SaveToFile(target);
    EXPECT_EQ(ReadAll(target), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<RoutePlan></RoutePlan>\r\n");
    // No temporary file is left behind.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST(XmlReader, LargeFileLoads)
{
    // About 100 MB of records: the layer must load it whole and find its last value.
    TempDir dir;
    const std::string path = dir.File("big.xml");
    {
        std::ofstream out(path, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Library>\r\n";
        const std::string rec = "  <Waypoint>\r\n    <WpId>1</WpId>\r\n    <WpName>Padding name of a waypoint</WpName>\r\n"
                                "    <Latitude>12.5</Latitude>\r\n  </Waypoint>\r\n";
        for (size_t written = 0; written < 100u * 1024 * 1024; written += rec.size())
            out << rec;
        out << "  <Last>\r\n    <Value>42</Value>\r\n  </Last>\r\n</Library>\r\n";
    }
    TXmlDocument doc;
    doc.LoadFromFile(path);
    EXPECT_EQ(doc.Root().NodeByName("Last").ReadInteger("Value"), 42);
}

namespace {

std::set<std::string> Entries(const std::string& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

const char* const kSaved = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Data></Data>\r\n";

} // namespace

// Whatever sits at the save path: a regular file, or a link to one, is replaced (the link
// stays, the permissions are kept); anything else is refused and left exactly as it was.
// No save leaves a temporary file behind.
TEST(XmlSave, TargetKinds)
{
    struct Case {
        const char* Kind;
        std::function<std::string(const TempDir&)> Make; // returns the path to save to
        const char* Reason;                              // nullptr: the save succeeds
        std::function<void(const TempDir&, const std::string&)> Check;
    };
    const std::string longName = std::string(244, 'n') + ".kvx"; // 248 bytes
    const Case cases[] = {
        {"regular", [](const TempDir& d) { WriteAll(d.File("a.xml"), "old"); chmod(d.File("a.xml").c_str(), 0640); return d.File("a.xml"); },
         nullptr, [](const TempDir& d, const std::string&) { EXPECT_EQ(ModeOf(d.File("a.xml")), 0640u); }},
        {"new file", [](const TempDir& d) { return d.File("new.xml"); }, nullptr, nullptr},
        {"symbolic link", [](const TempDir& d) {
             fs::create_directory(d.File("real"));
             WriteAll(d.File("real/a.xml"), "old");
             chmod(d.File("real/a.xml").c_str(), 0600);
             fs::create_symlink("real/a.xml", d.File("link.xml"));
             return d.File("link.xml"); },
         nullptr, [](const TempDir& d, const std::string& link) {
             EXPECT_TRUE(fs::is_symlink(link));
             EXPECT_EQ(ReadAll(d.File("real/a.xml")), kSaved);
             EXPECT_EQ(ModeOf(d.File("real/a.xml")), 0600u);
             EXPECT_EQ(Entries(d.File("real")).size(), 1u); }},
        {"link to no file yet", [](const TempDir& d) { fs::create_symlink("later.xml", d.File("link.xml")); return d.File("link.xml"); },
         nullptr, [](const TempDir& d, const std::string& link) {
             EXPECT_TRUE(fs::is_symlink(link));
             EXPECT_EQ(ReadAll(d.File("later.xml")), kSaved); }},
        {"long name", [&](const TempDir& d) { return d.File(longName); }, nullptr, nullptr},
        {"read-only", [](const TempDir& d) { WriteAll(d.File("a.xml"), "old"); chmod(d.File("a.xml").c_str(), 0444); return d.File("a.xml"); },
         "The file is read-only", nullptr},
        {"FIFO", [](const TempDir& d) { mkfifo(d.File("fifo.xml").c_str(), 0644); return d.File("fifo.xml"); },
         "Not a regular file", [](const TempDir&, const std::string& p) { EXPECT_TRUE(fs::is_fifo(p)); }},
        {"device", [](const TempDir& d) { fs::create_symlink("/dev/null", d.File("null.xml")); return d.File("null.xml"); },
         "Not a regular file", [](const TempDir&, const std::string&) { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
        {"directory", [](const TempDir& d) { fs::create_directory(d.File("dir.xml")); return d.File("dir.xml"); },
         "Is a directory", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        TempDir dir;
        const std::string path = c.Make(dir);
        const std::string before = fs::is_regular_file(path) ? ReadAll(path) : "";
        std::set<std::string> expected = Entries(dir.Path());
        TXmlDocument doc;
        doc.CreateName("Data");
        if (c.Reason) {
            try {
                doc.SaveToFile(path);
                ADD_FAILURE() << "saved";
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + path + "\". " + c.Reason);
                EXPECT_EQ(e.Reason(), c.Reason);
            }
            if (fs::is_regular_file(path)) {
                EXPECT_EQ(ReadAll(path), before);
            }
        } else {
            EXPECT_NO_THROW(doc.SaveToFile(path));
            EXPECT_EQ(ReadAll(path), kSaved);
            expected.insert(fs::path(path).filename().string());
        }
        if (c.Check)
            c.Check(dir, path);
        if (std::string(c.Kind) != "link to no file yet") {
            EXPECT_EQ(Entries(dir.Path()), expected) << "nothing but the target";
        }
    }
}

// A save killed before it is committed leaves neither a changed target nor a temporary file.
TEST(XmlSave, KilledSaveLeavesNothing)
{
    TempDir dir;
    const int probe = open(dir.Path().c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0)
        GTEST_SKIP() << "no anonymous temporary files on this file system: the named fallback is used";
    close(probe);
    WriteAll(dir.File("a.xml"), "old");
    for (const std::string& target : {dir.File("a.xml"), dir.File("b.xml")}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TAtomicFile file(target);
            file.Write(std::string(100000, 'x'));
            _exit(0); // no destructor, no commit: as if killed
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"a.xml"}) << target;
        EXPECT_EQ(ReadAll(dir.File("a.xml")), "old");
    }
}

// Only regular files are read; a FIFO is refused at once instead of blocking the reader.
TEST(XmlReader, OnlyRegularFilesAreRead)
{
    TempDir dir;
    WriteAll(dir.File("real.xml"), "<Data><A>1</A></Data>");
    fs::create_symlink("real.xml", dir.File("link.xml"));
    mkfifo(dir.File("fifo.xml").c_str(), 0644);
    struct Case {
        std::string Path;
        const char* Reason; // nullptr: loads
    } cases[] = {
        {dir.File("link.xml"), nullptr},
        {dir.File("fifo.xml"), "Not a regular file"},
        {dir.Path(), "Is a directory"},
        {"/dev/null", "Not a regular file"},
        {dir.File("none.xml"), "No such file or directory"},
    };
    for (const Case& c : cases) {
        TXmlDocument doc;
        if (!c.Reason) {
            doc.LoadFromFile(c.Path);
            EXPECT_EQ(doc.Root().ReadInteger("A"), 1);
            continue;
        }
        try {
            doc.LoadFromFile(c.Path);
            ADD_FAILURE() << c.Path << " loaded";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + c.Path + "\". " + c.Reason);
            EXPECT_EQ(e.Reason(), c.Reason);
        }
    }
}

// Text XML 1.0 does not allow, raw or as a reference, and bytes that are not UTF-8 are
// refused with the element they sit in; what XML allows reads back unchanged.
TEST(XmlReader, CharactersXmlDoesNotAllow)
{
    struct Case {
        std::string Name; // the ShipName element's text as stored
        const char* Error; // nullptr: reads back as `Read`
        const char* Read;
    } cases[] = {
        {"A&#0;MV Star", "character reference &#0; is not allowed in element ShipName", nullptr},
        {"A&#x1B;", "character reference &#x1B; is not allowed in element ShipName", nullptr},
        {"A&#xFFFE;", "character reference &#xFFFE; is not allowed in element ShipName", nullptr},
        {"A&#99999999999;", "character reference &#99999999999; is not allowed in element ShipName", nullptr},
        {"A\x01" "B", "character U+0001 is not allowed in element ShipName", nullptr},
        {"A\x1B[0m", "character U+001B is not allowed in element ShipName", nullptr},
        {std::string("A\0B", 3), "character U+0000 is not allowed in element ShipName", nullptr},
        {"A\xFF", "byte 0xFF is not UTF-8 in element ShipName", nullptr},
        {"A\xC0\x80", "byte 0xC0 is not UTF-8 in element ShipName", nullptr},       // overlong
        {"A\xED\xA0\x80", "byte 0xED is not UTF-8 in element ShipName", nullptr},  // surrogate
        {"A\xE2\x82", "byte 0xE2 is not UTF-8 in element ShipName", nullptr},       // cut short
        {"A\xEF\xBF\xBF", "character U+FFFF is not allowed in element ShipName", nullptr},
        {"&#65;&#x9;B", nullptr, "A\tB"},
        {"\xC3\xA9t\xC3\xA9 \xF0\x9F\x9A\xA2", nullptr, "\xC3\xA9t\xC3\xA9 \xF0\x9F\x9A\xA2"},
        {"A &amp;# 0;", nullptr, "A &# 0;"},
    };
    for (const Case& c : cases) {
        TXmlDocument doc;
        const std::string text = "<Data><Particulars><ShipName>" + c.Name + "</ShipName></Particulars></Data>";
        if (c.Read) {
            doc.LoadFromString(text);
            EXPECT_EQ(doc.Root().FindNode("ShipName").ValueAsString(), c.Read);
            continue;
        }
        const std::string message = ExpectMessage([&] { doc.LoadFromString(text); });
        EXPECT_EQ(message.rfind(std::string("Invalid XML in document: ") + c.Error + " (line 1, column ", 0), 0u) << message;
        EXPECT_TRUE(doc.IsEmpty());
    }
}

// An "&" starts one of the five named entities or a character reference, anywhere but in
// a comment, a CDATA section or a processing instruction; anything else is refused with
// its line and column.
TEST(XmlReader, ReferencesMustBeWellFormed)
{
    const std::string broken = std::string(ORVANEL_TEST_DATA) + "/shell/broken/";
    struct Case {
        const char* File;
        const char* Reason;
    } cases[] = {
        {"bare-ampersand.xml", "\"&\" that starts no reference in element ShipName (line 4, column 21)"},
        {"unknown-entity.xml", "unknown entity &unknown; in element ShipName (line 4, column 19)"},
        {"empty-character-reference.xml", "character reference &#x; without digits in element ShipName (line 4, column 16)"},
        {"mismatched-tag.xml", nullptr},
    };
    for (const Case& c : cases) {
        TXmlDocument doc;
        const std::string message = ExpectMessage([&] { doc.LoadFromFile(broken + c.File); });
        if (c.Reason)
            EXPECT_EQ(message, "Invalid XML in \"" + broken + c.File + "\": " + c.Reason);
        else // the parser's own error, placed the same way
            EXPECT_NE(message.find(" (line "), std::string::npos) << message;
    }
    const struct {
        const char* Text;
        const char* Read;
    } readable[] = {
        {"<Data><A>&amp;&lt;&gt;&apos;&quot;&#65;&#x42;</A></Data>", "&<>'\"AB"},
        {"<Data><!-- a & b &#0; --><?pi & ?><A><![CDATA[x & y]]></A></Data>", "x & y"},
        {"<!DOCTYPE Data [ <!ENTITY e \"&#38;\"> ]><Data><A>1 &amp; 2</A></Data>", "1 & 2"},
    };
    for (const auto& r : readable) {
        TXmlDocument doc;
        doc.LoadFromString(r.Text);
        EXPECT_EQ(doc.Root().ReadString("A"), r.Read) << r.Text;
    }
    // Long texts are judged many bytes at a time: a reference is judged alike wherever it
    // falls in such a block.
    const struct {
        const char* Reference;
        const char* Read; // nullptr: refused
    } references[] = {{"&amp;", "&"}, {"&lt;", "<"},  {"&gt;", ">"},    {"&quot;", "\""},
                      {"&amp", nullptr}, {"&ampx;", nullptr}, {"&lt", nullptr}, {"&l;", nullptr},
                      {"&gx;", nullptr}, {"&am;", nullptr}};
    for (const auto& r : references)
        for (size_t at = 0; at < 70; ++at) {
            const std::string text = "<Data><A>" + std::string(at, 'x') + r.Reference + std::string(70 - at, 'y') + "</A></Data>";
            TXmlDocument doc;
            if (!r.Read) {
                EXPECT_NE(ExpectMessage([&] { doc.LoadFromString(text); }).find("(line 1, column " + std::to_string(10 + at) + ")"),
                          std::string::npos) << r.Reference << " at " << at;
                continue;
            }
            doc.LoadFromString(text);
            EXPECT_EQ(doc.Root().ReadString("A"), std::string(at, 'x') + r.Read + std::string(70 - at, 'y')) << at;
        }
}

// A value is its element's whole text: markup inside it is refused naming the element,
// never read as the text before it ("4<!-- -->.6" is not 4). Comments and processing
// instructions between elements are passed over.
TEST(XmlReader, ValueIsTheWholeTextOfItsElement)
{
    const std::string values = std::string(ORVANEL_TEST_DATA) + "/shell/values/";
    struct Case {
        const char* File;
        const char* Error; // nullptr: reads as Value
        double Value;
    } cases[] = {
        {"comment-in-value.xml", "The value of Particulars/LBP holds a comment, not only text", 0},
        {"instruction-in-value.xml", "The value of Particulars/LBP holds a processing instruction, not only text", 0},
        {"element-in-value.xml", "The value of Particulars/LBP holds an element (Fraction), not only text", 0},
        {"cdata-in-value.xml", nullptr, 4.65},
        {"comments-around-values.xml", nullptr, 4.6},
    };
    for (const Case& c : cases) {
        TXmlDocument doc;
        doc.LoadFromFile(values + c.File);
        const TXmlNode record = doc.Root().FindNode("Particulars");
        ASSERT_TRUE(record) << c.File;
        EXPECT_EQ(record.Children().size(), 1u) << c.File;
        if (!c.Error) {
            EXPECT_EQ(record.ReadFloat("LBP"), c.Value) << c.File;
            continue;
        }
        EXPECT_EQ(ExpectMessage([&] { record.ReadFloat("LBP"); }), c.Error);
        EXPECT_EQ(ExpectMessage([&] { record.ReadString("LBP"); }), c.Error);
    }
}

// A value that does not convert is named with its element, and quoted with at most 60
// characters; memory running out while reading is said in words.
TEST(XmlReader, ErrorsNameTheElementAndQuoteLittleOfTheValue)
{
    const std::string huge(1000000, '7');
    const std::string shown = std::string(60, '7') + "\u2026";
    TXmlDocument doc;
    doc.LoadFromString("<Data><Ship><LBP>" + huge + "x</LBP><Name>\xC3\xA9" + huge + "</Name><Count>" + huge +
                       "</Count><Flag>maybe</Flag></Ship></Data>");
    const TXmlNode ship = doc.Root().FindNode("Ship");
    EXPECT_EQ(ExpectMessage([&] { ship.ReadFloat("LBP"); }),
              "Cannot convert value to float (Ship/LBP: '" + shown + "')");
    EXPECT_EQ(ExpectMessage([&] { ship.ReadInteger("Count"); }), "'" + shown + "' is not a valid integer value (Ship/Count)");
    EXPECT_EQ(ExpectMessage([&] { ship.ReadBool("Flag"); }), "Cannot convert value to bool (Ship/Flag: 'maybe')");
    EXPECT_EQ(ShortenedValue(ship.ReadString("Name")), "\xC3\xA9" + std::string(59, '7') + "\u2026");

    TempDir dir;
    WriteAll(dir.File("a.xml"), "<Data><A>1</A></Data>");
    const pugi::allocation_function allocate = pugi::get_memory_allocation_function();
    const pugi::deallocation_function deallocate = pugi::get_memory_deallocation_function();
    pugi::set_memory_management_functions([](size_t) -> void* { return nullptr; }, deallocate);
    TXmlDocument big;
    const std::string message = ExpectMessage([&] { big.LoadFromFile(dir.File("a.xml")); });
    pugi::set_memory_management_functions(allocate, deallocate);
    EXPECT_EQ(message, "The file is too large to open: " + dir.File("a.xml"));
    EXPECT_TRUE(big.IsEmpty());
}

// The writer never produces such a file: a value XML cannot hold is refused.
TEST(XmlWriter, ValuesXmlCannotHoldAreRefused)
{
    TXmlDocument doc;
    doc.CreateName("Data");
    TXmlNode rec = doc.Root().NodeNew("Particulars");
    for (const std::string& bad : {std::string("A\0B", 3), std::string("A\x1B"), std::string("A\xFF")}) {
        EXPECT_EQ(ExpectMessage([&] { rec.WriteString("ShipName", bad); }).rfind("Cannot store the value of 'ShipName': ", 0), 0u);
        EXPECT_FALSE(rec.NodeByName("ShipName")) << "nothing half-written";
    }
    rec.WriteString("ShipName", "Tab\there \xC3\xA9");
    EXPECT_EQ(rec.ReadString("ShipName"), "Tab\there \xC3\xA9");
}

// Anything but comments and processing instructions outside the root element is not XML.
TEST(XmlReader, JunkOutsideTheRootIsInvalid)
{
    struct Case {
        std::string Text;
        const char* Reason; // nullptr: valid
    } cases[] = {
        {"<Data><A>1</A></Data>junk", "text outside the root element"},
        {"junk<Data><A>1</A></Data>", "text outside the root element"},
        {"<Data><A>1</A></Data>&amp;", "text outside the root element"},
        {"<Data><A>1</A></Data><Data/>", "more than one root element"},
        {std::string("<Data><A>1</A></Data>\0<Data><A>2</A></Data>", 43), "character U+0000 is not allowed"},
        {"<?xml version=\"1.0\"?>\r\n<Data><A>1</A></Data>\r\n<!-- note -->\r\n", nullptr},
    };
    for (const Case& c : cases) {
        TXmlDocument doc;
        if (!c.Reason) {
            doc.LoadFromString(c.Text);
            EXPECT_EQ(doc.Root().ReadInteger("A"), 1);
            continue;
        }
        const std::string message = ExpectMessage([&] { doc.LoadFromString(c.Text); });
        EXPECT_EQ(message.rfind(std::string("Invalid XML in document: ") + c.Reason, 0), 0u) << message;
    }
}

// The rows of a table file in one walk: records at any depth, nested ones too, each with
// the first direct child of each field name (a field of a nested record is not the
// outer record's).
TEST(XmlReader, RecordsWithTheirFields)
{
    TXmlDocument doc;
    doc.LoadFromString("<Library>"
                       "<Waypoints><WpId>1</WpId><wpname>A</wpname><WpId>9</WpId></Waypoints>"
                       "<Group><Waypoints><WpName>B</WpName>"
                       "<Waypoints><WpId>3</WpId></Waypoints><WpId>2</WpId></Waypoints></Group>"
                       "</Library>");
    const std::string_view fields[] = {"WpId", "WpName"};
    const TXmlNode::TRecords records = doc.Root().FindRecords("waypoints", fields);
    ASSERT_EQ(records.size(), 3u);
    struct Row {
        const char* Id;   // nullptr: absent
        const char* Name; // nullptr: absent
    } rows[] = {{"1", "A"}, {"2", "B"}, {"3", nullptr}};
    for (size_t r = 0; r < 3; ++r) {
        EXPECT_EQ(records.Record(r).Name(), "Waypoints");
        EXPECT_EQ(records.Field(r, 0).ValueAsString(), rows[r].Id) << r;
        EXPECT_TRUE(records.Has(r, 0));
        EXPECT_EQ(records.Has(r, 1), rows[r].Name != nullptr) << r;
        if (rows[r].Name)
            EXPECT_EQ(records.Field(r, 1).ValueAsString(), rows[r].Name) << r;
        else
            EXPECT_FALSE(records.Field(r, 1)) << r;
    }
    EXPECT_EQ(doc.Root().FindNodes("Waypoints").size(), 3u) << "the same records FindNodes finds";

    // Visited in order, each with all its fields: the second record's number comes after
    // the record nested in it.
    std::vector<std::string> visited;
    doc.Root().VisitRecords("waypoints", fields, [&](const TXmlNode::TRecords& found, size_t row) {
        visited.push_back(std::to_string(row) + ":" + found.Field(row, 0).ValueAsString() + ":" +
                          (found.Has(row, 1) ? found.Field(row, 1).ValueAsString() : "-"));
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"0:1:A", "1:2:B", "2:3:-"}));
}

// The values a record search hands out read as their elements read them: the same texts,
// and the same errors naming the element.
TEST(XmlReader, RecordValuesReadAsTheirElements)
{
    TXmlDocument doc;
    doc.LoadFromString("<Library>"
                       "<Waypoints><WpId> 7</WpId><Latitude>-59.99</Latitude><WpName> A &amp; B </WpName></Waypoints>"
                       "<Waypoints><WpId>x</WpId><Latitude>4<!-- -->.5</Latitude><WpName><![CDATA[C]]>D</WpName></Waypoints>"
                       "<Waypoints><WpId>1<?pi?></WpId><Latitude>abc</Latitude><WpName/></Waypoints>"
                       "</Library>");
    const std::string_view fields[] = {"WpId", "Latitude", "WpName"};
    auto outcome = [](auto read) {
        try {
            std::ostringstream out;
            out << read();
            return out.str();
        } catch (const Error& e) {
            return std::string("error: ") + e.what();
        }
    };
    size_t rows = 0;
    doc.Root().VisitRecords("Waypoints", fields, [&](const TXmlNode::TRecords& r, size_t row) {
        ++rows;
        EXPECT_EQ(outcome([&] { return r.Integer(row, 0); }), outcome([&] { return r.Field(row, 0).ValueAsInteger(); }));
        EXPECT_EQ(outcome([&] { return r.Float(row, 1); }), outcome([&] { return r.Field(row, 1).ValueAsFloat(); }));
        EXPECT_EQ(outcome([&] { return r.Text(row, 2); }), outcome([&] { return r.Field(row, 2).ValueView(); }));
        if (row == 0) {
            EXPECT_EQ(r.Integer(row, 0), 7);
            EXPECT_EQ(r.Float(row, 1), -59.99);
            EXPECT_EQ(r.Text(row, 2), "A & B");
        }
    });
    EXPECT_EQ(rows, 3u);
}

// A value written over one read from a file replaces it (a leaf read from a file holds
// its text itself).
TEST(XmlWriter, RewritingALoadedLeaf)
{
    TXmlDocument doc;
    doc.LoadFromString("<R><Rec><A>old</A><B>keep</B><C/></Rec></R>");
    TXmlNode rec = doc.Root().NodeByName("Rec");
    rec.WriteString("a", "new");
    rec.WriteString("C", "filled");
    rec.WriteString("B", "");
    EXPECT_EQ(doc.SaveToString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R>\r\n  <Rec>\r\n    <A>new</A>\r\n"
                                  "    <B/>\r\n    <C>filled</C>\r\n  </Rec>\r\n</R>\r\n");
}
