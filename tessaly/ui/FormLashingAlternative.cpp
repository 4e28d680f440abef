/*
 * Builds the form for the alternative method in the same order as the advanced form. The
 * constructor takes the document given or a new one and puts an eleven-column row model over its
 * lashings, with a footer that shows no sums. It then runs the shared Build. Build calls the
 * overridden FormCreate, which fills the two empty angle headers with Greek letters.
 */
#include "FormLashingAlternative.h"

#include "shell/ui/RowModel.h"

namespace tessaly {

TfrmAlternative::TfrmAlternative(const shell::TFolders& folders, QWidget* owner,
                                 std::unique_ptr<TAlternativeDocument> doc)
    : TfrmLashing(doc ? std::move(doc) : std::make_unique<TAlternativeDocument>(), "Alternative Method", folders,
                  owner)
{
    setObjectName("frmAlternative");
    // The footer line shows, without totals; the four coefficient columns are computed.
    shell::TRowModel* model = shell::TRowModel::Over(
        Alternative().Lashings, AlternativeLashingFields(),
        {{"colType", "Class / Type", "Class / Type"},
         {"colMSL", "MSL [kN]", "Maximum Securing Load"},
         {"colAlpha", {}, "Vertical angle"},
         {"colVertPos", "Vert.Pos.", "Vertical position"},
         {"colBeta", {}, "Horizontal angle"},
         {"colHorizPos", "Horiz.Pos.", "Horizontal position"},
         {"colLeverArm", "c [m]", "Lever arm of securing force"},
         {"colFy", "fy", "Coefficient fy"},
         {"colCSFy", "CS*fy", "CS * fy"},
         {"colFx", "fx", "Coefficient fx"},
         {"colCSFx", "CS*fx", "CS * fx"}},
        AlternativeNewRow, this);
    model->SetNewRowHint("Type into this row to add a lashing");
    // FormCreate is called from here, so the override below sees a model that already has its
    // columns.
    Build(model);
}

TAlternativeDocument& TfrmAlternative::Alternative()
{
    // The cast holds because the constructor passes the base only a TAlternativeDocument, either
    // the one given or a new one.
    return static_cast<TAlternativeDocument&>(Document());
}

void TfrmAlternative::FormCreate()
{
    TfrmLashing::FormCreate();
    // Both angle columns were declared with empty headers, and the base FormCreate has already
    // captioned the friction label.
    GridModel()->SetHeader("colAlpha", QString::fromUtf8("\u03B1 [\u00B0]"));
    GridModel()->SetHeader("colBeta", QString::fromUtf8("\u03B2 [\u00B0]"));
}

} // namespace tessaly
