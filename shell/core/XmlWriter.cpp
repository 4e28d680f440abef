// The writer of the XML layer: the one readable layout every file of the suite has.
#include "Xml.h"

#include "AtomicFile.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>

namespace shell {

namespace {

// What a byte becomes when written: 1 for the five characters escaped everywhere, 2 for
// the white-space characters escaped in attribute values only (a parser turns a literal
// tab or line break inside an attribute into a blank).
constexpr std::array<unsigned char, 256> kEscapeKind = [] {
    std::array<unsigned char, 256> kind{};
    for (unsigned char c : {'&', '<', '>', '\'', '"'})
        kind[c] = 1;
    for (unsigned char c : {'\t', '\n', '\r'})
        kind[c] = 2;
    return kind;
}();

// The text being written, in one buffer. Writing a file, the buffer has a fixed size and
// is handed to `flush` whenever the next piece would not fit, so a large file never needs
// one large buffer; writing a string, it grows instead.
class TOutput {
public:
    TOutput(size_t capacity, std::function<void(std::string_view)> flush)
        : flush_(std::move(flush)), buffer_(std::make_unique_for_overwrite<char[]>(capacity)),
          end_(buffer_.get() + capacity), p_(buffer_.get())
    {
    }

    // Room for at least n more bytes at the returned position; Advance says how far the
    // caller wrote.
    char* Room(size_t n)
    {
        if (static_cast<size_t>(end_ - p_) < n)
            MakeRoom(n);
        return p_;
    }
    void Advance(char* to) { p_ = to; }
    void Append(const char* s, size_t n)
    {
        std::memcpy(Room(n), s, n);
        p_ += n;
    }
    std::string_view Text() const { return {buffer_.get(), static_cast<size_t>(p_ - buffer_.get())}; }
    void Flush()
    {
        if (flush_)
            flush_(Text());
        p_ = buffer_.get();
    }

private:
    void MakeRoom(size_t n)
    {
        const size_t used = static_cast<size_t>(p_ - buffer_.get());
        const size_t capacity = static_cast<size_t>(end_ - buffer_.get());
        if (flush_ && used > 0) {
            Flush();
            if (capacity >= n)
                return;
        }
        const size_t kept = flush_ ? 0 : used;
        const size_t grown = std::max(capacity * 2, kept + n);
        auto bigger = std::make_unique_for_overwrite<char[]>(grown);
        std::memcpy(bigger.get(), buffer_.get(), kept);
        buffer_ = std::move(bigger);
        end_ = buffer_.get() + grown;
        p_ = buffer_.get() + kept;
    }

    std::function<void(std::string_view)> flush_;
    std::unique_ptr<char[]> buffer_;
    char* end_;
    char* p_;
};

// Length of a name: a few characters, counted inline (a library strlen costs more than
// the loop on strings this short).
inline size_t NameLength(const char* name)
{
    size_t n = 0;
    while (name[n])
        ++n;
    return n;
}

// Length of a value, and whether it holds a byte to escape (kinds up to
// `escapedKind`): one pass over the few bytes of a value.
inline size_t Measure(const char* s, unsigned escapedKind, bool& special)
{
    size_t n = 0;
    unsigned found = 0;
    for (unsigned char c; (c = static_cast<unsigned char>(s[n])) != 0; ++n)
        found |= static_cast<unsigned>(kEscapeKind[c] - 1u < escapedKind);
    special = found != 0;
    return n;
}

constexpr std::string_view Entity(unsigned char c)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '\'': return "&apos;";
    case '"': return "&quot;";
    case '\t': return "&#9;";
    case '\n': return "&#10;";
    case '\r': return "&#13;";
    default: return {};
    }
}

// Copies n bytes, each special one (kinds up to `escapedKind`) replaced by its entity or
// character reference; needs up to 6 bytes of room per byte.
char* CopyEscaped(char* p, const char* s, size_t n, unsigned escapedKind)
{
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const unsigned kind = kEscapeKind[c];
        if (kind == 0 || kind > escapedKind) {
            *p++ = static_cast<char>(c);
            continue;
        }
        const std::string_view entity = Entity(c);
        std::memcpy(p, entity.data(), entity.size());
        p += entity.size();
    }
    return p;
}

inline char* Copy(char* p, const char* s, size_t n)
{
    std::memcpy(p, s, n);
    return p + n;
}

// Two blanks per level.
inline char* Indent(char* p, size_t depth)
{
    std::memset(p, ' ', depth * 2);
    return p + depth * 2;
}

void AppendAttributes(TOutput& out, pugi::xml_attribute a)
{
    for (; a; a = a.next_attribute()) {
        const char* name = a.name();
        const size_t nameLength = NameLength(name);
        bool special = false;
        const char* value = a.value();
        const size_t valueLength = Measure(value, 2, special);
        char* p = out.Room(nameLength + valueLength * 6 + 4);
        *p++ = ' ';
        p = Copy(p, name, nameLength);
        *p++ = '=';
        *p++ = '"';
        p = special ? CopyEscaped(p, value, valueLength, 2) : Copy(p, value, valueLength);
        *p++ = '"';
        out.Advance(p);
    }
}

// The first element from `c` on. Elements follow elements directly in every file of
// ours; text between them (mixed content, only in hand-made files) is not written.
pugi::xml_node ElementFrom(pugi::xml_node c)
{
    while (c && c.type() != pugi::node_element)
        c = c.next_sibling();
    return c;
}

// The readable layout, produced by an iterative walk (each element opened when reached
// and closed when its last child is done, so nesting depth never touches the stack).
// Every element is written in one or two reservations of the buffer.
void Serialize(pugi::xml_node root, TOutput& out)
{
    static constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    out.Append(kDeclaration.data(), kDeclaration.size());
    if (!root)
        return;
    pugi::xml_node n = root;
    size_t depth = 0;
    while (true) {
        const char* name = n.name();
        const size_t nameLength = NameLength(name);
        const pugi::xml_node first = ElementFrom(n.first_child());
        const pugi::xml_attribute attribute = n.first_attribute();
        char* p = out.Room(depth * 2 + nameLength + 1);
        p = Indent(p, depth);
        *p++ = '<';
        out.Advance(Copy(p, name, nameLength));
        if (attribute)
            AppendAttributes(out, attribute);
        if (first) {
            p = out.Room(3);
            out.Advance(Copy(p, ">\r\n", 3));
            n = first;
            ++depth;
            continue;
        }
        const char* text = n.child_value();
        bool special = false;
        const size_t textLength = Measure(text, 1, special);
        p = out.Room(textLength * (special ? 6 : 1) + nameLength + 8);
        if (textLength > 0) {
            *p++ = '>';
            p = special ? CopyEscaped(p, text, textLength, 1) : Copy(p, text, textLength);
            p = Copy(p, "</", 2);
            p = Copy(p, name, nameLength);
            p = Copy(p, ">\r\n", 3);
        } else if (depth == 0) {
            p = Copy(p, "></", 3); // the root is never an empty-element tag
            p = Copy(p, name, nameLength);
            p = Copy(p, ">\r\n", 3);
        } else {
            p = Copy(p, "/>\r\n", 4);
        }
        out.Advance(p);
        // Climb until a sibling is found, closing each finished parent.
        while (true) {
            if (depth == 0)
                return;
            const pugi::xml_node next = ElementFrom(n.next_sibling());
            if (next) {
                n = next;
                break;
            }
            n = n.parent();
            --depth;
            const char* parentName = n.name();
            const size_t parentLength = NameLength(parentName);
            p = out.Room(depth * 2 + parentLength + 5);
            p = Indent(p, depth);
            p = Copy(p, "</", 2);
            p = Copy(p, parentName, parentLength);
            out.Advance(Copy(p, ">\r\n", 3));
        }
    }
}

constexpr size_t kChunk = 256 * 1024;

} // namespace

std::string TXmlDocument::SaveToString() const
{
    TOutput out(64 * 1024, nullptr);
    Serialize(doc_.document_element(), out);
    return std::string(out.Text());
}

void TXmlDocument::SaveToFile(const std::string& fileName) const
{
    TAtomicFile file(fileName);
    TOutput out(kChunk, [&](std::string_view piece) { file.Write(piece); });
    Serialize(doc_.document_element(), out);
    out.Flush();
    file.Commit();
}

} // namespace shell
