#pragma once
// The check run before a new report is started: with reports open and less than 200 MB of
// memory available, the user is asked to close some first.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class MemoryCheck {
public:
    static constexpr std::uint64_t kLowMemoryMB = 200;

    using AvailableBytes = std::function<std::optional<std::uint64_t>()>;
    using LogLine = std::function<void(const std::string&)>;
    using ShowText = std::function<void(const std::string&)>;

    // available reads the free memory (AvailableMemoryBytes by default); logLine receives
    // full log lines; showMessage shows the "error.memory" text (markup) to the user.
    MemoryCheck(AvailableBytes available, LogLine logLine, ShowText showMessage);

    // Logs the memory and the number of open reports; false (after showing the message when
    // showMessage is set) when reports are open and memory is low. Unknown memory passes.
    bool Check(int openReports, bool showMessage) const;

    // The "error.memory" text of the language, its "\r\n" written as markup line breaks.
    static std::string LowMemoryText();

private:
    AvailableBytes available_;
    LogLine logLine_;
    ShowText showMessage_;
};
