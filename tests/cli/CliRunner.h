#pragma once
// Runs the built folvane-cli as a user would: a separate process with its own argument
// vector, its standard output and error caught in files, and its data folder, runtime
// folder and home pointed at a temporary folder of the test.
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StrictJson.h"
#include "engine/TempTree.h"

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class CliRunner {
public:
    CliRunner() {
        home_.Folder("data");
        home_.Folder("runtime");
        ::chmod(home_.Path("runtime").c_str(), 0700);
    }

    // The application data folder the runs use (below XDG_DATA_HOME).
    std::string DataFolder() const { return home_.Path("data/Marlith/Folvane"); }

    CliResult Run(const std::vector<std::string>& args) const { return Start(args, -1); }

    // Runs a command that must succeed and print one strictly valid JSON document; an
    // empty value (and a failed expectation) otherwise.
    JsonValue RunJson(const std::vector<std::string>& args) const {
        const CliResult result = Run(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::string error;
        auto json = ParseStrictJson(result.out, &error);
        EXPECT_TRUE(json) << error << "\n" << result.out;
        return json ? *json : JsonValue{};
    }

    // The same as an unprivileged user (tests run as root in CI, where nothing is
    // unreadable): the child drops to uid and gid 65534 before it starts the program.
    CliResult RunAsNobody(const std::vector<std::string>& args) const { return Start(args, 65534); }

    // Runs every command at the same time, as several cron jobs would.
    std::vector<CliResult> RunTogether(const std::vector<std::vector<std::string>>& commands) const {
        std::vector<Child> children;
        for (size_t i = 0; i < commands.size(); ++i) children.push_back(Spawn(commands[i], -1, "." + std::to_string(i)));
        std::vector<CliResult> results;
        for (const Child& child : children) results.push_back(Collect(child));
        return results;
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    static void WriteFile(const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    }

private:
    struct Child {
        pid_t pid = -1;
        std::string outPath, errPath;
    };

    CliResult Start(const std::vector<std::string>& args, int uid) const { return Collect(Spawn(args, uid, "")); }

    // Starts the program; its output goes to files named with suffix.
    Child Spawn(const std::vector<std::string>& args, int uid, const std::string& suffix) const {
        std::vector<std::string> env = {"HOME=" + home_.Root(), "XDG_DATA_HOME=" + home_.Path("data"),
                                        "XDG_RUNTIME_DIR=" + home_.Path("runtime"), "LC_ALL=C", "TZ=UTC",
                                        "PATH=/usr/bin:/bin"};
        // A sanitizer build checks the program with the test's own settings (suppressions
        // of GLib's one-time caches among them).
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
        std::vector<std::string> argv = {FOLVANE_CLI_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> argPointers, envPointers;
        for (std::string& arg : argv) argPointers.push_back(arg.data());
        argPointers.push_back(nullptr);
        for (std::string& variable : env) envPointers.push_back(variable.data());
        envPointers.push_back(nullptr);

        Child child;
        child.outPath = home_.Path("stdout" + suffix);
        child.errPath = home_.Path("stderr" + suffix);
        const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        const int out = ::open(child.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int err = ::open(child.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (in < 0 || out < 0 || err < 0) throw std::runtime_error("cannot open the output files");
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(in, STDIN_FILENO);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            if (uid >= 0 && (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(uid)) != 0 ||
                             ::setuid(static_cast<uid_t>(uid)) != 0))
                ::_exit(126);
            ::execve(argPointers[0], argPointers.data(), envPointers.data());
            ::_exit(127);
        }
        ::close(in);
        ::close(out);
        ::close(err);
        if (pid < 0) throw std::runtime_error("cannot start " + argv[0]);
        child.pid = pid;
        return child;
    }

    static CliResult Collect(const Child& child) {
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        CliResult result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = ReadFile(child.outPath);
        result.err = ReadFile(child.errPath);
        return result;
    }

    TempTree home_;
};
