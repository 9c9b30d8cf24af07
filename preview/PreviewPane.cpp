#include "preview/PreviewPane.h"

std::unique_ptr<IPreviewPane> CreatePreviewPane(QWidget* parent) {
    (void)parent;
    return nullptr;
}
