#include "link/LinkPort.h"

#include "platform/Build.h"
#include "platform/Text.h"
#include "stations/Devices.h"
#include "stations/Settings.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

std::atomic<int> g_hComm{-1};

namespace {

class NullHost : public LinkHost {
public:
    void Post(LinkTarget, int) override {}
    void Send(LinkTarget, int, const char16_t*) override {}
    void ShowStatus(const char16_t*) override {}
    void Box(BoxOwner, const char16_t*, const char16_t*, bool) override {}
};

NullHost s_NullHost;
std::atomic<LinkHost*> s_Host{&s_NullHost};

// The open port as the UI thread holds it; touched by the UI thread only.
std::shared_ptr<SerialPort> s_Port;

std::mutex s_ReaderMutex;
std::condition_variable s_ReaderEnded;
int s_Readers = 0;
int s_ReaderPeak = 0;

// How long an open waits for the reader of a port closed just before.
constexpr unsigned kReaderEndWaitMs = 3000;

void ReaderStarts() {
    std::lock_guard<std::mutex> l(s_ReaderMutex);
    if (++s_Readers > s_ReaderPeak) s_ReaderPeak = s_Readers;
}

// Notifies under the lock: once a waiter sees the count drop, the reader
// touches nothing shared any more (at program end the waiter may be the
// last thing before the statics go).
void ReaderEnds() {
    std::lock_guard<std::mutex> l(s_ReaderMutex);
    --s_Readers;
    s_ReaderEnded.notify_all();
}

// A port that vanished keeps its last reference here until the UI thread
// opens or closes again, so a send in flight never writes to a reused number.
void ReleaseStalePort() {
    if (g_hComm.load() == -1) s_Port.reset();
}

// At program end a reader may still be on its way out; static objects it
// uses must outlive it. The kit no longer waits for it after its shutdown.
void EndReaderAtExit() {
    if (g_hComm.load() != -1) {
        std::shared_ptr<SerialPort> port = std::move(s_Port);
        g_hComm = -1;
        if (port) port->Wake();
    }
    std::unique_lock<std::mutex> l(s_ReaderMutex);
    s_ReaderEnded.wait_for(l, std::chrono::seconds(2), [] { return s_Readers == 0; });
}

}  // namespace

void SetLinkHost(LinkHost* host) { s_Host.store(host ? host : &s_NullHost); }
LinkHost& CurrentLinkHost() { return *s_Host.load(); }

// Settings of the port that termios cannot express, kept here in one place:
// no DSR flow control or sensitivity, no error-character replacement, no
// null stripping and no abort on error hold for termios raw mode anyway; the
// XON/XOFF thresholds (128), "transmission continues or stops after an XOFF
// was sent", and DTR/RTS handshake modes other than CRTSCTS have no
// equivalent. CTS output flow with RTS control off (GX7N, desktop) maps to
// CRTSCTS. The XON and XOFF characters stay as the driver has them.
SerialLine LineSettingsFor(int deviceType) {
    const DeviceLine& line = LineOf(DeviceOr(deviceType, DEV_RX5));  // any other type runs as the RX-5
    switch (line.handshake) {
        case Handshake::RtsCts: return {line.baud, SerialFlow::RtsCts};
        case Handshake::XonXoff: return {line.baud, SerialFlow::XonXoff};
        case Handshake::None: break;
    }
    return {line.baud, SerialFlow::None};
}

SerialTimeouts LinkTimeouts() {
    if (kHandheld) return {10, 0, 0, 10, 1000};
    return {10, 1, 10, 10, 1000};
}

int OpenPort(const char16_t* portName, int deviceType) {
    LinkHost& host = CurrentLinkHost();
    // The port is exclusive: a second open fails and leaves the open one as it is.
    if (g_hComm.load() != -1) {
        host.Box(BoxOwner::MainWindow, u"Kann Comm-Port nicht öffnen", u"Fehler", false);
        return 0;
    }
    // Two readers never run: the reader of a port closed just before must
    // have left, and it may be waiting for the UI thread to handle a send.
    if (!WaitForReaderEnd(kReaderEndWaitMs)) {
        host.Box(BoxOwner::MainWindow, u"Kann Comm-Port nicht öffnen", u"Fehler", false);
        return 0;
    }
    s_Port.reset();
    std::shared_ptr<SerialPort> port = SerialPort::Open(portName ? portName : u"");
    if (!port) {
        host.Box(BoxOwner::MainWindow, u"Kann Comm-Port nicht öffnen", u"Fehler", false);
        return 0;
    }
    g_hComm = port->Fd();
    if (!port->Configure(LineSettingsFor(deviceType))) {
        g_hComm = -1;
        host.Box(BoxOwner::MainWindow, u"Unable to configure the serial port", u"Error", true);
        return 0;
    }
    if (!port->SetTimeouts(LinkTimeouts())) {
        g_hComm = -1;
        host.Box(BoxOwner::MainWindow, u"Unable to set the time-out parameters", u"Error", true);
        return 0;
    }
    if (!kHandheld) ResetRxLine(port->Fd());
    port->SetDtr(true);
    port->SetRts(true);
    s_Port = port;
    [[maybe_unused]] static const bool atExit = std::atexit(EndReaderAtExit) == 0;
    ReaderStarts();
    try {
        std::thread(CommReadThread, port).detach();
    } catch (const std::system_error&) {
        ReaderEnds();
        g_hComm = -1;
        s_Port.reset();
        host.Box(kHandheld ? BoxOwner::MainWindow : BoxOwner::ActiveWindow, u"Unable to create the read thread",
                 u"Error", true);
        return 0;
    }
    return 1;
}

int ClosePort(int h) {
    if (h == -1) {
        ReleaseStalePort();
        return 0;
    }
    std::shared_ptr<SerialPort> port = std::move(s_Port);
    if (port) {
        // A command written just before ("Stop\r", "logoff\r") leaves first.
        if (!kHandheld) port->Drain(200);
        port->SetDtr(false);
    }
    // The reader finds -1 on waking and closes the port itself: closing a
    // descriptor under a blocked poll would not wake it, and its number
    // could be handed to the next file opened.
    g_hComm = -1;
    if (port) port->Wake();
    return port ? 1 : 0;
}

void WriteCommString(const char16_t* command) {
    if (!command || g_hComm.load() == -1 || !s_Port) return;
    std::size_t n = TextLen(command);
    if (kHandheld) {
        for (std::size_t i = 0; i < n; ++i) WriteCommByte(command[i] & 0xFF);
        return;
    }
    std::string bytes;
    bytes.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        bytes.push_back(static_cast<char>(command[i] & 0xFF));
        bytes.push_back(static_cast<char>(command[i] >> 8));
    }
    s_Port->Write(bytes.data(), bytes.size());
}

int WriteCommByte(int byte) {
    if (g_hComm.load() == -1 || !s_Port) return -EBADF;
    std::uint8_t b = static_cast<std::uint8_t>(byte & 0xFF);
    errno = 0;
    if (s_Port->Write(&b, 1) == 1) return 1;
    return errno ? -errno : -EIO;
}

void FlushPort(int h) {
    if (h != -1 && h == g_hComm.load() && s_Port) s_Port->Flush(true, true);
}

int CommReadThread(std::shared_ptr<SerialPort> port) {
    const int fd = port->Fd();
    // Takes the bytes that are there, one at a time; a close in between ends
    // the burst. Returns false when the device went away.
    auto takeBurst = [&] {
        while (g_hComm.load() == fd) {
            std::uint8_t b;
            int r = port->ReadByte(&b);
            if (r == 0) return true;
            if (r < 0) return false;
            LinkFeedByte(CurrentLinkHost(), b);
        }
        return true;
    };
    bool gone = false;
    while (!gone && g_hComm.load() == fd) {
        switch (port->WaitForInput()) {
            case SerialPort::Wait::Woken: break;
            case SerialPort::Wait::Readable: gone = !takeBurst(); break;
            case SerialPort::Wait::Gone:
                takeBurst();  // what arrived before the hang-up still counts
                gone = true;
                break;
        }
    }
    if (gone) {
        // The device vanished (unplugged, hung up, read error) while still
        // open: give up the port and end the exchange as a failed link.
        int expected = fd;
        if (g_hComm.compare_exchange_strong(expected, -1)) {
            g_LinkState = LINK_IDLE;
            LinkHost& host = CurrentLinkHost();
            host.Box(BoxOwner::Foreground, kPortLostText, nullptr, true);
            host.Post(LinkTarget::Foreground, WMU_PHASE_END);
        }
    }
    port.reset();
    ReaderEnds();
    return 0;
}

int LinkReaderCount() {
    std::lock_guard<std::mutex> l(s_ReaderMutex);
    return s_Readers;
}

int LinkReaderPeak() {
    std::lock_guard<std::mutex> l(s_ReaderMutex);
    return s_ReaderPeak;
}

bool WaitForReaderEnd(unsigned ms) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        {
            std::unique_lock<std::mutex> l(s_ReaderMutex);
            if (s_Readers == 0) return true;
            if (Clock::now() >= deadline) return false;
            s_ReaderEnded.wait_for(l, std::chrono::milliseconds(5));
            if (s_Readers == 0) return true;
        }
        CurrentLinkHost().ServeSends();
    }
}
