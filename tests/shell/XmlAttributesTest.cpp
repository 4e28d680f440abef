// Attributes in the XML layer, which exchange formats need: written in the order set,
// escaped so that a parser gives back every character, found without regard to case.
#include "shell/core/Xml.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlAttributes, WrittenInOrderEscapedAndReadBack)
{
    shell::TXmlDocument doc;
    doc.CreateName("root");
    shell::TXmlNode root = doc.Root();
    root.SetAttribute("b", "1");
    root.SetAttribute("a", "x");
    root.SetAttribute("B", "2"); // the same attribute: replaced where it stands
    shell::TXmlNode leaf = root.NodeNew("leaf");
    const std::string awkward = "<&>'\"\ttab\nline\rreturn";
    leaf.SetAttribute("v", awkward);
    EXPECT_EQ(root.Attribute("b"), "2");
    EXPECT_FALSE(root.Attribute("c"));
    const std::string text = doc.SaveToString();
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                    "<root b=\"2\" a=\"x\">\r\n"
                    "  <leaf v=\"&lt;&amp;&gt;&apos;&quot;&#9;tab&#10;line&#13;return\"/>\r\n"
                    "</root>\r\n");

    shell::TXmlDocument parsed;
    parsed.LoadFromString(text);
    const shell::TXmlNode readLeaf = parsed.Root().NodeByName("leaf");
    EXPECT_EQ(readLeaf.Attribute("V"), awkward);
    EXPECT_EQ(parsed.Root().Attribute("A"), "x");
    EXPECT_FALSE(readLeaf.Attribute("a"));
    // A parsed document saves its attributes too.
    EXPECT_EQ(parsed.SaveToString(), text);
    EXPECT_FALSE(shell::TXmlNode().Attribute("a"));
}

} // namespace
