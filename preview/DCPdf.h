#pragma once
// The PDF view: the first page of a PDF document, rendered on the worker, with the number of
// pages, the title and the author below it (PictureCanvas.h). A document that cannot be
// shown (damaged, protected by a password) leaves the reason in the view.
//
// Settings: "font" (the lines below the page), "size" (the longest side, in pixels, of the
// page kept in memory). Accepts pdf.
#include "preview/DCViewBase.h"
#include "preview/PictureCanvas.h"

class DCPdf : public DCViewBase {
public:
    DCPdf();

    int Load(const std::string& path, bool background) override;

    PictureCanvas* Canvas() const { return canvas_; }

protected:
    QWidget* CreateWindow(QWidget* parent) override;
    void ClearContent() override;

private:
    PictureCanvas* canvas_ = nullptr;
};

struct PdfFirstPage {
    QImage page;     // null when the document cannot be shown
    int pageCount = 0;
    std::string title;
    std::string author;
    bool passwordProtected = false;
};

// Renders the first page of the document at path for a longest side of keep pixels.
PdfFirstPage RenderPdfFirstPage(const std::string& path, int keep);
