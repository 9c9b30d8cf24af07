#pragma once
// The interface of the preview host and of each of its views: one kind of content (text,
// picture, page, archive catalogue, media, document properties) shown in a window of its own
// inside the host's window.
//
// Each view has a settings list (read when its windows are made; "file" holds the path it
// shows), a texts list (the language section "preview", handed over before the windows are
// made), and an owner that receives its events with "from" = the view's "name":
//   "view"      the text view put a file into its window ("file")
//   "error"     the view's windows could not be made ("type" = "window")
//   "navigate"  the page view was asked to open the address "app:" ("url")
// Everything is called on the interface thread. Slow reading runs on the view's worker
// (PreviewWorker.h); nothing a view does on the interface thread waits for a file.
#include <QRect>
#include <string>
#include <string_view>

#include "core/Command.h"

class QWidget;

// Answers of Load.
namespace previewload {
inline constexpr int kNotShown = 0;
inline constexpr int kShown = 1;  // shown, or started in the background
inline constexpr int kSame = 2;   // the file is the one already shown
}  // namespace previewload

class IDCView {
public:
    virtual ~IDCView() = default;

    // Makes the view's windows inside parent, over area (null: the parent's whole client
    // area), hidden until the host shows the view. name (the view's default name when
    // empty) becomes the "name" setting; owner receives the events. False when the windows
    // could not be made.
    virtual bool HostWindow(QWidget* parent, std::string_view name, const QRect* area, DPropsCommand* owner) = 0;
    // Releases the windows and what was loaded.
    virtual void Destroy() = 0;
    // Forgets the file shown.
    virtual void Clear() = 0;
    // Shows the file at path, reading it on the worker when background is set (at once
    // otherwise). One of previewload.
    virtual int Load(const std::string& path, bool background) = 0;
    // Stops a load in the background: its result is never shown. Does not wait.
    virtual void Stop() = 0;
    virtual void Show(bool visible) = 0;
    // True when the view handles the path's extension (compared without case).
    virtual bool Accepts(const std::string& path) const = 0;
    virtual void Resize(int width, int height) = 0;
    virtual void Redraw() = 0;
    // Copies the language texts into the view's texts list.
    virtual void SetTexts(const DProps& texts) = 0;

    virtual DProps& Settings() = 0;
    // The view's window, or null before HostWindow and after Destroy.
    virtual QWidget* Window() const = 0;
};
