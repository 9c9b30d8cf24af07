#pragma once
// The preview host: one window holding a view per kind of content. For every file it picks
// the first view, in a fixed order, that accepts the file's extension, and the text view
// (the default view) when none does or the chosen one declines the file.
//
// Order: DCEdit (text and hex; always made, the default), DCPict (pictures), DCHtml (pages)
// and DCPdf (PDF documents), DCZipc (archive catalogues), DCMpeg (songs and videos), DCFile
// (document and program properties). When no view shows a file, DCEmpty says why.
//
// Settings: "name" ("DCView"), "id" (copied to "controlID"), "style" (which optional views
// to make: 4 pictures, 2 pages and PDF, 8 catalogues, 16 media, 32 properties), "font.text",
// "font.list", "font.head", "pict.size", "pict.meta", "mpeg.meta", "mpeg.auto" (handed to the
// views that use them). Switched extensions, apart from the settings: 1 shows nothing for the
// extension, 2 shows it in the text view whatever view would accept it; "lib" and "pdb" are
// switched to 1 when the windows are made.
//
// Events of the views go on to the owner unchanged, except "declined", which the host acts on.
#include <QFrame>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "preview/IDCView.h"

class DCEdit;
class DCEmpty;

namespace previewstyle {
inline constexpr int kPage = 2;
inline constexpr int kPicture = 4;
inline constexpr int kCatalogue = 8;
inline constexpr int kMedia = 16;
inline constexpr int kProperties = 32;
inline constexpr int kAll = 63;
}  // namespace previewstyle

// Values of switched extensions.
namespace previewswitch {
inline constexpr int kNone = 0;
inline constexpr int kHidden = 1;
inline constexpr int kAsText = 2;
}  // namespace previewswitch

// The host's white, bordered window; it lays its views out over its inside.
class DCViewFrame : public QFrame {
    Q_OBJECT
public:
    explicit DCViewFrame(QWidget* parent);
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

class DCView : public IDCView, public DPropsCommand {
public:
    DCView();
    ~DCView() override;

    bool HostWindow(QWidget* parent, std::string_view name, const QRect* area, DPropsCommand* owner) override;
    void Destroy() override;
    void Clear() override;
    int Load(const std::string& path, bool background) override;
    void Stop() override;
    void Show(bool visible) override;
    bool Accepts(const std::string& path) const override;
    void Resize(int width, int height) override;
    void Redraw() override;
    void SetTexts(const DProps& texts) override;
    DProps& Settings() override { return settings_; }
    QWidget* Window() const override;

    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

    // Switches an extension (compared without case): previewswitch values; kNone removes it.
    void SetSwitch(std::string_view extension, int value);
    int Switch(std::string_view extension) const;

    std::string File() const { return settings_.GetString("file"); }
    // The view showing the file, or null.
    IDCView* Current() const { return current_; }
    // The views in the order they are asked, the default view first.
    const std::vector<std::unique_ptr<IDCView>>& Views() const { return views_; }
    DCEdit* DefaultView() const { return default_; }
    DCEmpty* EmptyView() const { return empty_.get(); }
    // The view of that name ("Default", "DCPict" ...), or null.
    IDCView* ViewNamed(std::string_view name) const;
    // Blocks until no view has background work left (tests and benchmarks).
    void WaitForViews() const;

private:
    void AddView(std::unique_ptr<IDCView> view, const DProps& settings);
    void LayoutViews();
    // Hides every view but shown (which may be null) and shows it.
    void ShowOnly(IDCView* shown);
    // Shows the empty view with a note.
    void ShowNothing(const QString& note);
    void OnDeclined(const DProps& props);
    std::string Text(std::string_view key, std::string_view def) const;

    DProps settings_;
    DProps texts_;
    DProps switches_;
    DPropsCommand* owner_ = nullptr;
    QPointer<DCViewFrame> window_;
    std::vector<std::unique_ptr<IDCView>> views_;
    DCEdit* default_ = nullptr;
    IDCView* current_ = nullptr;
    std::unique_ptr<DCEmpty> empty_;
};
