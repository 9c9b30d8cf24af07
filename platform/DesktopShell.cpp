/*
 * Backs the desktop shell with GIO and keeps the process-wide choice of shell. DesktopShell
 * returns the shell installed through SetDesktopShell, held in an atomic pointer so installing and
 * fetching may happen on different threads, or else a static GIO shell; GIO's MoveToTrash passes
 * straight on to the trash function.
 */
#include "DesktopShell.h"

#include <gio/gio.h>

#include <atomic>

#include "Trash.h"

namespace {

// Null selects the built-in GIO shell.
std::atomic<IDesktopShell*> installed{nullptr};

// Takes ownership of failure and frees it; its message, or fallback when there is none, is copied
// out first.
std::string TakeError(GError* failure, const char* fallback) {
    std::string text = failure && failure->message ? failure->message : fallback;
    if (failure) g_error_free(failure);
    return text;
}

}  // namespace

std::string FileUri(const std::string& path, std::string_view anchor) {
    if (path.empty()) return {};
    GFile* file = g_file_new_for_path(path.c_str());
    char* uri = g_file_get_uri(file);
    g_object_unref(file);
    std::string text = uri ? uri : "";
    g_free(uri);
    if (!anchor.empty() && !text.empty()) {
        const std::string fragment(anchor);
        // With no reserved characters allowed, every reserved character is escaped, so "a b"
        // becomes "#a%20b".
        char* escaped = g_uri_escape_string(fragment.c_str(), nullptr, FALSE);
        text += '#';
        text += escaped ? escaped : "";
        g_free(escaped);
    }
    return text;
}

bool GioDesktopShell::Open(const std::string& path, std::string_view anchor, std::string* error) {
    const std::string uri = FileUri(path, anchor);
    if (uri.empty()) {
        if (error) *error = "empty path";
        return false;
    }
    GError* failure = nullptr;
    if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &failure)) {
        const std::string reason = TakeError(failure, "no application opens this file");
        if (error) *error = reason;
        return false;
    }
    // Cleared on success so that a reason left over from an earlier call is not mistaken for a new
    // one.
    if (error) error->clear();
    return true;
}

bool GioDesktopShell::HasDefaultApplication(const std::string& path) {
    if (path.empty()) return false;
    GFile* file = g_file_new_for_path(path.c_str());
    // Only the presence of a handler is reported, so the reference returned is dropped straight
    // away.
    GAppInfo* application = g_file_query_default_handler(file, nullptr, nullptr);
    g_object_unref(file);
    if (!application) return false;
    g_object_unref(application);
    return true;
}

bool GioDesktopShell::MoveToTrash(const std::string& path, std::string* error) {
    return ::MoveToTrash(path, error);
}

IDesktopShell& DesktopShell() {
    static GioDesktopShell gio;
    IDesktopShell* shell = installed.load();
    return shell ? *shell : gio;
}

void SetDesktopShell(IDesktopShell* shell) { installed.store(shell); }
