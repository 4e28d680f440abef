/*
 * Presents a ship table (a vector of rows reached through field accessors) as an editable grid in
 * which a row's edits collect in one pending row and reach the table only when the whole row is
 * posted. The model keeps that pending row in edit_ and inserts, replaces or moves rows through
 * the access functions, so that a sorted table stays sorted. The delegate turns cell text into
 * values and writes only real changes, and each write posts the row. The view posts the row when
 * the current row leaves it, returns the focus to a row that cannot be posted, and fits the column
 * widths to the viewport.
 */
#include "ShipGrid.h"

#include "shell/core/Utils.h"
#include "shell/ui/NumberEdit.h"
#include "shell/ui/Platform.h"
#include "shell/ui/Utils.h"

#include <QColor>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <cmath>

namespace kelvara {

namespace {

// Background of a row whose mark tip is not empty.
const QColor kMarkedRow(0xFF, 0xCD, 0xD2);

// A value counts as missing when it is empty or is text that trims to nothing; "  " is missing,
// while 0.0 is not.
bool IsMissing(const shell::TFieldValue& v)
{
    if (shell::IsEmpty(v))
        return true;
    if (auto text = std::get_if<std::string>(&v))
        return shell::Trim(*text).empty();
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Model

TShipTableModel::TShipTableModel(TAccess access, std::vector<TShipColumn> columns,
                                 std::vector<const shell::TFieldInfo*> fields, int sortColumn, QString newRowHint,
                                 QObject* parent)
    : shell::TGridModel(GridColumns(columns, fields), parent), access_(std::move(access)), columns_(std::move(columns)),
      fields_(std::move(fields)), sortColumn_(sortColumn)
{
    SetNewRowHint(newRowHint);
    // A cell's edit ends in setData: the row is posted at once when it is complete.
    connect(this, &shell::TGridModel::CellEdited, this, [this] { Post(); });
    // Deleting a row changes the table as much as posting one does.
    connect(this, &QAbstractItemModel::rowsRemoved, this, [this] { emit TableChanged(); });
}

// Builds one grid column per ship column, where fields[i] belongs to columns[i]. A Float field
// gives a number column with the field's decimals. A column whose name matched no field (null)
// becomes a read-only text column with 0 decimals.
std::vector<shell::TColumnSpec> TShipTableModel::GridColumns(const std::vector<TShipColumn>& columns,
                                                       const std::vector<const shell::TFieldInfo*>& fields)
{
    std::vector<shell::TColumnSpec> gridColumns;
    for (size_t i = 0; i < columns.size(); ++i) {
        shell::TColumnSpec s;
        s.Name = columns[i].Name;
        s.Header = columns[i].Header;
        s.Hint = columns[i].Hint;
        const shell::TFieldInfo* f = fields[i];
        s.Kind = f && f->Kind == shell::TFieldKind::Float ? shell::TColumnKind::Number : shell::TColumnKind::Text;
        s.Decimals = f ? f->Decimals() : 0;
        s.Min = -1e9;
        s.HasMax = false;
        s.ReadOnly = !f;
        gridColumns.push_back(s);
    }
    return gridColumns;
}

// Unknown column names are ignored. columns_ is updated too, because headerData reads captions and
// hints from columns_ before the base model.
void TShipTableModel::SetCaption(const QString& columnName, const QString& header, const QString& hint)
{
    const int c = ColumnByName(columnName);
    if (c < 0)
        return;
    columns_[static_cast<size_t>(c)].Header = header;
    columns_[static_cast<size_t>(c)].Hint = hint;
    SetHeader(columnName, header); // announces the change
}

QString TShipTableModel::Hint(int column) const
{
    return column >= 0 && column < static_cast<int>(columns_.size()) ? columns_[static_cast<size_t>(column)].Hint
                                                                     : QString();
}

// An appended row in edit is not stored yet, so it adds one grid row: 5 stored rows plus an
// appended row give 6.
int TShipTableModel::DataRowCount() const
{
    return access_.Count() + (edit_ && edit_->Row < 0 ? 1 : 0);
}

// An appended row sits at grid row Count(), directly below the stored rows.
int TShipTableModel::EditRow() const
{
    if (!edit_)
        return -1;
    return edit_->Row >= 0 ? edit_->Row : access_.Count();
}

// The row in edit shows its pending values instead of the stored ones. Doubles and ints stay
// numeric so number columns can format them, and any other value goes through AsText.
QVariant TShipTableModel::Cell(int row, int column) const
{
    const shell::TFieldValue v = edit_ && row == EditRow() ? edit_->Values[static_cast<size_t>(column)]
                                                           : access_.Get(row, column);
    if (shell::IsEmpty(v))
        return {};
    if (auto d = std::get_if<double>(&v))
        return *d;
    if (auto i = std::get_if<int>(&v))
        return *i;
    return QString::fromStdString(shell::AsText(v));
}

// Every column's stored value is copied, so the cells the user leaves alone are posted back
// unchanged. The vertical header update makes the edit mark appear.
void TShipTableModel::BeginEdit(int row)
{
    TEdit e;
    e.Row = row;
    for (size_t c = 0; c < columns_.size(); ++c)
        e.Values.push_back(access_.Get(row, static_cast<int>(c)));
    edit_ = std::move(e);
    emit headerDataChanged(Qt::Vertical, row, row);
}

// The new row starts with every value empty and Row -1, which places it below the stored rows.
void TShipTableModel::AppendDataRow()
{
    // Posted or not, a row in edit elsewhere ends before a new one begins.
    if (edit_ && !Post())
        CancelEdit();
    TEdit e;
    e.Row = -1;
    e.Values.assign(columns_.size(), shell::TFieldValue{});
    edit_ = std::move(e);
}

// Columns without a field are read-only and ignore writes. Writing into a different row first
// posts the current edit, or drops it when it cannot be posted, so there is never more than one
// pending row. An invalid QVariant or a non-finite double leaves the cell empty.
void TShipTableModel::SetCell(int row, int column, const QVariant& value)
{
    const shell::TFieldInfo* f = fields_[static_cast<size_t>(column)];
    if (!f)
        return;
    if (edit_ && row != EditRow() && !Post())
        CancelEdit();
    if (!edit_)
        BeginEdit(row);
    shell::TFieldValue v;
    if (value.isValid()) {
        if (f->Kind == shell::TFieldKind::Float) {
            const double d = value.toDouble();
            if (std::isfinite(d))
                v = d;
        } else {
            v = value.toString().toStdString();
        }
    }
    edit_->Values[static_cast<size_t>(column)] = v;
}

// Returns the insertion index in the table as it is once skipRow is taken out. Rows are counted
// while their key is <= the new key, so an equal key goes after the existing ones. Example: keys
// 1, 2, 3 with row 0 edited to 2.5 gives 1, and removing row 0 and inserting at 1 gives 2, 2.5, 3.
int TShipTableModel::PlaceOf(const std::vector<shell::TFieldValue>& values, int skipRow) const
{
    const int n = access_.Count();
    if (sortColumn_ < 0)
        return skipRow >= 0 ? skipRow : n;
    const double key = shell::AsDouble(values[static_cast<size_t>(sortColumn_)]);
    auto keyOf = [this](int row) { return shell::AsDouble(access_.Get(row, sortColumn_)); };
    // A row whose key still fits between its neighbours keeps its place, so editing
    // another value of a row never moves it among rows of equal draught.
    if (skipRow >= 0 && (skipRow == 0 || keyOf(skipRow - 1) <= key) && (skipRow == n - 1 || key <= keyOf(skipRow + 1)))
        return skipRow;
    // skipRow is left out of the count, so pos is already the right index for Insert after Remove.
    int pos = 0;
    for (int row = 0; row < n; ++row) {
        if (row == skipRow)
            continue;
        if (keyOf(row) <= key)
            ++pos;
        else
            break;
    }
    return pos;
}

// The first required column that has a field and an empty value stops the post, and missingField
// receives that field's Element.
bool TShipTableModel::Post(QString* missingField)
{
    if (!edit_)
        return true;
    for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].Required && fields_[c] && IsMissing(edit_->Values[c])) {
            if (missingField)
                *missingField = QString::fromStdString(fields_[c]->Element);
            return false;
        }
    // The values are copied because edit_ is reset before the rows are written back.
    const std::vector<shell::TFieldValue> values = edit_->Values;
    const int n = access_.Count();
    if (edit_->Row >= 0) {
        const int row = edit_->Row;
        const int target = PlaceOf(values, row);
        if (target == row) {
            access_.Replace(row, values);
            edit_.reset();
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
            emit headerDataChanged(Qt::Vertical, row, row);
        } else {
            // A Qt move destination is counted in the list before the move. Moving down to table
            // index target therefore needs target + 1: row 0 moving to index 1 passes 2.
            beginMoveRows({}, row, row, {}, target > row ? target + 1 : target);
            access_.Remove(row);
            access_.Insert(target, values);
            edit_.reset();
            endMoveRows();
            emit dataChanged(index(target, 0), index(target, columnCount() - 1));
        }
    } else {
        const int target = PlaceOf(values, -1);
        // The appended row is already shown at grid row n, so storing it there changes no row
        // count, only its data and header.
        if (target == n) {
            access_.Insert(n, values);
            edit_.reset();
            emit dataChanged(index(n, 0), index(n, columnCount() - 1));
            emit headerDataChanged(Qt::Vertical, n, n);
        } else {
            // For the view, an appended row placed earlier is a move of grid row n to target. The
            // row count stays the same because Count grows by one as the edit row goes.
            beginMoveRows({}, n, n, {}, target);
            access_.Insert(target, values);
            // edit_ is reset between the begin and end calls so that the counts the view reads
            // afterwards match the move.
            edit_.reset();
            endMoveRows();
            emit dataChanged(index(target, 0), index(target, columnCount() - 1));
        }
    }
    emit TableChanged();
    return true;
}

void TShipTableModel::CancelEdit()
{
    if (!edit_)
        return;
    // An appended row disappears from the view, and resetting edit_ inside the remove bracket
    // drops DataRowCount by exactly that row.
    if (edit_->Row < 0) {
        const int n = access_.Count();
        beginRemoveRows({}, n, n);
        edit_.reset();
        endRemoveRows();
        return;
    }
    // An edited stored row stays. It is repainted with its stored values and loses its edit mark.
    const int row = edit_->Row;
    edit_.reset();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

void TShipTableModel::RemoveDataRow(int row)
{
    // Deleting the appended row in edit only drops the pending values, because nothing is stored
    // for it.
    if (edit_ && row == EditRow()) {
        const bool appended = edit_->Row < 0;
        edit_.reset();
        if (appended)
            return;
    } else if (edit_ && edit_->Row > row) {
        --edit_->Row;
    }
    access_.Remove(row);
    // Marks are indexed by table row and are erased with their row so the rows below keep their
    // own tips.
    if (row < static_cast<int>(marks_.size()))
        marks_.erase(marks_.begin() + row);
}

// The reset brackets the change so views reread everything. The edit and marks are cleared first
// because their row indexes need not hold after the change.
void TShipTableModel::ChangeTable(const std::function<void()>& change)
{
    beginResetModel();
    edit_.reset();
    marks_.clear();
    change();
    endResetModel();
    emit TableChanged();
}

// The whole grid is repainted. A tips vector shorter than the table leaves the later rows
// unmarked.
void TShipTableModel::SetMarks(const std::vector<QString>& tips)
{
    marks_ = tips;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant TShipTableModel::data(const QModelIndex& index, int role) const
{
    // Marks apply only to stored rows that are not in edit, so neither the pending row nor the
    // new-row line is coloured.
    if (index.isValid() && index.row() < access_.Count() && index.row() != EditRow() &&
        index.row() < static_cast<int>(marks_.size()) && !marks_[static_cast<size_t>(index.row())].isEmpty()) {
        if (role == Qt::BackgroundRole)
            return kMarkedRow;
        if (role == Qt::ToolTipRole)
            return marks_[static_cast<size_t>(index.row())];
    }
    return shell::TGridModel::data(index, role);
}

// Horizontal headers come from columns_ so that SetCaption shows at once. In the vertical header,
// the row in edit carries an edit mark and an explanatory tool tip.
QVariant TShipTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section >= 0 && section < static_cast<int>(columns_.size())) {
            if (role == Qt::DisplayRole)
                return columns_[static_cast<size_t>(section)].Header;
            if (role == Qt::ToolTipRole)
                return QString::fromStdString(shell::DisplayText(columns_[static_cast<size_t>(section)].Hint.toStdString()));
        }
        return shell::TGridModel::headerData(section, orientation, role);
    }
    if (section == EditRow()) {
        if (role == Qt::DisplayRole)
            return QString::fromUtf8("\u270E");
        if (role == Qt::ToolTipRole)
            return QStringLiteral("This row is being edited: complete it, or press Esc to drop the edit.");
    }
    return shell::TGridModel::headerData(section, orientation, role);
}

// ---------------------------------------------------------------------------------------
// Editors

namespace {

// Decides by the base grid model's column kinds. It gives false for any other model or a column
// out of range.
bool IsNumberColumn(const QModelIndex& index)
{
    auto* model = qobject_cast<const shell::TGridModel*>(index.model());
    return model && index.column() >= 0 && index.column() < model->columnCount() &&
           model->Columns()[static_cast<size_t>(index.column())].Kind == shell::TColumnKind::Number;
}

} // namespace

// A frameless line edit that fills its background covers the cell text.
QWidget* TShipGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* line = new QLineEdit(parent);
    line->setFrame(false);
    line->setAutoFillBackground(true);
    if (IsNumberColumn(index)) {
        // "." is the decimal mark everywhere in the suite; an empty cell is no value.
        line->setValidator(new QRegularExpressionValidator(QRegularExpression(R"([-+]?\d{0,9}(\.\d{0,9})?)"), line));
        shell::AcceptDecimalComma(line); // a typed "," is the decimal point, as in pasted rows
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        line->setMaxLength(30);
    }
    return line;
}

// Numbers go into the editor at full precision through FormatNumber15 rather than at the column's
// decimals. The text is replaced only when it differs, so an open editor is otherwise left
// untouched.
void TShipGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    const QVariant v = index.data(Qt::EditRole);
    QString text;
    if (v.isValid())
        text = IsNumberColumn(index) ? QString::fromStdString(shell::FormatNumber15(v.toDouble())) : v.toString();
    if (line->text() != text)
        line->setText(text);
}

void TShipGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    QVariant value;
    const QString text = line->text().trimmed();
    if (IsNumberColumn(index)) {
        if (!text.isEmpty()) {
            bool ok = false;
            const double d = text.toDouble(&ok);
            if (!ok)
                return; // "-" or "." alone: no number typed, nothing changes
            value = d;
        }
    } else if (!text.isEmpty()) {
        // Emptiness is judged on the trimmed text, but the text is stored as typed.
        value = line->text();
    }
    const QVariant current = index.data(Qt::EditRole);
    auto* grid = qobject_cast<shell::TGridModel*>(model);
    const bool newRowLine = grid && index.row() >= grid->NewRowLine();
    // Leaving a cell without changing it is no edit; passing through the new-row line
    // appends nothing.
    if (newRowLine ? !value.isValid() : (current.isValid() == value.isValid() && (!value.isValid() || current == value)))
        return;
    model->setData(index, value, Qt::EditRole);
}

// ---------------------------------------------------------------------------------------
// View

TShipGridView::TShipGridView(QWidget* parent) : shell::TGridView(parent)
{
    // The one delegate serves every column and chooses number or text behaviour per index.
    setItemDelegate(new TShipGridDelegate(this));
}

TShipTableModel* TShipGridView::ShipModel() const
{
    return qobject_cast<TShipTableModel*>(model());
}

void TShipGridView::setModel(QAbstractItemModel* model)
{
    shell::TGridView::setModel(model);
    // Headers change through SetCaption, and the new captions can need other widths.
    connect(model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o) {
        if (o == Qt::Horizontal)
            FitColumns();
    });
    FitColumns();
    // The connection is made after the base setModel, because the selection model to watch belongs
    // to the new model.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) { CurrentRowChanged(current, previous); });
}

// Without a ship model there is nothing to post, which counts as success.
bool TShipGridView::PostEdit()
{
    TShipTableModel* m = ShipModel();
    if (!m)
        return true;
    if (state() == QAbstractItemView::EditingState) {
        // The cell being typed into ends its edit first, as leaving it would.
        if (QWidget* editor = indexWidget(currentIndex())) {
            // Committing the open editor first lets the text being typed take part in the post.
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    QString missing;
    if (m->Post(&missing))
        return true;
    shell::ShowApplicationError("Field '" + missing.toStdString() + "' must have a value");
    // The focus returns to the first cell of the row in edit that reads empty, or to column 0 if
    // none does.
    const int row = m->EditRow();
    int column = 0;
    for (int c = 0; c < m->columnCount(); ++c)
        if (!m->index(row, c).data(Qt::EditRole).isValid()) {
            column = c;
            break;
        }
    // returning_ stops CurrentRowChanged from posting again while the focus moves back.
    returning_ = true;
    setCurrentIndex(m->index(row, column));
    returning_ = false;
    setFocus();
    return false;
}

// Posts only when the current index leaves the row in edit. Moving within that row does not post,
// while moving to another row or to no current index does.
void TShipGridView::CurrentRowChanged(const QModelIndex& current, const QModelIndex& previous)
{
    TShipTableModel* m = ShipModel();
    if (returning_ || !m || !previous.isValid())
        return;
    const int edit = m->EditRow();
    if (edit < 0 || previous.row() != edit || (current.isValid() && current.row() == edit))
        return;
    PostEdit();
}

// The spare width is shared out again on every resize.
void TShipGridView::resizeEvent(QResizeEvent* event)
{
    shell::TGridView::resizeEvent(event);
    FitColumns();
}

// Each column needs the wider of a sample text for its kind and the longest word of its caption,
// plus 10 for padding. Example: a 700 px viewport with widths totalling 610 over 4 columns gives
// each column 22 more, and the last column also takes the 2 left by the division. When the total
// exceeds the viewport, the columns keep their needed widths.
void TShipGridView::FitColumns()
{
    auto* m = qobject_cast<shell::TGridModel*>(model());
    if (!m || m->columnCount() == 0)
        return;
    QHeaderView* header = horizontalHeader();
    const QFontMetrics fm = header->fontMetrics();
    std::vector<int> widths;
    int total = 0;
    for (int c = 0; c < m->columnCount(); ++c) {
        const bool number = m->Columns()[static_cast<size_t>(c)].Kind == shell::TColumnKind::Number;
        int w = fm.horizontalAdvance(number ? "00000.00" : "No.3 Hold (ballast)");
        for (const QString& word : m->headerData(c, Qt::Horizontal).toString().split(' ', Qt::SkipEmptyParts))
            w = std::max(w, fm.horizontalAdvance(word));
        w += 10;
        widths.push_back(w);
        total += w;
    }
    const int room = viewport()->width();
    const int extra = room > total ? (room - total) / m->columnCount() : 0;
    for (int c = 0; c < m->columnCount(); ++c) {
        // Interactive mode lets the user resize columns by hand after fitting.
        header->setSectionResizeMode(c, QHeaderView::Interactive);
        // The last column takes what the rounding leaves, so the columns end at the edge.
        if (c + 1 == m->columnCount() && room > total)
            header->resizeSection(c, std::max(widths.back(), room - header->sectionPosition(c)));
        else
            header->resizeSection(c, widths[static_cast<size_t>(c)] + extra);
    }
}

void TShipGridView::keyPressEvent(QKeyEvent* event)
{
    TShipTableModel* m = ShipModel();
    // When a cell editor is open, Escape goes to the base view, which closes the editor. Only
    // without an editor does Escape drop the row edit.
    if (event->key() == Qt::Key_Escape && m && m->EditRow() >= 0 && state() != QAbstractItemView::EditingState) {
        m->CancelEdit();
        event->accept();
        return;
    }
    // When no Copy or Paste hook is set, the key falls through to the base view.
    if (event->matches(QKeySequence::Copy) && Copy) {
        Copy();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste) && Paste) {
        Paste();
        event->accept();
        return;
    }
    shell::TGridView::keyPressEvent(event);
}

void TShipGridView::contextMenuEvent(QContextMenuEvent* event)
{
    auto* m = ShipModel();
    // The event position is in view coordinates, while indexAt expects viewport coordinates.
    const QModelIndex index = indexAt(viewport()->mapFrom(this, event->pos()));
    QMenu menu(this);
    QAction* copy = menu.addAction("&Copy Table");
    // These shortcuts only appear as hints in the menu; a chosen action is dispatched below.
    copy->setShortcut(QKeySequence::Copy);
    QAction* paste = menu.addAction("&Paste Rows");
    paste->setShortcut(QKeySequence::Paste);
    QAction* del = nullptr;
    // Delete is offered only on a stored or pending row above the new-row line.
    if (m && index.isValid() && index.row() < m->NewRowLine()) {
        menu.addSeparator();
        del = menu.addAction("&Delete Row");
        del->setShortcut(QKeySequence("Ctrl+Del"));
    }
    QAction* chosen = menu.exec(event->globalPos());
    if (!chosen)
        return;
    if (chosen == copy && Copy)
        Copy();
    else if (chosen == paste && Paste)
        Paste();
    else if (chosen == del) {
        // The clicked row is made current before DeleteCurrentRow is called.
        setCurrentIndex(index);
        DeleteCurrentRow();
    }
}

} // namespace kelvara
