// The row model: columns from descriptors over a field table, empty cells, computed and
// read-only columns, bands, footer sums and the new-row line.
#include "Sample.h"

#include "shell/ui/RowModel.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace binding_test;
using shell::TColumn;

namespace {

std::vector<TColumn> Columns()
{
    return {{"colTank", "Tank", "Tank name"},
            {"colCount", "Count", "Soundings", TColumn::Sum, "Initial"},
            {"colVolume", "Volume [m3]", "Volume", TColumn::Sum, "Initial"},
            {"colWeight", "Weight [t]", "Weight", TColumn::Sum, "Final"}};
}

TEST(RowModel, CellsFromTheFieldsWithEmptyAndComputedOnes)
{
    std::vector<TRow> rows = {{"No.1", 2, 10.25, 10.5}, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
    std::unique_ptr<shell::TRowModel> model(
        shell::TRowModel::Over(rows, RowFields(), Columns(), [] { return TRow{"New", 1, 0.0, {}}; }, nullptr));
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    ASSERT_EQ(model->rowCount(), 3); // two rows and the new-row line
    struct Case {
        int row;
        const char* column;
        QString shown;
    } cases[] = {
        {0, "colTank", "No.1"}, {0, "colCount", "2"}, {0, "colVolume", "10.3"}, {0, "colWeight", "10.50"},
        {1, "colTank", ""},     {1, "colCount", ""},  {1, "colVolume", ""},     {1, "colWeight", ""},
        {2, "colTank", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(model->index(c.row, model->ColumnByName(c.column)).data().toString(), c.shown)
            << c.row << " " << c.column;
    EXPECT_FALSE(model->index(1, 0).data(Qt::EditRole).isValid());

    // Computed cells are neither edited nor focused; the others are editable.
    const int weight = model->ColumnByName("colWeight");
    EXPECT_EQ(model->flags(model->index(0, weight)), Qt::NoItemFlags);
    EXPECT_FALSE(model->setData(model->index(0, weight), 99.0));
    EXPECT_EQ(rows[0].Weight, 10.5);
    EXPECT_TRUE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(model->Columns()[1].Kind, shell::TColumnKind::Spin);
    EXPECT_EQ(model->Columns()[1].Max, 10);
    EXPECT_EQ(model->Columns()[2].Kind, shell::TColumnKind::Number);
    EXPECT_EQ(model->Columns()[2].Decimals, 1);

    // Footer sums over the rows, empty cells counting nothing; bands span their columns.
    EXPECT_EQ(model->FooterText(0), "");
    EXPECT_EQ(model->FooterText(1), "2");
    EXPECT_EQ(model->FooterText(2), "10.3");
    EXPECT_EQ(model->FooterText(3), "10.50");
    EXPECT_EQ(model->Band(1), "Initial");
    EXPECT_EQ(model->Band(0), "");

    // The new-row line's tool tip is the form's, in its program's words; none unless set.
    auto rowTip = [&model](int row) { return model->headerData(row, Qt::Vertical, Qt::ToolTipRole); };
    EXPECT_FALSE(rowTip(2).isValid());
    model->SetNewRowHint("Type into this row to add a row");
    EXPECT_EQ(rowTip(2).toString(), "Type into this row to add a row");
    EXPECT_FALSE(rowTip(1).isValid());

    // Typing into the new-row line appends the table's new row, then sets the cell.
    QSignalSpy edited(model.get(), &shell::TGridModel::CellEdited);
    ASSERT_TRUE(model->setData(model->index(2, 2), 5.0));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].Tank, "New");
    EXPECT_EQ(rows[2].Volume, 5.0);
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(model->FooterText(1), "3");
    ASSERT_TRUE(model->removeRows(0, 1));
    EXPECT_EQ(rows.size(), 2u);
}

TEST(RowModel, TablesWithoutAppendingAndReadOnlyColumns)
{
    std::vector<TRow> rows(2);
    std::vector<TColumn> columns = Columns();
    columns[0].Flags = TColumn::ReadOnly;
    std::unique_ptr<shell::TRowModel> model(shell::TRowModel::Over(rows, RowFields(), columns, {}, nullptr));
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_FALSE(model->HasNewRowLine());
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->flags(model->index(0, 0)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    EXPECT_FALSE(model->setData(model->index(0, 0), "x"));
}

TEST(RowModel, GridShowsTheBandsOverTheirColumns)
{
    std::vector<TRow> rows(3);
    shell::TGridView view;
    view.setModel(shell::TRowModel::Over(rows, RowFields(), Columns(), {}, &view));
    view.resize(500, 300);
    view.show();
    ASSERT_TRUE(view.Bands()->isVisible());
    const auto spans = view.Bands()->Spans();
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].Caption, "Initial");
    EXPECT_EQ(spans[0].First, 1);
    EXPECT_EQ(spans[0].Last, 2);
    EXPECT_EQ(spans[1].Caption, "Final");
    // The headers sit below the bands, the rows below the headers.
    EXPECT_GE(view.horizontalHeader()->geometry().top(), view.Bands()->geometry().bottom());
    EXPECT_GE(view.viewport()->geometry().top(), view.horizontalHeader()->geometry().bottom());
}

} // namespace
