#include "TerminalProgress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>

#include "report/ProgressDisplay.h"

namespace {

// Often enough to look alive, seldom enough to cost nothing.
constexpr std::int64_t kRedrawMs = 100;

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int TerminalWidth() {
    winsize size {};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

void WriteToTerminal(const std::string& text) {
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
        if (written <= 0) return;  // a lost progress line is no failure
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Whether a progress line stands on the terminal, for the signal handler.
std::atomic<bool> lineShown{false};

// Ctrl-C ends the program as usual (nothing half-written is left: results are written in
// one piece at the end), but first takes the progress line away so the prompt starts clean.
void ClearLineAndStop(int signal) {
    if (lineShown.load()) {
        const char clear[] = "\r\033[K";
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, clear, sizeof clear - 1);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

TerminalProgress::TerminalProgress(bool enabled) : enabled_(enabled) {
    if (!enabled_) return;
    std::signal(SIGINT, ClearLineAndStop);
    std::signal(SIGTERM, ClearLineAndStop);
}

TerminalProgress::~TerminalProgress() { Clear(); }

bool TerminalProgress::Wanted(bool quiet) { return !quiet && ::isatty(STDERR_FILENO) == 1; }

std::intptr_t TerminalProgress::OnCommand(std::string_view command, DProps* props) {
    if (!enabled_) return 1;
    if (command == progressdisplay::kHide) {
        Clear();
        return 1;
    }
    if (command != progressdisplay::kUpdate || !props) return 1;
    std::lock_guard guard(mutex_);
    if (props->Has(progress::kStatus1)) stage_ = props->GetString(progress::kStatus1);
    if (props->Has(progress::kStatus2)) counts_ = props->GetString(progress::kStatus2);
    // A share goes with the counts when the job knows how much to expect (a folder scanned
    // before); past its expectation it runs on without one.
    if (props->Has(progress::kMarquee)) percent_ = -1;
    else if (props->Has(progress::kStatus2) && props->Has(progress::kDPos))
        percent_ = static_cast<int>(props->GetDouble(progress::kDPos, 0) * 100.0);
    DrawLocked(false);
    return 1;
}

void TerminalProgress::Clear() {
    if (!enabled_) return;
    std::lock_guard guard(mutex_);
    if (drawn_) WriteToTerminal("\r\033[K");
    drawn_ = false;
    lineShown.store(false);
}

void TerminalProgress::DrawLocked(bool force) {
    const std::int64_t now = NowMs();
    if (!force && drawn_ && now - lastDrawMs_ < kRedrawMs) return;
    lastDrawMs_ = now;
    std::string text = stage_;
    if (!counts_.empty()) text += (text.empty() ? "" : "  ") + counts_;
    if (percent_ >= 0) text += "  " + std::to_string(percent_) + "%";
    WriteToTerminal("\r" + FitLine(text, TerminalWidth() - 1) + "\033[K");
    drawn_ = true;
    lineShown.store(true);
}

std::string TerminalProgress::FitLine(std::string_view text, int width) {
    std::string line;
    int columns = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (byte >= 0xC0) {
            while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) ++length;
        }
        if (columns + 1 > width) break;
        // A name holding control codes (escape sequences, C1 codes, stray bytes) must not
        // steer the terminal.
        const bool control = byte < 0x20 || byte == 0x7F || (byte >= 0x80 && length == 1) ||
                             (byte == 0xC2 && length == 2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
        if (control) line += '?';
        else line.append(text.substr(i, length));
        ++columns;
        i += length;
    }
    return line;
}
