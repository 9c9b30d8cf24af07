/*
 * Turns SIGTERM, SIGINT and SIGHUP into a Qt signal. The handler writes the signal number as one
 * byte into a socket pair; a socket notifier on the other end wakes the event loop, which reads
 * the bytes and emits quitRequested. Install must run before the signals are caught this way; the
 * destructor restores the default actions.
 */
#include "QuitSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The pipe the handler writes to; one per process, as signal handlers are.
int signalPipe[2] = {-1, -1};

void OnSignal(int number) {
    // errno is saved and restored because write may change it inside the handler, under whatever
    // code the signal interrupted.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] ssize_t ignored = ::write(signalPipe[0], &byte, 1);
    errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {}

QuitSignals::~QuitSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (int number : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(number, &action, nullptr);
}

bool QuitSignals::Install() {
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return false;
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &QuitSignals::ReadSignal);
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    ::sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(number, &action, nullptr);
    return true;
}

void QuitSignals::ReadSignal() {
    // Drains every queued byte and emits once per signal; the loop ends when read finds the
    // non-blocking socket empty.
    unsigned char byte = 0;
    while (::read(signalPipe[1], &byte, 1) == 1) emit quitRequested(byte);
}
