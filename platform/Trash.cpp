/*
 * Moves a path to the trash through g_file_trash and turns a GError into readable text for the
 * caller, freeing it; error is cleared on success.
 */
#include "Trash.h"

#include <gio/gio.h>

bool MoveToTrash(const std::string& path, std::string* error) {
    if (path.empty()) {
        if (error) *error = "empty path";
        return false;
    }
    GFile* file = g_file_new_for_path(path.c_str());
    GError* failure = nullptr;
    const gboolean trashed = g_file_trash(file, nullptr, &failure);
    g_object_unref(file);
    if (!trashed) {
        if (error) *error = failure ? failure->message : "cannot move to the trash";
        if (failure) g_error_free(failure);
        return false;
    }
    if (error) error->clear();
    return true;
}
