#pragma once
// The window of an open survey. The main window creates one of the four concrete forms
// (TfrmAutoMetric, TfrmAutoImperial, TfrmManualMetric, TfrmManualImperial), sets it up in
// a fixed order (SetupUI, the options, SetupGrid, SetTextBoxes, InitNew or InitOpen,
// SetupLcfCaption) and embeds it. Every value lives in the form's TSurvey; the binder
// connects the editors to it through the survey's field table, the ballast grid shows its
// ballast rows through the rows' field table. The survey itself computes both kinds; the
// form decides which edits recalculate, which editors may be typed into and how values
// show.
//
// Pages: "&General", "&Initial Survey", "&Final Survey", "&Ballast Table"; below them the
// constant and the total cargo. Beside the results of each survey a side view of the hull
// follows every recalculation.

#include "kelvara/core/Survey.h"
#include "shell/core/Fields.h"
#include "shell/ui/DocumentForm.h"

#include <QSet>
#include <QString>

#include <memory>
#include <string>
#include <utility>
#include <vector>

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

    // A new survey, filled by the concrete form (its InitNew calls this one last), or an
    // opened one (after OpenVoyage; loads the ship of an automatic survey read by the
    // form's own OpenVoyage): shows it and attaches the recalculation.
    virtual void InitNew();
    virtual void InitOpen();
    void ExportAsText() override;
    void PreviewReport() override;
    void PrintReport() override;
    // Posts a pending ballast edit, recomputes both surveys and shows the results.
    void CalculateAll() override;

    // Display formats and grid captions of the unit system.
    void SetupUI(bool IsMetric);
    // Manual surveys append, delete and name their tanks; automatic ones keep the ship's.
    void SetupGrid(bool IsManual);
    // "LCF from A.P:" or "LCF fm Amidships:" on both surveys.
    void SetupLcfCaption(TLcfType ALcfType);
    // Which editors may be typed into (and their colours): corrections with pcManual, the
    // ship's particulars and hydrostatics in manual surveys, the TPC at the port and
    // starboard draughts with the list correction.
    void SetTextBoxes(TPerpCorrection APerpCorr, bool AManual, bool AListCorrection);
    // Attaches the recalculation to the editors whose values the computation reads.
    void EnableValueChanged();

    void SaveVoyage(const std::string& fileName) override;
    void OpenVoyage(const std::string& fileName) override;

    // The controls, for the main window's tests and tools.
    shell::TGridView* Grid() const { return gvBallast; }
    shell::TRowModel* GridModel() const { return model_; }
    THullSketch* Sketch(int survey) const { return survey == 1 ? sketch1_ : sketch2_; }
    QTabWidget* Pages() const { return pages_; }
    // Whether an edit of the editor recalculates (names as the controls carry them).
    bool IsWatched(const QString& editorName) const { return watched_.contains(editorName); }

protected:
    // survey: the document, created by the caller of its kind; folders: the suite folders
    // (the reports' Templates folder).
    TfrmBase(std::unique_ptr<TSurvey> survey, const shell::TFolders& folders, QWidget* owner);

    // A watched editor changed: recalculate.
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
    void Watch(const QString& editorName);
    void ShowPendingMessages();
    shell::TReportSource ReportSource();

    std::unique_ptr<TSurvey> survey_;
    std::string templatesFolder_;
    bool isMetric_ = true;
    bool isManualGrid_ = false;
    bool recalculating_ = false;
    bool needsInitOpen_ = false; // OpenVoyage read the file; InitOpen loads the ship
    QSet<QString> watched_;
    QWidget* typing_ = nullptr; // the watched editor whose change runs the recalculation
    // Engine messages of the number being typed, shown when its editor is left.
    std::vector<std::pair<TMessageType, std::string>> pending_;
    // Every bound editor with its field, in the order of the survey's field table.
    std::vector<std::pair<const shell::TField<TSurvey>*, QWidget*>> shown_;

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
