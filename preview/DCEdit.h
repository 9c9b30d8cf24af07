#pragma once
// The text view, and the host's default view: the first 32720 bytes of a file as text, or as
// a hex dump when they look binary (TextPreview.h), read-only, without line wrapping.
//
// Settings: "font" (an application font), "readonly", "cleanup" (zero bytes of 8-bit text
// shown as middle dots), "codepage" (the 8-bit code page of texts that are not UTF-8; the
// language's by default). Accepts raw, txt, log, c, cpp, h, hpp, rc, bas and pas, and takes
// every other file the host gives it. A file that cannot be read, or is empty, is declined.
#include "preview/DCViewBase.h"

class QPlainTextEdit;

class DCEdit : public DCViewBase {
public:
    DCEdit();

    int Load(const std::string& path, bool background) override;

    // The text shown (for tests).
    QString ShownText() const;
    bool ShowsHexDump() const { return hexDump_; }

protected:
    QWidget* CreateWindow(QWidget* parent) override;
    void ClearContent() override;

private:
    void Apply(const std::string& path, bool binary, const std::string& text);

    QPlainTextEdit* edit_ = nullptr;
    bool hexDump_ = false;
};
