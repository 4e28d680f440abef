/*
 * Builds the parts of the route plan window's tabs: read-only grids, header edit boxes, captions
 * and a command column ending in an Exchange menu. LayOutTab then places a top widget above a
 * grid, with the commands to its right. RunReport starts a report as a text export, a preview or a
 * print. TColumnFitter keeps a grid's column widths fitted to its viewport by refitting on each
 * viewport resize.
 */
#include "RoutePlanWidgets.h"

#include "shell/core/Folders.h"
#include "shell/ui/FormLayout.h"
#include "shell/ui/ReportOutput.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace marovin {

namespace {

// Delete and the context menu are ignored, so both go on to the parent widget. Other keys go
// straight to QTableView's handling, past any handling in shell::TGridView.
class TReadOnlyGrid : public shell::TGridView {
public:
    using shell::TGridView::TGridView;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Delete) {
            event->ignore();
            return;
        }
        QTableView::keyPressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override { event->ignore(); }
};

} // namespace

shell::TGridView* NewReadOnlyGrid(const char* name, QAbstractItemModel* model, QWidget* parent)
{
    // One whole row is selected at a time and no cell can be edited. Tab leaves the grid instead
    // of moving between cells, and header clicks do nothing.
    auto* grid = new TReadOnlyGrid(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(false);
    grid->horizontalHeader()->setSectionsClickable(false);
    return grid;
}

QLineEdit* HeaderBox(const char* name, int maxLength, QWidget* parent)
{
    auto* edit = shell::Compact(new QLineEdit(parent), 8);
    edit->setObjectName(name);
    // Limits how many characters can be typed; text set from code is truncated to this length too.
    edit->setMaxLength(maxLength);
    return edit;
}

QLineEdit* ShowBox(const char* name, QWidget* parent)
{
    auto* edit = shell::Compact(new QLineEdit(parent), 8);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    // The read-only box takes the button colour as its background, setting it apart from the
    // editable HeaderBox fields.
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    edit->setPalette(p);
    return edit;
}

QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The buddy gets the focus when the caption's '&' mnemonic is used.
    label->setBuddy(buddy);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QVBoxLayout* CommandColumn(QWidget* page, const std::vector<std::vector<TTabCommand>>& groups,
                           const char* exchangeName, const std::vector<TTabCommand>& exchange,
                           const std::function<void(const std::function<void()>&)>& run)
{
    // Every button and menu action calls `run` with its command, so the caller decides how each
    // command is carried out. Groups are separated by 14 px, and a final stretch keeps the buttons
    // at the top.
    auto* commands = new QVBoxLayout;
    commands->setSpacing(4);
    for (const std::vector<TTabCommand>& group : groups) {
        // Compares addresses rather than contents, so only the first group has no spacing before
        // it, even if a later group is equal to it.
        if (&group != &groups.front())
            commands->addSpacing(14);
        for (const TTabCommand& c : group) {
            auto* button = new QPushButton(c.Caption, page);
            button->setObjectName(c.Name);
            button->setAutoDefault(false);
            // Copies of `run` and the command are captured, since the connection outlives the
            // vectors passed in.
            QObject::connect(button, &QPushButton::clicked, page, [run, command = c.Run] { run(command); });
            commands->addWidget(button);
        }
    }
    commands->addSpacing(14);
    auto* button = new QPushButton("E&xchange", page);
    button->setObjectName(exchangeName);
    button->setAutoDefault(false);
    auto* menu = new QMenu(button);
    for (const TTabCommand& c : exchange) {
        QAction* a = menu->addAction(c.Caption);
        a->setObjectName(c.Name);
        QObject::connect(a, &QAction::triggered, page, [run, command = c.Run] { run(command); });
    }
    button->setMenu(menu);
    commands->addWidget(button);
    commands->addStretch(1);
    return commands;
}

void LayOutTab(QWidget* page, QWidget* top, QWidget* grid, QLayout* commands)
{
    auto* body = new QHBoxLayout;
    body->setSpacing(6);
    // Stretch 1 gives the grid all spare width, while the command column keeps its natural width.
    body->addWidget(grid, 1);
    body->addLayout(commands);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(top);
    layout->addLayout(body, 1);
}

bool RunReport(TReportRun run, const shell::TReportSource& source, bool quickExport)
{
    // Checked before the report runs; the report is run in every mode whether or not the template
    // exists, and the result only tells the caller. `quickExport` only affects a preview.
    const bool found = shell::FileExists(source.TemplatePath());
    switch (run) {
    case TReportRun::Export: shell::ExportReportAsText(source); break;
    case TReportRun::Preview: {
        shell::TReportOptions options;
        options.QuickExport = quickExport;
        shell::PreviewReport(source, options);
        break;
    }
    case TReportRun::Print: shell::PrintReport(source); break;
    }
    return found;
}

TColumnFitter::TColumnFitter(QTableView* view, std::vector<TFit> fits)
    : QObject(view), view_(view), viewport_(view->viewport()), fits_(std::move(fits))
{
    // Fixed mode stops the header from resizing columns itself, leaving the widths to Fit. Only
    // the columns present at construction are switched.
    for (int c = 0; c < view->horizontalHeader()->count(); ++c)
        view->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
    viewport_->installEventFilter(this);
}

// Each visible column gets its sample text's width plus 14 px, then a share of the spare viewport
// width in proportion to its Weight. Example: viewport 500, least widths 100 and 150, weights 1
// and 3. Spare is 250, giving 100+62=162 and 150+187=337. That uses 499, and the last column is
// widened to 338 so the total is 500.
void TColumnFitter::Fit()
{
    QHeaderView* header = view_->horizontalHeader();
    const QFontMetrics fm = view_->fontMetrics();
    // Only columns that exist in the header and also have a TFit are fitted; the rest keep their
    // width.
    const int count = std::min(header->count(), static_cast<int>(fits_.size()));
    std::vector<int> least(static_cast<size_t>(count), 0);
    int needed = 0;
    double weights = 0;
    for (int c = 0; c < count; ++c) {
        if (view_->isColumnHidden(c))
            continue;
        const TFit& f = fits_[static_cast<size_t>(c)];
        least[static_cast<size_t>(c)] = fm.horizontalAdvance(f.Sample) + 14;
        needed += least[static_cast<size_t>(c)];
        weights += f.Weight;
    }
    // When the samples need more than the viewport, spare is 0 and each column gets just its least
    // width.
    const int spare = std::max(0, view_->viewport()->width() - needed);
    int used = 0;
    int last = -1;
    for (int c = 0; c < count; ++c) {
        if (view_->isColumnHidden(c))
            continue;
        const int w = least[static_cast<size_t>(c)] +
                      (weights > 0 ? static_cast<int>(spare * fits_[static_cast<size_t>(c)].Weight / weights) : 0);
        header->resizeSection(c, w);
        used += w;
        last = c;
    }
    // Truncating each share can lose up to one pixel per column; the last visible column takes the
    // remainder so the columns fill the viewport exactly.
    if (last >= 0 && spare > 0)
        header->resizeSection(last, header->sectionSize(last) + (needed + spare) - used);
}

bool TColumnFitter::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport is compared by the pointer kept at creation: while the grid is being
    // destroyed its viewport still sends events, and the grid is no table view any more.
    if (watched == viewport_ && event->type() == QEvent::Resize)
        Fit();
    // Returns false so the viewport still handles the resize itself.
    return false;
}

} // namespace marovin
