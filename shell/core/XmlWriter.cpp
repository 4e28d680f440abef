// The writer of the XML layer: the one readable layout every file of the suite has.
#include "Xml.h"

#include "AtomicFile.h"
#include "XmlTree.h"

#include <array>
#include <cstdint>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Bit k set when byte k of v is one that element text escapes (kind 1): with SSE2 (every
// x86-64) 16 bytes are judged at once.
inline unsigned TextSpecialMask(__m128i v)
{
    __m128i m = _mm_cmpeq_epi8(v, _mm_set1_epi8('&'));
    m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8('<')));
    m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8('>')));
    m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8('\'')));
    m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8('"')));
    return static_cast<unsigned>(_mm_movemask_epi8(m));
}

inline unsigned TextSpecialMask(const char* p)
{
    return TextSpecialMask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}
#endif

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

inline char* Copy(char* p, const char* s, size_t n)
{
    std::memcpy(p, s, n);
    return p + n;
}

// Copies n bytes, each special one (kinds up to `escapedKind`) replaced by its entity or
// character reference, the plain runs between them in one piece each; needs up to 6
// bytes of room per byte.
char* CopyEscaped(char* p, const char* s, size_t n, unsigned escapedKind)
{
    size_t run = 0; // where the plain run before the next special byte starts
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const unsigned kind = kEscapeKind[c];
        if (kind == 0 || kind > escapedKind)
            continue;
        p = Copy(p, s + run, i - run);
        const std::string_view entity = Entity(c);
        p = Copy(p, entity.data(), entity.size());
        run = i + 1;
    }
    return Copy(p, s + run, n - run);
}

// Whether the n bytes at s hold one that element text escapes.
inline bool HasTextSpecial(const char* s, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (kEscapeKind[static_cast<unsigned char>(s[i])] == 1)
            return true;
    return false;
}

#if defined(__SSE2__)
// A text of sizeof(Piece) to twice that many bytes: loaded once, in two overlapping pieces
// that stay within the text, stored as they are and judged in the registers (the zeros
// that fill the rest of the register are no special byte); only a text that holds a
// special byte is written again, escaped.
template <typename Piece>
inline char* WriteShortText(char* p, const char* s, size_t n)
{
    constexpr size_t k = sizeof(Piece);
    Piece head = 0;
    Piece tail = 0;
    std::memcpy(&head, s, k);
    std::memcpy(&tail, s + n - k, k);
    std::memcpy(p, &head, k);
    std::memcpy(p + n - k, &tail, k);
    const __m128i v = _mm_set_epi64x(static_cast<long long>(uint64_t{tail}), static_cast<long long>(uint64_t{head}));
    return TextSpecialMask(v) == 0 ? p + n : CopyEscaped(p, s, n, 1);
}
#endif

// Writes the n bytes of an element's text at p, escaped, and returns the end; needs up to
// 6 bytes of room per byte. Values are short, and those of 4 to 16 bytes are judged in
// one register (see WriteShortText).
char* WriteText(char* p, const char* s, size_t n)
{
#if defined(__SSE2__)
    if (n >= 8 && n <= 16)
        return WriteShortText<uint64_t>(p, s, n);
    if (n >= 4 && n < 8)
        return WriteShortText<uint32_t>(p, s, n);
    if (n > 16) {
        // 16 bytes at a time, the last block ending where the text ends; the special
        // bytes found are escaped where they are, the runs between them copied whole.
        size_t run = 0; // where the plain run before the next special byte starts
        auto escape = [&](unsigned mask, size_t base) {
            for (; mask != 0; mask &= mask - 1) {
                const size_t k = base + static_cast<size_t>(std::countr_zero(mask));
                p = Copy(p, s + run, k - run);
                const std::string_view entity = Entity(static_cast<unsigned char>(s[k]));
                p = Copy(p, entity.data(), entity.size());
                run = k + 1;
            }
        };
        size_t i = 0;
        for (; n - i >= 16; i += 16)
            escape(TextSpecialMask(s + i), i);
        if (i < n)
            escape(TextSpecialMask(s + n - 16) >> (16 - (n - i)), i); // bit k: byte i + k
        return Copy(p, s + run, n - run);
    }
#endif
    if (HasTextSpecial(s, n))
        return CopyEscaped(p, s, n, 1);
    return Copy(p, s, n);
}

// The names of a document's elements, each measured once: a document repeats a few names
// many times (every record has the same fields), and the elements the layer builds share
// their name's text (see Xml.cpp), so the name's address finds it again. An entry keeps a
// copy of the name that is written with one fixed-size move; longer names are not kept.
class TNames {
public:
    static constexpr size_t kKept = 32; // longest name kept; the room a name needs
    struct TName {
        const char* key = nullptr;
        size_t length = 0;
        char text[kKept] = {};
    };

    // The entry of the name at `name`; its text is the name when length <= kKept.
    const TName& Of(const char* name)
    {
        // Open addressing over a few neighbouring entries; a name not among them takes
        // the first free one, or the first one.
        const size_t home = (uint64_t{std::bit_cast<uintptr_t>(name)} * 0x9E3779B97F4A7C15u) >> (64 - kBits);
        for (size_t k = 0; k < kProbes; ++k) {
            TName& e = entries_[(home + k) & (kSize - 1)];
            if (e.key == name)
                return e;
            if (!e.key)
                return Fill(e, name);
        }
        return Fill(entries_[home], name);
    }

    // Writes the name at p; needs kKept bytes of room, or the name's length if more.
    static char* Write(char* p, const TName& name, const char* text)
    {
        if (name.length <= kKept) {
            std::memcpy(p, name.text, kKept);
            return p + name.length;
        }
        return Copy(p, text, name.length);
    }

private:
    static constexpr unsigned kBits = 6;
    static constexpr size_t kSize = size_t{1} << kBits;
    static constexpr size_t kProbes = 4;

    static const TName& Fill(TName& e, const char* name)
    {
        e.key = name;
        e.length = std::strlen(name);
        if (e.length <= kKept)
            std::memcpy(e.text, name, e.length);
        return e;
    }

    TName entries_[kSize];
};

// Two blanks per level. Up to eight levels (every file of ours) as one fixed 16-byte
// copy, which needs 16 bytes of room.
inline char* Indent(char* p, size_t depth)
{
    static constexpr char kBlanks[] = "                ";
    if (depth <= 8)
        std::memcpy(p, kBlanks, 16);
    else
        std::memset(p, ' ', depth * 2);
    return p + depth * 2;
}

void AppendAttributes(TOutput& out, pugi::xml_attribute a)
{
    for (; xml_tree::Exists(a); a = a.next_attribute()) {
        const char* name = a.name();
        const size_t nameLength = std::strlen(name);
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

// The readable layout, produced by an iterative walk (each element opened when reached
// and closed when its last child is done, so nesting depth never touches the stack).
// Elements follow elements directly in every file of ours; text between them (mixed
// content, only in hand-made files) is not written. A leaf is written in one reservation
// of the buffer, with five calls into the tree: name, first child, attributes, text and
// next sibling.
void Serialize(pugi::xml_node root, TOutput& out)
{
    using xml_tree::Exists;
    static constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    out.Append(kDeclaration.data(), kDeclaration.size());
    if (!Exists(root))
        return;
    // Every node has a type; only elements have a name in the trees we hold (text has
    // none, and the parser is not asked to keep comments, declarations or processing
    // instructions), so a name is what makes a node an element here.
    TNames names;
    pugi::xml_node n = root;
    size_t depth = 0;
    while (true) {
        const char* nameText = n.name();
        if (*nameText || n.type() == pugi::node_element) {
            const TNames::TName& name = names.Of(nameText);
            // Room for the indentation, both tags and the line break, besides the text.
            const size_t tagRoom = depth * 2 + 2 * std::max(name.length, TNames::kKept) + 24;
            pugi::xml_node child = n.first_child();
            while (Exists(child) && !*child.name() && child.type() != pugi::node_element)
                child = child.next_sibling(); // text before the first element
            const pugi::xml_attribute attribute = n.first_attribute();
            if (Exists(attribute)) {
                char* p = out.Room(tagRoom);
                p = Indent(p, depth);
                *p++ = '<';
                out.Advance(TNames::Write(p, name, nameText));
                AppendAttributes(out, attribute);
            }
            if (Exists(child)) {
                char* p = out.Room(tagRoom);
                if (!Exists(attribute)) {
                    p = Indent(p, depth);
                    *p++ = '<';
                    p = TNames::Write(p, name, nameText);
                }
                out.Advance(Copy(p, ">\r\n", 3));
                n = child;
                ++depth;
                continue;
            }
            const char* text = n.child_value();
            const size_t textLength = std::strlen(text);
            char* p = out.Room(tagRoom + textLength * 6);
            if (!Exists(attribute)) {
                p = Indent(p, depth);
                *p++ = '<';
                p = TNames::Write(p, name, nameText);
            }
            if (textLength > 0) {
                *p++ = '>';
                p = WriteText(p, text, textLength);
                p = Copy(p, "</", 2);
                p = TNames::Write(p, name, nameText);
                p = Copy(p, ">\r\n", 3);
            } else if (depth == 0) {
                p = Copy(p, "></", 3); // the root is never an empty-element tag
                p = TNames::Write(p, name, nameText);
                p = Copy(p, ">\r\n", 3);
            } else {
                p = Copy(p, "/>\r\n", 4);
            }
            out.Advance(p);
        }
        // Climb until a sibling is found, closing each finished parent.
        while (true) {
            if (depth == 0)
                return;
            if (const pugi::xml_node next = n.next_sibling(); Exists(next)) {
                n = next;
                break;
            }
            n = n.parent();
            --depth;
            const char* parentText = n.name();
            const TNames::TName& parent = names.Of(parentText);
            char* p = out.Room(depth * 2 + std::max(parent.length, TNames::kKept) + 24);
            p = Indent(p, depth);
            p = Copy(p, "</", 2);
            p = TNames::Write(p, parent, parentText);
            out.Advance(Copy(p, ">\r\n", 3));
        }
    }
}

// The piece handed to the file at a time: each is one write and one start of the disk
// write (see TAtomicFile::Write). Pieces of a megabyte cost the system less per byte than
// smaller ones, and a megabyte is still no burden as a buffer.
constexpr size_t kChunk = 1024 * 1024;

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
