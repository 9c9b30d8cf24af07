/*
 * Writes the program's log through one file descriptor, with every public write path serialised by
 * lock_ through the Guard helper. Open empties an oversized file, then WriteLocked builds each
 * piece (stamp, text, line end) as one string and loops on write() until it is all out.
 * atLineStart_ carries across pieces, so Message can write prefix, text and extra as separate
 * pieces that share one time stamp. Level and enabled flags are atomics read without the lock.
 * EnvironmentSummary turns uname data into the start-up line.
 */
#include "Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>

#include "Format.h"
#include "Product.h"

// Holds the lock for exactly one scope: Enter in the constructor, Leave in the destructor. Copies
// are deleted so one Enter is never matched by two Leaves.
class ULog::Guard {
public:
    explicit Guard(ULock& lock) : lock_(lock) { lock_.Enter(); }
    ~Guard() { lock_.Leave(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    ULock& lock_;
};

ULog::~ULog() {
    Close();
}

bool ULog::Open(const std::string& path, bool truncate, std::string_view defaultPrefix) {
    Guard guard(lock_);
    Close();
    defaultPrefix_.assign(defaultPrefix);
    // O_APPEND puts every write at the current end of the file. O_CLOEXEC keeps the descriptor out
    // of started child programs.
    int flags = O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC;
    if (truncate) flags |= O_TRUNC;
    fd_ = ::open(path.c_str(), flags, 0644);
    if (fd_ < 0) return false;
    struct stat st {};
    // The size is checked only here. A file of 300 KB (at least 262144 bytes) is emptied on
    // opening, but a file that grows past the limit while open keeps growing.
    if (::fstat(fd_, &st) == 0 && st.st_size >= kMaxSize) {
        if (::ftruncate(fd_, 0) != 0) {
            // Keep logging into the long file rather than losing the log.
        }
    }
    path_ = path;
    enabled_ = true;
    // The previous file may have ended mid-line. Resetting here makes the first piece written to
    // the new file begin with a time stamp.
    atLineStart_ = true;
    return true;
}

void ULog::Close() {
    Guard guard(lock_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::string ULog::TimeStamp() const {
    return FormatFileTime(std::nullopt, datePicture_.c_str(), timePicture_.c_str());
}

// The caller must already hold lock_. The whole piece is assembled first, so the stamp and text
// leave in as few write calls as possible.
std::size_t ULog::WriteLocked(std::string_view text, bool endLine) {
    if (level_ <= 0 || fd_ < 0) return 0;
    std::string line;
    if (atLineStart_) {
        line = TimeStamp();
        line += ' ';
    }
    line += text;
    if (endLine) line += "\r\n";
    // A piece without endLine leaves the line open, so the next piece continues it without a new
    // stamp.
    atLineStart_ = endLine;

    std::string_view rest = line;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd_, rest.data(), rest.size());
        // A call interrupted by a signal is retried. A partial write continues from the first
        // unwritten byte.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // write errors are ignored: the log must never stop the program
        rest.remove_prefix(static_cast<size_t>(n));
    }
    // The count covers the stamp, blank and CR LF as well as the text. It is short of the line
    // length only when a write failed.
    return line.size() - rest.size();
}

std::size_t ULog::Write(std::string_view text, bool endLine) {
    Guard guard(lock_);
    return WriteLocked(text, endLine);
}

std::size_t ULog::Message(std::string_view text, const char* prefix, std::string_view extra) {
    // Checked before taking the lock. A call with both texts empty writes nothing, not even a lone
    // prefix.
    if (level_ <= 0 || !enabled_ || (text.empty() && extra.empty())) return 0;
    Guard guard(lock_);
    // All four pieces are written under one hold of the lock, so no other thread's text can land
    // inside this line. The last call adds only CR LF.
    std::size_t written = WriteLocked(prefix ? std::string_view(prefix) : std::string_view(defaultPrefix_), false);
    if (!text.empty()) written += WriteLocked(text, false);
    if (!extra.empty()) written += WriteLocked(extra, false);
    return written + WriteLocked({}, true);
}

std::size_t ULog::Detail(std::string_view text, const char* prefix, std::string_view extra) {
    // Filters detail messages out below level 2. Message then applies its own level, enabled and
    // empty checks.
    if (level_ < 2) return 0;
    return Message(text, prefix, extra);
}

int ULog::Level() const {
    return level_;
}

void ULog::SetLevel(int level) {
    level_ = level;
}

bool ULog::Enabled() const {
    return enabled_;
}

void ULog::SetEnabled(bool enabled) {
    enabled_ = enabled;
}

void ULog::SetPictures(std::string_view datePicture, std::string_view timePicture) {
    Guard guard(lock_);
    datePicture_.assign(datePicture);
    timePicture_.assign(timePicture);
}

bool ULog::IsOpen() const {
    Guard guard(lock_);
    return fd_ >= 0;
}

std::string ULog::Path() const {
    Guard guard(lock_);
    return path_;
}

ULog& AppLog() {
    static ULog log;
    return log;
}

// Worked examples for the release: "6.1.0-13-amd64" keeps the digit-and-dot run "6.1.0";
// "5.15.-rc" becomes "5.15" once the trailing dot is dropped; "custom" has no leading digits and
// is kept whole. For the machine, "i686" has size 4, starts with 'i' and ends in "86", so it shows
// as x32.
std::string EnvironmentSummary(std::string_view kernelRelease, std::string_view machine) {
    size_t versionEnd = 0;
    while (versionEnd < kernelRelease.size() &&
           ((kernelRelease[versionEnd] >= '0' && kernelRelease[versionEnd] <= '9') || kernelRelease[versionEnd] == '.'))
        ++versionEnd;
    std::string_view version = kernelRelease.substr(0, versionEnd);
    while (!version.empty() && version.back() == '.') version.remove_suffix(1);
    if (version.empty()) version = kernelRelease;

    std::string architecture(machine);
    if (machine == "x86_64") {
        architecture = "x64";
    } else if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86") {
        architecture = "x32";
    }
    std::string line = ">> Build=";
    line += product::kBuildText;
    line += "; System=";
    line += version;
    line += " (" + architecture + ")";
    return line;
}

std::string EnvironmentSummary() {
    struct utsname names {};
    // When uname fails, the summary ends in "unknown (unknown)" instead of failing.
    if (::uname(&names) != 0) return EnvironmentSummary("unknown", "unknown");
    return EnvironmentSummary(names.release, names.machine);
}
