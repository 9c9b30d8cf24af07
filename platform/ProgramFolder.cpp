/*
 * Finds the running executable's folder by reading the /proc/self/exe link and cutting at its last
 * slash: "/opt/app/bin/run" gives "/opt/app/bin".
 */
#include "ProgramFolder.h"

#include <unistd.h>

#include <climits>

std::string ProgramFolder() {
    char target[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", target, sizeof target - 1);
    if (length <= 0) return {};
    std::string path(target, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}
