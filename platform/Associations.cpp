#include "Associations.h"

#include <gio/gio.h>

#include <mutex>
#include <string>
#include <unordered_map>

namespace {

struct FileKindNames {
    std::string application;
    std::string documentType;
};

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string TakeGString(gchar* text) {
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

// Asks GIO once for both names. The content type is guessed from a made-up name with the
// extension, so the answer depends on the extension alone and can be cached by it.
FileKindNames LookUp(const std::string& extension) {
    FileKindNames names;
    const std::string sampleName = "file." + extension;
    gboolean uncertain = FALSE;
    gchar* contentType = g_content_type_guess(sampleName.c_str(), nullptr, 0, &uncertain);
    if (!contentType) return names;
    if (!g_content_type_is_unknown(contentType)) {
        names.documentType = TakeGString(g_content_type_get_description(contentType));
        if (GAppInfo* app = g_app_info_get_default_for_type(contentType, FALSE)) {
            const char* display = g_app_info_get_display_name(app);
            if (!display || !*display) display = g_app_info_get_name(app);
            if (display) names.application = display;
            g_object_unref(app);
        }
    }
    g_free(contentType);
    return names;
}

// The lock is held across the look-up so that concurrent scan tasks meeting the same new
// extension ask GIO only once.
const FileKindNames& CachedNames(std::string_view extension) {
    static std::mutex mutex;
    static auto* cache = new std::unordered_map<std::string, FileKindNames>;  // lives to exit
    std::string key = LowerAscii(extension);
    std::lock_guard lock(mutex);
    auto it = cache->find(key);
    if (it == cache->end()) it = cache->emplace(key, LookUp(key)).first;
    return it->second;  // entries are never removed, so the reference stays valid
}

}  // namespace

std::string DefaultApplicationName(std::string_view extension) {
    if (extension.empty()) return {};
    return CachedNames(extension).application;
}

std::string DocumentTypeName(std::string_view extension) {
    if (extension.empty()) return {};
    return CachedNames(extension).documentType;
}
