/*
 * Edits document rows in a table: TGridModel shows data rows plus, when the model allows it, a
 * trailing new-row line marked "*"; TGridDelegate picks an editor by column kind; TGridView adds a
 * footer line under the rows and, when any column has a band, a band line above the headers. Each
 * user change in an editor goes through Post to commitData, then setModelData and setData at once,
 * so the document follows every key and not only a closed editor. Typing on the new-row line turns
 * it into a data row and opens a new line below. The footer and bands repaint from the model's
 * FooterText and Band whenever data, rows, column sizes or horizontal scrolling change.
 */
#include "Grid.h"

#include "NumberEdit.h"
#include "Platform.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace shell {

// ---------------------------------------------------------------------------------------
// Model

TGridModel::TGridModel(std::vector<TColumnSpec> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns))
{
}

// Linear search on Name; -1 when no column has that name, which SetHeader uses to ignore unknown
// names.
int TGridModel::ColumnByName(const QString& name) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

int TGridModel::rowCount(const QModelIndex& parent) const
{
    // Data rows, plus the new-row line, plus one row that is counted only while setData announces
    // a new line. Example: 3 data rows with a new-row line give 4, and 5 during that insert.
    return parent.isValid() ? 0 : DataRowCount() + (HasNewRowLine() ? 1 : 0) + (growing_ ? 1 : 0);
}

int TGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QString TGridModel::FormatValue(int column, const QVariant& value) const
{
    // An invalid value or a column out of range shows as an empty string.
    if (!value.isValid() || column < 0 || column >= columnCount())
        return {};
    const TColumnSpec& c = columns_[column];
    switch (c.Kind) {
    case TColumnKind::Number:
    case TColumnKind::Computed: {
        double v = value.toDouble();
        // NaN and infinity show as a blank cell.
        if (!std::isfinite(v))
            return {};
        // Example with Decimals 1: -0.04 gives "-0.0"; without the minus only "." is left and then
        // nothing, so the minus is dropped and "0.0" shows. -0.06 gives "-0.1", where "1" remains,
        // so it keeps its sign.
        QString s = QString::number(v, 'f', c.Decimals);
        // No "-0.0" for a value that rounds to zero.
        if (s.startsWith('-') && s.mid(1).remove('0').remove('.').isEmpty())
            s.remove(0, 1);
        return s;
    }
    case TColumnKind::Spin:
        return QString::number(value.toLongLong());
    default:
        return value.toString();
    }
}

QVariant TGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const TColumnSpec& c = columns_[index.column()];
    // Rows at or past DataRowCount are the new-row line or the announced row; they show nothing,
    // and Cell is never asked for them.
    bool newRow = index.row() >= DataRowCount();
    switch (role) {
    case Qt::DisplayRole:
        return newRow ? QVariant() : QVariant(FormatValue(index.column(), Cell(index.row(), index.column())));
    case Qt::EditRole:
        return newRow ? QVariant() : Cell(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (c.Kind == TColumnKind::Number || c.Kind == TColumnKind::Computed || c.Kind == TColumnKind::Spin)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (c.Kind == TColumnKind::Computed)
            return QApplication::palette().button();
        return {};
    case Qt::ForegroundRole:
        // Computed cells are not enabled (so they cannot take the focus) but read as
        // ordinary text.
        if (c.Kind == TColumnKind::Computed)
            return QApplication::palette().buttonText();
        return {};
    default:
        return {};
    }
}

bool TGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Computed and read-only columns lack ItemIsEditable, so writes to them are refused here as
    // well as in the view.
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    int row = index.row();
    // Only an edit on the new-row line of a grid that has one appends a row.
    if (row == DataRowCount() && HasNewRowLine()) {
        // The new-row line becomes the new document row (any editor on it stays with
        // it) and a fresh new-row line appears below: first the line is announced
        // while it is still empty, then the row takes its defaults.
        beginInsertRows({}, row + 1, row + 1);
        // growing_ makes rowCount include the announced row between beginInsertRows and
        // endInsertRows, before AppendDataRow runs.
        growing_ = true;
        endInsertRows();
        growing_ = false;
        AppendDataRow();
        // Both indicators repaint: the old line loses its "*" and the new line below gains one.
        emit headerDataChanged(Qt::Vertical, row, row + 1);
    }
    SetCell(row, index.column(), value);
    // The whole row is reported changed; the view's connection on dataChanged also repaints the
    // footer.
    emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    emit CellEdited(row, index.column());
    return true;
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return {};
        if (role == Qt::DisplayRole)
            return columns_[section].Header;
        if (role == Qt::ToolTipRole)
            return columns_[section].Hint;
        return {};
    }
    // The vertical header covers the data rows and the new-row line.
    if (section < 0 || section >= rowCount())
        return {};
    // The indicator column: "*" marks the new-row line, a triangle the current row.
    if (role == Qt::DisplayRole) {
        if (section >= DataRowCount())
            return QString("*");
        return section == currentRow_ ? QString::fromUtf8("\u25B6") : QString();
    }
    // The new-row line gets a tool tip only when a hint has been set.
    if (role == Qt::ToolTipRole && section >= DataRowCount() && !newRowHint_.isEmpty())
        return newRowHint_;
    return {};
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return CellFlags(index.column());
}

// No range check here, so the column must be valid. Computed cells get no flags at all, so they
// can be neither selected nor focused; read-only cells can be selected but not edited.
Qt::ItemFlags TGridModel::CellFlags(int column) const
{
    const TColumnSpec& c = columns_[static_cast<size_t>(column)];
    if (c.Kind == TColumnKind::Computed)
        return Qt::NoItemFlags;
    if (c.ReadOnly)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// No footer text for any column unless the model supplies one; TGridFooter asks this for each
// column.
QString TGridModel::FooterText(int) const
{
    return {};
}

// No band for any column, so TGridView keeps the band line hidden unless the model names bands.
QString TGridModel::Band(int) const
{
    return {};
}

bool TGridModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // Only whole ranges of data rows can be removed; the new-row line and ranges running past the
    // data are refused.
    if (parent.isValid() || count <= 0 || row < 0 || row + count > DataRowCount())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        RemoveDataRow(row);
    endRemoveRows();
    return true;
}

void TGridModel::SetHeader(const QString& columnName, const QString& header)
{
    const int c = ColumnByName(columnName);
    if (c < 0)
        return;
    columns_[static_cast<size_t>(c)].Header = header;
    // The header view repaints only that column.
    emit headerDataChanged(Qt::Horizontal, c, c);
}

void TGridModel::SetCurrentRow(int row)
{
    if (row == currentRow_)
        return;
    int old = currentRow_;
    currentRow_ = row;
    // Both the old and the new current row repaint their indicator; -1 (no current row) falls
    // outside the range check and is skipped.
    for (int r : {old, row})
        if (r >= 0 && r < rowCount())
            emit headerDataChanged(Qt::Vertical, r, r);
}

void TGridModel::Reload()
{
    // A reset with nothing in between makes the view read all counts and cells again after the
    // data changed wholesale.
    beginResetModel();
    endResetModel();
}

void TGridModel::RefreshAll()
{
    // An empty grid emits nothing, since index(0, 0) would be invalid.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// ---------------------------------------------------------------------------------------
// Editors

namespace {

// Null when the model is not a TGridModel or the column is out of range; createEditor then falls
// back to the default editor.
const TColumnSpec* SpecOf(const QModelIndex& index)
{
    auto* model = qobject_cast<const TGridModel*>(index.model());
    if (!model || index.column() < 0 || index.column() >= model->columnCount())
        return nullptr;
    return &model->Columns()[index.column()];
}

// Marks the editor as changed by the user and posts the change at once.
void Post(TGridDelegate* delegate, QWidget* editor)
{
    // setEditorData and setModelData read this flag to tell a user's change from a value loaded
    // from the model.
    editor->setProperty("userEdited", true);
    emit delegate->commitData(editor);
}

} // namespace

QWidget* TGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const TColumnSpec* columnDef = SpecOf(index);
    if (!columnDef)
        return QStyledItemDelegate::createEditor(parent, option, index);
    // const_cast only so the delegate can be the receiver of connect and the argument of Post.
    auto* self = const_cast<TGridDelegate*>(this);
    QWidget* editor = nullptr;
    switch (columnDef->Kind) {
    case TColumnKind::List: {
        auto* combo = new QComboBox(parent);
        combo->addItems(columnDef->Items);
        // activated fires only on a user's choice, not on the setCurrentIndex in setEditorData.
        connect(combo, &QComboBox::activated, self, [self, combo] { Post(self, combo); });
        editor = combo;
        break;
    }
    case TColumnKind::Spin: {
        // Min and Max are cut to int for the spin box.
        auto* spin = new TSpinEdit(static_cast<int>(columnDef->Min), static_cast<int>(columnDef->Max), parent);
        connect(spin, &QSpinBox::valueChanged, self, [self, spin] { Post(self, spin); });
        editor = spin;
        break;
    }
    case TColumnKind::Number: {
        auto* number = new TNumberEdit(columnDef->Decimals, {}, columnDef->Min, parent);
        // The maximum is set only when the column has one.
        if (columnDef->HasMax)
            number->setMaximum(columnDef->Max);
        connect(number, &QDoubleSpinBox::valueChanged, self, [self, number] { Post(self, number); });
        editor = number;
        break;
    }
    case TColumnKind::Text: {
        auto* line = new QLineEdit(parent);
        // textEdited fires only when the user types, so the setText in setEditorData posts
        // nothing.
        connect(line, &QLineEdit::textEdited, self, [self, line] { Post(self, line); });
        editor = line;
        break;
    }
    case TColumnKind::Computed:
        // Computed columns have no editor; their flags already keep the view from asking for one.
        return nullptr;
    }
    // A filled background keeps the cell's own text from showing through the editor.
    editor->setAutoFillBackground(true);
    return editor;
}

void TGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // On the new-row line this value is invalid, so the editors start empty or at zero.
    QVariant value = index.data(Qt::EditRole);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        QSignalBlocker block(combo);
        combo->setCurrentIndex(combo->findText(value.toString(), Qt::MatchExactly));
    } else if (auto* number = qobject_cast<TNumberEdit*>(editor)) {
        // The posted edit coming back must not reformat the text being typed.
        if (!number->property("userEdited").toBool() || number->value() != value.toDouble())
            number->SetValueQuietly(value.toDouble());
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        // Blocked signals matter here: valueChanged would otherwise Post the loaded value as a
        // user edit.
        QSignalBlocker block(spin);
        if (spin->value() != value.toInt())
            spin->setValue(value.toInt());
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // Keep the cursor where the user is typing when the posted edit comes back.
        if (line->text() != value.toString())
            line->setText(value.toString());
    }
}

void TGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QVariant value;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // With no item chosen, nothing is written.
        if (combo->currentIndex() < 0)
            return;
        value = combo->currentText();
    } else if (auto* number = qobject_cast<TNumberEdit*>(editor)) {
        // No interpretText(): it would reformat the text under the user's cursor; the
        // value follows every key already.
        value = number->value();
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        value = spin->value();
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        value = line->text();
    } else {
        return;
    }
    // Posting the same value again (closing an editor) is not an edit, and passing
    // through the new-row line without typing appends nothing.
    auto* grid = qobject_cast<TGridModel*>(model);
    // Rows at or past NewRowLine are the new-row line.
    bool newRowLine = grid && index.row() >= grid->NewRowLine();
    // Example: tabbing through the new-row line without typing leaves userEdited unset, so no row
    // is appended; on a data row, an unchanged value writes nothing and emits no CellEdited.
    if (newRowLine ? !editor->property("userEdited").toBool() : index.data(Qt::EditRole) == value)
        return;
    model->setData(index, value, Qt::EditRole);
}

// ---------------------------------------------------------------------------------------
// Footer and view

QString TGridFooter::TextOf(int column) const
{
    // A Text function, when set, takes the place of the model's FooterText.
    if (Text)
        return Text(column);
    if (auto* grid = qobject_cast<const TGridModel*>(view_->model()))
        return grid->FooterText(column);
    return {};
}

TGridBands::TGridBands(QTableView* view) : QWidget(view), view_(view)
{
    setObjectName("gridBands");
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

std::vector<TGridBands::TSpan> TGridBands::Spans() const
{
    // Neighbouring columns with the same caption merge into one span. Example: columns 1 and 2
    // "Fore", 3 none and 4 "Fore" give spans (Fore, 1, 2) and (Fore, 4, 4).
    std::vector<TSpan> spans;
    auto* grid = qobject_cast<const TGridModel*>(view_->model());
    if (!grid)
        return spans;
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QString band = grid->Band(c);
        if (band.isEmpty())
            continue;
        if (!spans.empty() && spans.back().Caption == band && spans.back().Last == c - 1)
            spans.back().Last = c;
        else
            spans.push_back({band, c, c});
    }
    return spans;
}

void TGridBands::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QHeaderView* header = view_->horizontalHeader();
    // The bands widget starts at the frame, so spans shift right by the width of the vertical
    // header when it shows.
    const int offset = view_->verticalHeader()->isVisible() ? view_->verticalHeader()->width() : 0;
    for (const TSpan& span : Spans()) {
        // sectionViewportPosition follows horizontal scrolling.
        const int left = offset + header->sectionViewportPosition(span.First);
        const int right = offset + header->sectionViewportPosition(span.Last) + header->sectionSize(span.Last);
        const QRect r(left, 0, right - left, height());
        p.setPen(palette().color(QPalette::Mid));
        // Shrinking the rectangle by one keeps the right and bottom edges of the border inside it.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(r, Qt::AlignCenter, span.Caption);
    }
}

TGridFooter::TGridFooter(QTableView* view) : QWidget(view), view_(view)
{
    setObjectName("gridFooter");
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void TGridFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, 0, width(), 0);
    p.setPen(palette().color(QPalette::ButtonText));
    QHeaderView* header = view_->horizontalHeader();
    int offset = view_->verticalHeader()->isVisible() ? view_->verticalHeader()->width() : 0;
    for (int c = 0; c < header->count(); ++c) {
        QString text = TextOf(c);
        if (text.isEmpty())
            continue;
        // Right-aligned under its column; a text wider than the column ("Total: 1034.10
        // nm") runs on to the left below the columns without a footer text of their own.
        int left = c;
        // Walks left over hidden columns and columns without footer text, stopping at the nearest
        // column that has text. Example: text only in column 3 lets it run from column 0 to the
        // right edge of column 3.
        while (left > 0 && (view_->isColumnHidden(left - 1) || TextOf(left - 1).isEmpty()))
            --left;
        const int x = offset + header->sectionViewportPosition(c);
        // Clipped at the vertical header so scrolled text never runs under it.
        const int from = std::max(offset, offset + header->sectionViewportPosition(left));
        // 4 pixels of padding on each side.
        QRect cell(from + 4, 1, x + header->sectionSize(c) - from - 8, height() - 2);
        p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, text);
    }
}

TGridView::TGridView(QWidget* parent)
    : QTableView(parent), footer_(new TGridFooter(this)), bands_(new TGridBands(this))
{
    setItemDelegate(new TGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // One cell at a time can be selected.
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing starts an edit; the arrow keys move between rows instead of spinning values.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setAlternatingRowColors(false);
    setWordWrap(false);
    // The first column (the free text) takes what the others leave, so the columns
    // always fill the width.
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // Headers wrap onto two lines rather than being cut off in narrow columns.
    horizontalHeader()->setFixedHeight(fontMetrics().height() * 2 + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    bands_->hide();
    // Wide enough for the "*" and the triangle of the row indicator.
    verticalHeader()->setFixedWidth(fontMetrics().horizontalAdvance("MM") + 6);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The bottom margin is the footer's room; updateGeometries sets it again after the base class
    // lays out.
    setViewportMargins(0, 0, 0, fontMetrics().height() + 8);
}

void TGridView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    if (auto* grid = qobject_cast<TGridModel*>(model)) {
        // Moving the current cell moves the row triangle; -1 when there is no current cell.
        connect(selectionModel(), &QItemSelectionModel::currentChanged, grid,
                [grid](const QModelIndex& current) { grid->SetCurrentRow(current.isValid() ? current.row() : -1); });
        QHeaderView* header = horizontalHeader();
        QFontMetrics fm = fontMetrics();
        for (int c = 0; c < grid->columnCount(); ++c) {
            const TColumnSpec& columnDef = grid->Columns()[c];
            // Column 0 stretches and the other columns are sized once here.
            if (c == 0) {
                header->setSectionResizeMode(c, QHeaderView::Stretch);
                continue;
            }
            header->setSectionResizeMode(c, QHeaderView::Interactive);
            // Wide enough for the column's values and the longest word of its header.
            int width = 0;
            switch (columnDef.Kind) {
            case TColumnKind::Spin: width = fm.horizontalAdvance("200") + 28; break;
            case TColumnKind::Number:
            case TColumnKind::Computed: width = fm.horizontalAdvance("000.00") + 14; break;
            case TColumnKind::List:
                for (const QString& item : columnDef.Items)
                    width = std::max(width, fm.horizontalAdvance(item) + 34);
                break;
            case TColumnKind::Text: width = fm.horizontalAdvance("Class 1 chain") + 12; break;
            }
            // The header's full width on one line sets the least width.
            width = std::max(width, fm.horizontalAdvance(columnDef.Header) + 14);
            header->resizeSection(c, width);
        }
    }
    auto repaint = [this] { footer_->update(); };
    // The band line shows only when some column names a band.
    bands_->setVisible(HasBands());
    connect(horizontalHeader(), &QHeaderView::sectionResized, bands_, [this] { bands_->update(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, bands_, [this] { bands_->update(); });
    // The footer repaints on every data or row change, since its text comes from the model.
    connect(model, &QAbstractItemModel::dataChanged, footer_, repaint);
    connect(model, &QAbstractItemModel::rowsInserted, footer_, repaint);
    connect(model, &QAbstractItemModel::rowsRemoved, footer_, repaint);
    connect(model, &QAbstractItemModel::modelReset, footer_, repaint);
    connect(horizontalHeader(), &QHeaderView::sectionResized, footer_, repaint);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer_, repaint);
}

void TGridView::FitHeaderHeight()
{
    // As many lines as the longest wrapped header needs in its column, at least one.
    QHeaderView* header = horizontalHeader();
    const QFontMetrics fm = header->fontMetrics();
    int lines = 1;
    if (model())
        for (int c = 0; c < header->count(); ++c) {
            const QString text = model()->headerData(c, Qt::Horizontal).toString();
            // The column width less 8 for margins, with a tall rectangle so wrapping alone decides
            // the height.
            const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, header->sectionSize(c) - 8), 1000),
                                            Qt::TextWordWrap | Qt::AlignCenter, text);
            // Rounds up. Example: a bounding height of 45 with a line spacing of 16 gives (45 +
            // 15) / 16 = 3 lines.
            lines = std::max(lines, (r.height() + fm.lineSpacing() - 1) / fm.lineSpacing());
        }
    const int height = lines * fm.lineSpacing() + 8;
    // The height is set only when it differs, so a layout pass does not trigger another.
    if (header->height() != height)
        header->setFixedHeight(height);
}

void TGridView::updateGeometries()
{
    // The header height is fitted first so the base class lays out with the new height.
    FitHeaderHeight();
    // The table keeps its headers in the viewport margins and resets them here; the
    // footer line takes a bottom margin of its own below the rows.
    QTableView::updateGeometries();
    // The same footer height as in the constructor and FullHeight.
    int h = fontMetrics().height() + 8;
    QMargins m = viewportMargins();
    if (m.bottom() != h) {
        m.setBottom(h);
        setViewportMargins(m);
    }
    if (HasBands()) {
        // The bands take a line above the column headers, which move down below them.
        const int bandHeight = fontMetrics().height() + 6;
        const int headerHeight = horizontalHeader()->height();
        // With bands, the top margin holds both the band line and the headers.
        if (m.top() != headerHeight + bandHeight) {
            m.setTop(headerHeight + bandHeight);
            setViewportMargins(m);
        }
        const QRect vp = viewport()->geometry();
        bands_->setGeometry(frameWidth(), frameWidth(), width() - 2 * frameWidth(), bandHeight);
        // The header moves down below the band line, across the viewport's width.
        horizontalHeader()->setGeometry(vp.left(), frameWidth() + bandHeight, vp.width(), headerHeight);
        bands_->raise();
    }
    QRect vp = viewport()->geometry();
    // The footer sits right below the viewport, across the full inner width.
    footer_->setGeometry(frameWidth(), vp.bottom() + 1, width() - 2 * frameWidth(), h);
    footer_->raise();
}

bool TGridView::HasBands() const
{
    auto* grid = qobject_cast<const TGridModel*>(model());
    if (!grid)
        return false;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (!grid->Band(c).isEmpty())
            return true;
    return false;
}

int TGridView::FullHeight() const
{
    // The height that shows every row, including the new-row line, without vertical scrolling;
    // rows have a fixed size, so the default size counts for each.
    const int rows = model() ? model()->rowCount() : 0;
    int h = 2 * frameWidth() + horizontalHeader()->height() + rows * verticalHeader()->defaultSectionSize() +
            fontMetrics().height() + 8; // the footer line
    if (HasBands())
        h += fontMetrics().height() + 6;
    // A horizontal scroll bar, when the columns do not fit, takes a line of its own.
    if (horizontalScrollBar()->isVisible())
        h += horizontalScrollBar()->height();
    return h;
}

bool TGridView::DeleteCurrentRow()
{
    auto* grid = qobject_cast<TGridModel*>(model());
    QModelIndex current = currentIndex();
    // A grid without a new-row line holds a fixed set of rows (a ship's tanks): none is
    // appended, none deleted.
    if (!grid || !grid->HasNewRowLine() || !current.isValid() || current.row() >= grid->NewRowLine())
        return false;
    // Cancel leaves the row in place and reports false.
    if (Platform().MessageBox("", "Delete record?", TMsgType::Confirmation, TMsgButtons::OKCancel) !=
        TMsgResult::OK)
        return false;
    int row = current.row();
    if (state() == QAbstractItemView::EditingState)
        closePersistentEditor(current);
    grid->removeRows(row, 1);
    // RowDeleted carries the index the row had before removal.
    emit RowDeleted(row);
    return true;
}

void TGridView::keyPressEvent(QKeyEvent* event)
{
    // Only Ctrl+Del deletes; a plain Delete goes to the table.
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        DeleteCurrentRow();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TGridView::contextMenuEvent(QContextMenuEvent* event)
{
    // The event position is in view coordinates, and indexAt wants viewport coordinates.
    QModelIndex index = indexAt(viewport()->mapFrom(this, event->pos()));
    auto* grid = qobject_cast<TGridModel*>(model());
    // No menu on grids without a new-row line, on empty space or on the new-row line itself.
    if (!grid || !grid->HasNewRowLine() || !index.isValid() || index.row() >= grid->NewRowLine())
        return;
    // Makes the clicked row current so DeleteCurrentRow acts on it.
    setCurrentIndex(index.siblingAtColumn(0));
    QMenu menu(this);
    QAction* del = menu.addAction("Delete Row");
    // The shortcut is only shown beside the item; the key itself is handled in keyPressEvent.
    del->setShortcut(QKeySequence("Ctrl+Del"));
    if (menu.exec(event->globalPos()) == del)
        DeleteCurrentRow();
}

} // namespace shell
