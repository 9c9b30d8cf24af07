/*
 * Works out the program, data and temporary folder paths from an Environment snapshot, then
 * creates and cleans them. FromProcess reads HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR and the real
 * uid, and takes the home folder from the password entry when HOME is unset. DataFolderPath and
 * TempFolderPath only compute paths, so callers create the folders afterwards with
 * CreateFolderPath or CreatePrivateFolder. The private-folder routines check owner and mode on an
 * open descriptor rather than on the path, so the object they check is the one they then change or
 * empty.
 */
#include "AppFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/Product.h"

namespace appfolders {

namespace {

std::string EnvText(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// lstat does not follow a final link, so a link pointing at a folder of uid is refused; true only
// for a real folder owned by uid.
bool IsOwnFolder(const std::string& path, unsigned uid) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid;
}

// "/a/b" gives "/a", "/a" gives "/", and a name without any slash gives empty; "/" gives itself,
// which is why MakeFolders stops when parent equals path.
std::string ParentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

// mkdir for every missing component, parents first.
bool MakeFolders(const std::string& path, mode_t mode) {
    struct stat st {};
    // stat follows links, so an existing link to a folder counts as done, while an existing file
    // makes the whole call fail.
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const std::string parent = ParentOf(path);
    if (!parent.empty() && parent != path && !MakeFolders(parent, mode)) return false;
    // EEXIST is accepted because another process may create the same folder between the stat above
    // and this mkdir.
    return ::mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// The folder opened without following a final link, checked to be a folder of uid that no
// one else may enter; -1 otherwise.
int OpenPrivateFolder(const std::string& path, unsigned uid) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    // Any group or other bit refuses the folder: mode 0750 & 077 is 050, which is not zero.
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 077) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

Environment Environment::FromProcess() {
    Environment env;
    env.home = EnvText("HOME");
    env.dataHome = EnvText("XDG_DATA_HOME");
    env.runtimeDir = EnvText("XDG_RUNTIME_DIR");
    env.uid = static_cast<unsigned>(::getuid());
    if (env.home.empty()) {
        // When HOME is unset, the home folder comes from the password entry of the real uid.
        if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) env.home = entry->pw_dir;
    }
    return env;
}

std::string FindProgramFolder() {
    char target[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length; one
    // byte is left spare in the buffer.
    const ssize_t length = ::readlink("/proc/self/exe", target, sizeof target - 1);
    if (length <= 0) return {};
    return ParentOf(std::string(target, static_cast<size_t>(length)));
}

std::string DataFolderPath(const Environment& env) {
    std::string base;
    // A relative XDG_DATA_HOME is skipped in favour of HOME; with neither value absolute, no path
    // is given.
    if (IsAbsolute(env.dataHome)) {
        base = env.dataHome;
    } else if (IsAbsolute(env.home)) {
        base = JoinPath(env.home, ".local/share");
    } else {
        return {};
    }
    return JoinPath(JoinPath(base, product::kMaker), product::kWord);
}

std::string TempFolderPath(const Environment& env) {
    // The runtime folder is used only when it is a real folder owned by uid; otherwise the /tmp
    // name carries the uid, so uid 1000 ends in "-1000".
    if (IsAbsolute(env.runtimeDir) && IsOwnFolder(env.runtimeDir, env.uid))
        return JoinPath(JoinPath(env.runtimeDir, product::kMaker), product::kWord);
    return "/tmp/" + std::string(product::kMaker) + "-" + product::kWord + "-" + std::to_string(env.uid);
}

bool CreateFolderPath(const std::string& path) {
    return IsAbsolute(path) && MakeFolders(path, 0700);
}

bool CreatePrivateFolder(const std::string& path, unsigned uid, std::string* error) {
    if (!IsAbsolute(path)) {
        SetError(error, "not an absolute path");
        return false;
    }
    const std::string parent = ParentOf(path);
    // Parents are made without any owner check; only the final folder is checked below.
    if (!MakeFolders(parent, 0700)) {
        SetError(error, std::string("cannot create ") + parent + ": " + std::strerror(errno));
        return false;
    }
    // EEXIST falls through so that an existing folder still goes through the checks below.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        SetError(error, std::string("cannot create: ") + std::strerror(errno));
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // ELOOP comes from O_NOFOLLOW when the path is a link, and ENOTDIR from O_DIRECTORY when
        // it is not a folder.
        SetError(error, errno == ELOOP || errno == ENOTDIR ? "a link or not a folder" : std::strerror(errno));
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    if (ok && st.st_uid != uid) {
        SetError(error, "owned by another user");
        ok = false;
    }
    // Ours but open to others (made by an older program or by hand): narrow it.
    if (ok && (st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
        SetError(error, std::string("cannot restrict permissions: ") + std::strerror(errno));
        ok = false;
    }
    ::close(fd);
    return ok;
}

int CleanFolderFiles(const std::string& path, unsigned uid) {
    const int fd = OpenPrivateFolder(path, uid);
    if (fd < 0) return -1;
    // On success the DIR takes over fd and closedir releases it; on failure fd is still ours to
    // close.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return -1;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        struct stat st {};
        // fstatat with AT_SYMLINK_NOFOLLOW, relative to the folder's descriptor, describes a link
        // itself; sub-folders, and entries that cannot be examined, are left in place.
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) continue;
        // A failed unlink is passed over silently; only successful removals are counted.
        if (::unlinkat(fd, name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace appfolders
