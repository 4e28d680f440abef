#pragma once
// TfrmAdvanced: the document form of the advanced calculation method.

#include "tessaly/ui/FormLashing.h"
#include "tessaly/core/LashingAdvance.h"

namespace tessaly {

class TfrmAdvanced : public TfrmLashing {
    Q_OBJECT
public:
    // doc: an opened document to show; none for a new, empty one (before SetupUI).
    explicit TfrmAdvanced(const shell::TFolders& folders, QWidget* owner = nullptr,
                          std::unique_ptr<TAdvancedDocument> doc = nullptr);
    TAdvancedDocument& Advanced();

protected:
    void FormCreate() override;
};

} // namespace tessaly
