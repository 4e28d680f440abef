#include "Xml.h"

#include "AtomicFile.h"
#include "Error.h"
#include "Utils.h"
#include "XmlTree.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <optional>

namespace shell {

// ---------------------------------------------------------------------------------------
// Nodes

namespace {

// Element names compare without regard to (ASCII) case; this runs for every node a search
// passes. Only elements carry a name in the trees we hold (text nodes have an empty one),
// so no type test is needed.
inline bool NameIs(const char* a, std::string_view name)
{
    // One pass over the expected name, inlined: names nearly always match as the program
    // spells them, or differ in their first bytes or length. The terminator of a shorter
    // `a` differs from every byte of a name, so `a` is never read past its end.
    if (name.empty())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char x = a[i];
        const char c = name[i];
        if (x != c && (((x | 0x20) != (c | 0x20)) || ((c | 0x20) < 'a') || ((c | 0x20) > 'z')))
            return false;
    }
    return a[name.size()] == '\0';
}

using xml_tree::Exists;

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

// New elements are copies of a prototype element of the same name, kept in the document
// under a holder element after the root. A copy shares the prototype's name instead of
// allocating its own, and holds its text itself (as a leaf read from a file does) rather
// than in a child node: half the nodes and memory of building each leaf from scratch,
// which makes writing a large document faster. No two prototypes have the same name in
// any case. The writer walks from the root only, so the holder is never written; its name
// is one no parsed element can have.
constexpr std::string_view kPrototypesName = " prototypes";
// Elements taken out of the document are kept, until the document goes, in an element
// that is the holder's first child, so that no element's memory is ever that of another
// while the document lives (see TXmlNode::SetText).
constexpr std::string_view kRemovedName = " removed";

// A processing instruction is kept in the tree as a comment whose text starts with this
// mark (which no comment can hold): unlike the instruction, a comment has no name, so no
// search can take it for an element.
constexpr std::string_view kInstructionMark = "--?";

// Whether the terminated name `a` is exactly `name`.
inline bool SameName(const char* a, std::string_view name)
{
    return std::strlen(a) == name.size() && std::memcmp(a, name.data(), name.size()) == 0;
}

// The prototype of an element named exactly `name` in the document of `anyNode`, made on
// first use; none when pugixml's parser does not take the name as one element's (the
// caller then builds the element itself). `hint` is the prototype the caller expects:
// records are written field by field in the same order, and the prototypes are made in
// that order, so the one after the last used is nearly always the next one wanted.
[[gnu::noinline]] pugi::xml_node FindPrototype(pugi::xml_node anyNode, std::string_view name);

inline pugi::xml_node Prototype(pugi::xml_node anyNode, std::string_view name, pugi::xml_node hint)
{
    if (SameName(hint.name(), name))
        return hint;
    return FindPrototype(anyNode, name);
}

// The holder of the prototypes of the document of `anyNode`, made on first use.
pugi::xml_node Holder(pugi::xml_node anyNode)
{
    pugi::xml_node document = anyNode.root();
    pugi::xml_node holder = document.last_child();
    if (!SameName(holder.name(), kPrototypesName))
        holder = document.append_child(kPrototypesName.data());
    return holder;
}

// Where elements taken out of the document of `anyNode` go.
pugi::xml_node Removed(pugi::xml_node anyNode)
{
    pugi::xml_node holder = Holder(anyNode);
    pugi::xml_node removed = holder.first_child();
    if (!SameName(removed.name(), kRemovedName))
        removed = holder.prepend_child(kRemovedName.data());
    return removed;
}

// Prototype when the hint is not the one: the search, and the first use of a name.
pugi::xml_node FindPrototype(pugi::xml_node anyNode, std::string_view name)
{
    if (name.empty() || name.size() > 256 || name[0] == ' ')
        return {}; // no element's name starts with a blank: the holder's own elements do
    pugi::xml_node holder = Holder(anyNode);
    for (pugi::xml_node p = holder.first_child(); p; p = p.next_sibling()) {
        if (SameName(p.name(), name))
            return p;
        if (NameIs(p.name(), name))
            return {}; // the name in another case: its elements are built without one
    }
    // "<name>x</name>": an element that holds its text itself.
    char text[2 * 256 + 8];
    char* t = text;
    *t++ = '<';
    std::memcpy(t, name.data(), name.size());
    t += name.size();
    std::memcpy(t, ">x</", 4);
    t += 4;
    std::memcpy(t, name.data(), name.size());
    t += name.size();
    *t++ = '>';
    const pugi::xml_node before = holder.last_child();
    const bool parsed = holder.append_buffer(text, static_cast<size_t>(t - text), pugi::parse_embed_pcdata,
                                             pugi::encoding_utf8);
    pugi::xml_node made = before ? before.next_sibling() : holder.first_child();
    if (parsed && made && !made.next_sibling() && made.type() == pugi::node_element && SameName(made.name(), name) &&
        !made.first_child() && !made.first_attribute() && std::strcmp(made.value(), "x") == 0)
        return made;
    // Not a name the parser reads as one element: whatever it made goes again.
    while (made) {
        const pugi::xml_node next = made.next_sibling();
        holder.remove_child(made);
        made = next;
    }
    return {};
}

// Appends an element named `name` holding `text` (empty: no text). `hint` is as for
// Prototype; it becomes the prototype used, none when none was.
pugi::xml_node NewElement(pugi::xml_node parent, std::string_view name, std::string_view text, pugi::xml_node& hint)
{
    hint = Prototype(parent, name, hint);
    if (Exists(hint)) {
        pugi::xml_node element = parent.append_copy(hint);
        if (Exists(element)) {
            element.text().set(text.data(), text.size()); // the shared "x" is replaced, never changed
            return element;
        }
    }
    pugi::xml_node element = AppendElement(parent, name);
    if (!text.empty())
        element.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
    return element;
}

} // namespace

std::string TXmlNode::Name() const
{
    return node_.name();
}

TXmlNode TXmlNode::NodeNew(std::string_view name)
{
    RequireNode();
    // Siblings of one kind are appended in a row (the records of a table): this element's
    // prototype stays the hint here, and the new element's fields follow it.
    TXmlNode element(NewElement(node_, name, {}, next_));
    if (Exists(next_)) {
        element.next_ = next_.next_sibling();
        element.last_ = pugi::xml_node(); // empty, and filled by this handle (see SetText)
    }
    return element;
}

void TXmlNode::SetText(std::string_view name, std::string_view text)
{
    RequireNode();
    // A record being filled field after field, as every writer of ours fills one: this
    // handle made the element, and each child it appended was a copy of the prototype
    // after the one before, starting after the element's own. While the element's last
    // child is still the one this handle appended (no element's memory is ever another's,
    // see kRemovedName), those copies are all its children, and none has the name of the
    // next prototype in any case (no two prototypes share one): no search is needed.
    if (!xml_tree::Same(last_, node_) && Exists(next_) && SameName(next_.name(), name) &&
        xml_tree::Same(node_.last_child(), last_)) {
        if (pugi::xml_node leaf = node_.append_copy(next_); Exists(leaf)) {
            leaf.text().set(text.data(), text.size()); // the shared "x" is replaced, never changed
            last_ = leaf;
            next_ = next_.next_sibling();
            return;
        }
    }
    last_ = node_; // the children are no longer known
    pugi::xml_node leaf;
    for (pugi::xml_node c = node_.first_child(); Exists(c); c = c.next_sibling())
        if (NameIs(c.name(), name)) {
            leaf = c;
            break;
        }
    if (!Exists(leaf)) {
        NewElement(node_, name, text, next_);
        if (Exists(next_))
            next_ = next_.next_sibling();
        return;
    }
    if (Exists(leaf.first_child())) {
        pugi::xml_node removed = Removed(leaf);
        for (pugi::xml_node child = leaf.first_child(); Exists(child); child = leaf.first_child())
            if (!Exists(removed.append_move(child)))
                throw std::bad_alloc(); // the only reason a move within the document fails
    }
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
    char text[kFloatTextSize];
    SetText(name, std::string_view(text, FloatToXmlChars(value, text)));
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

TXmlNode::TRecords TXmlNode::FindRecords(std::string_view name, std::span<const std::string_view> fields) const
{
    TRecords records;
    WalkRecords(name, fields, records, nullptr);
    return records;
}

void TXmlNode::VisitRecords(std::string_view name, std::span<const std::string_view> fields,
                            const std::function<void(const TRecords&, size_t)>& visit) const
{
    TRecords records;
    WalkRecords(name, fields, records, &visit);
}

void TXmlNode::WalkRecords(std::string_view name, std::span<const std::string_view> fields, TRecords& records,
                           const std::function<void(const TRecords&, size_t)>* visit) const
{
    if (fields.size() > 64)
        throw Error("Too many fields in one record search");
    records.fieldCount_ = fields.size();
    const size_t width = fields.size() + 1;
    constexpr size_t kNone = SIZE_MAX;
    // One walk, depth first in document order, without recursion (a hostile file may nest
    // a million levels deep). Each element is tried as a field of its parent, when the
    // parent is a record, and as a record itself. `parentRow` is the row of the parent of
    // `n` (kNone when the parent is no record); `rows` keeps it for each level above.
    uint64_t fieldsThatAreRecords = 0; // a field named as the records is tested as one too
    bool sameNames = false;            // two fields of one name (any case)
    for (size_t k = 0; k < fields.size(); ++k) {
        if (SameText(fields[k], name))
            fieldsThatAreRecords |= uint64_t{1} << k;
        for (size_t j = 0; j < k; ++j)
            sameNames = sameNames || SameText(fields[j], fields[k]);
    }
    // Records mostly hold their fields in the order asked for: the field after the one
    // found last is tried first (a guess that is always checked, and only made where no two
    // fields share a name, so the element goes to the same field as in the full search).
    size_t expected = 0;
    std::vector<size_t> rows;
    size_t parentRow = kNone;
    // A record is complete when the walk leaves it. Rows are numbered when reached, so a
    // record holding records completes after them: rows go to `visit` in order, each once
    // every record before it is complete.
    size_t visited = 0;
    auto complete = [&](size_t row) {
        if (!visit || row != visited)
            return; // a record around it is still open, and will pass it on
        while (visited < records.size())
            (*visit)(records, visited++);
        records.first_ = visited;
        records.nodes_.clear();
        records.texts_.clear();
        records.found_.clear();
    };
    pugi::xml_node n = Exists(node_) ? node_.first_child() : pugi::xml_node();
    while (Exists(n)) {
        size_t row = kNone;
        size_t fieldSlot = kNone; // where `n` went as a field of its parent
        const char* nodeName = n.name();
        if (*nodeName) { // text has no name
            bool mayBeRecord = true;
            if (parentRow != kNone) {
                uint64_t& found = records.found_[parentRow - records.first_];
                size_t k = expected;
                if (sameNames || k >= fields.size() || ((found >> k) & 1) || !NameIs(nodeName, fields[k]))
                    for (k = 0; k < fields.size(); ++k)
                        if (!((found >> k) & 1) && NameIs(nodeName, fields[k]))
                            break;
                if (k < fields.size()) {
                    found |= uint64_t{1} << k;
                    fieldSlot = (parentRow - records.first_) * width + 1 + k;
                    records.nodes_[fieldSlot] = n;
                    mayBeRecord = (fieldsThatAreRecords >> k) & 1;
                    expected = k + 1;
                }
            }
            if (mayBeRecord && NameIs(nodeName, name)) {
                row = records.size();
                records.found_.push_back(0);
                records.nodes_.push_back(n);
                records.nodes_.resize(records.nodes_.size() + fields.size());
                records.texts_.resize(records.nodes_.size());
            }
        }
        if (const pugi::xml_node child = n.first_child(); Exists(child)) {
            rows.push_back(parentRow);
            parentRow = row;
            expected = 0;
            n = child;
            continue;
        }
        // An element without children holds its text itself (see kParseOptions).
        if (fieldSlot != kNone)
            records.texts_[fieldSlot] = n.value();
        if (row != kNone)
            complete(row);
        // Climb until a sibling is found, completing each record left; the walk ends back
        // at this element's children.
        while (true) {
            if (const pugi::xml_node next = n.next_sibling(); Exists(next)) {
                n = next;
                break;
            }
            if (rows.empty()) {
                n = pugi::xml_node();
                break;
            }
            n = n.parent();
            if (parentRow != kNone)
                complete(parentRow);
            parentRow = rows.back();
            rows.pop_back();
        }
    }
}

std::string_view TXmlNode::TRecords::Text(size_t row, size_t field) const
{
    if (const char* text = texts_[Slot(row, field)])
        return TrimView(text);
    return Field(row, field).ValueView();
}

double TXmlNode::TRecords::Float(size_t row, size_t field) const
{
    if (const char* text = texts_[Slot(row, field)]) {
        try {
            return XmlTextToFloat(text);
        } catch (const Error&) {
            // said below, naming the element
        }
    }
    return Field(row, field).ValueAsFloat();
}

int TXmlNode::TRecords::Integer(size_t row, size_t field) const
{
    if (const char* text = texts_[Slot(row, field)]) {
        try {
            return XmlTextToInteger(text);
        } catch (const Error&) {
            // said below, naming the element
        }
    }
    return Field(row, field).ValueAsInteger();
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
    if (!Exists(node_))
        throw Error("Element not found");
}

const char* TXmlNode::TextPtr() const
{
    // No element gives "" too: told apart only then, saving a call per value read.
    const char* text = node_.child_value();
    if (!*text)
        RequireNode();
    // A leaf read from a file holds its text itself and has no children (see kParseOptions).
    if (Exists(node_.first_child())) [[unlikely]]
        RequireOnlyText();
    return text;
}

void TXmlNode::RequireOnlyText() const
{
    for (pugi::xml_node c = node_.first_child(); Exists(c); c = c.next_sibling()) {
        std::string what;
        switch (c.type()) {
        case pugi::node_pcdata:
        case pugi::node_cdata:
            continue;
        case pugi::node_comment:
            what = std::string_view(c.value()).starts_with(kInstructionMark) ? "a processing instruction" : "a comment";
            break;
        case pugi::node_element:
            what = "an element (" + std::string(c.name()) + ")";
            break;
        default:
            what = "markup";
            break;
        }
        throw Error("The value of " + Path() + " holds " + what + ", not only text");
    }
}

std::string TXmlNode::Path() const
{
    const pugi::xml_node parent = node_.parent();
    if (Exists(parent) && parent.type() == pugi::node_element)
        return std::string(parent.name()) + "/" + node_.name();
    return node_.name();
}

std::string TXmlNode::ValueAsString() const
{
    return std::string(ValueView());
}

std::string_view TXmlNode::ValueView() const
{
    return TrimView(TextPtr());
}

namespace {

// A reader's error with the element and the text that failed: "Cannot convert value to
// float (InitialSurvey/Density: 'abc')".
template <class Read>
auto ReadNamed(const TXmlNode& node, const char* text, bool quoted, Read read)
{
    try {
        return read(text);
    } catch (const Error& e) {
        if (quoted) // the reader's message quotes the text already
            throw Error(std::string(e.what()) + " (" + node.Path() + ")", e.Reason());
        throw Error(std::string(e.what()) + " (" + node.Path() + ": '" + ShortenedValue(TrimView(text)) + "')",
                    e.Reason());
    }
}

} // namespace

double TXmlNode::ValueAsFloat() const
{
    return ReadNamed(*this, TextPtr(), false, [](const char* t) { return XmlTextToFloat(t); });
}

int TXmlNode::ValueAsInteger() const
{
    return ReadNamed(*this, TextPtr(), true, [](const char* t) { return XmlTextToInteger(t); });
}

bool TXmlNode::ValueAsBool() const
{
    return ReadNamed(*this, TextPtr(), false, [](const char* t) { return XmlTextToBool(t); });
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
// Comments and processing instructions are kept as well, so that one inside a value is
// found and refused rather than silently cutting the value in two.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_fragment |
                                   pugi::parse_embed_pcdata | pugi::parse_comments | pugi::parse_pi;


// "line 3, column 17" of the byte at `offset`: lines end in a line feed, columns count
// characters from 1.
std::string LineAndColumn(std::string_view text, size_t offset)
{
    offset = std::min(offset, text.size());
    size_t line = 1;
    size_t lineStart = 0;
    for (const char* p = text.data(); const void* found = std::memchr(p, '\n', static_cast<size_t>(text.data() + offset - p));) {
        p = static_cast<const char*>(found) + 1;
        ++line;
        lineStart = static_cast<size_t>(p - text.data());
    }
    size_t column = 1;
    for (size_t i = lineStart; i < offset; ++i)
        column += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80; // UTF-8 continuation bytes add none
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Every processing instruction becomes a marked comment (see kInstructionMark), and the
// text of an element that holds text and CDATA sections only becomes one text, as the
// element's whole text content.
void Tidy(pugi::xml_node document)
{
    pugi::xml_node n = document.first_child();
    while (Exists(n)) {
        if (n.type() == pugi::node_pi) {
            pugi::xml_node parent = n.parent();
            pugi::xml_node comment = parent.insert_child_before(pugi::node_comment, n);
            if (!Exists(comment) || !comment.set_value((std::string(kInstructionMark) + n.name()).c_str()))
                throw std::bad_alloc();
            parent.remove_child(n);
            n = comment;
        } else if (n.type() == pugi::node_element) {
            bool cdata = false;
            bool other = false;
            for (pugi::xml_node c = n.first_child(); Exists(c); c = c.next_sibling()) {
                cdata = cdata || c.type() == pugi::node_cdata;
                other = other || (c.type() != pugi::node_cdata && c.type() != pugi::node_pcdata);
            }
            if (cdata && !other) {
                std::string whole = n.value(); // the text before the first section
                for (pugi::xml_node c = n.first_child(); Exists(c); c = c.next_sibling())
                    whole += c.value();
                while (Exists(n.first_child()))
                    n.remove_child(n.first_child());
                if (!n.text().set(whole.data(), whole.size()))
                    throw std::bad_alloc();
            }
            if (const pugi::xml_node child = n.first_child(); Exists(child)) {
                n = child;
                continue;
            }
        }
        while (!Exists(n.next_sibling())) {
            n = n.parent();
            if (!Exists(n) || xml_tree::Same(n, document))
                return;
        }
        n = n.next_sibling();
    }
}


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

void TXmlDocument::Parse(char* data, size_t size, const std::string& where,
                         const std::function<std::string()>& original)
{
    doc_.reset();
    auto invalid = [&](const std::string& reason) -> Error {
        doc_.reset();
        return Error("Invalid XML in " + where + ": " + reason, reason);
    };
    const std::string_view text(data, size);
    bool tidy = false;
    if (std::optional<TXmlCharFault> fault = FindXmlCharFault(text, TXmlText::Markup, &tidy)) {
        const std::string element = ElementBefore(text, fault->Offset);
        const std::string place = LineAndColumn(text, fault->Offset);
        pugi::get_memory_deallocation_function()(data);
        throw invalid(fault->What + (element.empty() ? " before the root element" : " in element " + element) +
                      " (" + place + ")");
    }
    // Parsed in place; the document frees the text with the tree, also when parsing fails.
    const pugi::xml_parse_result result = doc_.load_buffer_inplace_own(data, size, kParseOptions, pugi::encoding_utf8);
    if (result.status == pugi::status_out_of_memory) {
        doc_.reset();
        throw std::bad_alloc();
    }
    if (!result) {
        // The parser has changed the text in place: the line is counted in the original.
        const auto offset = static_cast<size_t>(result.offset);
        std::string place = "offset " + std::to_string(offset);
        try {
            place = LineAndColumn(original(), offset);
        } catch (const std::exception&) {
        }
        throw invalid(std::string(result.description()) + " (" + place + ")");
    }
    int roots = 0;
    for (pugi::xml_node c = doc_.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && ++roots > 1)
            throw invalid("more than one root element");
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            throw invalid("text outside the root element");
    }
    if (tidy) {
        try {
            Tidy(doc_);
        } catch (...) {
            doc_.reset();
            throw;
        }
    }
}

void TXmlDocument::LoadFromFile(const std::string& fileName)
{
    doc_.reset();
    fileName_ = fileName;
    char* data = nullptr;
    size_t size = 0;
    bool noRoom = false; // for the file's text, which the reader reports in its own words
    try {
        try {
            size = ReadRegularFile(fileName, [&](size_t room) {
                try {
                    return data = AllocateText(room);
                } catch (const std::bad_alloc&) {
                    noRoom = true;
                    throw;
                }
            });
        } catch (...) {
            if (data)
                pugi::get_memory_deallocation_function()(data);
            if (noRoom)
                throw std::bad_alloc();
            throw;
        }
        Parse(data, size, "\"" + fileName + "\"", [&] { return ReadRegularFile(fileName); });
    } catch (const std::bad_alloc&) {
        doc_.reset();
        throw Error("The file is too large to open: " + fileName);
    }
}

void TXmlDocument::LoadFromString(std::string_view text)
{
    doc_.reset();
    fileName_.clear();
    char* data = AllocateText(text.size());
    std::memcpy(data, text.data(), text.size());
    Parse(data, text.size(), "document", [&] { return std::string(text); });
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
