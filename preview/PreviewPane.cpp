/*
 * Wraps a DCView host in a margin-free widget as the IPreviewPane used elsewhere. The constructor
 * loads the "preview" texts and fixed settings before HostWindow, because settings are read when
 * the windows are made. Each ShowFile reapplies the program's hide options, then starts a
 * background load.
 */
#include "preview/PreviewPane.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "core/Language.h"
#include "preview/DCView.h"

namespace {

// The pane of the details areas: every kind of view, pictures kept at 1024 pixels, tags
// shown, media started only by the person.
class PreviewPane : public IPreviewPane {
public:
    explicit PreviewPane(QWidget* parent) : widget_(new QWidget(parent)) {
        auto* layout = new QVBoxLayout(widget_);
        layout->setContentsMargins(0, 0, 0, 0);
        DProps texts;
        LoadSection("preview", texts);
        host_.SetTexts(texts);
        DProps& settings = host_.Settings();
        settings.PutLong("style", previewstyle::kAll);
        settings.Put("font.text", "list.1");
        settings.Put("font.list", "list.1");
        settings.Put("font.head", "buttNorm");
        settings.PutLong("pict.size", 1024);
        settings.PutLong("pict.meta", 1);
        settings.PutLong("mpeg.meta", 1);
        settings.PutLong("mpeg.auto", 0);
        // No owner, so view events go nowhere; the null area gives the view the widget's whole
        // client area.
        host_.HostWindow(widget_, "DCView", nullptr, nullptr);
        // If the windows could not be made, the pane stays an empty widget.
        if (host_.Window()) layout->addWidget(host_.Window());
    }

    ~PreviewPane() override {
        // Destroy runs before the widget is deleted. widget_ is a QPointer, so if the parent
        // already deleted it, this deletes null.
        host_.Destroy();
        delete widget_.data();
    }

    QWidget* Widget() override { return widget_; }

    void ShowFile(const std::string& path) override {
        ApplySwitches();
        host_.Load(path, true);
    }

    void Clear() override { host_.Clear(); }

private:
    // The options may change while the pane lives: they are read for every file.
    void ApplySwitches() {
        const DProps& settings = GlobalSettings();
        // Defaults to 1, so PDF stays hidden unless the option is set to 0.
        host_.SetSwitch("pdf", settings.GetInt("preview.hide.pdf", 1) != 0 ? previewswitch::kHidden : previewswitch::kNone);
        // Any non-zero value, including the default 2, shows pages as text.
        const int pages = settings.GetInt("preview.hide.htm", 2) != 0 ? previewswitch::kAsText : previewswitch::kNone;
        for (const char* extension : {"htm", "html", "xhtml", "shtml", "swf"}) host_.SetSwitch(extension, pages);
    }

    QPointer<QWidget> widget_;
    DCView host_;
};

}  // namespace

std::unique_ptr<IPreviewPane> CreatePreviewPane(QWidget* parent) { return std::make_unique<PreviewPane>(parent); }
