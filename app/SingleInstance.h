#pragma once
// One running program per user. The first start holds a lock file and listens on a local
// socket, both in a private folder of the user; a later start finds the lock taken, hands
// its folder argument to the first over the socket and ends.
//
// The socket accepts only connections from processes of the same user (checked with the
// peer's credentials), and a later start only talks to a first instance of the same user.
#include <QByteArray>
#include <QObject>
#include <string>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,       // this process holds the lock: it is the program's instance
        Another,     // another process holds it
        Unavailable  // the lock file cannot be used (the caller runs without the check)
    };

    // folder: a private folder (mode 0700) of the user, which holds "lock" and "socket".
    explicit SingleInstance(std::string folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock without waiting. The lock is held until Close or destruction.
    Claim ClaimInstance(std::string* error = nullptr);
    // The first instance starts listening (a socket left behind by a crash is replaced).
    bool Listen(std::string* error = nullptr);
    // Another instance runs: asks it to come to the front and open folder (may be empty),
    // and waits up to timeoutMs for its answer. True when it answered.
    bool HandOver(const QByteArray& folder, int timeoutMs, std::string* error = nullptr);
    // Stops listening and releases the lock.
    void Close();

    std::string SocketPath() const;
    bool IsListening() const;

signals:
    // A later start asked this instance to come to the front; folder is its folder argument
    // (empty when it had none).
    void secondStart(const QByteArray& folder);

private:
    void AcceptPending();
    void ReadRequest(QLocalSocket* socket);

    std::string folder_;
    int lockFd_ = -1;
    QLocalServer* server_ = nullptr;
};
