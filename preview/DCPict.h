#pragma once
// The picture view: the picture with its image tags below it (PictureCanvas.h).
//
// Settings: "font" (the tag lines), "size" (the longest side, in pixels, of the picture kept
// in memory; 1024 in the program's panes), "meta" (read and show the image tags, renamed by
// the texts whose keys begin with "exif."). Accepts jpg, jpeg, bmp, dib, png, gif, ico, tif,
// tiff, and webp.
//
// The picture is decoded on the worker, straight to the size kept where the format can
// (JPEG); a picture whose decoding would need more memory than kPictureDecodeBudget is not
// decoded at all. A picture that cannot be shown leaves the reason in the view.
#include <cstddef>

#include "preview/DCViewBase.h"
#include "preview/PictureCanvas.h"

// The most memory one picture may take while it is decoded.
inline constexpr std::size_t kPictureDecodeBudget = std::size_t(192) << 20;

class DCPict : public DCViewBase {
public:
    DCPict();

    int Load(const std::string& path, bool background) override;

    PictureCanvas* Canvas() const { return canvas_; }

protected:
    QWidget* CreateWindow(QWidget* parent) override;
    void ClearContent() override;

private:
    PictureCanvas* canvas_ = nullptr;
    DProps labels_;  // tag number ("0x0100") to label, from the "exif." texts
};

// Decodes the picture at path for a longest side of keep (see KeptPictureSize) within the
// memory budget; a null image and the reason in error when it cannot (tooLarge, filled with
// the width and height, when the budget is the reason).
QImage DecodePreviewPicture(const std::string& path, int keep, std::size_t budget, const std::string& tooLarge,
                            QString* error);
// The image tags of the picture, renamed by labels, with width and height joined into one
// "size" entry when both are labelled.
TagLines ReadPictureTags(const std::string& path, const DProps& labels);
