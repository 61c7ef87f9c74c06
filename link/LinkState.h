// The link state shared by the instrument dialogs and the reader thread, and
// the reply state machine that the reader feeds one received byte at a time.
// Nothing here knows the port or the UI kit: notifications and message boxes
// leave through LinkHost, so the machine runs on recorded byte streams too.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// g_LinkState values. Any other value behaves as LINK_IDLE.
enum : std::int32_t {
    LINK_IDLE = 0,
    LINK_CONNECTED = 3,
    LINK_POLL = 4,
    LINK_DATA = 5,
    LINK_PARAM = 8,
    LINK_DONE = 10001,
};

// Codes in wParam of the WM_USER notifications.
enum : int {
    WMU_POLL = 10001,
    WMU_START = 10002,
    WMU_PHASE_END = 10003,
    WMU_DATA = 10004,
    WMU_PARAM_REPLY = 10008,
};

// Timer ids the instrument dialogs arm on their own windows.
enum : int {
    TIMER_POLL = 10001,
    TIMER_NO_REPLY = 10006,
};

// Control of the foreground window that shows each completed reply line.
constexpr int kLinkStatusControl = 1032;

constexpr std::size_t kRxLineSize = 256;
// Longest line kept: the 8-character "Q\t20.00\t" prefix, the CR and the
// terminator must still fit when the line is delivered.
constexpr std::int32_t kRxMaxChars = static_cast<std::int32_t>(kRxLineSize) - 8 - 1 - 1;

// Shared with the UI thread without a lock; each counter is one aligned
// 32-bit store.
extern std::atomic<std::int32_t> g_LinkState;
extern std::atomic<std::int32_t> g_RxIndex;
extern char16_t g_RxLine[kRxLineSize];
extern char16_t g_RxLastLine[kRxLineSize];
// True while the line completed last lost characters past the buffer: such
// a line is no reading and no reply, and its receivers ignore it.
extern std::atomic<bool> g_RxLineCut;
// The dialog that receives the data notifications and the "ok" replies: a
// Window of the UI kit (0: none). Nothing clears it.
extern std::atomic<std::uint32_t> g_hCommDlg;

enum class LinkTarget { Foreground, Registered };
enum class BoxOwner { Foreground, MainWindow, ActiveWindow };

// What the link needs of the window system. The reader thread calls it.
class LinkHost {
public:
    virtual ~LinkHost() = default;
    // WM_USER with code to the target, without waiting. The registered
    // target is g_hCommDlg at the time of the call.
    virtual void Post(LinkTarget target, int code) = 0;
    // WM_USER with code and lParam, returning once the receiver handled it.
    virtual void Send(LinkTarget target, int code, const char16_t* lParam) = 0;
    // Text of control kLinkStatusControl of the foreground window, when it has one.
    virtual void ShowStatus(const char16_t* text) = 0;
    // Modal box with an OK button; caption nullptr means the platform's
    // default caption. Returns when the user closed it.
    virtual void Box(BoxOwner owner, const char16_t* text, const char16_t* caption, bool errorIcon) = 0;
    // UI thread, while it waits on the reader: handle the synchronous sends
    // pending from worker threads, so a reader inside a send can finish.
    virtual void ServeSends() {}
};

// One received byte through the machine, in the current g_LinkState.
void LinkFeedByte(LinkHost& host, std::uint8_t b);
inline void LinkFeed(LinkHost& host, const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < n; ++i) LinkFeedByte(host, p[i]);
}

// Discards a partly received line. The handle is not used.
void ResetRxLine(int hComm);

// Back to the start-up state (LINK_IDLE, empty buffers); for tests and tools.
void LinkResetForTest();
