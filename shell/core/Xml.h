#pragma once
// The suite's XML layer: every document, ship file and library goes through it.
//
// Files are read whole and parsed once into pugixml's tree, which is also the tree new
// documents are built in; the writer (XmlWriter.cpp) is our own and produces one fixed
// layout byte for byte: the declaration, then the tree with two blanks of indentation
// per level, "\r\n" after every line, empty leaves as empty-element tags (never the
// root). Element names are compared without regard to case everywhere. Value texts are
// in XmlText.h, the file handling in AtomicFile.h.
//
// The suite's own files carry every value as element text and no attributes; attributes
// exist for the exchange formats other programs define (GPX positions are attributes).

#include "shell/core/XmlText.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// A handle on one element; cheap to copy. A default handle stands for "no element".
class TXmlNode {
public:
    TXmlNode() = default;

    explicit operator bool() const { return !node_.empty(); }
    bool IsNone() const { return node_.empty(); }
    std::string Name() const;

    // Appends a new child element, even if one of that name exists.
    TXmlNode NodeNew(std::string_view name);

    // Finds the first child of that name (any case) or appends one, then sets its text.
    // A text that is not UTF-8 or holds a character XML does not allow, and a float that
    // is not finite, are refused with shell::Error naming the element: a file must read
    // back as it was written.
    void WriteString(std::string_view name, std::string_view value);
    void WriteFloat(std::string_view name, double value);
    void WriteInteger(std::string_view name, int value);
    void WriteBool(std::string_view name, bool value);

    // Sets an attribute of this element: replaces the value of one of that name (any
    // case) or appends a new one. Attributes are written in the order they were set. A
    // value XML cannot hold is refused as WriteString refuses it.
    void SetAttribute(std::string_view name, std::string_view value);
    // The value of the attribute of that name (any case), entities replaced, not trimmed;
    // none when the element has no such attribute.
    std::optional<std::string> Attribute(std::string_view name) const;

    // First descendant of that name, depth first in document order; none if absent.
    TXmlNode FindNode(std::string_view name) const;
    // Every descendant of that name, in the same order.
    std::vector<TXmlNode> FindNodes(std::string_view name) const;
    // First direct child of that name; none if absent.
    TXmlNode NodeByName(std::string_view name) const;
    // Direct child elements in document order.
    std::vector<TXmlNode> Children() const;

    // Value readers of this element; reading from no element throws shell::Error. The
    // value is the element's whole text: a comment, processing instruction or element
    // inside it is refused with shell::Error naming the element. A text that does not
    // convert is refused naming the element and quoting the text.
    std::string ValueAsString() const; // trimmed
    // The same text without a copy, valid while the element and its text are unchanged.
    std::string_view ValueView() const;
    double ValueAsFloat() const;
    int ValueAsInteger() const;
    bool ValueAsBool() const;

    // "Record/Name" of this element, as errors name it.
    std::string Path() const;

    // Child value readers: NodeByName, then the reader; a missing child throws
    // shell::Error naming it.
    std::string ReadString(std::string_view name) const;
    double ReadFloat(std::string_view name) const;
    int ReadInteger(std::string_view name) const;
    bool ReadBool(std::string_view name) const;

    // First direct child of each name, found in one pass over the children (a reader of
    // records with many fields uses it instead of one NodeByName per field). Absent
    // names leave their slot as none.
    void FindChildren(const std::string_view* names, size_t count, TXmlNode* found) const;

    // The rows of a table: every descendant named `name`, as FindNodes finds them, each
    // with the first direct child of each of `fields` (none where absent), all found in
    // one walk of the tree (at most 64 fields).
    class TRecords;
    TRecords FindRecords(std::string_view name, std::span<const std::string_view> fields) const;
    // The same rows, each passed to `visit` (with its row number, counted from 0) as soon
    // as its record is complete, in order: a reader of a large table converts the values
    // while their elements are fresh in memory, and the rows passed on are not kept.
    void VisitRecords(std::string_view name, std::span<const std::string_view> fields,
                      const std::function<void(const TRecords&, size_t)>& visit) const;

private:
    friend class TXmlDocument;
    class TFinder; // the descendant search
    explicit TXmlNode(pugi::xml_node node) : node_(node), last_(node) {}
    void WalkRecords(std::string_view name, std::span<const std::string_view> fields, TRecords& records,
                     const std::function<void(const TRecords&, size_t)>* visit) const;
    TXmlNode Child(std::string_view name) const; // NodeByName that throws when absent
    void SetText(std::string_view name, std::string_view text);
    void RequireNode() const;
    const char* TextPtr() const;
    void RequireOnlyText() const;

    pugi::xml_node node_;
    // The prototype of the element this handle is expected to append next (see Xml.cpp);
    // only a guess that saves a search, never needed for the result.
    pugi::xml_node next_;
    // For an element this handle made (NodeNew) and has filled in prototype order only:
    // the child it appended last, none before the first. Equal to node_ when the handle
    // knows nothing of the element's children (see SetText).
    pugi::xml_node last_;
};

// What FindRecords found: for each record, the record element and its field elements.
// (VisitRecords passes one holding the rows not passed on yet.)
class TXmlNode::TRecords {
public:
    size_t size() const { return first_ + found_.size(); }
    TXmlNode Record(size_t row) const { return TXmlNode(nodes_[(row - first_) * (fieldCount_ + 1)]); }
    TXmlNode Field(size_t row, size_t field) const { return TXmlNode(nodes_[Slot(row, field)]); }
    // Whether the record has that field (the same as testing Field, without a call into
    // the tree).
    bool Has(size_t row, size_t field) const { return (found_[row - first_] >> field) & 1; }
    // A field's value, as Field(row, field) reads it (the same texts, errors and
    // messages), taken where the search already found a plain text: a reader of a large
    // table makes no call into the tree per value.
    std::string_view Text(size_t row, size_t field) const;
    double Float(size_t row, size_t field) const;
    int Integer(size_t row, size_t field) const;

private:
    friend class TXmlNode;
    size_t Slot(size_t row, size_t field) const { return (row - first_) * (fieldCount_ + 1) + 1 + field; }

    size_t fieldCount_ = 0;
    size_t first_ = 0;                  // the number of the first row held
    std::vector<pugi::xml_node> nodes_; // per record: the record, then its fields
    // Beside nodes_: the text of a field element that holds only text, null otherwise.
    std::vector<const char*> texts_;
    std::vector<uint64_t> found_; // per record: bit k set when field k was found
};

class TXmlDocument {
public:
    TXmlDocument() = default;
    TXmlDocument(const TXmlDocument&) = delete;
    TXmlDocument& operator=(const TXmlDocument&) = delete;

    // Starts a new document whose root element has the given name.
    void CreateName(std::string_view rootName);

    // Reads and parses the whole file (a regular file only). Throws shell::Error
    // ("Cannot open file ..." when it cannot be read; "Invalid XML in ..." with the line
    // and column for text that is not well-formed XML 1.0 in UTF-8: bytes that are not
    // UTF-8, characters XML does not allow, an "&" that starts no known reference,
    // anything but comments after the root element; "The file is too large to open: ..."
    // when memory runs out). The parser's or the system's words are the error's Reason. A file without any element loads as an empty
    // document (see IsEmpty), which callers report themselves.
    void LoadFromFile(const std::string& fileName);
    void LoadFromString(std::string_view text);

    // Writes the readable layout atomically (see TAtomicFile). Throws shell::Error
    // ("Cannot create file ...") on failure and leaves an existing file untouched.
    void SaveToFile(const std::string& fileName) const;
    std::string SaveToString() const;

    // The file the document was loaded from; empty for one built or read from a string.
    const std::string& FileName() const { return fileName_; }
    // True when the document has no root element.
    bool IsEmpty() const;
    TXmlNode Root() const;
    // The root of a loaded document; an empty one throws "Unable to load the file: " and
    // the file name, as every reader of the suite reports it.
    TXmlNode RequireRoot() const;

private:
    // Checks and parses `size` bytes at `data`, which the tree takes over (memory from
    // pugixml's allocation function).
    // `original` gives the text again, unchanged, for the line of a parser's error.
    void Parse(char* data, size_t size, const std::string& where, const std::function<std::string()>& original);

    pugi::xml_document doc_;
    std::string fileName_;
};

} // namespace shell
