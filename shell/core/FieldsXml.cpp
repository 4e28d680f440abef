/*
 * Moves single field values between XML elements and TFieldValue according to the field's kind.
 * Writing puts Missing in place of an empty value. FindFieldValue searches for the element, reads
 * it and then range-checks an Ordinal.
 */
#include "FieldsXml.h"

namespace shell {

void WriteFieldValue(TXmlNode& node, const TFieldInfo& f, const TFieldValue& value)
{
    // When Missing is also empty, the element gets 0, false or an empty text, because AsDouble,
    // AsInt and AsText return those for monostate.
    const TFieldValue& v = IsEmpty(value) ? f.Missing : value;
    switch (f.Kind) {
    case TFieldKind::Float: node.WriteFloat(f.Element, AsDouble(v)); break;
    case TFieldKind::Integer:
    case TFieldKind::Ordinal: node.WriteInteger(f.Element, AsInt(v)); break;
    case TFieldKind::Bool: node.WriteBool(f.Element, AsInt(v) != 0); break;
    case TFieldKind::Text: node.WriteString(f.Element, AsText(v)); break;
    }
}

TFieldValue ReadFieldValue(const TXmlNode& element, const TFieldInfo& f)
{
    switch (f.Kind) {
    case TFieldKind::Float: return element.ValueAsFloat();
    case TFieldKind::Integer:
    case TFieldKind::Ordinal: return element.ValueAsInteger();
    case TFieldKind::Bool: return element.ValueAsBool();
    case TFieldKind::Text: return element.ValueAsString();
    }
    // Reached only for a Kind outside the enumeration; gives an empty value.
    return {};
}

void CheckOrdinal(const TFieldInfo& f, const TFieldValue& value)
{
    // Text, Float and other fields, and an Ordinal with no Items, are not range-checked.
    if (f.Kind != TFieldKind::Ordinal || f.Items.empty())
        return;
    const int index = AsInt(value);
    // For example, with four Items and NoneAllowed, -1 to 3 pass and 4 throws "expected -1 to 3".
    const int first = f.NoneAllowed ? -1 : 0;
    const int last = static_cast<int>(f.Items.size()) - 1;
    if (index < first || index > last)
        throw Error("Invalid " + f.Element + ": " + std::to_string(index) + " (expected " + std::to_string(first) +
                    " to " + std::to_string(last) + ")");
}

TFieldValue FindFieldValue(const TXmlNode& root, const TFieldInfo& f)
{
    TXmlNode node = root.FindNode(f.Element);
    if (!node)
        throw Error("Element '" + f.Element + "' not found");
    // A text that does not convert is refused by the XML layer naming the element.
    TFieldValue v = ReadFieldValue(node, f);
    CheckOrdinal(f, v);
    return v;
}

} // namespace shell
