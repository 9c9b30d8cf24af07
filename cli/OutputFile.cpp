/*
 * Sends command output to standard output, to a device or to a regular file. A regular file is
 * checked first and then written either through WriteFileAtomically or through file_, which is
 * committed in Finish. A path that exists but is not a regular file is opened and truncated in
 * place. OutputStream keeps its first write problem and ignores later writes, and the Failure
 * helpers turn a problem into a message that names the path.
 */
#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "Arguments.h"
#include "core/FileUtil.h"

namespace {

// A path that does not exist yet is not special. stat follows links, so a link to a device counts
// as special.
bool IsSpecialFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

std::string WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A write interrupted by a signal is retried. A short write only advances the view,
            // and the rest is written on the next pass.
            if (errno == EINTR) continue;
            return std::strerror(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::string WriteInPlace(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    std::string problem = WriteAll(fd, bytes);
    if (::close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
    return problem;
}

}  // namespace

std::string OutputProblem(const std::string& path) {
    if (path.empty()) return {};
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return "is a folder";
        return ::access(path.c_str(), W_OK) == 0 ? std::string() : std::strerror(errno);
    }
    // For a bare name such as "out.txt" the parent path is empty, so the current folder is checked
    // instead.
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    if (::stat(folder.c_str(), &st) != 0) return "no such folder: " + folder;
    if (!S_ISDIR(st.st_mode)) return "not a folder: " + folder;
    return ::access(folder.c_str(), W_OK) == 0 ? std::string() : std::strerror(errno);
}

std::string WriteOutput(const std::string& path, std::string_view bytes) {
    if (path.empty()) {
        std::string problem = WriteAll(STDOUT_FILENO, bytes);
        return problem;
    }
    // A device or pipe, such as /dev/stdout, cannot be replaced by a new file. It is therefore
    // written in place and skips OutputProblem.
    if (IsSpecialFile(path)) return WriteInPlace(path, bytes);
    std::string problem = OutputProblem(path);
    if (!problem.empty()) return problem;
    return WriteFileAtomically(path, bytes) ? std::string() : "cannot write the file";
}

OutputStream::~OutputStream() {
    if (ownFd_ && fd_ >= 0) ::close(fd_);
}

std::string OutputStream::Open(const std::string& path) {
    if (path.empty()) {
        fd_ = STDOUT_FILENO;
        return {};
    }
    if (IsSpecialFile(path)) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0) return std::strerror(errno);
        ownFd_ = true;
        return {};
    }
    if (std::string problem = OutputProblem(path); !problem.empty()) return problem;
    if (!file_.Open(path)) return "cannot write the file";
    toFile_ = true;
    return {};
}

void OutputStream::Write(std::string_view bytes) {
    // After the first failure the rest of the stream is dropped, so Finish reports that first
    // problem.
    if (!problem_.empty()) return;
    if (toFile_) {
        if (!file_.Write(bytes)) problem_ = "cannot write the file";
    } else if (fd_ >= 0) {
        problem_ = WriteAll(fd_, bytes);
    }
}

std::string OutputStream::Finish() {
    // The file is committed only when every write succeeded. ownFd_ and fd_ are reset afterwards
    // so the destructor does not close the descriptor a second time.
    if (toFile_ && problem_.empty() && !file_.Commit()) problem_ = "cannot write the file";
    if (ownFd_ && fd_ >= 0 && ::close(fd_) != 0 && problem_.empty()) problem_ = std::strerror(errno);
    ownFd_ = false;
    fd_ = -1;
    return problem_;
}

std::string ReadOutputOptions(const Arguments& args, std::initializer_list<std::string_view> formats,
                              OutputOptions& options) {
    if (args.Has("format")) {
        auto format = CheckChoice(args.Value("format"), formats);
        if (!format) {
            // "'text' or 'json'", "'text', 'json' or 'html'"
            std::string names;
            size_t index = 0;
            for (std::string_view name : formats) {
                if (index > 0) names += index + 1 == formats.size() ? " or " : ", ";
                names += "'" + std::string(name) + "'";
                ++index;
            }
            return "--format must be " + names;
        }
        options.format = *format;
    }
    options.output = args.Value("output");
    // --output given with no value is an error. When --output is absent the output stays empty,
    // which means standard output.
    if (args.Has("output") && options.output.empty()) return "--output needs a file name";
    options.quiet = args.Has("quiet");
    return {};
}

std::string OutputFailure(const std::string& path) {
    const std::string problem = OutputProblem(path);
    return problem.empty() ? problem : "cannot write " + path + ": " + problem;
}

std::string WriteFailure(const std::string& path, std::string_view bytes) {
    const std::string problem = WriteOutput(path, bytes);
    if (problem.empty()) return problem;
    return "cannot write " + (path.empty() ? std::string("the result") : path) + ": " + problem;
}
