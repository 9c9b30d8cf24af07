#pragma once
// The program's plain-text log, Folvane.log: one line per event, each starting with a local
// time stamp ("2009.03.14 09:26:53 "), ended by CR LF. Texts usually begin with ">> "
// (information), "WRN >> " (warnings of views and dialogs) or "ERR >> " (errors of the
// engine and the application). Any thread may write; one call's stamp, text and line end are
// never split by another thread's.
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "Lock.h"

class ULog {
public:
    // A log file that has reached this size when it is opened is emptied first.
    static constexpr long long kMaxSize = 256 * 1024;

    ULog() = default;
    ~ULog();
    ULog(const ULog&) = delete;
    ULog& operator=(const ULog&) = delete;

    // Closes any open file, then opens path for appending (created when missing; emptied
    // when truncate is set or when it is kMaxSize or longer). Remembers defaultPrefix for
    // Message and enables messages. Answers whether a file is open; a log that cannot be
    // opened writes nothing.
    bool Open(const std::string& path, bool truncate = false, std::string_view defaultPrefix = {});
    void Close();

    // Writes text (after a time stamp and a blank when a new line begins); with endLine the
    // line is ended. Answers the bytes written; nothing happens at level 0 or below or when
    // no file is open. Write errors are ignored.
    std::size_t Write(std::string_view text, bool endLine = true);
    // One line: the prefix (the default prefix when null), the text and the extra text.
    // Nothing when both texts are empty, when messages are disabled, or at level 0.
    std::size_t Message(std::string_view text, const char* prefix = nullptr, std::string_view extra = {});
    // As Message, at level 2 or more only.
    std::size_t Detail(std::string_view text, const char* prefix = nullptr, std::string_view extra = {});

    // 0 or less: nothing; 1: lines, messages, warnings, errors; 2 or more: details too.
    int Level() const;
    void SetLevel(int level);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    void SetPictures(std::string_view datePicture, std::string_view timePicture);
    bool IsOpen() const;
    std::string Path() const;

private:
    class Guard;
    std::size_t WriteLocked(std::string_view text, bool endLine);
    std::string TimeStamp() const;

    int fd_ = -1;
    std::string path_;
    std::atomic<int> level_{1};
    bool atLineStart_ = true;
    std::string datePicture_ = "yyyy.MM.dd";
    std::string timePicture_ = "HH:mm:ss";
    mutable ULock lock_;
    std::atomic<bool> enabled_{true};
    std::string defaultPrefix_ = "   ";
};

// The program's log, shared by every component.
ULog& AppLog();

// The environment summary line written at start-up and after the log was emptied:
// ">> Build=1.4.20.3 ; System=6.1.0 (x64)". The release is cut to its leading version
// numbers; the machine "x86_64" shows as x64, "i386".."i686" as x32, any other as itself.
std::string EnvironmentSummary();
std::string EnvironmentSummary(std::string_view kernelRelease, std::string_view machine);
