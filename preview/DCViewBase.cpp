/*
 * Implements what every preview view shares: naming, extension matching, its window, a worker made
 * on demand, and events to the owner. Subclasses supply CreateWindow and ClearContent, and
 * HostWindow must run before the view has a window. The destructor and Destroy both reset the
 * worker before deleting the window. Clear, Stop and RunJob work through the same worker that
 * Worker creates.
 */
#include "preview/DCViewBase.h"

#include "preview/PreviewFiles.h"
#include "ui/UiResources.h"
#include "ui/lists/DCList.h"
#include "ui/lists/DCListView.h"

DCViewBase::DCViewBase(const char* defaultName, std::initializer_list<std::string_view> extensions)
    : defaultName_(defaultName), receiver_(std::make_unique<QObject>()) {
    // The extensions are copied into strings, so the views passed in need not outlive the
    // constructor.
    for (std::string_view extension : extensions) extensions_.emplace_back(extension);
}

DCViewBase::~DCViewBase() {
    // The worker goes before the window it may deliver to.
    worker_.reset();
    delete window_.data();
}

bool DCViewBase::HostWindow(QWidget* parent, std::string_view name, const QRect* area, DPropsCommand* owner) {
    settings_.Put("name", name.empty() ? std::string_view(defaultName_) : name);
    owner_ = owner;
    // Any earlier window is deleted and replaced. Without a parent or a window, the owner gets
    // "error" with type "window".
    delete window_.data();
    window_ = parent ? CreateWindow(parent) : nullptr;
    if (!window_) {
        DProps error;
        error.Put("type", "window");
        Send(previewevent::kError, error);
        return false;
    }
    window_->setGeometry(area ? *area : parent->rect());
    // The view starts hidden; the host decides what is shown.
    window_->hide();
    return true;
}

void DCViewBase::Destroy() {
    worker_.reset();
    // The subclass clears its content before ReleaseWindowParts and before the window is deleted.
    ClearContent();
    settings_.Put("file", "");
    if (window_) ReleaseWindowParts();
    delete window_.data();
}

void DCViewBase::Clear() {
    Stop();
    // Stop runs even when nothing is loaded, so a pending job is cancelled either way.
    if (File().empty()) return;  // nothing loaded
    ClearContent();
    settings_.Put("file", "");
}

void DCViewBase::Stop() {
    if (worker_) worker_->Cancel();
}

void DCViewBase::Show(bool visible) {
    if (window_) window_->setVisible(visible);
}

bool DCViewBase::Accepts(const std::string& path) const {
    const std::string_view extension = PreviewExtension(path);
    // A path without an extension is never accepted.
    if (extension.empty()) return false;
    for (const std::string& accepted : extensions_)
        if (NamesEqual(extension, accepted)) return true;
    return false;
}

void DCViewBase::Resize(int width, int height) {
    if (window_ && (window_->width() != width || window_->height() != height)) window_->resize(width, height);
}

void DCViewBase::Redraw() {
    if (window_) window_->update();
}

void DCViewBase::WaitForWorker() const {
    if (worker_) worker_->WaitIdle();
}

std::intptr_t DCViewBase::Send(std::string_view command, DProps& props) const {
    if (!owner_) return 0;
    // "from" lets the host match a "declined" to its current view.
    props.Put("from", Name());
    return owner_->OnCommand(command, &props);
}

void DCViewBase::Decline(const std::string& path, const std::string& reason) const {
    DProps props;
    props.Put("file", path);
    props.Put("reason", reason);
    Send(previewevent::kDeclined, props);
}

std::string DCViewBase::Text(std::string_view key, std::string_view def) const {
    const char* text = texts_.Get(key);
    return text && *text ? std::string(text) : std::string(def);
}

QFont DCViewBase::SettingFont(std::string_view key) const {
    const std::string name = settings_.GetString(key);
    return name.empty() ? QFont() : NamedFont(name);
}

PreviewWorker& DCViewBase::Worker() {
    // Made on first use and named after the view, such as "preview.DCPict"; receiver_ gets the
    // results.
    if (!worker_) worker_ = std::make_unique<PreviewWorker>(receiver_.get(), "preview." + Name());
    return *worker_;
}

void DCViewBase::RunJob(bool background, PreviewWorker::Job job) {
    if (background) Worker().Submit(std::move(job));
    else Worker().RunHere(job);
}

void DCViewBase::RestoreListUpdates(DCList& list) {
    DCListView* view = list.View();
    // Acts only when the list's view has updates off while its parent has them on.
    if (!view || view->updatesEnabled() || !view->parentWidget() || !view->parentWidget()->updatesEnabled()) return;
    view->setUpdatesEnabled(true);
    view->viewport()->update();
}
