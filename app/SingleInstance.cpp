/*
 * Lets the first start of the program own a lock file and a local socket in its folder, so a later
 * start can hand it a folder and end. ClaimInstance takes an exclusive flock on "lock". The holder
 * then calls Listen, which needs that lock, and serves requests through AcceptPending and
 * ReadRequest, emitting secondStart with each folder. A start that finds the lock taken calls
 * HandOver, which connects, sends the framed request and waits for the answer. Close, also run by
 * the destructor, stops the server and releases the lock.
 */
#include "SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVariant>
#include <cerrno>
#include <cstring>

#include "platform/AppFolders.h"

namespace {

// A request is the magic, the folder's length (4 bytes, big-endian) and the folder's bytes;
// the answer is kAnswer.
constexpr char kMagic[] = "FOLVANE1";
constexpr int kMagicSize = 8;
constexpr int kHeaderSize = kMagicSize + 4;
constexpr char kAnswer[] = "OK\n";
constexpr int kAnswerSize = 3;
// Caps the length field at 64 KiB on both the sending and the receiving side.
constexpr quint32 kMaxFolderBytes = 64 * 1024;
constexpr int kRequestTimeoutMs = 2000;

// SO_PEERCRED gives the uid of the process at the other end; a descriptor below zero fails the
// check without a call.
bool PeerIsSameUser(qintptr descriptor) {
    ucred credentials {};
    socklen_t size = sizeof credentials;
    return descriptor >= 0 &&
           ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::getuid();
}

QByteArray MakeRequest(const QByteArray& folder) {
    QByteArray request(kMagic, kMagicSize);
    const quint32 size = static_cast<quint32>(folder.size());
    // Writes the length most significant byte first: a 4-byte folder gives 00 00 00 04 after the
    // magic.
    for (int shift = 24; shift >= 0; shift -= 8) request.append(static_cast<char>((size >> shift) & 0xFF));
    return request + folder;
}

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

SingleInstance::SingleInstance(std::string folder, QObject* parent) : QObject(parent), folder_(std::move(folder)) {}

SingleInstance::~SingleInstance() { Close(); }

std::string SingleInstance::SocketPath() const { return appfolders::JoinPath(folder_, "socket"); }

bool SingleInstance::IsListening() const { return server_ && server_->isListening(); }

SingleInstance::Claim SingleInstance::ClaimInstance(std::string* error) {
    // An instance that already holds the lock answers First again without reopening the file.
    if (lockFd_ >= 0) return Claim::First;
    const std::string path = appfolders::JoinPath(folder_, "lock");
    // O_NOFOLLOW refuses a link at the lock path, and 0600 limits a newly made file to its owner.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetError(error, "cannot open " + path + ": " + std::strerror(errno));
        return Claim::Unavailable;
    }
    // LOCK_NB makes the call fail at once instead of waiting while another process holds the lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(fd);
        // EWOULDBLOCK means another process holds the lock; any other error leaves the claim
        // Unavailable.
        if (reason == EWOULDBLOCK) return Claim::Another;
        SetError(error, "cannot lock " + path + ": " + std::strerror(reason));
        return Claim::Unavailable;
    }
    // The descriptor stays open, because closing it releases the lock.
    lockFd_ = fd;
    return Claim::First;
}

bool SingleInstance::Listen(std::string* error) {
    if (lockFd_ < 0) {
        SetError(error, "the instance lock is not held");
        return false;
    }
    if (IsListening()) return true;
    const QString path = QString::fromLocal8Bit(SocketPath().c_str());
    // Holding the lock means no other instance listens: a socket file here is a leftover.
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    if (!server_->listen(path)) {
        SetError(error, "cannot listen on " + SocketPath() + ": " + server_->errorString().toStdString());
        delete server_;
        server_ = nullptr;
        return false;
    }
    ::chmod(SocketPath().c_str(), 0600);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::AcceptPending);
    return true;
}

void SingleInstance::AcceptPending() {
    while (server_ && server_->hasPendingConnections()) {
        QLocalSocket* socket = server_->nextPendingConnection();
        // Peers of another user are dropped before any byte is read.
        if (!PeerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A request may arrive in pieces, and each readyRead calls ReadRequest again until it is
        // complete.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A peer that connects and says nothing is dropped.
        QPointer<QLocalSocket> guard(socket);
        QTimer::singleShot(kRequestTimeoutMs, this, [guard] {
            if (guard) guard->abort();
        });
        // Bytes that arrived with the connection may raise no later readyRead, so the request is
        // tried once right away.
        ReadRequest(socket);
    }
}

void SingleInstance::ReadRequest(QLocalSocket* socket) {
    // "answered" keeps a late readyRead from handling the same socket twice; with fewer than 12
    // bytes, nothing is consumed yet.
    if (socket->property("answered").toBool() || socket->bytesAvailable() < kHeaderSize) return;
    // peek leaves the header in the buffer, so a partial request is parsed again from the start on
    // the next call.
    const QByteArray header = socket->peek(kHeaderSize);
    if (header.left(kMagicSize) != QByteArray(kMagic, kMagicSize)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    quint32 size = 0;
    // Big-endian decode: the bytes 00 00 01 00 give 256.
    for (int i = kMagicSize; i < kHeaderSize; ++i) size = (size << 8) | static_cast<unsigned char>(header[i]);
    if (size > kMaxFolderBytes) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Waits until the whole folder has arrived before consuming anything.
    if (socket->bytesAvailable() < kHeaderSize + static_cast<qint64>(size)) return;
    socket->read(kHeaderSize);
    const QByteArray folder = socket->read(size);
    socket->setProperty("answered", true);
    socket->write(kAnswer, kAnswerSize);
    socket->flush();
    // After the answer this side closes the connection, and its disconnected signal deletes the
    // socket.
    socket->disconnectFromServer();
    emit secondStart(folder);
}

bool SingleInstance::HandOver(const QByteArray& folder, int timeoutMs, std::string* error) {
    if (static_cast<quint32>(folder.size()) > kMaxFolderBytes) {
        SetError(error, "folder argument too long");
        return false;
    }
    const QString path = QString::fromLocal8Bit(SocketPath().c_str());
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The first instance may hold the lock but not listen yet: try again until the deadline.
    for (;;) {
        // Each try waits up to 200 ms, then pauses 50 ms, so a listener that appears before the
        // deadline is still reached.
        socket.connectToServer(path);
        if (socket.waitForConnected(200)) break;
        socket.abort();
        if (deadline.hasExpired()) {
            SetError(error, "no answer on " + SocketPath());
            return false;
        }
        QThread::msleep(50);
    }
    // Checked before the folder is sent, so the folder never goes to another user's process.
    if (!PeerIsSameUser(socket.socketDescriptor())) {
        SetError(error, "the socket belongs to another user");
        return false;
    }
    socket.write(MakeRequest(folder));
    socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
    QByteArray answer;
    // The answer may arrive in pieces; reading stops at three bytes, at the deadline, or when a
    // wait for more data fails.
    while (answer.size() < kAnswerSize && !deadline.hasExpired()) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        answer += socket.readAll();
    }
    answer += socket.readAll();
    // Anything that does not start with kAnswer, including no bytes at all, counts as no answer.
    if (!answer.startsWith(QByteArray(kAnswer, kAnswerSize))) {
        SetError(error, "the running instance did not answer");
        return false;
    }
    return true;
}

void SingleInstance::Close() {
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    if (lockFd_ >= 0) {
        ::close(lockFd_);  // releases the lock
        lockFd_ = -1;
    }
}
