#include "FolderOptionsFile.h"

#include "core/FileLock.h"
#include "core/FileUtil.h"
#include "core/NameHash.h"
#include "platform/AppFolders.h"

namespace {

constexpr const char* kTableFile = "folders.options";

}  // namespace

FolderOptionsFile::FolderOptionsFile(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}

std::string FolderOptionsFile::Path() const {
    return dataFolder_.empty() ? std::string() : appfolders::JoinPath(dataFolder_, kTableFile);
}

bool FolderOptionsFile::Lookup(std::string_view signature, DProps& record) const {
    record.Clear();
    if (dataFolder_.empty() || signature.empty()) return false;
    PropsTable table;
    LoadTable(Path(), table);
    auto it = table.find(SignatureHash(signature));
    if (it == table.end()) return false;
    record.CopyFrom(&it->second);
    return true;
}

std::string FolderOptionsFile::Remember(const DProps& reportProps, std::int64_t files, std::int64_t size) const {
    if (dataFolder_.empty()) return "no application data folder (neither XDG_DATA_HOME nor HOME is set)";
    const std::string signature = reportProps.GetString("signature");
    if (signature.empty()) return "the folder has no signature";
    if (!appfolders::CreateFolderPath(dataFolder_)) return "cannot create " + dataFolder_;

    const std::string path = Path();
    DProps fresh;
    fresh.Put("signature", signature);
    fresh.PutInt64("files", files);
    fresh.PutInt64("size", size);
    fresh.Put("time", reportProps.GetString("time"));
    fresh.Put("path", reportProps.GetString("path"));
    fresh.CopyPrefixed(&reportProps, "drive.");

    // Other runs (cron jobs of other folders) may write the table at the same time: the
    // change is merged into the table as it is on disk, under the table's lock. An
    // unreadable table is never replaced by one holding this folder alone: the history of
    // every other folder hangs on it.
    const bool written = UpdateTableFile(path, [&](PropsTable& table) {
        DProps& stored = table[SignatureHash(signature)];
        // Entries the folder already has keep their first values; only missing ones are added.
        for (int i = 0; i < fresh.Count(); ++i)
            if (!stored.Has(fresh.NameAt(i))) stored.Put(fresh.NameAt(i), fresh.ValueAt(i));
    });
    if (!written) return "cannot update " + path;
    return {};
}
