#pragma once
// Runs the built folvane-cli as a user would: a separate process with its own argument
// vector, its standard output and error caught in files, and its data folder, runtime
// folder and home pointed at a temporary folder of the test.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/TempTree.h"

extern char** environ;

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

    CliResult Run(const std::vector<std::string>& args) const {
        std::vector<std::string> env = {"HOME=" + home_.Root(), "XDG_DATA_HOME=" + home_.Path("data"),
                                        "XDG_RUNTIME_DIR=" + home_.Path("runtime"), "LC_ALL=C", "TZ=UTC",
                                        "PATH=/usr/bin:/bin"};
        std::vector<std::string> argv = {FOLVANE_CLI_PATH};
        argv.insert(argv.end(), args.begin(), args.end());

        const std::string outPath = home_.Path("stdout"), errPath = home_.Path("stderr");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> argPointers, envPointers;
        for (std::string& arg : argv) argPointers.push_back(arg.data());
        argPointers.push_back(nullptr);
        for (std::string& variable : env) envPointers.push_back(variable.data());
        envPointers.push_back(nullptr);

        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, argPointers.data(), envPointers.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);

        CliResult result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = ReadFile(outPath);
        result.err = ReadFile(errPath);
        return result;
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
    TempTree home_;
};
