#pragma once
// The grid model of a document's table, built from column descriptors over the table's
// field table: each column names the field it shows (by the field's control name), and
// the field gives its kind, format, limits, list and whether it is computed. Cells
// without a value (an empty optional) show empty; read-only and computed columns cannot
// be edited; bands group columns under a caption above their headers; the footer shows
// the sums of the columns that ask for one; the new-row line appears when the table
// allows rows to be appended, with the tool tip the form gives it.
//
//   auto* model = shell::TRowModel::Over(doc.Items, ItemFields(),
//       {{"colName", "Name", "Name of the item"},
//        {"colCount", "Count", "Number of items", shell::TColumn::Sum}},
//       [] { return TItem{}; }, this);
//   model->SetNewRowHint("Type into this row to add an item");

#include "shell/core/Fields.h"
#include "shell/ui/Grid.h"

#include <functional>
#include <type_traits>
#include <vector>

namespace shell {

// What the window adds to a field to make it a column.
struct TColumn {
    enum TFlags { None = 0, Sum = 1, ReadOnly = 2 };
    TColumn(QString name, QString header, QString hint, int flags = None, QString band = {}, QString footerFormat = {})
        : Name(std::move(name)), Header(std::move(header)), Hint(std::move(hint)), Flags(flags), Band(std::move(band)),
          FooterFormat(std::move(footerFormat))
    {
    }
    QString Name;   // "colType": the field's control name and the column's name
    QString Header; // "Class / Type"
    QString Hint;   // header tool tip
    int Flags = None; // Sum: the footer shows the column's total; ReadOnly: shown, not edited
    QString Band;   // caption of the band above the header; columns side by side with
                    // the same band share it; empty: no band
    QString FooterFormat; // the footer sum's display format ("0.000 t"); empty: the cells'
    // A column the window works out from the row's index instead of a field of the row
    // (a value that is no row's own, such as a time along a route); shown read-only.
    std::function<TFieldValue(int row)> Value;
};

class TRowModel : public TGridModel {
    Q_OBJECT
public:
    // The model over `rows`, each column the field of `fields` whose control name is the
    // column's name. `newRow` gives the row appended through the new-row line; without
    // it the grid has no new-row line. The rows and fields must outlive the model.
    template <class Row>
    static TRowModel* Over(std::vector<Row>& rows, const TFieldTable<Row>& fields, std::vector<TColumn> columns,
                           std::type_identity_t<std::function<Row()>> newRow, QObject* parent)
    {
        TAccess a;
        a.Count = [&rows] { return static_cast<int>(rows.size()); };
        if (newRow)
            a.Append = [&rows, newRow] { rows.push_back(newRow()); };
        a.Remove = [&rows](int row) { rows.erase(rows.begin() + row); };
        std::vector<const TFieldInfo*> infos;
        for (const TColumn& c : columns) {
            const TField<Row>* f = c.Value ? nullptr : ByControl(fields, c.Name.toStdString());
            infos.push_back(f);
            if (c.Value)
                a.Get.push_back(c.Value);
            else
                a.Get.push_back(
                    [&rows, f](int row) { return f ? f->Get(rows[static_cast<size_t>(row)]) : TFieldValue{}; });
            a.Set.push_back([&rows, f](int row, const TFieldValue& v) {
                if (f)
                    f->Set(rows[static_cast<size_t>(row)], v);
            });
        }
        return new TRowModel(std::move(a), std::move(columns), std::move(infos), parent);
    }

    // The field a column shows; null for a column without a field.
    const TFieldInfo* FieldOf(int column) const;

    bool HasNewRowLine() const override { return static_cast<bool>(access_.Append); }
    QString FooterText(int column) const override;
    QString Band(int column) const override;

protected:
    int DataRowCount() const override { return access_.Count(); }
    QVariant Cell(int row, int column) const override;
    void SetCell(int row, int column, const QVariant& value) override;
    void AppendDataRow() override { access_.Append(); }
    void RemoveDataRow(int row) override { access_.Remove(row); }

private:
    // Row access without the row type.
    struct TAccess {
        std::function<int()> Count;
        std::function<void()> Append; // empty: no new-row line
        std::function<void(int)> Remove;
        std::vector<std::function<TFieldValue(int)>> Get;             // per column
        std::vector<std::function<void(int, const TFieldValue&)>> Set; // per column
    };
    TRowModel(TAccess access, std::vector<TColumn> columns, std::vector<const TFieldInfo*> fields, QObject* parent);
    static TColumnSpec SpecOf(const TColumn& column, const TFieldInfo* field);

    TAccess access_;
    std::vector<TColumn> descriptors_;
    std::vector<const TFieldInfo*> fields_;
};

} // namespace shell
