#include "Xml.h"

#include "AtomicFile.h"
#include "Error.h"
#include "Utils.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace shell {

// ---------------------------------------------------------------------------------------
// Nodes

namespace {

// Element names compare without regard to (ASCII) case; walked without strlen, as this
// runs for every node a search passes.
bool NameIs(pugi::xml_node n, std::string_view name)
{
    // Only elements carry a name in the trees we hold (text nodes have an empty one), so
    // no type test is needed.
    if (name.empty())
        return false;
    const char* a = n.name();
    for (char c : name) {
        char x = *a++;
        if (x == c)
            continue;
        if (x == 0 || ((x | 0x20) != (c | 0x20)) || ((c | 0x20) < 'a') || ((c | 0x20) > 'z'))
            return false;
    }
    return *a == 0;
}

// Appends an element named `name`; pugixml wants a terminated name, so short names go
// through a stack buffer rather than a heap string.
pugi::xml_node AppendElement(pugi::xml_node parent, std::string_view name)
{
    pugi::xml_node child = parent.append_child(pugi::node_element);
    char buffer[128];
    if (name.size() < sizeof buffer) {
        std::memcpy(buffer, name.data(), name.size());
        buffer[name.size()] = 0;
        child.set_name(buffer);
    } else {
        child.set_name(std::string(name).c_str());
    }
    return child;
}

// Depth-first walk below `top` in document order, without recursion (a hostile file may
// nest a million levels deep). `visit` returns false to stop.
template <class Visit>
void WalkDescendants(pugi::xml_node top, Visit visit)
{
    pugi::xml_node n = top.first_child();
    while (n) {
        if (!visit(n))
            return;
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (!n.next_sibling()) {
            n = n.parent();
            if (n == top)
                return;
        }
        n = n.next_sibling();
    }
}

} // namespace

std::string TXmlNode::Name() const
{
    return node_.name();
}

TXmlNode TXmlNode::NodeNew(std::string_view name)
{
    RequireNode();
    return TXmlNode(AppendElement(node_, name));
}

void TXmlNode::SetText(std::string_view name, std::string_view text)
{
    RequireNode();
    pugi::xml_node leaf;
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling())
        if (NameIs(c, name)) {
            leaf = c;
            break;
        }
    if (!leaf)
        leaf = AppendElement(node_, name);
    else
        while (leaf.first_child())
            leaf.remove_child(leaf.first_child());
    if (!text.empty())
        leaf.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
}

void TXmlNode::WriteString(std::string_view name, std::string_view value)
{
    if (std::optional<TXmlCharFault> fault = FindXmlCharFault(value))
        throw Error("Cannot store the value of '" + std::string(name) + "': " + fault->What + ".", fault->What);
    SetText(name, value);
}

void TXmlNode::WriteFloat(std::string_view name, double value)
{
    if (!std::isfinite(value))
        throw Error("Cannot store the value of '" + std::string(name) + "': it is not a finite number.");
    SetText(name, FloatToXmlText(value));
}

void TXmlNode::WriteInteger(std::string_view name, int value)
{
    char text[16];
    SetText(name, std::string_view(text, static_cast<size_t>(std::to_chars(text, text + sizeof text, value).ptr - text)));
}

void TXmlNode::WriteBool(std::string_view name, bool value)
{
    SetText(name, value ? "True" : "False");
}

TXmlNode TXmlNode::FindNode(std::string_view name) const
{
    TXmlNode found;
    if (node_)
        WalkDescendants(node_, [&](pugi::xml_node n) {
            if (!NameIs(n, name))
                return true;
            found = TXmlNode(n);
            return false;
        });
    return found;
}

std::vector<TXmlNode> TXmlNode::FindNodes(std::string_view name) const
{
    std::vector<TXmlNode> found;
    if (node_)
        WalkDescendants(node_, [&](pugi::xml_node n) {
            if (NameIs(n, name))
                found.push_back(TXmlNode(n));
            return true;
        });
    return found;
}

TXmlNode TXmlNode::NodeByName(std::string_view name) const
{
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling())
        if (NameIs(c, name))
            return TXmlNode(c);
    return {};
}

void TXmlNode::FindChildren(const std::string_view* names, size_t count, TXmlNode* found) const
{
    for (size_t k = 0; k < count; ++k)
        found[k] = TXmlNode();
    size_t missing = count;
    for (pugi::xml_node c = node_.first_child(); c && missing > 0; c = c.next_sibling())
        for (size_t k = 0; k < count; ++k)
            if (!found[k] && NameIs(c, names[k])) {
                found[k] = TXmlNode(c);
                --missing;
                break;
            }
}

std::vector<TXmlNode> TXmlNode::Children() const
{
    std::vector<TXmlNode> list;
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            list.push_back(TXmlNode(c));
    return list;
}

void TXmlNode::RequireNode() const
{
    if (!node_)
        throw Error("Element not found");
}

const char* TXmlNode::TextPtr() const
{
    RequireNode();
    return node_.child_value();
}

std::string TXmlNode::ValueAsString() const
{
    return Trim(TextPtr());
}

double TXmlNode::ValueAsFloat() const
{
    return XmlTextToFloat(TextPtr());
}

int TXmlNode::ValueAsInteger() const
{
    return XmlTextToInteger(TextPtr());
}

bool TXmlNode::ValueAsBool() const
{
    return XmlTextToBool(TextPtr());
}

TXmlNode TXmlNode::Child(std::string_view name) const
{
    RequireNode();
    TXmlNode c = NodeByName(name);
    if (!c)
        throw Error("Element '" + std::string(name) + "' not found");
    return c;
}

std::string TXmlNode::ReadString(std::string_view name) const { return Child(name).ValueAsString(); }
double TXmlNode::ReadFloat(std::string_view name) const { return Child(name).ValueAsFloat(); }
int TXmlNode::ReadInteger(std::string_view name) const { return Child(name).ValueAsInteger(); }
bool TXmlNode::ReadBool(std::string_view name) const { return Child(name).ValueAsBool(); }

// ---------------------------------------------------------------------------------------
// Documents

void TXmlDocument::CreateName(std::string_view rootName)
{
    doc_.reset();
    buffer_.clear();
    fileName_.clear();
    AppendElement(doc_, rootName);
}

namespace {

// Keeps every character of the text as it stands: line breaks inside a value (a lone
// carriage return included) must survive a save and reload. Parsed as a fragment so that
// text outside the root element is kept in the tree, where it is found and refused.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_fragment;

// The name of the element whose start tag comes last before `offset`: the element a bad
// character sits in. Empty when there is none.
std::string ElementBefore(std::string_view text, size_t offset)
{
    for (size_t i = std::min(offset, text.size()); i-- > 0;) {
        if (text[i] != '<' || i + 1 >= text.size())
            continue;
        const char first = text[i + 1];
        if (first == '/' || first == '!' || first == '?')
            continue;
        size_t end = i + 1;
        while (end < offset && end < text.size() && !std::strchr(" \t\r\n/>", text[end]))
            ++end;
        return std::string(text.substr(i + 1, end - i - 1));
    }
    return {};
}

} // namespace

void TXmlDocument::Parse(const std::string& where)
{
    doc_.reset();
    auto invalid = [&](const std::string& reason) -> Error {
        doc_.reset();
        return Error("Invalid XML in " + where + ": " + reason, reason);
    };
    if (std::optional<TXmlCharFault> fault = FindXmlCharFault(buffer_)) {
        const std::string element = ElementBefore(buffer_, fault->Offset);
        throw invalid(fault->What + (element.empty() ? " before the root element" : " in element " + element) +
                      " (offset " + std::to_string(fault->Offset) + ")");
    }
    const pugi::xml_parse_result result =
        doc_.load_buffer_inplace(buffer_.data(), buffer_.size(), kParseOptions, pugi::encoding_utf8);
    if (result.status == pugi::status_out_of_memory)
        throw invalid("not enough memory");
    if (!result)
        throw invalid(std::string(result.description()) + " (offset " + std::to_string(result.offset) + ")");
    int roots = 0;
    for (pugi::xml_node c = doc_.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && ++roots > 1)
            throw invalid("more than one root element");
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            throw invalid("text outside the root element");
    }
}

void TXmlDocument::LoadFromFile(const std::string& fileName)
{
    doc_.reset();
    buffer_.clear();
    fileName_ = fileName;
    buffer_ = ReadRegularFile(fileName);
    Parse("\"" + fileName + "\"");
}

void TXmlDocument::LoadFromString(std::string_view text)
{
    doc_.reset();
    fileName_.clear();
    buffer_.assign(text);
    Parse("document");
}

bool TXmlDocument::IsEmpty() const
{
    return !doc_.document_element();
}

TXmlNode TXmlDocument::Root() const
{
    return TXmlNode(doc_.document_element());
}

TXmlNode TXmlDocument::RequireRoot() const
{
    if (IsEmpty())
        throw Error("Unable to load the file: " + fileName_);
    return Root();
}

} // namespace shell
