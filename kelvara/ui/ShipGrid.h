#pragma once
// The grids of a ship's hydrostatic and ballast tables. Unlike a survey's grids, a ship
// table holds only complete rows: a cell's edit goes into the row being edited and is
// posted to the table when the cell's editing ends; a row with a required value still
// empty stays in edit (marked in the indicator column) until it is completed or the edit
// is cancelled with Escape, and the grid keeps the focus on it. A table with a sort
// column keeps its rows in ascending order of that column (a posted row moves to its
// place; equal keys keep their order). Numbers show with the field's decimals and are
// edited at full precision, so passing through a cell never rounds a stored value.

#include "shell/core/Fields.h"
#include "shell/ui/Grid.h"

#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace kelvara {

// A column of a ship grid: the field it shows (by the field's control name), its caption
// and header hint, and whether a row can be posted with it empty.
struct TShipColumn {
    QString Name;
    QString Header;
    QString Hint;
    bool Required = true;
};

class TShipTableModel : public shell::TGridModel {
    Q_OBJECT
public:
    // The model over `rows`; sortColumn is the index of the column the rows are kept in
    // ascending order of, -1 for table order. newRowHint is the new-row line's tool tip.
    template <class Row>
    static TShipTableModel* Over(std::vector<Row>& rows, const shell::TFieldTable<Row>& fields,
                                 std::vector<TShipColumn> columns, int sortColumn, const QString& newRowHint,
                                 QObject* parent)
    {
        TAccess a;
        a.Count = [&rows] { return static_cast<int>(rows.size()); };
        std::vector<const shell::TField<Row>*> f;
        for (const TShipColumn& c : columns)
            f.push_back(shell::ByControl(fields, c.Name.toStdString()));
        a.Get = [&rows, f](int row, int column) {
            const auto* field = f[static_cast<size_t>(column)];
            return field ? field->Get(rows[static_cast<size_t>(row)]) : shell::TFieldValue{};
        };
        auto fill = [f](Row& r, const std::vector<shell::TFieldValue>& values) {
            for (size_t c = 0; c < f.size(); ++c)
                if (f[c])
                    f[c]->Set(r, shell::IsEmpty(values[c]) ? f[c]->Missing : values[c]);
        };
        a.Insert = [&rows, fill](int pos, const std::vector<shell::TFieldValue>& values) {
            Row r{};
            fill(r, values);
            rows.insert(rows.begin() + pos, r);
        };
        a.Replace = [&rows, fill](int row, const std::vector<shell::TFieldValue>& values) {
            fill(rows[static_cast<size_t>(row)], values);
        };
        a.Remove = [&rows](int row) { rows.erase(rows.begin() + row); };
        std::vector<const shell::TFieldInfo*> infos(f.begin(), f.end());
        return new TShipTableModel(std::move(a), std::move(columns), std::move(infos), sortColumn, newRowHint,
                                   parent);
    }

    // Sets a column's caption and header hint (the unit switch).
    void SetCaption(const QString& columnName, const QString& header, const QString& hint);
    QString Hint(int column) const;

    // The row in edit (its grid row), or -1 when every row is posted.
    int EditRow() const;
    // Posts the row in edit. False when a required value is empty: the row stays in edit
    // and missingField, when given, gets the field's name ("Draft").
    bool Post(QString* missingField = nullptr);
    // Drops the row in edit: an appended row goes, an edited row shows its posted values.
    void CancelEdit();

    // Changes the table as a whole (a paste): any row in edit is dropped first.
    void ChangeTable(const std::function<void()>& change);

    // Rows shown marked (draught problems) with their tool tips; indexes are table rows.
    void SetMarks(const std::vector<QString>& tips);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A row was posted or deleted, or the table was changed as a whole.
    void TableChanged();

protected:
    int DataRowCount() const override;
    QVariant Cell(int row, int column) const override;
    void SetCell(int row, int column, const QVariant& value) override;
    void AppendDataRow() override;
    void RemoveDataRow(int row) override;

private:
    struct TAccess {
        std::function<int()> Count;
        std::function<shell::TFieldValue(int row, int column)> Get;
        std::function<void(int pos, const std::vector<shell::TFieldValue>&)> Insert;
        std::function<void(int row, const std::vector<shell::TFieldValue>&)> Replace;
        std::function<void(int row)> Remove;
    };
    // The row being edited: a table row (Row >= 0) or a row appended below them (-1).
    struct TEdit {
        int Row = -1;
        std::vector<shell::TFieldValue> Values;
    };

    TShipTableModel(TAccess access, std::vector<TShipColumn> columns, std::vector<const shell::TFieldInfo*> fields,
                    int sortColumn, QString newRowHint, QObject* parent);
    static std::vector<shell::TColumnSpec> GridColumns(const std::vector<TShipColumn>& columns,
                                                 const std::vector<const shell::TFieldInfo*>& fields);
    void BeginEdit(int row);
    int PlaceOf(const std::vector<shell::TFieldValue>& values, int skipRow) const;

    TAccess access_;
    std::vector<TShipColumn> columns_;
    std::vector<const shell::TFieldInfo*> fields_;
    int sortColumn_;
    std::optional<TEdit> edit_;
    std::vector<QString> marks_;
};

// Numbers are typed with "." and may be left empty; texts hold at most 30 characters.
class TShipGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// The grid view: keeps the focus on a row that cannot be posted, cancels its edit with
// Escape, and copies (Ctrl+C) and pastes (Ctrl+V) the table through the hooks the dialog
// sets, also from its context menu.
class TShipGridView : public shell::TGridView {
    Q_OBJECT
public:
    explicit TShipGridView(QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* model) override;

    std::function<void()> Copy;
    std::function<void()> Paste;

    // Posts the row in edit; when it cannot be posted, says which value is missing (the
    // application's error display), puts the focus on that row and returns false.
    bool PostEdit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Every column as wide as its numbers and the longest word of its caption need, the
    // room left shared out evenly; a horizontal scroll bar when even that does not fit.
    void FitColumns();
    void CurrentRowChanged(const QModelIndex& current, const QModelIndex& previous);
    TShipTableModel* ShipModel() const;
    bool returning_ = false;
};

} // namespace kelvara
