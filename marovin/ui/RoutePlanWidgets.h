#pragma once
// What the route plan window's two tabs are built from: read-only grids with columns fitted
// to their width, one-line boxes with their captions, and the command column on the right
// of each tab (its buttons in groups, then the Exchange menu).

#include "shell/core/Fields.h"
#include "shell/ui/CoreText.h"
#include "shell/ui/Grid.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAbstractItemModel;
class QLabel;
class QLayout;
class QLineEdit;
class QTableView;
class QVBoxLayout;

namespace shell {
struct TReportSource;
}

namespace marovin {

using shell::Q;

// The window's own copy of a table's fields: the grid shows every value read-only, the
// computed ones on the same white as the rest (they are the route's results, not inputs
// waiting to be filled).
template <class Row>
shell::TFieldTable<Row> ShownFields(const shell::TFieldTable<Row>& table)
{
    shell::TFieldTable<Row> out = table;
    for (shell::TField<Row>& f : out)
        f.Computed = false;
    return out;
}

// A tab's table is shown once, by the command runner after the command, when the command
// has asked for it; after an error it is shown all the same, with the current row kept
// unless the command had asked for another.
class TPendingShow {
public:
    void Ask(int currentRow) { row_ = currentRow; }
    // The current row to show the table with, or none.
    std::optional<int> Take(bool failed, int currentRow)
    {
        std::optional<int> row = row_;
        row_.reset();
        if (!row && failed)
            row = currentRow;
        return row;
    }

private:
    std::optional<int> row_;
};

// A grid that only shows: no editing, no new-row line, no row deletion from the keyboard
// or a context menu; a whole row is selected; headers do not sort unless the tab asks.
shell::TGridView* NewReadOnlyGrid(const char* name, QAbstractItemModel* model, QWidget* parent);

// A one-line box, `maxLength` characters at most.
QLineEdit* HeaderBox(const char* name, int maxLength, QWidget* parent);
// A read-only box on the grey of a button: it shows, it is not typed into.
QLineEdit* ShowBox(const char* name, QWidget* parent);
// A caption right-aligned beside its box, which its accelerator focuses.
QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent);

// A command of a tab: the button's (or menu entry's) object name, its caption and what it
// runs. `Run` reaches the tab's command runner, which shows errors and the tables after it.
struct TTabCommand {
    const char* Name;
    QString Caption;
    std::function<void()> Run;
};

// The command column of a tab: the groups of buttons top to bottom with a gap between
// groups, then after a gap the "E&xchange" button (object name `exchangeName`) whose menu
// holds the exchange commands. Every command runs through `run`.
QVBoxLayout* CommandColumn(QWidget* page, const std::vector<std::vector<TTabCommand>>& groups,
                           const char* exchangeName, const std::vector<TTabCommand>& exchange,
                           const std::function<void(const std::function<void()>&)>& run);

// A tab's page: the panel of boxes on top, below it the grid with the command column on
// its right.
void LayOutTab(QWidget* page, QWidget* top, QWidget* grid, QLayout* commands);

// The route and library reports: run over the source's template (the report output says
// "Unable to find ..." when it is missing): the report is exported as text, previewed (with
// quick export or without) or printed. True when the template was found; the tab then
// makes the first record of its table current.
enum class TReportRun { Export, Preview, Print };
bool RunReport(TReportRun run, const shell::TReportSource& source, bool quickExport);

// Columns fitted to the grid's width: each column gets the room its widest value (given
// as a sample text) needs, and the rest of the width is shared out by weight. Hidden
// columns take none. When even the samples do not fit, the grid scrolls sideways.
class TColumnFitter : public QObject {
public:
    struct TFit {
        QString Sample; // the widest text the column shows
        double Weight;  // share of the width left over
    };
    TColumnFitter(QTableView* view, std::vector<TFit> fits);
    void Fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* view_;
    QWidget* viewport_;
    std::vector<TFit> fits_;
};

} // namespace marovin
