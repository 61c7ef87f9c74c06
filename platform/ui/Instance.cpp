// Single-instance lock with the run-flag socket and the input panel state.
#include "platform/ui/Instance.h"

#include "platform/ui/KitInternal.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps one instance per user and name with an flock on a file, and lets a later process reach the
// first over a local socket. TakeInstanceLock gets the lock before it touches the socket, then
// listens; each connection made by SignalFirstInstance becomes a posted message to the top-level
// windows. The lock descriptor and the server are process-wide state that ReleaseInstanceLock
// clears together.
int g_lockFd = -1;
QLocalServer* g_server = nullptr;
std::atomic<bool> g_inputPanel{false};

std::string RuntimeFolder() {
    if (const char* d = std::getenv("XDG_RUNTIME_DIR"); d && *d) return d;
    std::string t = "/tmp/rivora-" + std::to_string(getuid());
    mkdir(t.c_str(), 0700);
    return t;
}

// Everything but ASCII letters, digits, underscore and hyphen becomes an underscore, so "My App/2"
// gives "My_App_2" and no slash can lead into another folder.
std::string SafeName(std::u16string_view name) {
    std::string out;
    for (char16_t c : name) {
        bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
        out += ok ? static_cast<char>(c) : '_';
    }
    return out.empty() ? std::string("instance") : out;
}

std::string SocketPath(std::u16string_view name) { return RuntimeFolder() + "/" + SafeName(name) + ".sock"; }

}  // namespace

InstanceLock TakeInstanceLock(std::u16string_view name, unsigned runFlagMsg) {
    std::string path = RuntimeFolder() + "/" + SafeName(name) + ".lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return InstanceLock::Failed;
    // LOCK_NB returns at once instead of waiting for the holder. The lock belongs to this open of
    // the file, so a second take of the same name within one process is Busy too.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return errno == EWOULDBLOCK ? InstanceLock::Busy : InstanceLock::Failed;
    }
    // Only now is an earlier lock of this process dropped; a failed attempt leaves it and its
    // listener working.
    ReleaseInstanceLock();
    g_lockFd = fd;  // held until the process ends
    // the lock is ours, so a socket left by a crashed run is stale
    QString sock = QString::fromStdString(SocketPath(name));
    QLocalServer::removeServer(sock);
    g_server = new QLocalServer;
    g_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (g_server->listen(sock)) {
        QObject::connect(g_server, &QLocalServer::newConnection, g_server, [runFlagMsg] {
            while (QLocalSocket* s = g_server->nextPendingConnection()) {
                QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                // The connection itself is the signal: the bytes sent are not read.
                s->disconnectFromServer();
                for (Window w : kit::AllWindows()) {
                    // AllWindows gives a copy of the ids, so each one is looked up again before
                    // use.
                    kit::WinRec* r = kit::Find(w);
                    if (r && r->kind == kit::Kind::TopWindow) PostMsg(w, runFlagMsg, 0, 0);
                }
            }
        });
    }
    return InstanceLock::Acquired;
}

bool SignalFirstInstance(std::u16string_view name) {
    QLocalSocket s;
    s.connectToServer(QString::fromStdString(SocketPath(name)));
    // Without a listener this fails and the caller gets false.
    if (!s.waitForConnected(1000)) return false;
    s.write("run\n", 4);
    s.waitForBytesWritten(1000);
    s.disconnectFromServer();
    return true;
}

void ReleaseInstanceLock() {
    if (g_server) {
        g_server->close();
        delete g_server;
        g_server = nullptr;
    }
    if (g_lockFd >= 0) {
        close(g_lockFd);
        g_lockFd = -1;
    }
}

void ShowInputPanel(bool show) { g_inputPanel = show; }
bool InputPanelShown() { return g_inputPanel; }
