#pragma once
// The window of an open survey. The main window creates one of the four concrete forms
// (TfrmAutoMetric, TfrmAutoImperial, TfrmManualMetric, TfrmManualImperial), sets it up in
// one order for every kind (SetupUI, the options, SetupGrid, InitNew or InitOpen) and
// embeds it. Every value lives in the form's TSurvey; the binder connects the editors to
// it through the survey's field table, the ballast grid shows its ballast rows through
// the rows' field table. The survey itself computes both kinds; the form decides, from the
// survey's kind and options, which editors may be typed into and which edits recalculate.
//
// Pages: "&General", "&Initial Survey", "&Final Survey", "&Ballast Table"; below them the
// constant and the total cargo. Beside the results of each survey a side view of the hull
// follows every recalculation.

#include "kelvara/core/Survey.h"
#include "shell/ui/DocumentForm.h"

#include <QString>

#include <memory>
#include <string>

class QLabel;
class QTabWidget;

namespace shell {
struct TFolders;
class TBinder;
class TGridView;
class TRowModel;
struct TReportSource;
} // namespace shell

namespace kelvara {

class THullSketch;

class TfrmBase : public shell::TDocumentForm {
    Q_OBJECT
public:
    ~TfrmBase() override;

    TSurvey& Survey() { return *survey_; }
    const TSurvey& Survey() const { return *survey_; }

    // A new survey, its options set (an automatic survey loads its ship: particulars,
    // options and tanks), or an opened one (after OpenVoyage; loads the ship of an
    // automatic survey read by the form's own OpenVoyage): applies the options and shows it.
    virtual void InitNew();
    virtual void InitOpen();
    void ExportAsText() override;
    void PreviewReport() override;
    void PrintReport() override;
    // Posts a pending ballast edit, recomputes both surveys and shows the results.
    void CalculateAll() override;

    // Display formats and grid captions of the unit system.
    void SetupUI(bool IsMetric);
    // Builds the ballast grid: manual surveys append, delete and name their tanks;
    // automatic ones keep the ship's.
    void SetupGrid(bool IsManual);
    // "LCF from A.P:" or "LCF fm Amidships:" on both surveys.
    void SetupLcfCaption(TLcfType ALcfType);
    // Follows the survey's options (InitNew, InitOpen, the properties dialog): the LCF
    // captions, and which editors may be typed into (with their colours) and recalculate:
    // the corrections with pcManual, the ship's particulars and hydrostatics in manual
    // surveys, the TPC at the port and starboard draughts in manual surveys with the list
    // correction. Every number the survey reads recalculates; texts never do.
    void ApplyOptions();

    void SaveVoyage(const std::string& fileName) override;
    void OpenVoyage(const std::string& fileName) override;

    // The controls, for the main window's tests and tools.
    shell::TGridView* Grid() const { return gvBallast; }
    shell::TRowModel* GridModel() const { return model_; }
    THullSketch* Sketch(int survey) const { return survey == 1 ? sketch1_ : sketch2_; }
    QTabWidget* Pages() const { return pages_; }
    // Whether an edit of the editor recalculates (names as the controls carry them).
    bool IsWatched(const QString& editorName) const;

protected:
    // survey: the document, created by the caller of its kind; folders: the suite folders
    // (the reports' Templates folder).
    TfrmBase(std::unique_ptr<TSurvey> survey, const shell::TFolders& folders, QWidget* owner);

    // An editor whose edit recalculates changed: recalculate.
    void EditValueChanged();
    // A ballast cell changed: recalculate.
    void gvBallastEditChanged();

private:
    void Build();
    QWidget* BuildGeneralPage();
    QWidget* BuildSurveyPage(int survey);
    QWidget* BuildBottomPanel();
    void ShowDocument();
    void ShowResults();
    void ShowFigures();
    shell::TReportSource ReportSource();

    std::unique_ptr<TSurvey> survey_;
    std::string templatesFolder_;
    bool isMetric_ = true;
    bool recalculating_ = false;
    bool needsInitOpen_ = false; // OpenVoyage read the file; InitOpen loads the ship

    shell::TBinder* binder_ = nullptr;
    QTabWidget* pages_ = nullptr;
    shell::TGridView* gvBallast = nullptr;
    shell::TRowModel* model_ = nullptr;
    QLabel* lblLcf1 = nullptr;
    QLabel* lblLcf2 = nullptr;
    THullSketch* sketch1_ = nullptr;
    THullSketch* sketch2_ = nullptr;
};

} // namespace kelvara
