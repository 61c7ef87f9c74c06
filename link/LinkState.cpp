#include "link/LinkState.h"

#include "link/Charset.h"
#include "platform/Text.h"
#include "stations/Devices.h"
#include "stations/Settings.h"

std::atomic<std::int32_t> g_LinkState{LINK_IDLE};
std::atomic<std::int32_t> g_RxIndex{0};
char16_t g_RxLine[kRxLineSize];
char16_t g_RxLastLine[kRxLineSize];
std::atomic<bool> g_RxLineCut{false};
std::atomic<std::uint32_t> g_hCommDlg{0};

namespace {

constexpr std::int32_t kKeep = -1;
constexpr char16_t kModemBox[] = u"Falsche Schnittstelle gewählt! Modem antwortet!";

struct Row {
    const char16_t* word;  // nullptr: any other line
    std::int32_t next;     // kKeep: state unchanged
    int code;
    LinkTarget to;
    const char16_t* box;
};

constexpr Row kConnected[] = {
    {u"login", LINK_DATA, WMU_START, LinkTarget::Foreground, nullptr},
    {u"ok", LINK_POLL, WMU_POLL, LinkTarget::Registered, nullptr},
    {u"Unbk", LINK_DATA, WMU_START, LinkTarget::Foreground, nullptr},
    {u"OK", LINK_IDLE, WMU_PHASE_END, LinkTarget::Foreground, kModemBox},
    {u"logoff", LINK_POLL, WMU_POLL, LinkTarget::Foreground, nullptr},
    {u"parmod", LINK_DATA, WMU_START, LinkTarget::Foreground, nullptr},
    {u"NO CARRIER", LINK_IDLE, WMU_PHASE_END, LinkTarget::Foreground, kModemBox},
    {nullptr, LINK_DATA, WMU_POLL, LinkTarget::Foreground, nullptr},
};

constexpr Row kPoll[] = {
    {u"login", LINK_DATA, WMU_START, LinkTarget::Foreground, nullptr},
    {u"Q\t", LINK_DATA, WMU_START, LinkTarget::Foreground, nullptr},
    {u"S\t", LINK_DATA, WMU_START, LinkTarget::Foreground, nullptr},
    {u"Unbk", LINK_DATA, WMU_START, LinkTarget::Foreground, nullptr},
#if !RIV_HANDHELD
    {u"OK", kKeep, WMU_POLL, LinkTarget::Foreground, nullptr},
#endif
    {u"ok", LINK_DATA, WMU_START, LinkTarget::Registered, nullptr},
    {u"NO CARRIER", LINK_IDLE, WMU_PHASE_END, LinkTarget::Foreground, u"Kein Empfang!"},
    {nullptr, LINK_DATA, WMU_START, LinkTarget::Foreground, nullptr},
};

// The rest of an over-long line is dropped up to its CR; ResetRxLine ends that too.
std::atomic<bool> s_DropRest{false};

// The line completed last was an "OK" that asked for another poll. An
// instrument answers that poll; an "OK" again is a modem answering every
// command, and the exchange ends as with a modem before the first poll.
std::atomic<bool> s_PollOk{false};
constexpr Row kModemWhilePolling = {u"OK", LINK_IDLE, WMU_PHASE_END, LinkTarget::Foreground, kModemBox};

bool BeginsWith(const char16_t* line, const char16_t* word) {
    for (; *word; ++line, ++word)
        if (*line != *word) return false;
    return true;
}

// The index as this thread may use it: another thread only ever stores 0,
// but no value it could store makes a write leave the buffer.
std::int32_t SafeIndex() {
    std::int32_t i = g_RxIndex.load(std::memory_order_relaxed);
    if (i < 0) return 0;
    return i > kRxMaxChars ? kRxMaxChars : i;
}

void StoreByte(std::uint8_t b) {
    if (s_DropRest.load(std::memory_order_relaxed)) return;
    std::int32_t i = SafeIndex();
    if (i >= kRxMaxChars) {
        s_DropRest.store(true, std::memory_order_relaxed);
        return;
    }
    g_RxLine[i] = b;
    g_RxIndex.store(i + 1, std::memory_order_relaxed);
}

// Terminates the line in g_RxLine, empties the index and marks whether the
// line was cut; returns its length.
std::int32_t TakeLine() {
    std::int32_t n = SafeIndex();
    g_RxLine[n] = 0;
    g_RxIndex.store(0, std::memory_order_relaxed);
    g_RxLineCut.store(s_DropRest.exchange(false, std::memory_order_relaxed));
    return n;
}

void ApplyRow(LinkHost& host, const Row& r) {
    if (r.next != kKeep) g_LinkState.store(r.next);
    if (r.box) host.Box(BoxOwner::Foreground, r.box, nullptr, true);
    host.Post(r.to, r.code);
}

template <std::size_t N>
const Row* MatchRow(const Row (&rows)[N], const char16_t* line) {
    for (const Row& r : rows)
        if (!r.word || BeginsWith(line, r.word)) return &r;
    return nullptr;
}

void CompleteEarly(LinkHost& host, std::int32_t state) {
    std::int32_t n = TakeLine();
    char16_t line[kRxLineSize];
    TextCopy(line, kRxLineSize, g_RxLine, static_cast<std::size_t>(n) + 1);
    host.ShowStatus(line);
    const Row* r = state == LINK_CONNECTED ? MatchRow(kConnected, line) : MatchRow(kPoll, line);
    const bool pollAgain = r && r->next == kKeep;  // "OK" while polling (desktop)
    if (pollAgain && s_PollOk.load(std::memory_order_relaxed)) r = &kModemWhilePolling;
    s_PollOk.store(pollAgain && r != &kModemWhilePolling, std::memory_order_relaxed);
    if (r) ApplyRow(host, *r);
}

void CompleteData(LinkHost& host, const char16_t* line) {
    if (BeginsWith(line, u"logoff")) {
        g_LinkState.store(LINK_IDLE);
        host.Box(BoxOwner::Foreground, u"Timeout!", nullptr, true);
        host.Post(LinkTarget::Foreground, WMU_PHASE_END);
    } else if (BeginsWith(line, u"ok")) {
        g_LinkState.store(LINK_PARAM);
        host.Post(LinkTarget::Registered, WMU_PHASE_END);
    } else if (BeginsWith(line, u"Unbk")) {
        // refused request during the data phase: nothing to do
    } else if (line[0] == u'Q' || line[0] == u'S') {
        host.Send(LinkTarget::Registered, WMU_DATA, nullptr);
    } else {
        const DeviceInfo* d = FindDevice(g_Settings.deviceType);  // outside the table: dropped
        BareLine bare = d ? d->bareLine : BareLine::Dropped;
        if (bare == BareLine::AsQLine) {
            // Bare velocity readings become "Q" lines with a fixed temperature;
            // built from the copy, never from the buffer into itself.
            char16_t q[kRxLineSize];
            FormatText(q, kRxLineSize, u"Q\t20.00\t%s\r", line);
            TextCopy(g_RxLine, kRxLineSize, q);
            host.Send(LinkTarget::Registered, WMU_DATA, nullptr);
        } else if (bare == BareLine::PassedOn) {
            host.Send(LinkTarget::Registered, WMU_DATA, nullptr);
        }
    }
}

void CompleteParam(LinkHost& host) {
    if (BeginsWith(g_RxLastLine, u"logoff")) {
        g_LinkState.store(LINK_DONE);
        host.Post(LinkTarget::Foreground, WMU_POLL);
    } else if (BeginsWith(g_RxLastLine, u"Unbk")) {
        g_LinkState.store(LINK_DONE);
        std::u16string text = Format(u"Parametrierung abgebrochen:%s", g_RxLastLine);
        host.Box(BoxOwner::Foreground, text.c_str(), nullptr, true);
        host.Post(LinkTarget::Foreground, WMU_PHASE_END);
    } else {
        DeviceToHostChars(g_RxLastLine);
        host.Send(LinkTarget::Foreground, WMU_PARAM_REPLY, g_RxLastLine);
    }
}

void CompleteLate(LinkHost& host, std::int32_t state) {
    std::int32_t n = TakeLine();
    s_PollOk.store(false, std::memory_order_relaxed);
    TextCopy(g_RxLastLine, kRxLineSize, g_RxLine, static_cast<std::size_t>(n) + 1);
    g_RxLine[n] = u'\r';
    g_RxLine[n + 1] = 0;
    if (state == LINK_PARAM) {
        host.ShowStatus(g_RxLastLine);
        CompleteParam(host);
    } else {
        char16_t line[kRxLineSize];
        TextCopy(line, kRxLineSize, g_RxLastLine, kRxLineSize);
        CompleteData(host, line);
    }
}

}  // namespace

void LinkFeedByte(LinkHost& host, std::uint8_t b) {
    std::int32_t state = g_LinkState.load();
    switch (state) {
        case LINK_CONNECTED:
        case LINK_POLL:
            if (b == 0x00 || b == 0x0A) return;
            if (b == 0x0D)
                CompleteEarly(host, state);
            else
                StoreByte(b);
            return;
        case LINK_DATA:
        case LINK_PARAM:
            if (b == 0x00 || b == 0x0A) return;
            if (b == 0x04)
                host.Post(LinkTarget::Foreground, WMU_PHASE_END);
            else if (b == 0x0D)
                CompleteLate(host, state);
            else
                StoreByte(b);
            return;
        default:
            return;  // no exchange: dropped, a partial line stays
    }
}

void ResetRxLine(int /*hComm*/) {
    s_DropRest.store(false, std::memory_order_relaxed);
    g_RxIndex.store(0, std::memory_order_relaxed);
}

void LinkResetForTest() {
    g_LinkState.store(LINK_IDLE);
    g_RxIndex.store(0);
    g_hCommDlg.store(0);
    s_DropRest.store(false);
    g_RxLineCut.store(false);
    s_PollOk.store(false);
    for (auto& c : g_RxLine) c = 0;
    for (auto& c : g_RxLastLine) c = 0;
}
