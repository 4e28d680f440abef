#include "Xml.h"

#include "AtomicFile.h"
#include "Error.h"
#include "Utils.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>

namespace shell {

// ---------------------------------------------------------------------------------------
// Nodes

namespace {

// Element names compare without regard to (ASCII) case; walked without strlen, as this
// runs for every node a search passes. Only elements carry a name in the trees we hold
// (text nodes have an empty one), so no type test is needed.
bool NameIs(const char* a, std::string_view name)
{
    if (name.empty())
        return false;
    for (char c : name) {
        char x = *a++;
        if (x == c)
            continue;
        if (x == 0 || ((x | 0x20) != (c | 0x20)) || ((c | 0x20) < 'a') || ((c | 0x20) > 'z'))
            return false;
    }
    return *a == 0;
}

bool NameIs(pugi::xml_node n, std::string_view name)
{
    return NameIs(n.name(), name);
}

// Appends an element named `name`; pugixml wants a terminated name, so short names go
// through a stack buffer rather than a heap string.
pugi::xml_node AppendElement(pugi::xml_node parent, std::string_view name)
{
    char buffer[128];
    if (name.size() < sizeof buffer) {
        std::memcpy(buffer, name.data(), name.size());
        buffer[name.size()] = 0;
        return parent.append_child(buffer);
    }
    return parent.append_child(std::string(name).c_str());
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
    if (!leaf) {
        leaf = AppendElement(node_, name);
        if (!text.empty())
            leaf.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
        return;
    }
    while (leaf.first_child())
        leaf.remove_child(leaf.first_child());
    // A leaf read from a file holds its text itself (see kParseOptions); xml_text sets that.
    leaf.text().set(text.data(), text.size());
}

void TXmlNode::WriteString(std::string_view name, std::string_view value)
{
    if (std::optional<TXmlCharFault> fault = FindXmlCharFault(value, TXmlText::Value))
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

// Depth first in document order, by pugixml's own walk: it runs inside the library and
// without recursion (a hostile file may nest a million levels deep), calling back once
// per node.
class TXmlNode::TFinder : public pugi::xml_tree_walker {
public:
    TFinder(std::string_view name, std::vector<TXmlNode>* all) : name_(name), all_(all) {}

    bool for_each(pugi::xml_node& node) override
    {
        if (!NameIs(node, name_))
            return true;
        if (!all_) {
            first_ = TXmlNode(node);
            return false; // the first one is all that is asked for
        }
        all_->push_back(TXmlNode(node));
        return true;
    }

    TXmlNode First() const { return first_; }

private:
    std::string_view name_;
    std::vector<TXmlNode>* all_;
    TXmlNode first_;
};

void TXmlNode::SetAttribute(std::string_view name, std::string_view value)
{
    RequireNode();
    if (std::optional<TXmlCharFault> fault = FindXmlCharFault(value, TXmlText::Value))
        throw Error("Cannot store the value of '" + std::string(name) + "': " + fault->What + ".", fault->What);
    const std::string text(value);
    for (pugi::xml_attribute a = node_.first_attribute(); a; a = a.next_attribute())
        if (SameText(a.name(), name)) {
            a.set_value(text.c_str());
            return;
        }
    node_.append_attribute(std::string(name).c_str()).set_value(text.c_str());
}

std::optional<std::string> TXmlNode::Attribute(std::string_view name) const
{
    for (pugi::xml_attribute a = node_.first_attribute(); a; a = a.next_attribute())
        if (SameText(a.name(), name))
            return std::string(a.value());
    return std::nullopt;
}

TXmlNode TXmlNode::FindNode(std::string_view name) const
{
    TFinder finder(name, nullptr);
    pugi::xml_node top = node_;
    if (top)
        top.traverse(finder);
    return finder.First();
}

std::vector<TXmlNode> TXmlNode::FindNodes(std::string_view name) const
{
    std::vector<TXmlNode> found;
    TFinder finder(name, &found);
    pugi::xml_node top = node_;
    if (top)
        top.traverse(finder);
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
    for (pugi::xml_node c = node_.first_child(); c && missing > 0; c = c.next_sibling()) {
        const char* childName = c.name();
        for (size_t k = 0; k < count; ++k)
            if (found[k].node_.empty() && NameIs(childName, names[k])) {
                found[k] = TXmlNode(c);
                --missing;
                break;
            }
    }
}

// One walk for FindRecords: each node is tested as a field of the innermost record it is
// a direct child of, and as a record itself.
class TXmlNode::TRecordFinder : public pugi::xml_tree_walker {
public:
    TRecordFinder(std::string_view name, std::span<const std::string_view> fields, TRecords& out)
        : name_(name), fields_(fields), out_(out)
    {
    }

    bool for_each(pugi::xml_node& node) override
    {
        const int level = depth();
        while (!open_.empty() && open_.back().Level >= level)
            open_.pop_back(); // that record's subtree is done
        const char* nodeName = node.name();
        if (*nodeName == 0)
            return true; // text
        if (!open_.empty() && open_.back().Level == level - 1) {
            TOpen& record = open_.back();
            for (size_t k = 0; k < fields_.size(); ++k) {
                const uint64_t bit = uint64_t{1} << k;
                if (!(out_.found_[record.Row] & bit) && NameIs(nodeName, fields_[k])) {
                    out_.found_[record.Row] |= bit;
                    out_.nodes_[record.Row * (fields_.size() + 1) + 1 + k] = TXmlNode(node);
                    break;
                }
            }
        }
        if (NameIs(nodeName, name_)) {
            open_.push_back({out_.found_.size(), level});
            out_.found_.push_back(0);
            out_.nodes_.push_back(TXmlNode(node));
            out_.nodes_.resize(out_.nodes_.size() + fields_.size());
        }
        return true;
    }

private:
    struct TOpen {
        size_t Row; // the record's number in out_
        int Level;
    };
    std::string_view name_;
    std::span<const std::string_view> fields_;
    TRecords& out_;
    std::vector<TOpen> open_;
};

TXmlNode::TRecords TXmlNode::FindRecords(std::string_view name, std::span<const std::string_view> fields) const
{
    if (fields.size() > 64)
        throw Error("Too many fields in one record search");
    TRecords records;
    records.fieldCount_ = fields.size();
    TRecordFinder finder(name, fields, records);
    pugi::xml_node top = node_;
    if (top)
        top.traverse(finder);
    return records;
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
    // No element gives "" too: told apart only then, saving a call per value read.
    const char* text = node_.child_value();
    if (!*text)
        RequireNode();
    return text;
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
    fileName_.clear();
    AppendElement(doc_, rootName);
}

namespace {

// Keeps every character of the text as it stands: line breaks inside a value (a lone
// carriage return included) must survive a save and reload. Parsed as a fragment so that
// text outside the root element is kept in the tree, where it is found and refused. A
// leaf's text is held by the element itself rather than a child node, which halves the
// nodes a search walks.
constexpr unsigned kParseOptions =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_fragment | pugi::parse_embed_pcdata;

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

namespace {

char* AllocateText(size_t size)
{
    auto* data = static_cast<char*>(pugi::get_memory_allocation_function()(size > 0 ? size : 1));
    if (!data)
        throw std::bad_alloc();
    return data;
}

} // namespace

void TXmlDocument::Parse(char* data, size_t size, const std::string& where)
{
    doc_.reset();
    auto invalid = [&](const std::string& reason) -> Error {
        doc_.reset();
        return Error("Invalid XML in " + where + ": " + reason, reason);
    };
    const std::string_view text(data, size);
    if (std::optional<TXmlCharFault> fault = FindXmlCharFault(text)) {
        const std::string element = ElementBefore(text, fault->Offset);
        pugi::get_memory_deallocation_function()(data);
        throw invalid(fault->What + (element.empty() ? " before the root element" : " in element " + element) +
                      " (offset " + std::to_string(fault->Offset) + ")");
    }
    // Parsed in place; the document frees the text with the tree, also when parsing fails.
    const pugi::xml_parse_result result = doc_.load_buffer_inplace_own(data, size, kParseOptions, pugi::encoding_utf8);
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
    fileName_ = fileName;
    char* data = nullptr;
    size_t size = 0;
    try {
        size = ReadRegularFile(fileName, [&](size_t room) { return data = AllocateText(room); });
    } catch (...) {
        if (data)
            pugi::get_memory_deallocation_function()(data);
        throw;
    }
    Parse(data, size, "\"" + fileName + "\"");
}

void TXmlDocument::LoadFromString(std::string_view text)
{
    doc_.reset();
    fileName_.clear();
    char* data = AllocateText(text.size());
    std::memcpy(data, text.data(), text.size());
    Parse(data, text.size(), "document");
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
