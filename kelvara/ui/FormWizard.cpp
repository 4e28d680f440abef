#include "FormWizard.h"

#include "shell/core/Utils.h"
#include "shell/ui/Platform.h"

#include <QLabel>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

// The pictures live in the static library's resources, which are registered by name
// outside any namespace.
static void InitWizardImages()
{
    Q_INIT_RESOURCE(kelvara_images);
}

namespace kelvara {

namespace {

const QColor kStripBackground(0x0B, 0x3C, 0x5D);

// Tabs down the left side whose captions read across, as a wizard's list of steps: a tab
// bar on the west side with each label turned back upright.
class TSideTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override
    {
        const QFontMetrics fm = fontMetrics();
        int width = 0;
        for (int i = 0; i < count(); ++i)
            width = std::max(width, fm.horizontalAdvance(QString(tabText(i)).remove('&')));
        Q_UNUSED(index);
        return QSize(width + 22, std::max(fm.height() * 2 + 8, 44));
    }

    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab option;
            initStyleOption(&option, i);
            painter.drawControl(QStyle::CE_TabBarTabShape, option);
            // The style draws a west label turned a quarter left; turned back about the
            // tab's centre, in a rectangle of the turned size, it reads across.
            painter.save();
            const QPoint centre = option.rect.center();
            QSize size = option.rect.size();
            size.transpose();
            QRect label(QPoint(), size);
            label.moveCenter(centre);
            option.rect = label;
            painter.translate(centre);
            painter.rotate(90);
            painter.translate(-centre);
            painter.drawControl(QStyle::CE_TabBarTabLabel, option);
            painter.restore();
        }
    }
};

class TSideTabs : public QTabWidget {
public:
    explicit TSideTabs(QWidget* parent) : QTabWidget(parent)
    {
        setTabBar(new TSideTabBar(this));
        setTabPosition(QTabWidget::West);
    }
};

QLabel* Line(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TfrmWizard::TfrmWizard(const std::string& dataFolder, QWidget* parent)
    : TShipDialog(parent, true), dataFolder_(dataFolder)
{
    InitWizardImages();
    setWindowTitle("Wizard");
    setMinimumSize(698, 496);
    // Roomier than the minimum, so the eight hydrostatic columns show side by side.
    resize(800, 560);

    pcWizard = new TSideTabs(Content());
    pcWizard->setObjectName("pcWizard");

    auto* general = new QWidget(pcWizard);
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->setContentsMargins(12, 12, 12, 12);
    QLabel* title = Line("To create a new ship fill in 4 tables:", general);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    generalLayout->addWidget(title);
    for (const char* text : {"1. Particulars Table", "2. Hydrostatic Table", "3. Options Table", "4. Ballast Table"}) {
        QLabel* l = Line(text, general);
        l->setIndent(16);
        generalLayout->addWidget(l);
    }
    generalLayout->addSpacing(12);
    QWidget* units = UnitsGroup();
    units->setMaximumWidth(240);
    generalLayout->addWidget(units);
    generalLayout->addStretch(1);

    auto* particulars = new QWidget(pcWizard);
    auto* particularsLayout = new QVBoxLayout(particulars);
    particularsLayout->setContentsMargins(12, 12, 12, 12);
    particularsLayout->addWidget(Line("Ship Name, LBP, LightShip are required", particulars));
    particularsLayout->addSpacing(8);
    particularsLayout->addWidget(ParticularsEditors(), 0, Qt::AlignLeft);
    particularsLayout->addStretch(1);

    auto* help = new TSvgPicture(":/kelvara/images/wizard-help.svg", Qt::white, pcWizard);
    help->setObjectName("imgHelp");

    pcWizard->addTab(general, "&General");
    pcWizard->addTab(particulars, "&Particulars Table");
    pcWizard->addTab(OptionsPage(), "Op&tions Table");
    pcWizard->addTab(HydrostaticPage(), "&Hydrostatic Table");
    pcWizard->addTab(BallastPage(), "&Ballast Table");
    pcWizard->addTab(CurvesPage(), "C&urves");
    pcWizard->addTab(help, "H&elp");

    auto* contentLayout = new QVBoxLayout(Content());
    contentLayout->setContentsMargins(8, 8, 8, 0);
    contentLayout->addWidget(pcWizard);

    auto* strip = new TSvgPicture(":/kelvara/images/wizard-strip.svg", kStripBackground, this);
    strip->setObjectName("imgStrip");
    strip->setFixedHeight(64);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(6);
    layout->addWidget(strip);
    layout->addWidget(Content(), 1);
    QWidget* buttons = Buttons();
    buttons->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(buttons);

    Bind();
    FillSampleTables(dm_);
    ShowShip();
    pcWizard->setCurrentWidget(help);
}

bool TfrmWizard::Save()
{
    // The file is named after the ship; a name no file can have is said so plainly
    // rather than through the file system's error.
    const std::string problem = ShipFileNameProblem(particulars_.ShipName);
    if (!problem.empty()) {
        shell::Platform().MessageBox("", problem, shell::TMsgType::Error, shell::TMsgButtons::OK);
        return false;
    }
    const std::string path = NewShipFilePath(dataFolder_, particulars_.ShipName);
    // Every survey of a ship reads its tables from this file: replacing it is the user's
    // decision, and Enter keeps the old ship.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec) &&
        shell::Platform().MessageBox("", "A ship named \"" + shell::Trim(particulars_.ShipName) +
                                             "\" exists. Replace it?",
                                     shell::TMsgType::Confirmation, shell::TMsgButtons::YesNo,
                                     shell::TMsgResult::No) != shell::TMsgResult::Yes)
        return false;
    StoreParticulars();
    dm_.SaveAllTables(path);
    shipFile_ = path;
    shell::Platform().MessageBox("", "New ship \"" + particulars_.ShipName + "\" was created successfully.",
                                 shell::TMsgType::Information, shell::TMsgButtons::OK);
    return true;
}

} // namespace kelvara
