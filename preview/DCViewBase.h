#pragma once
// What every preview view shares: its settings, texts and owner, its window inside the host,
// the extensions it accepts, and its worker.
//
// A view whose background load finds that it cannot show the file after all (an archive
// without entries, a file that cannot be read) sends its owner "declined" with "file" and
// "reason"; the host then falls back to the text view, or to the note that there is nothing
// to show.
#include <QPointer>
#include <QWidget>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "preview/IDCView.h"
#include "preview/PreviewWorker.h"

class DCList;

namespace previewevent {
inline constexpr const char* kView = "view";
inline constexpr const char* kError = "error";
inline constexpr const char* kNavigate = "navigate";
inline constexpr const char* kDeclined = "declined";
}  // namespace previewevent

class DCViewBase : public IDCView {
public:
    DCViewBase(const char* defaultName, std::initializer_list<std::string_view> extensions);
    ~DCViewBase() override;

    bool HostWindow(QWidget* parent, std::string_view name, const QRect* area, DPropsCommand* owner) override;
    void Destroy() override;
    void Clear() override;
    void Stop() override;
    void Show(bool visible) override;
    bool Accepts(const std::string& path) const override;
    void Resize(int width, int height) override;
    void Redraw() override;
    void SetTexts(const DProps& texts) override { texts_.Assign(texts); }
    DProps& Settings() override { return settings_; }
    QWidget* Window() const override { return window_; }

    const DProps& Texts() const { return texts_; }
    std::string Name() const { return settings_.GetString("name", defaultName_); }
    std::string File() const { return settings_.GetString("file"); }
    DPropsCommand* Owner() const { return owner_; }
    // Blocks until the worker has nothing to do (tests and benchmarks).
    void WaitForWorker() const;

protected:
    // Makes the view's own window inside parent (hidden); null when it cannot be made.
    virtual QWidget* CreateWindow(QWidget* parent) = 0;
    // Forgets what was loaded; the window stays.
    virtual void ClearContent() = 0;
    // Gives up the parts that are controls of their own just before Destroy deletes the
    // window: a list must let its windows go itself rather than learn of it while they are
    // being destroyed.
    virtual void ReleaseWindowParts() {}

    // Sends command to the owner with "from" = the view's name; 0 without an owner.
    std::intptr_t Send(std::string_view command, DProps& props) const;
    // "declined" for path with the reason.
    void Decline(const std::string& path, const std::string& reason) const;
    // The language text of key in the texts list, else def.
    std::string Text(std::string_view key, std::string_view def) const;
    // The application font the setting names (the default font without one).
    QFont SettingFont(std::string_view key) const;
    // A setting that is given and not 0.
    bool Flag(std::string_view key) const { return settings_.GetInt(key, 0) != 0; }

    // The worker, made on first use; its results arrive on the interface thread. Jobs keep
    // the pointer taken here (on the interface thread) to deliver their results.
    PreviewWorker& Worker();
    // Runs job on the worker, or at once when background is not set.
    void RunJob(bool background, PreviewWorker::Job job);
    // A list laid out while its window was hidden can be left with its updates off: Qt
    // delivers a hidden window's delayed resize with updates switched off, and the list
    // cannot switch its own back on then. Called once the view is shown.
    static void RestoreListUpdates(DCList& list);

private:
    const char* defaultName_;
    std::vector<std::string> extensions_;
    DProps settings_;
    DProps texts_;
    DPropsCommand* owner_ = nullptr;
    QPointer<QWidget> window_;
    // Receives the worker's results; declared before the worker, which goes first.
    std::unique_ptr<QObject> receiver_;
    std::unique_ptr<PreviewWorker> worker_;
};
