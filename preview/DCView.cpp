/*
 * Hosts the preview views in one framed window and routes each file to one of them. HostWindow
 * builds the frame and adds the text view first as the default, then the optional views chosen by
 * the "style" bits, then the empty view, which is kept apart from the others. Load checks the
 * extension switches, asks the views in order, falls back to the default, and shows only the
 * chosen view. current_, default_ and the "file" setting are updated together by Load, Clear and
 * OnDeclined. Views report through OnCommand: a "declined" from the current view triggers another
 * fallback, and every other event goes to the owner.
 */
#include "preview/DCView.h"

#include <QPainter>
#include <QResizeEvent>

#include "core/LangFormat.h"
#include "preview/DCEdit.h"
#include "preview/DCEmpty.h"
#include "preview/DCFile.h"
#include "preview/DCHtml.h"
#include "preview/DCMpeg.h"
#include "preview/DCPdf.h"
#include "preview/DCPict.h"
#include "preview/DCViewBase.h"
#include "preview/DCZipc.h"
#include "preview/PreviewFiles.h"

namespace {

// The window style bit of a horizontal scroll bar, as the text view's "flags" carry it.
constexpr const char* kHorizontalScrollBar = "1048576";

// Only keys that are present are copied, so a view keeps its own default for any setting the host
// lacks.
void CopyIfSet(const DProps& from, std::string_view key, DProps& to, std::string_view as) {
    if (from.Has(key)) to.Put(as, from.GetString(key));
}

// Lowercases ASCII only, so "PDB" and "pdb" share one switch.
std::string LowerExtension(std::string_view extension) {
    std::string lower(extension);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}  // namespace

DCViewFrame::DCViewFrame(QWidget* parent) : QFrame(parent) {
    // A one-pixel border of its own colour: a frame style would pass its colour on to the
    // texts of the views inside.
    setFrameShape(QFrame::NoFrame);
    // The one-pixel margin keeps contentsRect, where the views go, clear of the border drawn in
    // paintEvent.
    setContentsMargins(1, 1, 1, 1);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

void DCViewFrame::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    // Shrunk by one pixel so the right and bottom edges of the rectangle land inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DCViewFrame::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Runs after Qt has applied the new size, so LayoutViews reads the new contentsRect.
    if (onResize) onResize();
}

DCView::DCView() = default;

DCView::~DCView() { Destroy(); }

QWidget* DCView::Window() const { return window_; }

// Destroy comes first, so a second call rebuilds everything. The name and owner are set even when
// there is no parent, and the call then returns false.
bool DCView::HostWindow(QWidget* parent, std::string_view name, const QRect* area, DPropsCommand* owner) {
    Destroy();
    settings_.Put("name", name.empty() ? std::string_view("DCView") : name);
    if (settings_.Has("id")) settings_.Put("controlID", settings_.GetString("id"));
    owner_ = owner;
    if (!parent) return false;
    window_ = new DCViewFrame(parent);
    window_->setObjectName("DCView::HostWindow");
    window_->setGeometry(area ? *area : parent->rect());
    window_->onResize = [this] { LayoutViews(); };
    SetSwitch("lib", previewswitch::kHidden);
    SetSwitch("pdb", previewswitch::kHidden);

    const int style = settings_.GetInt("style", 0);
    DProps text;
    text.Put("name", "Default");
    CopyIfSet(settings_, "font.text", text, "font");
    text.Put("readonly", "1");
    text.Put("cleanup", "1");
    text.Put("flags", kHorizontalScrollBar);
    auto edit = std::make_unique<DCEdit>();
    DCEdit* editView = edit.get();
    AddView(std::move(edit), text);
    // default_ is set only when the text view was really made and is first in views_.
    if (!views_.empty() && views_.front().get() == editView) default_ = editView;

    // The order of the additions is the order Load asks the views in. A style of 6 adds DCPict,
    // then DCHtml and DCPdf.
    if (style & previewstyle::kPicture) {
        DProps picture;
        CopyIfSet(settings_, "font.text", picture, "font");
        CopyIfSet(settings_, "pict.size", picture, "size");
        CopyIfSet(settings_, "pict.meta", picture, "meta");
        AddView(std::make_unique<DCPict>(), picture);
    }
    if (style & previewstyle::kPage) {
        DProps page;
        page.Put("locked", "1");
        AddView(std::make_unique<DCHtml>(), page);
        DProps pdf;
        CopyIfSet(settings_, "font.text", pdf, "font");
        CopyIfSet(settings_, "pict.size", pdf, "size");
        AddView(std::make_unique<DCPdf>(), pdf);
    }
    if (style & previewstyle::kCatalogue) {
        DProps catalogue;
        catalogue.Put("style", "1");
        CopyIfSet(settings_, "font.list", catalogue, "font.list");
        CopyIfSet(settings_, "font.head", catalogue, "font.head");
        AddView(std::make_unique<DCZipc>(), catalogue);
    }
    if (style & previewstyle::kMedia) {
        DProps media;
        CopyIfSet(settings_, "font.text", media, "font");
        CopyIfSet(settings_, "mpeg.meta", media, "meta");
        CopyIfSet(settings_, "mpeg.auto", media, "auto");
        AddView(std::make_unique<DCMpeg>(), media);
    }
    if (style & previewstyle::kProperties) {
        DProps properties;
        CopyIfSet(settings_, "font.list", properties, "font.list");
        CopyIfSet(settings_, "font.head", properties, "font.head");
        AddView(std::make_unique<DCFile>(), properties);
    }

    // The empty view stays outside views_, so Load, Accepts and Clear never ask it.
    empty_ = std::make_unique<DCEmpty>();
    empty_->SetTexts(texts_);
    CopyIfSet(settings_, "font.text", empty_->Settings(), "font");
    const QRect inside = window_->contentsRect();
    // The empty view gets this host as its owner, like the other views.
    empty_->HostWindow(window_, "", &inside, this);
    ShowNothing({});
    return true;
}

// Texts and settings go in before HostWindow, which reads the view's name from its settings.
void DCView::AddView(std::unique_ptr<IDCView> view, const DProps& settings) {
    view->SetTexts(texts_);
    view->Settings().CopyFrom(&settings);
    const QRect inside = window_->contentsRect();
    // A view whose windows cannot be made has told the owner ("error") and is left out.
    if (view->HostWindow(window_, view->Settings().GetString("name"), &inside, this)) views_.push_back(std::move(view));
}

// Each view is stopped before it is destroyed. The frame's callback is cleared before deletion, so
// the frame no longer calls back into this host; the QPointer then becomes null.
void DCView::Destroy() {
    for (auto& view : views_) {
        view->Stop();
        view->Destroy();
    }
    views_.clear();
    default_ = nullptr;
    current_ = nullptr;
    if (empty_) empty_->Destroy();
    empty_.reset();
    settings_.Put("file", "");
    if (window_) {
        window_->onResize = nullptr;
        delete window_.data();
    }
}

void DCView::SetTexts(const DProps& texts) {
    texts_.Assign(texts);
    for (auto& view : views_) view->SetTexts(texts_);
    if (empty_) empty_->SetTexts(texts_);
}

void DCView::SetSwitch(std::string_view extension, int value) {
    const std::string key = LowerExtension(extension);
    if (key.empty()) return;
    // kNone removes the entry; any other value is stored under the lowercased extension, and an
    // empty extension is ignored.
    if (value == previewswitch::kNone) {
        const int index = switches_.Find(key);
        if (index >= 0) switches_.RemoveAt(index);
        return;
    }
    switches_.PutLong(key, value);
}

int DCView::Switch(std::string_view extension) const {
    return extension.empty() ? previewswitch::kNone : switches_.GetInt(extension, previewswitch::kNone);
}

// Worked case: "a.pdb" is switched to kHidden, so shown is empty, every view is cleared, and the
// "turned off" note appears. A hidden file never counts as the same file, so it cannot return
// kSame.
int DCView::Load(const std::string& path, bool background) {
    const int switched = Switch(PreviewExtension(path));
    const bool hidden = switched == previewswitch::kHidden;
    const bool asText = switched == previewswitch::kAsText;
    const std::string shown = hidden ? std::string() : path;

    if (!shown.empty() && shown == File()) return previewload::kSame;
    Stop();
    if (shown.empty()) {
        for (auto& view : views_) view->Clear();
        settings_.Put("file", "");
        current_ = nullptr;
        ShowNothing(hidden ? DisplayText(Text("none.off", "The preview of this kind of file is turned off.")) : QString());
        return previewload::kNotShown;
    }

    settings_.Put("file", shown);
    current_ = nullptr;
    if (!asText) {
        for (auto& view : views_) {
            if (!view->Accepts(shown)) continue;
            if (view->Load(shown, background) != previewload::kNotShown) current_ = view.get();
            // The loop stops at the first view that accepts the file, even if that view fails;
            // later views that accept the same extension are not tried.
            break;
        }
    }
    // The text view is asked when the file is switched to text, when no view accepts it, or when
    // the chosen view failed.
    if (!current_ && default_ && default_->Load(shown, background) != previewload::kNotShown) current_ = default_;
    if (current_) {
        // The others forget what they showed, so that nothing stays loaded behind the view.
        for (auto& view : views_)
            if (view.get() != current_) view->Clear();
        ShowOnly(current_);
        current_->Redraw();
    } else {
        ShowNothing(DisplayText(Text("none.nothing", "There is nothing to show for this file.")));
    }
    // kShown is returned even when only the "nothing to show" note appears; kNotShown is returned
    // only for a hidden or empty path.
    return previewload::kShown;
}

void DCView::Clear() {
    if (current_) current_->Clear();
    for (auto& view : views_) view->Clear();
    settings_.Put("file", "");
    current_ = nullptr;
    ShowNothing({});
}

void DCView::Stop() {
    for (auto& view : views_) view->Stop();
}

void DCView::Show(bool visible) {
    if (window_) window_->setVisible(visible);
    // Hiding the host also cancels background loads.
    if (!visible) Stop();
}

bool DCView::Accepts(const std::string& path) const {
    if (path.empty()) return false;
    // The text view is in views_ too, so its extensions count here.
    for (const auto& view : views_)
        if (view->Accepts(path)) return true;
    return false;
}

void DCView::Resize(int width, int height) {
    if (window_ && (window_->width() != width || window_->height() != height)) window_->resize(width, height);
    // Lays the views out even when the size did not change.
    LayoutViews();
}

void DCView::LayoutViews() {
    if (!window_) return;
    const QRect inside = window_->contentsRect();
    for (auto& view : views_) {
        // Every view is placed at the frame's inside and sized to it, hidden ones included, so
        // switching views needs no new layout.
        if (QWidget* widget = view->Window()) widget->move(inside.topLeft());
        view->Resize(inside.width(), inside.height());
    }
    if (empty_ && empty_->Window()) {
        empty_->Window()->move(inside.topLeft());
        empty_->Resize(inside.width(), inside.height());
    }
}

void DCView::Redraw() {
    if (window_) window_->update();
    if (current_) current_->Redraw();
}

IDCView* DCView::ViewNamed(std::string_view name) const {
    for (const auto& view : views_)
        if (NamesEqual(view->Settings().GetString("name"), name)) return view.get();
    return nullptr;
}

void DCView::WaitForViews() const {
    for (const auto& view : views_)
        if (auto* base = dynamic_cast<const DCViewBase*>(view.get())) base->WaitForWorker();
}

void DCView::ShowOnly(IDCView* shown) {
    // The others are hidden before the chosen view is shown. The empty view is visible only when
    // shown is null.
    for (auto& view : views_)
        if (view.get() != shown) view->Show(false);
    if (empty_) empty_->Show(shown == nullptr);
    if (shown) shown->Show(true);
}

void DCView::ShowNothing(const QString& note) {
    ShowOnly(nullptr);
    if (empty_) empty_->SetNote(note);
}

std::intptr_t DCView::OnCommand(std::string_view command, DProps* props) {
    if (command == previewevent::kDeclined) {
        if (props) OnDeclined(*props);
        // "declined" is handled here and never reaches the owner.
        return 1;
    }
    return owner_ ? owner_->OnCommand(command, props) : 0;
}

void DCView::OnDeclined(const DProps& props) {
    const std::string path = props.GetString("file");
    // Ignored unless it concerns the file shown now and comes from the current view, so a decline
    // from an earlier load or from another view is dropped.
    if (path.empty() || path != File() || !current_) return;
    if (!NamesEqual(props.GetString("from"), current_->Settings().GetString("name"))) return;
    if (current_ != default_ && default_) {
        // A view that cannot show the file after all: the text view shows it.
        current_->Clear();
        current_ = default_;
        // If the text view also fails, or the current view already was the text view, the code
        // goes on to the note below.
        if (default_->Load(path, true) != previewload::kNotShown) {
            ShowOnly(default_);
            return;
        }
    }
    const std::string reason = props.GetString("reason");
    current_ = nullptr;
    // The reason "empty" gets its own note; any other reason is put into the "cannot be read"
    // text.
    if (reason == "empty") ShowNothing(DisplayText(Text("none.empty", "The file is empty.")));
    else ShowNothing(DisplayText(FormatLang(Text("none.error", "The file cannot be read: %s"), "The file cannot be read: %s", {reason})));
}

std::string DCView::Text(std::string_view key, std::string_view def) const {
    const char* text = texts_.Get(key);
    // An empty text also falls back to def.
    return text && *text ? std::string(text) : std::string(def);
}
