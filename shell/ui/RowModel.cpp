/*
 * Builds a grid model from column descriptors and field descriptions, and reads and writes rows
 * only through the Get and Set functions that TAccess holds for each column. SpecOf works out each
 * column's editor kind, limits and read-only state once, during construction. Cell turns a field
 * value into a QVariant for display, SetCell turns an edited QVariant back into a value by the
 * field's kind, and FooterText sums a column over the data rows. Columns and fields are matched by
 * index, so the fields vector needs an entry for each column.
 */
#include "RowModel.h"

#include "shell/core/ReportFormat.h"

#include <QLocale>

#include <cmath>

namespace shell {

namespace {

QStringList ToQt(const std::vector<std::string>& list)
{
    QStringList out;
    for (const std::string& s : list)
        out << QString::fromStdString(s);
    return out;
}

} // namespace

TColumnSpec TRowModel::SpecOf(const TColumn& column, const TFieldInfo* field)
{
    TColumnSpec c;
    c.Name = column.Name;
    c.Header = column.Header;
    c.Hint = column.Hint;
    c.ReadOnly = (column.Flags & TColumn::ReadOnly) != 0;
    // A column without a field, such as one with its own Value function, shows plain text and is
    // never edited.
    if (!field) {
        c.Kind = TColumnKind::Text;
        c.ReadOnly = true;
        return c;
    }
    c.Items = ToQt(field->Items);
    c.Decimals = field->Decimals();
    // Without limits the range is -1e9 to 1e9; HasMax records whether the upper bound is the
    // field's own.
    c.Min = field->Min.value_or(-1e9);
    c.HasMax = field->Max.has_value();
    c.Max = field->Max.value_or(1e9);
    switch (field->Kind) {
    case TFieldKind::Float: c.Kind = field->Computed ? TColumnKind::Computed : TColumnKind::Number; break;
    case TFieldKind::Integer:
        c.Kind = field->Computed ? TColumnKind::Computed : TColumnKind::Spin;
        c.Decimals = 0;
        break;
    case TFieldKind::Ordinal: c.Kind = TColumnKind::List; break;
    case TFieldKind::Bool:
    // Bool and Text fields that have an item list are edited by picking from that list.
    case TFieldKind::Text: c.Kind = field->Items.empty() ? TColumnKind::Text : TColumnKind::List; break;
    }
    // A computed Ordinal, Bool or Text field keeps its list or text kind but cannot be edited.
    if (field->Computed && c.Kind != TColumnKind::Computed)
        c.ReadOnly = true;
    return c;
}

TRowModel::TRowModel(TAccess access, std::vector<TColumn> columns, std::vector<const TFieldInfo*> fields,
                     QObject* parent)
    : TGridModel(
          [&] {
              // The base class is built before the members, so columns and fields have not been
              // moved yet when this runs.
              std::vector<TColumnSpec> definitions;
              for (size_t i = 0; i < columns.size(); ++i)
                  definitions.push_back(SpecOf(columns[i], fields[i]));
              return definitions;
          }(),
          parent),
      access_(std::move(access)), descriptors_(std::move(columns)), fields_(std::move(fields))
{
}

const TFieldInfo* TRowModel::FieldOf(int column) const
{
    return column >= 0 && column < static_cast<int>(fields_.size()) ? fields_[static_cast<size_t>(column)] : nullptr;
}

QVariant TRowModel::Cell(int row, int column) const
{
    const TFieldValue v = access_.Get[static_cast<size_t>(column)](row);
    if (IsEmpty(v))
        return {};
    const TFieldInfo* f = FieldOf(column);
    // Ordinals show their item's text, not their index.
    if (f && f->Kind == TFieldKind::Ordinal)
        return QString::fromStdString(ItemText(*f, v));
    if (auto d = std::get_if<double>(&v))
        return *d;
    if (auto i = std::get_if<int>(&v))
        return *i;
    if (auto b = std::get_if<bool>(&v))
        return *b;
    return QString::fromStdString(AsText(v));
}

void TRowModel::SetCell(int row, int column, const QVariant& value)
{
    const TFieldInfo* f = FieldOf(column);
    if (!f || f->Computed)
        return; // computed cells are the calculation's
    TFieldValue v;
    // An invalid QVariant is a cleared cell: v stays empty unless the field is not optional.
    if (value.isValid()) {
        switch (f->Kind) {
        case TFieldKind::Float: v = value.toDouble(); break;
        case TFieldKind::Integer: v = value.toInt(); break;
        case TFieldKind::Bool: v = value.toBool(); break;
        case TFieldKind::Text: v = value.toString().toStdString(); break;
        case TFieldKind::Ordinal: {
            const std::string text = value.toString().toStdString();
            int index = -1;
            // Maps the text to its item index. With items {"A","B"}, "B" gives 1 and an unknown
            // text gives -1; a repeated item resolves to its last position.
            for (size_t i = 0; i < f->Items.size(); ++i)
                if (f->Items[i] == text)
                    index = static_cast<int>(i);
            v = index;
            break;
        }
        }
    } else if (!f->Optional) {
        v = f->Missing; // a cell that cannot be empty takes its value for "none"
    }
    access_.Set[static_cast<size_t>(column)](row, v);
}

QString TRowModel::FooterText(int column) const
{
    if (column < 0 || column >= static_cast<int>(descriptors_.size()) ||
        !(descriptors_[static_cast<size_t>(column)].Flags & TColumn::Sum))
        return {};
    // Summed as doubles: whole counts stay exact far beyond any table a form holds.
    double total = 0;
    for (int row = 0; row < DataRowCount(); ++row)
        total += AsDouble(access_.Get[static_cast<size_t>(column)](row));
    const TColumn& c = descriptors_[static_cast<size_t>(column)];
    if (!c.FooterFormat.isEmpty())
        return QString::fromStdString(FormatReportNumber(total, c.FooterFormat.toStdString()));
    const TFieldInfo* f = FieldOf(column);
    // An Integer column's total is rounded to a whole number so that it shows as one, for example
    // 12.0 as 12.
    return FormatValue(column, f && f->Kind == TFieldKind::Integer ? QVariant(static_cast<qlonglong>(std::llround(total)))
                                                                   : QVariant(total));
}

QString TRowModel::Band(int column) const
{
    // A column out of range has no band.
    return column >= 0 && column < static_cast<int>(descriptors_.size()) ? descriptors_[static_cast<size_t>(column)].Band
                                                                         : QString();
}

} // namespace shell
