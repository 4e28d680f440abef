/*
 * Lists the given ship file names in the order passed and hands back the selected one through
 * Chosen. OK accepts only when Chosen is not empty. A double-click accepts directly.
 */
#include "FormPickShip.h"

#include "SurveyOptions.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvara {

TfrmPickShip::TfrmPickShip(const std::vector<std::string>& ships, const std::string& missingShip, QWidget* parent)
    : QDialog(parent), ships_(ships)
{
    setObjectName("frmPickShip");
    // Plain text, so a file name with markup characters shows exactly as written.
    auto* label = new QLabel(QString::fromStdString("The ship file \"" + missingShip +
                                                    "\" of this survey cannot be used.\n"
                                                    "Open the survey with this ship of the Data folder:"),
                             this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    lbShips = new QListWidget(this);
    lbShips->setObjectName("lbShips");
    label->setBuddy(lbShips);
    // Rows are added in the order of ships_, so a row index is also an index into ships_, which
    // Chosen relies on.
    for (const std::string& name : ships_)
        lbShips->addItem(QString::fromStdString(name));
    if (!ships_.empty())
        lbShips->setCurrentRow(0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lbShips, 1);
    TDialogButtons buttons = AddDialogButtons(this, layout);
    connect(buttons.OK, &QPushButton::clicked, this, [this] {
        if (!Chosen().empty())
            accept();
    });
    connect(lbShips, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    FinishDialog(this, "Choose Ship", 300, 340);
}

std::string TfrmPickShip::Chosen() const
{
    const int row = lbShips->currentRow();
    // The row is checked at both ends: -1 with no selection, or an out-of-range row, gives an
    // empty string.
    return row >= 0 && row < static_cast<int>(ships_.size()) ? ships_[static_cast<size_t>(row)] : std::string();
}

} // namespace kelvara
