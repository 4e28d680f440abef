/*
 * Builds the route plan's waypoint and library-name dialogs on one base class. The base lays out
 * labelled rows in a grid above a button row and keeps a field-to-box table. ReadBoxes, WriteBoxes
 * and FocusBox work through that table, so a dialog only touches the fields it added. The three
 * insert dialogs share Insert, which calls each subclass's Append and then either shows the
 * refusal or clears, refocuses and signals. The edit and new-library dialogs check their boxes on
 * Save or OK, and close with accept only when the check passes.
 */
#include "FormWaypoints.h"

#include "shell/ui/CoreText.h"
#include "shell/ui/NumberEdit.h"
#include "shell/ui/Platform.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace marovin {

namespace {

// Outer minimum sizes, frame included; showEvent subtracts the frame once it is known.
constexpr QSize kWaypointDialogMinimum(253, 263);
constexpr QSize kNewLibraryMinimum(294, 136);

// Tooltips for each row, set on the label and, where AddRow is asked to, on the box as well.
const char* const kNumberHint = "Waypoint number";
const char* const kNameHint = "Waypoint name";
const char* const kLatitudeHint = "Format: 22-12.3n; 22-12N; 22n";
const char* const kLongitudeHint = "Format: 122-12.3w; 122-12W; 122w";
const char* const kDescriptionHint = "Description";

// Drops every typed character the box does not accept. Keys that type nothing, and
// the control characters of Enter, Escape, Tab and the editing shortcuts, pass: they
// work the dialog, they do not type.
class TKeyFilter : public QObject {
public:
    // accept_ is a plain function pointer, so a filter carries no state beyond which character
    // test it uses.
    TKeyFilter(bool (*accept)(char32_t), QObject* parent) : QObject(parent), accept_(accept) {}

protected:
    // Returning true swallows the whole key press, so one refused character in a multi-character
    // text drops all of it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            for (char32_t code : text.toUcs4()) {
                // A character counts as typed when it is backspace (8) or printable (32 and up,
                // except DEL 127); only those reach accept_.
                const bool typed = code == 8 || (code >= 32 && code != 127);
                // A box with a decimal point takes "," for it (shown as ".", below).
                const char32_t key = code == ',' && accept_('.') ? char32_t('.') : code;
                // For example, a latitude box given "x" returns true here and the box never sees
                // the key; a box accepting '.' lets "," through as if it were ".".
                if (typed && !accept_(key))
                    return true;
            }
        }
        // Non-key events and accepted keys go on to the default handling.
        return QObject::eventFilter(watched, event);
    }

private:
    bool (*accept_)(char32_t);
};

// The accept test is installed on one line edit; the same function tells the filter which
// characters pass and whether a decimal comma is taken.
void FilterKeys(QLineEdit* box, bool (*accept)(char32_t))
{
    // The filter is parented to the box, so it is deleted with it.
    box->installEventFilter(new TKeyFilter(accept, box));
    // Composed text would reach the box without a key press.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Typed or pasted, "22-12,3n" reads as "22-12.3n".
    if (accept('.'))
        shell::AcceptDecimalComma(box);
}

using shell::Q;

// Converts to UTF-8 through QString::toStdString, the form the core functions take.
std::string S(const QString& text)
{
    return text.toStdString();
}

} // namespace

// ---------------------------------------------------------------------------------------

TWaypointDialogBase::TWaypointDialogBase(const QString& caption, QSize minimumOuter, QWidget* parent)
    : QDialog(parent), minimumOuter_(minimumOuter)
{
    // A constructor argument sets the caption; TWaypointEditDialog::SetWaypoint can replace it
    // later.
    setWindowTitle(caption);
    // The system menu (with its close box) only: no minimise, maximise or help button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    // The grid sits on a client panel inside a vertical layout, so AddButtons can add the button
    // panel below it.
    auto* client = new QWidget(this);
    client->setObjectName("pnlClient");
    grid_ = new QGridLayout(client);
    // Column 1 holds the boxes and takes all the extra width; the labels in column 0 keep their
    // size.
    grid_->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    // Stretch 1 gives the client panel the extra height, keeping the button panel at the bottom.
    layout->addWidget(client, 1);
    setLayout(layout);
    // Until the first show this minimum includes no frame; showEvent lowers it by the frame
    // margins.
    setMinimumSize(minimumOuter_);
    resize(minimumOuter_);
}

// A linear search over the few rows added; the first entry for a field wins, and a field never
// added gives nullptr.
QWidget* TWaypointDialogBase::Box(TWaypointField field) const
{
    const auto it = std::find_if(boxes_.begin(), boxes_.end(), [field](const auto& b) { return b.first == field; });
    return it == boxes_.end() ? nullptr : it->second;
}

// Rows are appended in call order, so the order of AddRow calls is the order on screen and in the
// focus chain.
void TWaypointDialogBase::AddRow(TWaypointField field, const QString& labelObjectName, const QString& label,
                                 QWidget* box, const QString& hint, bool hintOnBox)
{
    auto* caption = new QLabel(label, this);
    caption->setObjectName(labelObjectName);
    // The buddy makes the label's "&" accelerator move focus to the box.
    caption->setBuddy(box);
    caption->setToolTip(hint);
    if (hintOnBox)
        box->setToolTip(hint);
    // The new row goes below every row already in the grid.
    const int row = grid_->rowCount();
    // Only a plain-text box counts as tall: its label is top-aligned beside its first line and its
    // row takes the extra height.
    const bool tall = qobject_cast<QPlainTextEdit*>(box) != nullptr;
    grid_->addWidget(caption, row, 0, tall ? Qt::AlignTop | Qt::AlignLeft : Qt::AlignVCenter | Qt::AlignLeft);
    grid_->addWidget(box, row, 1);
    if (tall) {
        grid_->setRowStretch(row, 1);
        hasTallRow_ = true;
    }
    // Recorded so Box, ReadBoxes, WriteBoxes and FocusBox can find the box by field.
    boxes_.emplace_back(field, box);
}

void TWaypointDialogBase::AddButtons(QPushButton* action, QPushButton* cancel, bool cancelIsDefault)
{
    // Without a description the boxes stay at the top as the dialog grows.
    if (!hasTallRow_)
        grid_->setRowStretch(grid_->rowCount(), 1);
    // The bottom panel goes into the dialog's outer layout, below the client panel.
    auto* bottom = new QWidget(this);
    bottom->setObjectName("pnlBottom");
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(action);
    row->addWidget(cancel);
    layout()->addWidget(bottom);
    (cancelIsDefault ? cancel : action)->setDefault(true);
    // Only the cancel button is wired here; the caller connects the action button to its own
    // handler.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* TWaypointDialogBase::NewLineEdit(const QString& objectName)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(objectName);
    return box;
}

// Tab leaves the description instead of typing a tab, and the scroll bar is always shown.
QPlainTextEdit* TWaypointDialogBase::NewDescription()
{
    auto* box = new QPlainTextEdit(this);
    box->setObjectName("txtDescription");
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    return box;
}

// Each field is read by the type of its box: line edit, plain text, or the combo box's shown text.
// A missing field gives "".
TWaypointBoxes TWaypointDialogBase::ReadBoxes() const
{
    auto text = [this](TWaypointField field) -> std::string {
        QWidget* box = Box(field);
        if (auto* line = qobject_cast<QLineEdit*>(box))
            return S(line->text());
        if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
            return S(memo->toPlainText());
        if (auto* list = qobject_cast<QComboBox*>(box))
            return S(list->currentText());
        return {};
    };
    using F = TWaypointField;
    // Values are in the order of TWaypointBoxes: number, name, latitude, longitude, description.
    return {text(F::WpNumber), text(F::WpName), text(F::Latitude), text(F::Longitude), text(F::Description)};
}

// Only line edits and plain-text boxes are written; a combo box is left alone, as is any field
// this dialog lacks.
void TWaypointDialogBase::WriteBoxes(const TWaypointBoxes& boxes)
{
    auto put = [this](TWaypointField field, const std::string& value) {
        QWidget* box = Box(field);
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->setText(Q(value));
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
            memo->setPlainText(Q(value));
    };
    using F = TWaypointField;
    put(F::WpNumber, boxes.WpNumber);
    put(F::WpName, boxes.WpName);
    put(F::Latitude, boxes.Latitude);
    put(F::Longitude, boxes.Longitude);
    put(F::Description, boxes.Description);
}

// A default TWaypointBoxes is written into every line and text box.
void TWaypointDialogBase::ClearBoxes()
{
    WriteBoxes({});
}

void TWaypointDialogBase::Show(const TDialogResult& result)
{
    // A refused result shows its message, as an error unless the result names a kind; the focus
    // moves in both cases.
    if (!result.Ok())
        shell::Platform().MessageBox("", result.Message, result.Kind.value_or(shell::TMsgType::Error),
                                     shell::TMsgButtons::OK);
    FocusBox(result.Focus);
}

void TWaypointDialogBase::FocusBox(TWaypointField field)
{
    // Disabled boxes, boxes that take no focus and fields this dialog lacks are skipped.
    QWidget* box = Box(field);
    if (box && box->isEnabled() && box->focusPolicy() != Qt::NoFocus)
        box->setFocus(Qt::OtherFocusReason);
}

void TWaypointDialogBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The minimum is the size of the window with its frame; the frame is known once the
    // window is on screen.
    QMargins frame;
    if (QWindow* window = windowHandle())
        frame = window->frameMargins();
    // Example: minimum 253 by 263 and a frame of 8 px on the sides and bottom and 31 px on top
    // gives 237 by 224 for the client area. Negative results are clamped to 0.
    setMinimumSize(std::max(0, minimumOuter_.width() - frame.left() - frame.right()),
                   std::max(0, minimumOuter_.height() - frame.top() - frame.bottom()));
    // The first focus is set only at the first showing; later shows leave focus as it is.
    if (!shown_) {
        shown_ = true;
        if (firstFocus_)
            firstFocus_->setFocus(Qt::OtherFocusReason);
    }
}

// ---------------------------------------------------------------------------------------

TWaypointInsertDialog::TWaypointInsertDialog(QWidget* parent)
    : TWaypointDialogBase("New Waypoint", kWaypointDialogMinimum, parent)
{
}

// The insert button is returned so a subclass can make it the first focus.
QPushButton* TWaypointInsertDialog::AddInsertButtons()
{
    auto* insert = new QPushButton("&Insert", this);
    insert->setObjectName("btnInsert");
    auto* close = new QPushButton("&Close", this);
    close->setObjectName("btnClose");
    AddButtons(insert, close, false);
    connect(insert, &QPushButton::clicked, this, &TWaypointInsertDialog::Insert);
    return insert;
}

// An empty result means nothing to append and nothing happens. A refusal keeps the typed boxes for
// correction. On success the boxes may be cleared, the result's field gets focus, and Inserted
// lets the window refresh while the dialog stays open.
void TWaypointInsertDialog::Insert()
{
    const std::optional<TDialogResult> result = Append();
    if (!result)
        return;
    if (!result->Ok()) {
        Show(*result);
        return;
    }
    if (result->ClearBoxes)
        ClearBoxes();
    FocusBox(result->Focus);
    emit Inserted();
}

// ---------------------------------------------------------------------------------------

TfrmNewLibWp::TfrmNewLibWp(TRoutePlan& plan, QWidget* parent) : TWaypointInsertDialog(parent), plan_(plan)
{
    setObjectName("frmNewLibWp");
    using F = TWaypointField;
    QLineEdit* number = NewLineEdit("txtWpNumber");
    QLineEdit* latitude = NewLineEdit("txtLatitude");
    QLineEdit* longitude = NewLineEdit("txtLongitude");
    // Only the number box takes a number filter; name and description accept any text.
    FilterKeys(number, AcceptNumberKey);
    FilterKeys(latitude, AcceptLatitudeKey);
    FilterKeys(longitude, AcceptLongitudeKey);
    // The number's hint goes on its label only; the other rows also put it on the box.
    AddRow(F::WpNumber, "lblWpNumber", "Wpt &No:", number, kNumberHint, false);
    AddRow(F::WpName, "lblWpName", "Na&me:", NewLineEdit("txtWpName"), kNameHint, true);
    AddRow(F::Latitude, "lblLatitude", "L&atitude:", latitude, kLatitudeHint, true);
    AddRow(F::Longitude, "lblLongitude", "L&ongitude:", longitude, kLongitudeHint, true);
    AddRow(F::Description, "lblDescription", "&Description:", NewDescription(), kDescriptionHint, true);
    AddInsertButtons();
    // Typing starts at the number box.
    SetFirstFocus(number);
}

std::optional<TDialogResult> TfrmNewLibWp::Append()
{
    // The boxes are read as typed; InsertLibraryWaypoint checks them and appends.
    return InsertLibraryWaypoint(plan_, ReadBoxes());
}

// ---------------------------------------------------------------------------------------

TfrmNewRouteWpDir::TfrmNewRouteWpDir(TRoutePlan& plan, QWidget* parent) : TWaypointInsertDialog(parent), plan_(plan)
{
    setObjectName("frmNewRouteWpDir");
    using F = TWaypointField;
    // This dialog has no number row, so ReadBoxes gives "" for the number.
    QLineEdit* name = NewLineEdit("txtWpName");
    QLineEdit* latitude = NewLineEdit("txtLatitude");
    QLineEdit* longitude = NewLineEdit("txtLongitude");
    FilterKeys(latitude, AcceptLatitudeKey);
    FilterKeys(longitude, AcceptLongitudeKey);
    AddRow(F::WpName, "lblWpName", "&Wpt Name:", name, kNameHint, true);
    AddRow(F::Latitude, "lblLatitude", "L&atitude:", latitude, kLatitudeHint, true);
    AddRow(F::Longitude, "lblLongitude", "L&ongitude:", longitude, kLongitudeHint, true);
    AddRow(F::Description, "lblDescription", "&Description:", NewDescription(), kDescriptionHint, true);
    AddInsertButtons();
    SetFirstFocus(name);
}

std::optional<TDialogResult> TfrmNewRouteWpDir::Append()
{
    // Appends to the route from the typed boxes, without going through the library.
    return InsertRouteWaypointDirect(plan_, ReadBoxes());
}

// ---------------------------------------------------------------------------------------

TfrmNewRouteWp::TfrmNewRouteWp(TRoutePlan& plan, int currentLibraryIndex, QWidget* parent)
    : TWaypointInsertDialog(parent), plan_(plan)
{
    setObjectName("frmNewRouteWp");
    using F = TWaypointField;
    auto* search = NewLineEdit("txtWpSearch");
    search->setPlaceholderText("Name or description");
    search->setClearButtonEnabled(true);
    list_ = new QComboBox(this);
    list_->setObjectName("cmbWpNumber");
    list_->setEditable(false);
    // Entry i of the pick list stands for library record i, so at first listed_ is 0, 1, 2 and so
    // on.
    entries_ = LibraryPickList(plan_);
    for (size_t i = 0; i < entries_.size(); ++i) {
        list_->addItem(Q(entries_[i]));
        listed_.push_back(static_cast<int>(i));
    }
    // The boxes show the picked library waypoint; positions in the grid's form.
    auto readOnly = [this](const QString& objectName) {
        QLineEdit* box = NewLineEdit(objectName);
        box->setReadOnly(true);
        return box;
    };
    QPlainTextEdit* description = NewDescription();
    description->setReadOnly(true);
    AddRow(F::Search, "lblWpSearch", "&Search:", search, "Search waypoint name or description", false);
    AddRow(F::WpNumber, "lblWpNumber", "Wpt &No:", list_, kNumberHint, false);
    AddRow(F::WpName, "lblWpName", "&Wpt Name:", readOnly("txtWpName"), kNameHint, false);
    AddRow(F::Latitude, "lblLatitude", "L&atitude:", readOnly("txtLatitude"), kLatitudeHint, false);
    AddRow(F::Longitude, "lblLongitude", "L&ongitude:", readOnly("txtLongitude"), kLongitudeHint, false);
    AddRow(F::Description, "lblDescription", "&Description:", description, kDescriptionHint, false);
    // Focus starts on Insert, so Enter appends the picked waypoint.
    SetFirstFocus(AddInsertButtons());

    // The first waypoint of the library is picked on opening, whatever was current.
    libraryIndex_ = plan_.tblLibrary.empty() ? -1 : 0;
    // Set before Picked is connected, so no signal fires while the dialog is built.
    if (libraryIndex_ >= 0)
        list_->setCurrentIndex(0);
    ShowRecord();
    // The window's current library row moves on opening only when it was elsewhere.
    openedAway_ = libraryIndex_ >= 0 && libraryIndex_ != currentLibraryIndex;
    // Connected last so the setup above sends nothing.
    connect(list_, &QComboBox::currentIndexChanged, this, &TfrmNewRouteWp::Picked);
    connect(search, &QLineEdit::textChanged, this, &TfrmNewRouteWp::Search);
}

// The record change held back at construction is sent here, once the receiver's connection is
// made.
void TfrmNewRouteWp::showEvent(QShowEvent* event)
{
    TWaypointDialogBase::showEvent(event);
    if (openedAway_) {
        openedAway_ = false;
        emit LibraryRecordChanged(libraryIndex_);
    }
}

// listIndex is a row of the filtered list and listed_ maps it to the library record.
void TfrmNewRouteWp::Picked(int listIndex)
{
    // Each entry knows its record, so a number the library holds twice (possible in a
    // file) still picks its own record.
    if (listIndex < 0 || static_cast<size_t>(listIndex) >= listed_.size())
        return;
    // Example: listed_ is {3, 7, 9}; row 1 picks record 7.
    libraryIndex_ = listed_[static_cast<size_t>(listIndex)];
    ShowRecord();
    emit LibraryRecordChanged(libraryIndex_);
}

void TfrmNewRouteWp::Search(const QString& text)
{
    // The search index is built only once a search is typed.
    if (!search_)
        search_.emplace(plan_.tblLibrary);
    // listed_ becomes the matching library records in the order Match returns them.
    listed_ = search_->Match(S(text));
    // The list is filled again without picking; the picked waypoint stays picked while it
    // is listed, else the first one listed is picked (none when nothing is found).
    {
        // Signals are blocked while refilling; addItems on an empty list makes row 0 current, and
        // resetting to -1 lets a later setCurrentIndex(0) register as a change and reach Picked.
        const QSignalBlocker quiet(list_);
        list_->clear();
        QStringList texts;
        texts.reserve(static_cast<qsizetype>(listed_.size()));
        for (int index : listed_)
            texts << Q(entries_[static_cast<size_t>(index)]);
        list_->addItems(texts);
        list_->setCurrentIndex(-1);
    }
    // Example: listed_ {3, 7, 9} with 7 picked keeps row 1 without a signal; with 4 picked, row 0
    // is chosen and Picked sets record 3.
    const auto kept = std::find(listed_.begin(), listed_.end(), libraryIndex_);
    if (kept != listed_.end()) {
        const QSignalBlocker quiet(list_);
        list_->setCurrentIndex(static_cast<int>(kept - listed_.begin()));
    } else if (!listed_.empty()) {
        list_->setCurrentIndex(0); // picks through Picked
    } else {
        // Nothing found: no record is picked, the boxes empty and Append does nothing.
        libraryIndex_ = -1;
        ShowRecord();
    }
}

void TfrmNewRouteWp::ShowRecord()
{
    // With no record picked, default boxes clear the display.
    TWaypointBoxes boxes;
    if (libraryIndex_ >= 0) {
        const TLibraryWaypoint& wp = plan_.tblLibrary[static_cast<size_t>(libraryIndex_)];
        // The number is left empty: WriteBoxes does not touch the number list.
        boxes = {{}, wp.WpName, wp.CalcLatitude(), wp.CalcLongitude(), wp.Description};
    }
    WriteBoxes(boxes);
}

std::optional<TDialogResult> TfrmNewRouteWp::Append()
{
    if (libraryIndex_ < 0)
        return std::nullopt; // an empty library: nothing to pick
    // Only the picked record's index is passed; the shown boxes play no part.
    return InsertRouteWaypointFromLibrary(plan_, static_cast<size_t>(libraryIndex_));
}

// ---------------------------------------------------------------------------------------

TWaypointEditDialog::TWaypointEditDialog(TWaypointDialog kind, QWidget* parent)
    : TWaypointDialogBase("Waypoint", kWaypointDialogMinimum, parent), kind_(kind)
{
    using F = TWaypointField;
    // The kind picks the latitude accelerator (route "L&atitude", library "&Latitude") and is
    // passed to ValidateWaypoint on Save.
    const bool route = kind == TWaypointDialog::EditRouteWp;
    QLineEdit* number = NewLineEdit("txtWpNumber");
    number->setReadOnly(true);
    // Grey: the number of a waypoint is never changed.
    QPalette grey = number->palette();
    // The read-only box gets the window colour as its background.
    grey.setColor(QPalette::Base, grey.color(QPalette::Window));
    number->setPalette(grey);
    QLineEdit* name = NewLineEdit("txtWpName");
    QLineEdit* latitude = NewLineEdit("txtLatitude");
    QLineEdit* longitude = NewLineEdit("txtLongitude");
    FilterKeys(latitude, AcceptLatitudeKey);
    FilterKeys(longitude, AcceptLongitudeKey);
    AddRow(F::WpNumber, "lblWpNumber", "Wpt &No:", number, kNumberHint, false);
    AddRow(F::WpName, "lblWpName", "&Wpt Name:", name, kNameHint, true);
    AddRow(F::Latitude, "lblLatitude", route ? "L&atitude:" : "&Latitude:", latitude, kLatitudeHint, true);
    AddRow(F::Longitude, "lblLongitude", "L&ongitude:", longitude, kLongitudeHint, true);
    AddRow(F::Description, "lblDescription", "&Description:", NewDescription(), kDescriptionHint, true);

    auto* save = new QPushButton("&Save", this);
    save->setObjectName("btnSave");
    auto* close = new QPushButton("&Close", this);
    close->setObjectName("btnClose");
    AddButtons(save, close, false);
    connect(save, &QPushButton::clicked, this, &TWaypointEditDialog::Save);
    // Focus starts on the name, the first box that can change.
    SetFirstFocus(name);
}

void TWaypointEditDialog::SetWaypoint(const QString& caption, const TWaypointBoxes& boxes)
{
    // Replaces the constructor's "Waypoint" caption.
    setWindowTitle(caption);
    WriteBoxes(boxes);
}

void TWaypointEditDialog::Save()
{
    // ValidateWaypoint checks the boxes for this kind and fills entry_, which the caller reads
    // with Entry after OK.
    const TDialogResult result = ValidateWaypoint(kind_, ReadBoxes(), &entry_);
    // A refusal leaves the dialog open with the message shown and the offending box focused.
    if (!result.Ok()) {
        Show(result);
        return;
    }
    accept();
}

TfrmEditLibWp::TfrmEditLibWp(QWidget* parent) : TWaypointEditDialog(TWaypointDialog::EditLibWp, parent)
{
    setObjectName("frmEditLibWp");
}

TfrmEditRouteWp::TfrmEditRouteWp(QWidget* parent) : TWaypointEditDialog(TWaypointDialog::EditRouteWp, parent)
{
    setObjectName("frmEditRouteWp");
}

// ---------------------------------------------------------------------------------------

TfrmNewLibrary::TfrmNewLibrary(const std::string& waypointsFolder, QWidget* parent)
    : TWaypointDialogBase("New Library", kNewLibraryMinimum, parent), waypointsFolder_(waypointsFolder)
{
    setObjectName("frmNewLibrary");
    name_ = NewLineEdit("txtLibraryName");
    // No hint: an empty tooltip on the label.
    AddRow(TWaypointField::LibraryName, "lblLibraryName", "Library name:", name_, {}, false);

    auto* ok = new QPushButton("&OK", this);
    ok->setObjectName("btnOK");
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("btnCancel");
    // Cancel is the default button: Enter cancels, OK must be chosen on purpose.
    AddButtons(ok, cancel, true);
    connect(ok, &QPushButton::clicked, this, &TfrmNewLibrary::Ok);
    SetFirstFocus(name_);
}

QString TfrmNewLibrary::LibraryName() const
{
    return name_->text();
}

void TfrmNewLibrary::Ok()
{
    // The name is passed as typed, together with the folder it must not already be in.
    const TDialogResult result = ValidateNewLibraryName(S(name_->text()), waypointsFolder_);
    if (!result.Ok()) {
        Show(result);
        return;
    }
    // Only a passing name closes the dialog with Accepted; the caller then reads LibraryName.
    accept();
}

} // namespace marovin
