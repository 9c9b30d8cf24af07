/*
 * Lists a document's or program's properties in a two-column grid. CreateWindow builds three label
 * maps from the language texts by key prefix and hosts the list. Load copies those maps into a
 * worker job that reads the rows through ReadPropertyRows. Apply then replaces both rows_ and the
 * list's rows with the result. OnCommand answers hints by row index from rows_, so a hint always
 * matches the rows on screen.
 */
#include "preview/DCFile.h"

#include <QVBoxLayout>

#include "core/Settings.h"
#include "preview/PreviewFiles.h"
#include "preview/readers/DocumentProperties.h"

namespace {

constexpr std::size_t kHintValueCharacters = 196;

// Copies each text whose name starts with prefix into a new map, with the prefix stripped; a name
// equal to the bare prefix is skipped. For example, with prefix "exif.", "exif.Model" becomes
// "Model". The texts stay locked for the whole scan.
DProps LabelsFrom(const DProps& texts, std::string_view prefix) {
    DProps labels;
    DAutoLock guard(texts.LockObject());
    for (int i = 0; i < texts.Count(); ++i) {
        const std::string_view name = texts.NameAt(i);
        if (NameHasPrefix(name, prefix) && name.size() > prefix.size()) labels.Put(name.substr(prefix.size()), texts.ValueAt(i));
    }
    return labels;
}

// The first count characters (UTF-8 code points) of text.
std::string_view FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    // Each step takes one lead byte and then every continuation byte (10xxxxxx) after it, so a
    // character is never split; a text shorter than count is returned whole. For example, "é!" (C3
    // A9 21) with count 1 yields C3 A9.
    for (std::size_t taken = 0; end < text.size() && taken < count; ++taken) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

}  // namespace

PropertyRows ReadPropertyRows(const std::string& path, const DProps& imageLabels, const DProps& propertyLabels,
                              const DProps& documentLabels) {
    PropertyRows rows;
    // A path the preview file layer rejects yields no rows, so the list stays empty.
    if (!IsPreviewableFile(path, nullptr)) return rows;
    DFileProps reader;
    reader.Labels(FilePropsKind::ImageTags).Assign(imageLabels);
    reader.Labels(FilePropsKind::PropertySets).Assign(propertyLabels);
    DProps result;
    ReadDocumentProperties(path, reader, documentLabels, result);
    DAutoLock guard(result.LockObject());
    for (int i = 0; i < result.Count(); ++i)
        rows.emplace_back(result.NameAt(i), std::string(TrimSettingText(result.ValueAt(i))));
    return rows;
}

std::string PropertyHint(const std::string& name, const std::string& value) {
    return name + ": " + std::string(TrimSettingText(FirstCharacters(value, kHintValueCharacters)));
}

DCFile::DCFile() : DCViewBase("DCFile", {"doc", "ppt", "xls", "vsd", "docx", "pptx", "xlsx", "exe", "dll"}) {}

QWidget* DCFile::CreateWindow(QWidget* parent) {
    imageLabels_ = LabelsFrom(Texts(), "exif.");
    propertyLabels_ = LabelsFrom(Texts(), "propid.");
    documentLabels_ = LabelsFrom(Texts(), "docx.");
    auto* window = new QWidget(parent);
    window->setObjectName("DCFile::HostWindow");
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    DProps& settings = list_.Settings();
    settings.PutLong("style", liststyle::kSimple | liststyle::kGridLines);
    settings.Put("columns", Text("file.prop.columns", "Property,Value"));
    settings.Put("columns.width", "120px, 100");
    // Only the fonts defined in the view's own settings are passed to the list; any other font
    // stays at the list's default.
    for (const char* font : {"font.list", "font.head"})
        if (Settings().Has(font)) settings.Put(font, Settings().GetString(font));
    list_.SetTexts(Texts());
    // If hosting the list fails, the partly built window is deleted and null is returned.
    if (!list_.HostWindow(window, "file.props", QRect(0, 0, 100, 100), this)) {
        delete window;
        return nullptr;
    }
    layout->addWidget(list_.Host());
    return window;
}

void DCFile::ClearContent() {
    // rows_ is emptied together with the list, so a hint asked before new rows arrive returns 0.
    rows_.clear();
    if (Window()) list_.DeleteAllRows();
}

void DCFile::ReleaseWindowParts() { list_.Reset(); }

void DCFile::Show(bool visible) {
    DCViewBase::Show(visible);
    if (visible && Window()) RestoreListUpdates(list_);
}

int DCFile::Load(const std::string& path, bool background) {
    // Properties still being read for the same file go on.
    if (background && path == File() && Worker().IsBusy()) return previewload::kShown;
    Stop();
    ClearContent();
    Settings().Put("file", path);
    if (path.empty()) return previewload::kNotShown;
    PreviewWorker* worker = &Worker();
    // The maps are copied into locals so the job holds its own copies rather than the members.
    const DProps imageLabels = imageLabels_;
    const DProps propertyLabels = propertyLabels_;
    const DProps documentLabels = documentLabels_;
    RunJob(background, [=, this](std::uint64_t generation, const PreviewWorker::StopFlag&) {
        PropertyRows rows = ReadPropertyRows(path, imageLabels, propertyLabels, documentLabels);
        worker->Deliver(generation, [this, rows = std::move(rows)]() mutable { Apply(std::move(rows)); });
    });
    return previewload::kShown;
}

void DCFile::Apply(PropertyRows rows) {
    if (!Window()) return;
    rows_ = std::move(rows);
    list_.DeleteAllRows();
    for (const auto& [name, value] : rows_) {
        // Each property adds a row with its name in column 0; the value is written to column 1
        // only when the row was added (a non-negative index).
        const int row = list_.AddRow(list_.RowCount(), 0, name);
        if (row >= 0) list_.AddRow(row, 1, value);
    }
    Redraw();
}

std::intptr_t DCFile::OnCommand(std::string_view command, DProps* props) {
    if (command == "hint.info" && props) {
        const int index = props->GetInt("index", -1);
        // A missing or out-of-range index returns 0 and puts nothing into props.
        if (rows_.empty() || index < 0 || index >= static_cast<int>(rows_.size())) return 0;
        const auto& [name, value] = rows_[static_cast<std::size_t>(index)];
        props->Put("text", PropertyHint(name, value));
        return 1;
    }
    // Every other command, and a hint that comes without props, goes to the owner; with no owner
    // the answer is 0.
    return Owner() ? Owner()->OnCommand(command, props) : 0;
}
