#pragma once
// A document's field table: one row per value the document holds, with the names it goes
// by in the file, in the window and in reports, its kind, unit, display format and limits,
// and how to reach it in the document. The file reader and writer, the report values and
// the window's binder all walk the same table, so a value added to a document is added in
// one place.
//
// A table is a std::vector<TField<Doc>>; Doc is the struct the accessors take (a document,
// a part of one, or one row of a document's table). Tables of nested parts are lifted into
// their document with Nested().

#include "shell/core/Utils.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace shell {

enum class TFieldKind {
    Float,   // double
    Integer, // int
    Bool,
    Text,    // UTF-8 text
    Ordinal, // int: the position in Items (a fixed list or an enumeration), -1 for none
};

// A value on its way between a document and a file, control or report. Empty (monostate)
// is a cell without a value.
using TFieldValue = std::variant<std::monostate, double, int, bool, std::string>;

inline bool IsEmpty(const TFieldValue& v)
{
    return std::holds_alternative<std::monostate>(v);
}
// The value as a number (Float, Integer, Ordinal, Bool); 0 for empty or text.
inline double AsDouble(const TFieldValue& v)
{
    if (auto d = std::get_if<double>(&v)) return *d;
    if (auto i = std::get_if<int>(&v)) return *i;
    if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    return 0;
}
inline int AsInt(const TFieldValue& v)
{
    if (auto i = std::get_if<int>(&v)) return *i;
    if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto d = std::get_if<double>(&v)) return static_cast<int>(*d);
    return 0;
}
inline std::string AsText(const TFieldValue& v)
{
    if (auto s = std::get_if<std::string>(&v)) return *s;
    return {};
}

// What a field is, whatever document holds it.
struct TFieldInfo {
    std::string Element; // file element ("ShipLength"); empty when the value is not stored
    std::string Control; // objectName of its control ("txtShipLength"); empty when none
    std::string Report;  // report variable or dataset field ("Length"); empty when none
    std::string Group;   // the element a writer puts it in ("ShipParticulars"); empty: none
    TFieldKind Kind = TFieldKind::Float;
    std::string Unit;    // "m", "kt", "t/m3"; empty for none
    std::string Format;  // display format, "0.00 m" or "0.000 m;-0.000 m"; empty for plain
    std::optional<double> Min; // limits of an entered value; none: unlimited
    std::optional<double> Max;
    std::vector<std::string> Items; // list texts: an Ordinal's entries, a Text field's fixed list
    bool Computed = false;  // written by the calculation, never typed
    bool NoneAllowed = false; // an Ordinal may be -1: nothing selected
    bool WriteOnly = false; // written for other readers, never read back
    bool Optional = false;  // may hold no value (a grid cell left empty)
    TFieldValue Missing;    // what files and reports get for a field without a value
    int ReportOrder = 0;    // the value's place in a report's list of variables; 0: not listed

    // Decimals of the display format ("0.00 m" has 2); 0 without a format.
    int Decimals() const
    {
        const size_t point = Format.find('.');
        if (point == std::string::npos)
            return 0;
        int n = 0;
        for (size_t i = point + 1; i < Format.size() && (Format[i] == '0' || Format[i] == '#'); ++i)
            ++n;
        return n;
    }
};

template <class Doc>
struct TField : TFieldInfo {
    std::function<TFieldValue(const Doc&)> Get;
    std::function<void(Doc&, const TFieldValue&)> Set;

    // Chained settings, for tables that read as a list.
    TField& Names(std::string control, std::string report = {})
    {
        Control = std::move(control);
        Report = std::move(report);
        return *this;
    }
    TField& Shown(std::string unit, std::string format)
    {
        Unit = std::move(unit);
        Format = std::move(format);
        return *this;
    }
    TField& Limits(std::optional<double> min, std::optional<double> max = std::nullopt)
    {
        Min = min;
        Max = max;
        return *this;
    }
    TField& List(std::vector<std::string> items)
    {
        Items = std::move(items);
        return *this;
    }
    // A list a user picks from, where nothing picked (-1) is a value too.
    TField& Selection(std::vector<std::string> items)
    {
        Items = std::move(items);
        NoneAllowed = true;
        return *this;
    }
    TField& IsComputed()
    {
        Computed = true;
        return *this;
    }
    TField& In(std::string group)
    {
        Group = std::move(group);
        return *this;
    }
    TField& ListedAt(int order)
    {
        ReportOrder = order;
        return *this;
    }
    TField& WhenMissing(TFieldValue v)
    {
        Missing = std::move(v);
        return *this;
    }

    // The value, or Missing when there is none.
    TFieldValue ValueOrMissing(const Doc& d) const
    {
        TFieldValue v = Get(d);
        return IsEmpty(v) ? Missing : v;
    }
};

template <class Doc>
using TFieldTable = std::vector<TField<Doc>>;

namespace fields_detail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
TFieldValue ToValue(const T& v)
{
    if constexpr (IsOptional<T>::value) {
        if (!v)
            return std::monostate{};
        return ToValue(*v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v;
    } else if constexpr (std::is_same_v<T, bool>) {
        return v;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int>(v);
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<int>(v);
    } else {
        return static_cast<double>(v);
    }
}

template <class T>
void FromValue(T& target, const TFieldValue& v)
{
    if constexpr (IsOptional<T>::value) {
        if (IsEmpty(v)) {
            target.reset();
        } else {
            typename T::value_type inner{};
            FromValue(inner, v);
            target = std::move(inner);
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        target = AsText(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        target = AsInt(v) != 0;
    } else if constexpr (std::is_enum_v<T>) {
        target = static_cast<T>(AsInt(v));
    } else if constexpr (std::is_integral_v<T>) {
        target = static_cast<T>(AsInt(v));
    } else {
        target = static_cast<T>(AsDouble(v));
    }
}

} // namespace fields_detail

// A field over a data member of Doc (double, int, bool, std::string, an enumeration or an
// optional of one of these). `element` is the file element's name.
template <class Doc, class T>
TField<Doc> Field(std::string element, TFieldKind kind, T Doc::*member)
{
    TField<Doc> f;
    f.Element = std::move(element);
    f.Kind = kind;
    f.Optional = fields_detail::IsOptional<T>::value;
    f.Get = [member](const Doc& d) { return fields_detail::ToValue(d.*member); };
    f.Set = [member](Doc& d, const TFieldValue& v) { fields_detail::FromValue(d.*member, v); };
    return f;
}

// A field reached through accessors, for values that are not plain members.
template <class Doc>
TField<Doc> Field(std::string element, TFieldKind kind, std::function<TFieldValue(const Doc&)> get,
                  std::function<void(Doc&, const TFieldValue&)> set)
{
    TField<Doc> f;
    f.Element = std::move(element);
    f.Kind = kind;
    f.Get = std::move(get);
    f.Set = std::move(set);
    return f;
}

// The fields of a part (Part Doc::*part) as fields of the document; `suffix` is appended
// to the control names ("txtFwdPort" + "1") and, unless `reportSuffix` says otherwise, to
// the report names; `group` replaces the writer's group when given ("InitialSurvey").
template <class Doc, class Part>
TFieldTable<Doc> Nested(Part Doc::*part, const TFieldTable<Part>& table, const std::string& suffix = {},
                        const std::string& group = {}, std::optional<std::string> reportSuffix = std::nullopt)
{
    TFieldTable<Doc> out;
    for (const TField<Part>& p : table) {
        TField<Doc> f;
        static_cast<TFieldInfo&>(f) = p;
        if (!f.Control.empty())
            f.Control += suffix;
        if (!f.Report.empty())
            f.Report += reportSuffix.value_or(suffix);
        if (!group.empty())
            f.Group = group;
        f.Get = [part, get = p.Get](const Doc& d) { return get(d.*part); };
        f.Set = [part, set = p.Set](Doc& d, const TFieldValue& v) { set(d.*part, v); };
        out.push_back(std::move(f));
    }
    return out;
}

// Lookups, names compared without regard to case as everywhere in the suite; null when
// no field has the name.
template <class Doc>
const TField<Doc>* ByElement(const TFieldTable<Doc>& table, std::string_view name)
{
    for (const TField<Doc>& f : table)
        if (!f.Element.empty() && SameText(f.Element, name))
            return &f;
    return nullptr;
}
template <class Doc>
const TField<Doc>* ByControl(const TFieldTable<Doc>& table, std::string_view name)
{
    for (const TField<Doc>& f : table)
        if (!f.Control.empty() && SameText(f.Control, name))
            return &f;
    return nullptr;
}
template <class Doc>
const TField<Doc>* ByReport(const TFieldTable<Doc>& table, std::string_view name)
{
    for (const TField<Doc>& f : table)
        if (!f.Report.empty() && SameText(f.Report, name))
            return &f;
    return nullptr;
}

// The text of an Ordinal's entry; empty for -1 or an index outside the list.
inline std::string ItemText(const TFieldInfo& f, const TFieldValue& v)
{
    const int i = AsInt(v);
    return i >= 0 && i < static_cast<int>(f.Items.size()) ? f.Items[static_cast<size_t>(i)] : std::string();
}

} // namespace shell
