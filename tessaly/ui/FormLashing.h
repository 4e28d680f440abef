#pragma once
// What the two lashing forms share: the particulars panel, the lashing grid with its
// footer, the splitter and the result area, the change rules and the report runs.
// Every value lives in the form's TLashingDocument; the binder connects the particulars'
// controls to it through the particulars' field table, and the grid's row model shows the
// lashing rows through the rows' field table.

#include "tessaly/ui/FormBase.h"
#include "tessaly/core/LashingBase.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTextEdit;
class QSplitter;

namespace shell {
struct TFolders;
class TBinder;
class TGridModel;
class TGridView;
struct TReportSource;
} // namespace shell

namespace tessaly {

class TfrmLashing : public TfrmBase {
    Q_OBJECT
public:
    TLashingDocument& Document() { return *doc_; }
    const TLashingDocument& Document() const { return *doc_; }
    shell::TGridView* Grid() const { return gvData; }
    shell::TGridModel* GridModel() const { return model_; }

    // The report table as last filled for a report run ("frxDBDataset").
    const shell::TReportDataset& tblData() const { return tblData_; }

    void SetupUI() override;
    void SaveVoyage(const std::string& fileName) override;
    void OpenVoyage(const std::string& fileName) override;
    void ExportAsText() override;
    void CalculateAll() override;
    void PreviewReport() override;
    void PrintReport() override;

    // Refills the report table from the lashing rows.
    void FillReportTable();

protected:
    // folders: the suite folders of the main window (the reports' Templates folder).
    TfrmLashing(std::unique_ptr<TLashingDocument> doc, const QString& caption, const shell::TFolders& folders,
                QWidget* owner);
    // Builds the controls; the derived form passes its grid model.
    void Build(shell::TGridModel* model);
    // The first time the form is shown at its size, the result area takes its lines.
    void resizeEvent(QResizeEvent* event) override;
    // The Greek captions, set when the form is created.
    virtual void FormCreate();

    // A grid edit (or deleted row) marks the document changed and recalculates; for the
    // particulars the binder does the same, names and remarks only marking it changed.
    void gvDataEditValueChanged();

    QLabel* lblFriction = nullptr;

private:
    void ShowDocument();     // every control from the document
    void ShowResults();      // result area and computed cells from the last calculation
    void FitResultArea();    // the splitter gives the result area all its lines
    shell::TReportSource ReportSource();

    std::unique_ptr<TLashingDocument> doc_;
    std::string templatesFolder_; // where the reports' templates are loaded from
    shell::TReportDataset tblData_;
    bool loading_ = false;
    bool fitted_ = false;

    shell::TBinder* binder_ = nullptr;
    shell::TGridView* gvData = nullptr;
    shell::TGridModel* model_ = nullptr;
    QTextEdit* txtResult = nullptr;
    QSplitter* splitter_ = nullptr;
};

} // namespace tessaly
