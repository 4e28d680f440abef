#pragma once
// A field table's values in an XML document: each field with an element name is one child
// element, written and read by its kind with the suite's value conventions.

#include "shell/core/Error.h"
#include "shell/core/Fields.h"
#include "shell/core/Xml.h"

namespace shell {

// Writes the value (the field's Missing when it has none) as the child `f.Element`. The
// handle is the caller's, so that a record's fields written one after the other go through
// one handle (which appends them without searching the record, see TXmlNode::SetText).
void WriteFieldValue(TXmlNode& node, const TFieldInfo& f, const TFieldValue& value);
// The element's text as the field's kind; throws the XML layer's shell::Error for a text
// that does not convert.
TFieldValue ReadFieldValue(const TXmlNode& element, const TFieldInfo& f);

// Throws "Invalid X: 4 (expected -1 to 3)" for an Ordinal with a list whose value is not a
// position in the list (nor -1 where nothing selected is allowed): guessing one would
// change results.
void CheckOrdinal(const TFieldInfo& f, const TFieldValue& value);

// Every stored field of the table as a child of node, in table order.
template <class Doc>
void WriteFields(TXmlNode node, const TFieldTable<Doc>& table, const Doc& doc)
{
    for (const TField<Doc>& f : table)
        if (!f.Element.empty())
            WriteFieldValue(node, f, f.Get(doc));
}

// Every stored field below root, each in a child element of its Group (a new group element
// starts whenever the group changes from one field to the next), in table order.
template <class Doc>
void WriteGroupedFields(TXmlNode root, const TFieldTable<Doc>& table, const Doc& doc)
{
    TXmlNode group;
    const std::string* groupName = nullptr;
    for (const TField<Doc>& f : table) {
        if (f.Element.empty())
            continue;
        if (f.Group.empty()) {
            WriteFieldValue(root, f, f.Get(doc));
            groupName = nullptr;
            continue;
        }
        if (!groupName || *groupName != f.Group) {
            group = root.NodeNew(f.Group);
            groupName = &f.Group;
        }
        WriteFieldValue(group, f, f.Get(doc));
    }
}

// The field's value from the first element of its name anywhere below root (depth first,
// in document order), whatever its parent. A missing element throws "Element 'X' not
// found", a value that does not convert the XML layer's error (which names the element
// and quotes the text), an Ordinal outside its list "Invalid X: 4 (expected -1 to 3)".
TFieldValue FindFieldValue(const TXmlNode& root, const TFieldInfo& f);

// Every stored field that is read back, each by FindFieldValue, in table order.
template <class Doc>
void FindFields(const TXmlNode& root, const TFieldTable<Doc>& table, Doc& doc)
{
    for (const TField<Doc>& f : table)
        if (!f.Element.empty() && !f.WriteOnly)
            f.Set(doc, FindFieldValue(root, f));
}

// Every stored field of the table from the direct children of node. A missing child or a
// value that does not convert throws shell::Error naming the element, followed by `where`
// ("Lashing 2, ") when given: "Element 'MSL' not found (Lashing 2, element MSL)",
// "Cannot convert value to float (Lashing/MSL: 'x') (Lashing 2)".
template <class Doc>
void ReadFields(const TXmlNode& node, const TFieldTable<Doc>& table, Doc& doc, const std::string& where = {})
{
    for (const TField<Doc>& f : table) {
        if (f.Element.empty() || f.WriteOnly)
            continue;
        TXmlNode child = node.NodeByName(f.Element);
        if (!child)
            throw Error("Element '" + f.Element + "' not found" +
                        (where.empty() ? "" : " (" + where + "element " + f.Element + ")"));
        TFieldValue v;
        try {
            v = ReadFieldValue(child, f);
        } catch (const Error& e) {
            if (where.empty())
                throw;
            const std::string_view record = std::string_view(where).substr(0, where.find_last_not_of(", ") + 1);
            throw Error(e.what() + (" (" + std::string(record) + ")"), e.Reason());
        }
        CheckOrdinal(f, v);
        f.Set(doc, v);
    }
}

} // namespace shell
