#pragma once
// TfrmAlternative: the document form of the alternative method (balance of forces).

#include "tessaly/ui/FormLashing.h"
#include "tessaly/core/LashingAlternative.h"

namespace tessaly {

class TfrmAlternative : public TfrmLashing {
    Q_OBJECT
public:
    // doc: an opened document to show; none for a new, empty one (before SetupUI).
    explicit TfrmAlternative(const shell::TFolders& folders, QWidget* owner = nullptr,
                             std::unique_ptr<TAlternativeDocument> doc = nullptr);
    TAlternativeDocument& Alternative();

protected:
    void FormCreate() override;
};

} // namespace tessaly
