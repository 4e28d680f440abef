/*
 * Builds the form for the advanced method. The constructor uses the document it is given, or a new
 * empty one, and puts a six-column row model over that document's lashings. It then hands the
 * model to the shared Build. Build calls the overridden FormCreate, which gives the vertical-angle
 * column its Greek header.
 */
#include "FormLashingAdvance.h"

#include "shell/ui/RowModel.h"

namespace tessaly {

TfrmAdvanced::TfrmAdvanced(const shell::TFolders& folders, QWidget* owner, std::unique_ptr<TAdvancedDocument> doc)
    : TfrmLashing(doc ? std::move(doc) : std::make_unique<TAdvancedDocument>(), "Advanced Method", folders, owner)
{
    setObjectName("frmAdvanced");
    using shell::TColumn;
    // The footer sums the number of lashings and the MSL, the total the calculation's
    // guard tests.
    shell::TRowModel* model = shell::TRowModel::Over(
        Advanced().Lashings, AdvancedLashingFields(),
        {{"colType", "Class / Type", "Class / Type"},
         {"colPosition", "Position", "Position"},
         {"colNumber", "Number", "Number of lashings", TColumn::Sum},
         {"colMSL", "MSL [ kN ]", "Maximum Securing Load (for one lashing)", TColumn::Sum},
         {"colVerticalAngle", {}, "Vertical angle"},
         {"colLeverArm", "c [ m ]", "Lever arm of securing force"}},
        AdvancedNewRow, this);
    model->SetNewRowHint("Type into this row to add a lashing");
    // Build runs in this constructor's body, so its call to the virtual FormCreate reaches this
    // class's override, and GridModel is already set for SetHeader.
    Build(model);
}

TAdvancedDocument& TfrmAdvanced::Advanced()
{
    // The cast holds because the constructor gives the base only a TAdvancedDocument.
    return static_cast<TAdvancedDocument&>(Document());
}

void TfrmAdvanced::FormCreate()
{
    TfrmLashing::FormCreate();
    GridModel()->SetHeader("colVerticalAngle", QString::fromUtf8("\u03B1 [\u00B0]"));
}

} // namespace tessaly
