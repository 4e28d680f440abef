#pragma once
// The document forms the main window hosts. The main window creates one form at a time
// with itself as owner, embeds it with Execute and drives it through the operations
// below; everything that depends on a document's content lives in the form.

#include <QWidget>

#include <string>

namespace shell {

// What the main window asks of every document form, whatever the program.
class TDocumentForm : public QWidget {
    Q_OBJECT
public:
    explicit TDocumentForm(QWidget* owner = nullptr);

    // Makes the form a borderless child of parent filling its client area (between the
    // command bar and the status bar) and shows it.
    void Execute(QWidget* parent);

    // Writes the whole document to the file; throws shell::Error on failure and never
    // touches the main window's state.
    virtual void SaveVoyage(const std::string& fileName) = 0;
    // Fills the form from the file; throws on failure.
    virtual void OpenVoyage(const std::string& fileName) = 0;
    virtual void CalculateAll() = 0;
    // The report commands of the main window; programs without them keep these empty.
    virtual void ExportAsText() {}
    virtual void PreviewReport() {}
    virtual void PrintReport() {}

    // Set while opening when the document shown is not what its file holds (a document
    // given another data file in place of one that cannot be read): the main window then
    // shows it changed from the start, so that closing asks before the change is lost.
    bool ChangedWhenOpened() const { return changedWhenOpened_; }
    void SetChangedWhenOpened(bool changed) { changedWhenOpened_ = changed; }

signals:
    // The user changed the document; the main window marks it changed.
    void Changed();

private:
    bool changedWhenOpened_ = false;
};

} // namespace shell
