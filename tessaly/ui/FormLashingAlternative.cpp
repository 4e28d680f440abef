#include "FormLashingAlternative.h"

#include "tessaly/ui/LashingModels.h"

namespace tessaly {

TfrmAlternative::TfrmAlternative(const shell::TFolders& folders, QWidget* owner,
                                 std::unique_ptr<TAlternativeDocument> doc)
    : TfrmLashing(doc ? std::move(doc) : std::make_unique<TAlternativeDocument>(), "Alternative Method", folders,
                  owner)
{
    setObjectName("frmAlternative");
    // The footer line shows, without totals.
    Build(new TAlternativeGridModel(Alternative(), this));
}

TAlternativeDocument& TfrmAlternative::Alternative()
{
    return static_cast<TAlternativeDocument&>(Document());
}

} // namespace tessaly
