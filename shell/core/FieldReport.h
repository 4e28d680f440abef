#pragma once
// Field values on their way to the report engine and to the command-line listings.

#include "shell/core/Fields.h"
#include "shell/core/ReportData.h"

#include <string>
#include <vector>

namespace shell {

// A field's value as the report engine takes it: a text as text, every other value as a
// number, and a value that is not there as an empty text (the template prints nothing).
TReportValue ReportValueOf(const TFieldValue& value);

// The text a listing prints for a report value: the text itself, or the number with up to
// 15 significant digits ("40", "0.25").
std::string ListingText(const TReportValue& value);

// What a dataset cell holds when its row has no value for the field.
enum class TEmptyCell {
    Blank,        // nothing (a ballast tank without a density prints no weight)
    FieldMissing, // the field's Missing value, as the file would hold it
};

// A table as a report dataset: the fields' report names in table order, one row per row.
template <class Row>
TReportDataset DatasetOf(std::string userName, const std::vector<Row>& rows, const TFieldTable<Row>& fields,
                         TEmptyCell empty)
{
    TReportDataset d;
    d.UserName = std::move(userName);
    for (const TField<Row>& f : fields)
        d.Fields.push_back(f.Report);
    for (const Row& r : rows) {
        std::vector<TReportValue> values;
        values.reserve(fields.size());
        for (const TField<Row>& f : fields)
            values.push_back(ReportValueOf(empty == TEmptyCell::Blank ? f.Get(r) : f.ValueOrMissing(r)));
        d.Rows.push_back(std::move(values));
    }
    return d;
}

} // namespace shell
