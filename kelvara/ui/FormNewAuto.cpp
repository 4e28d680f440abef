/*
 * Builds the new automatic survey dialog and turns its choices into the public fields. The
 * constructor reads the Data folder once into two sorted name lists, one metric and one imperial.
 * The units group decides which list fills the combo box, through ShownList and ShowShipList.
 * Importing a file inserts its name into the list of its units and refreshes the combo. OK maps
 * the selected row back through ShownList to build PathToDB, so the combo's rows must stay in the
 * same order as the shown list.
 */
#include "FormNewAuto.h"

#include "SurveyOptions.h"

#include "kelvara/core/ShipList.h"
#include "shell/ui/Platform.h"
#include "shell/ui/Utils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace kelvara {

namespace {

// upper_bound with the same comparator the lists are sorted by keeps them sorted; a name comparing
// equal to one already there goes after it, so it is added, not replaced.
void InsertSorted(std::vector<std::string>& names, const std::string& name)
{
    names.insert(std::upper_bound(names.begin(), names.end(), name, ShipFileNameLess), name);
}

// Only MCT values 0 and 1 put a ship in the metric list; every other value the import accepts (2
// or 3) puts it in the imperial list.
bool IsMetricMct(int mctType)
{
    return mctType == 0 || mctType == 1;
}

// No caption, plain type and a single OK button.
void ShowPlain(const std::string& text)
{
    shell::Platform().MessageBox("", text, shell::TMsgType::Plain, shell::TMsgButtons::OK);
}

} // namespace

TfrmNewAuto::TfrmNewAuto(const std::string& dataFolder, QWidget* parent)
    : QDialog(parent), dataFolder_(dataFolder)
{
    setObjectName("frmNewAuto");
    // The trailing slash lets the folder and a file name be joined by plain concatenation, e.g.
    // "Data" and "ship.xml" give "Data/ship.xml". An empty folder stays empty, so paths are then
    // bare file names.
    if (!dataFolder_.empty() && dataFolder_.back() != '/')
        dataFolder_ += '/';

    rgUnits = UnitsGroup(this);
    rgCondition = ConditionGroup(this);

    auto* gbShips = new QGroupBox("Available Ships:", this);
    gbShips->setObjectName("gbShips");
    cmbShips = new QComboBox(gbShips);
    cmbShips->setObjectName("cmbShips");
    cmbShips->setEditable(false);
    cmbShips->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbShips->setMinimumContentsLength(12);
    btnAdd = new QPushButton("&Add...", gbShips);
    btnAdd->setObjectName("btnAdd");
    btnAdd->setAutoDefault(false);
    auto* shipRow = new QHBoxLayout(gbShips);
    shipRow->addWidget(cmbShips, 1);
    shipRow->addWidget(btnAdd);

    rgCorrections = CorrectionsGroup(this);
    cbListCorrection = ListCorrectionBox(false, this);

    auto* top = new QHBoxLayout;
    top->addWidget(rgUnits, 1);
    top->addWidget(rgCondition, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(gbShips);
    layout->addWidget(rgCorrections);
    layout->addWidget(cbListCorrection);
    TDialogButtons buttons = AddDialogButtons(this, layout);

    // Switching units refills the combo from the other list and selects its first entry, so an
    // earlier choice is dropped.
    connect(rgUnits, &TRadioGroup::Clicked, this, [this] { ShowShipList(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(buttons.OK, &QPushButton::clicked, this, [this] { btnOKClick(); });

    // The folder is read only here; later imports update the two lists in memory without reading
    // the folder again.
    TShipListing listing = ListShips(dataFolder_);
    AListMetric = listing.FileNames(TShipUnits::Metric);
    AListImperial = listing.FileNames(TShipUnits::Imperial);
    // This must come after both lists are filled, because ShowShipList reads the units group to
    // pick one of them.
    ShowShipList();

    FinishDialog(this, "New Kelvara (Auto)", 330, 280);

    // The files that could not be read are named once; the others are listed all the same.
    if (std::string message = UnreadableShipsMessage(listing); !message.empty())
        shell::Platform().MessageBox("", message, shell::TMsgType::Error, shell::TMsgButtons::OK);
}

const std::vector<std::string>& TfrmNewAuto::ShownList() const
{
    // Index 1 means imperial; any other index, including -1 when nothing is checked, falls back to
    // metric.
    return rgUnits->ItemIndex() == 1 ? AListImperial : AListMetric;
}

void TfrmNewAuto::ShowShipList()
{
    const std::vector<std::string>& names = ShownList();
    cmbShips->clear();
    for (const std::string& name : names)
        cmbShips->addItem(QString::fromStdString(name));
    // An empty list leaves no selection (-1), which OK then refuses.
    cmbShips->setCurrentIndex(names.empty() ? -1 : 0);
}

void TfrmNewAuto::btnAddClick()
{
    shell::TFileDialogOptions options;
    options.Title = "Open";
    options.DefaultExt = "xml";
    options.Filter = "XML Files (*.xml)|*.xml|All files (*.*)|*.*";
    options.InitialDir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString();
    std::string path;
    // A cancelled file dialog returns false and leaves the lists and the combo as they were.
    if (!shell::Platform().OpenFileDialog(options, path))
        return;

    try {
        // The validator accepts MCT values from 0 to 3 only, and the Data folder is given as the
        // import's destination.
        TShipImport import = ImportShipFile(path, dataFolder_, [](int mct) { return mct >= 0 && mct <= 3; });
        switch (import.Result) {
        case TShipImportResult::Imported:
            // The name goes into the list of its own units, even when the other units are shown;
            // ShowShipList below then refreshes the combo.
            InsertSorted(IsMetricMct(import.MctType) ? AListMetric : AListImperial, import.FileName);
            break;
        case TShipImportResult::Refused:
            // A file that is no ship of either units is said to be so, as the ship manager says it.
            ShowPlain("Unknown file format: " + path);
            return;
        // After a failed copy the message is shown, and the combo is still refreshed, since this
        // case breaks rather than returns.
        case TShipImportResult::CopyFailed:
            ShowPlain(import.Message);
            break;
        }
    } catch (const std::exception& e) {
        // An exception from the import leaves both lists and the combo untouched.
        shell::ShowApplicationError(e.what());
        return;
    }
    // The refresh selects the first entry, so the user's earlier pick is not kept.
    ShowShipList();
}

void TfrmNewAuto::btnOKClick()
{
    // currentIndex is -1 when the shown list is empty.
    if (cmbShips->currentIndex() < 0) {
        shell::Platform().MessageBox("", "Please select Vessel Name.", shell::TMsgType::Information,
                                     shell::TMsgButtons::OK);
        cmbShips->setFocus();
        return;
    }
    // The state is derived by the same index-1 rule as ShownList, so the state and the path always
    // refer to the same units.
    ProgramState = rgUnits->ItemIndex() == 1 ? TProgramState::psAutoImperial : TProgramState::psAutoMetric;
    IsLoading = rgCondition->ItemIndex() == 0;
    IsListCorrection = cbListCorrection->isChecked();
    PerpCorrection = CorrectionOf(rgCorrections->ItemIndex());
    // The name as listed, not the shown text: a file name need not be UTF-8.
    PathToDB = dataFolder_ + ShownList()[static_cast<size_t>(cmbShips->currentIndex())];
    accept();
}

} // namespace kelvara
