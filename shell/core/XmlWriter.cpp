// The writer of the XML layer: the one readable layout every file of the suite has.
#include "Xml.h"

#include "AtomicFile.h"

#include <cstring>

namespace shell {

namespace {

void AppendEscaped(std::string& out, const char* s)
{
    // Runs without special characters are copied whole; each special character is
    // replaced once, so the ampersands of the entities are never escaped again.
    while (*s) {
        const size_t run = std::strcspn(s, "&<>'\"");
        out.append(s, run);
        s += run;
        switch (*s) {
        case '&': out.append("&amp;", 5); break;
        case '<': out.append("&lt;", 4); break;
        case '>': out.append("&gt;", 4); break;
        case '\'': out.append("&apos;", 6); break;
        case '"': out.append("&quot;", 6); break;
        default: return;
        }
        ++s;
    }
}

// An attribute value: the five entities as in text, and the white-space characters as
// character references, since a parser turns a literal tab or line break inside an
// attribute into a blank.
void AppendAttributeEscaped(std::string& out, const char* s)
{
    while (*s) {
        const size_t run = std::strcspn(s, "&<>'\"\t\n\r");
        out.append(s, run);
        s += run;
        switch (*s) {
        case '&': out.append("&amp;", 5); break;
        case '<': out.append("&lt;", 4); break;
        case '>': out.append("&gt;", 4); break;
        case '\'': out.append("&apos;", 6); break;
        case '"': out.append("&quot;", 6); break;
        case '\t': out.append("&#9;", 4); break;
        case '\n': out.append("&#10;", 5); break;
        case '\r': out.append("&#13;", 5); break;
        default: return;
        }
        ++s;
    }
}

void AppendAttributes(std::string& out, pugi::xml_node n)
{
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        out += ' ';
        out += a.name();
        out.append("=\"", 2);
        AppendAttributeEscaped(out, a.value());
        out += '"';
    }
}

// Length of an element name: a few characters, counted inline (a library strlen costs
// more than the loop on strings this short).
inline size_t NameLength(const char* name)
{
    size_t n = 0;
    while (name[n])
        ++n;
    return n;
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
// `flush` receives the text in pieces of about `chunk` bytes, so a large file never needs
// one large buffer.
template <class Flush>
void Serialize(pugi::xml_node root, std::string& out, size_t chunk, Flush flush)
{
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    if (!root)
        return;
    pugi::xml_node n = root;
    size_t depth = 0;
    while (true) {
        if (out.size() >= chunk) {
            flush(out);
            out.clear();
        }
        out.append(depth * 2, ' ');
        const pugi::xml_node first = ElementFrom(n.first_child());
        const char* name = n.name();
        const size_t nameLength = NameLength(name);
        out += '<';
        out.append(name, nameLength);
        AppendAttributes(out, n);
        if (first) {
            out.append(">\r\n", 3);
            n = first;
            ++depth;
            continue;
        }
        const char* text = n.child_value();
        if (*text) {
            out += '>';
            AppendEscaped(out, text);
            out.append("</", 2);
            out.append(name, nameLength);
            out.append(">\r\n", 3);
        } else if (depth == 0) {
            out.append("></", 3); // the root is never an empty-element tag
            out.append(name, nameLength);
            out.append(">\r\n", 3);
        } else {
            out.append("/>\r\n", 4);
        }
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
            out.append(depth * 2, ' ');
            out.append("</", 2);
            const char* parentName = n.name();
            out.append(parentName, NameLength(parentName));
            out.append(">\r\n", 3);
        }
    }
}

constexpr size_t kChunk = 256 * 1024;

} // namespace

std::string TXmlDocument::SaveToString() const
{
    std::string out;
    Serialize(doc_.document_element(), out, SIZE_MAX, [](const std::string&) {});
    return out;
}

void TXmlDocument::SaveToFile(const std::string& fileName) const
{
    TAtomicFile file(fileName);
    std::string buffer;
    buffer.reserve(kChunk + 4096);
    Serialize(doc_.document_element(), buffer, kChunk, [&](const std::string& piece) { file.Write(piece); });
    file.Write(buffer);
    file.Commit();
}

} // namespace shell
