/*
 * Builds a small document for the binding tests. TSample holds one field of each kind plus two
 * TReading parts, and TRow holds optional cells. Each table is a function-local static built on
 * first call and returned by reference. SampleFields appends ReadingFields twice through Nested,
 * with suffix "1" under group "InitialSurvey" and "2" under "FinalSurvey". Tests index these
 * tables by position, so entry order is part of their contract.
 */
#pragma once
// A small document for the binding tests: particulars with every kind of field, a nested
// part, and a table of rows with empty cells and a computed column.

#include "shell/core/Fields.h"

#include <optional>
#include <string>
#include <vector>

namespace binding_test {

// Stored as its ordinal, so Fine is 0 and Box is 1.
enum class TShape { Fine, Box };

struct TReading {
    double Draft = 0; // m
    std::string Date;
};

struct TSample {
    std::string Name;
    double Length = 0;           // m
    int Count = 0;
    // An index into the Selection items, so the default 1 is "Mid".
    int Position = 1;            // in {"Low", "Mid", "High"}
    bool Loading = true;
    TShape Shape = TShape::Fine;
    // Its field has an empty element name and is marked computed, so it is never written to file.
    double Weight = 0;           // t, computed
    TReading Initial, Final;
};

struct TRow {
    std::optional<std::string> Tank;
    std::optional<int> Count;
    std::optional<double> Volume; // m3
    std::optional<double> Weight; // t, computed
};

inline const shell::TFieldTable<TReading>& ReadingFields()
{
    using K = shell::TFieldKind;
    static const shell::TFieldTable<TReading> t = {
        shell::Field("Draft", K::Float, &TReading::Draft).Names("txtDraft", "Draft").Shown("m", "0.000 m;-0.000 m"),
        shell::Field("Date", K::Text, &TReading::Date).Names("txtDate", "Date"),
    };
    return t;
}

inline const shell::TFieldTable<TSample>& SampleFields()
{
    using K = shell::TFieldKind;
    using S = TSample;
    // Built in a lambda so that the nested readings can be appended after the fixed entries.
    // FieldsTest relies on the first six entries being the Voyage group.
    static const shell::TFieldTable<S> t = [] {
        shell::TFieldTable<S> f = {
            shell::Field("Name", K::Text, &S::Name).Names("txtName", "VesselName").In("Voyage"),
            shell::Field("Length", K::Float, &S::Length).Names("txtLength", "Length").Shown("m", "0.00 m").Limits(0.0).In("Voyage"),
            shell::Field("Count", K::Integer, &S::Count).Names("spnCount").Limits(0.0, 200.0).In("Voyage"),
            shell::Field("Position", K::Ordinal, &S::Position).Names("cmbPosition", "Position").Selection({"Low", "Mid", "High"}).In("Voyage"),
            shell::Field("Loading", K::Bool, &S::Loading).Names("ckLoading").In("Voyage"),
            shell::Field("Shape", K::Ordinal, &S::Shape).List({"Fine", "Box"}).In("Voyage"),
            shell::Field("", K::Float, &S::Weight).Names("txtWeight", "Weight").Shown("t", "0.000 t;-0.000 t").IsComputed(),
        };
        // Each ReadingFields entry keeps its element name, while its control name gains "1" and it
        // takes the group "InitialSurvey".
        for (auto& r : shell::Nested(&S::Initial, ReadingFields(), "1", "InitialSurvey"))
            f.push_back(r);
        for (auto& r : shell::Nested(&S::Final, ReadingFields(), "2", "FinalSurvey"))
            f.push_back(r);
        return f;
    }();
    return t;
}

inline const shell::TFieldTable<TRow>& RowFields()
{
    using K = shell::TFieldKind;
    // Tests address these entries by position: rows[0] is Tank and rows[2] is Volume. Count's
    // upper limit of 10 becomes the row model's spin maximum.
    static const shell::TFieldTable<TRow> t = {
        shell::Field("Tank", K::Text, &TRow::Tank).Names("colTank", "Tank").WhenMissing(std::string("Tank")),
        shell::Field("Count", K::Integer, &TRow::Count).Names("colCount", "Count").Limits(0.0, 10.0).WhenMissing(0),
        shell::Field("Volume", K::Float, &TRow::Volume).Names("colVolume", "Volume").Shown("m3", "0.0").Limits(0.0).WhenMissing(0.0),
        shell::Field("", K::Float, &TRow::Weight).Names("colWeight", "Weight").Shown("t", "0.00").IsComputed().WhenMissing(0.0),
    };
    return t;
}

} // namespace binding_test
