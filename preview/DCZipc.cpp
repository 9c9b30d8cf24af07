/*
 * Fills the archive catalogue. Load checks the path, then on the worker opens the archive with
 * DZIP, gathers up to kCatalogueLimit valid entry names and delivers them to Apply, which stores
 * them in names_ and sets the list's row count. The list fetches each row it shows through the
 * "item.display" command, which RowText answers from names_; every other command goes to the
 * owner. An archive that opens with no entries, or that fails to open but holds only an end
 * record, is declined; one that otherwise fails to open gets an error line under the list.
 */
#include "preview/DCZipc.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/LangFormat.h"
#include "preview/PreviewFiles.h"
#include "preview/readers/DZIP.h"

namespace {

// An archive of nothing but its end record (the zip library refuses to open those): the
// record at the very start, no entries, and only its comment after it.
bool IsEmptyZipArchive(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    bool truncated = false;
    // The limit is the fixed 22-byte end record, plus the longest comment its 16-bit length
    // allows, plus one byte. A longer file fills the whole buffer and then fails the size check
    // below. A file under 22 bytes cannot hold the record.
    if (!ReadPreviewHead(path, 22 + 0xFFFF + 1, bytes, truncated, nullptr) || bytes.size() < 22) return false;
    // Little-endian 16-bit field at offset at.
    auto word = [&bytes](std::size_t at) { return static_cast<unsigned>(bytes[at] | (bytes[at + 1] << 8)); };
    // The record must start at offset 0 with both entry counts (offsets 8 and 10) at zero, and the
    // comment length at offset 20 must cover every remaining byte. A 22-byte file needs a length
    // of 0; a 30-byte one needs 8.
    return bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 5 && bytes[3] == 6 && word(8) == 0 && word(10) == 0 &&
           22 + word(20) == bytes.size();
}

}  // namespace

DCZipc::DCZipc() : DCViewBase("DCZipc", {"zip", "jar", "war"}) {}

QWidget* DCZipc::CreateWindow(QWidget* parent) {
    auto* window = new QWidget(parent);
    window->setObjectName("DCZipc::HostWindow");
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    DProps& settings = list_.Settings();
    // Keeps the configured style and adds a header and owner data, so row texts come from
    // OnCommand rather than from the list.
    settings.PutLong("style", Settings().GetInt("style", 1) | liststyle::kHeader | liststyle::kOwnerData);
    settings.Put("columns", Text("zipc.title", "Catalog of files"));
    settings.Put("columns.width", "100");
    for (const char* font : {"font.list", "font.head"})
        if (Settings().Has(font)) settings.Put(font, Settings().GetString(font));
    list_.SetTexts(Texts());
    // On failure the whole host window is deleted along with its layout, and null reports that the
    // windows could not be made.
    if (!list_.HostWindow(window, "zipc.list", QRect(0, 0, 100, 100), this)) {
        delete window;
        return nullptr;
    }
    layout->addWidget(list_.Host(), 1);
    // Stays hidden until Apply receives a non-empty error.
    error_ = new QLabel(window);
    error_->setWordWrap(true);
    error_->setContentsMargins(4, 4, 4, 4);
    error_->setStyleSheet(QStringLiteral("color: #802020; background: white;"));
    error_->hide();
    layout->addWidget(error_);
    return window;
}

void DCZipc::ClearContent() {
    names_.clear();
    // names_ is emptied even without a window, so RowCount is zero before a list exists.
    if (!Window()) return;
    list_.DeleteAllRows();
    if (error_) error_->hide();
}

std::string DCZipc::RowText(int index) const {
    // Out-of-range indexes give an empty row, including the -1 that OnCommand passes when "index"
    // is missing.
    return index >= 0 && index < RowCount() ? names_[static_cast<std::size_t>(index)] : std::string();
}

QString DCZipc::ErrorText() const { return error_ && !error_->isHidden() ? error_->text() : QString(); }

void DCZipc::ReleaseWindowParts() { list_.Reset(); }

void DCZipc::Show(bool visible) {
    DCViewBase::Show(visible);
    if (visible && Window()) RestoreListUpdates(list_);
}

int DCZipc::Load(const std::string& path, bool background) {
    // A catalogue still being read for the same archive goes on.
    if (background && path == File() && Worker().IsBusy()) return previewload::kShown;
    Stop();
    ClearContent();
    // Stored before the empty check, so an empty path also replaces the "file" setting.
    Settings().Put("file", path);
    if (path.empty()) return previewload::kNotShown;
    // Texts are looked up here on the interface thread and captured by value. The job touches this
    // only inside delivered calls.
    const std::string unreadable = Text("zipc.error", "The archive cannot be read.");
    const std::string more = Text("zipc.more", "... and %ld more entries");
    PreviewWorker* worker = &Worker();
    RunJob(background, [=, this](std::uint64_t generation, const PreviewWorker::StopFlag& stop) {
        std::string error;
        if (!IsPreviewableFile(path, &error)) {
            worker->Deliver(generation, [this, path, error] { Decline(path, error); });
            return;
        }
        DZIP zip;
        const int count = zip.Open(path);
        // A count of 0 is an archive without entries. A negative count from an archive that is
        // only an end record is treated the same way, since the library refuses those.
        if (count == 0 || (count < 0 && IsEmptyZipArchive(path))) {
            worker->Deliver(generation, [this, path] { Decline(path, "no entries"); });
            return;
        }
        std::vector<std::string> names;
        // One slot more than the listed names, for the trailing "more" row.
        if (count > 0) names.reserve(static_cast<std::size_t>(std::min(count, kCatalogueLimit)) + 1);
        int listed = 0;
        for (int i = 0; i < count && listed < kCatalogueLimit; ++i) {
            // Polled every 1024 entries; returning early delivers nothing.
            if (i % 1024 == 0 && stop->load()) return;
            const DZIPEntry entry = zip.EntryAt(i);
            // Invalid entries are skipped and not counted, so listed can stay below count.
            if (!entry.valid) continue;
            names.push_back(entry.name);
            ++listed;
        }
        // Example: 100500 valid entries give 100000 names plus the row "... and 500 more entries".
        if (listed == kCatalogueLimit && count > listed) names.push_back(FormatLang(more, "... and %ld more entries", {count - listed}));
        zip.Close();
        // Only for an archive that failed to open and is not an empty one; names is empty then.
        const QString shownError = count < 0 ? DisplayText(unreadable) : QString();
        worker->Deliver(generation, [this, names = std::move(names), shownError]() mutable { Apply(std::move(names), shownError); });
    });
    return previewload::kShown;
}

void DCZipc::Apply(std::vector<std::string> names, const QString& error) {
    // A result that arrives after the window is gone is dropped.
    if (!Window()) return;
    names_ = std::move(names);
    list_.SetRowCount(RowCount());
    list_.UpdateBar();
    if (error_) {
        error_->setText(error);
        error_->setVisible(!error.isEmpty());
    }
    Redraw();
}

std::intptr_t DCZipc::OnCommand(std::string_view command, DProps* props) {
    // The list asks for each row it draws. The text goes back in "text", and 1 marks the command
    // answered.
    if (command == "item.display" && props) {
        props->Put("text", RowText(props->GetInt("index", -1)));
        return 1;
    }
    // Everything else goes on as the list sent it.
    return Owner() ? Owner()->OnCommand(command, props) : 0;
}
