// Bytes in, states and notifications out: the machine must never write past
// its buffers, leave the known states or hand over an unterminated line.
#include "link/LinkState.h"
#include "stations/Settings.h"

#include <cstdlib>

namespace {

bool Terminated(const char16_t* s) {
    for (std::size_t i = 0; i < kRxLineSize; ++i)
        if (s[i] == 0) return true;
    return false;
}

class CheckingHost : public LinkHost {
public:
    void Post(LinkTarget, int code) override { Check(code); }
    void Send(LinkTarget, int code, const char16_t* lParam) override {
        Check(code);
        if (!Terminated(g_RxLine) || !Terminated(g_RxLastLine)) std::abort();
        if (code == WMU_PARAM_REPLY && lParam != g_RxLastLine) std::abort();
    }
    void ShowStatus(const char16_t* text) override {
        if (!Terminated(text)) std::abort();
    }
    void Box(BoxOwner, const char16_t* text, const char16_t*, bool) override {
        if (!text || !*text) std::abort();
    }

private:
    static void Check(int code) {
        if (code != WMU_POLL && code != WMU_START && code != WMU_PHASE_END && code != WMU_DATA &&
            code != WMU_PARAM_REPLY)
            std::abort();
    }
};

const std::int32_t kStates[] = {LINK_IDLE, LINK_CONNECTED, LINK_POLL, LINK_DATA, LINK_PARAM, LINK_DONE};

}  // namespace

// First byte: device type; second: start state. After that, a byte 0xFE
// followed by k sets state k (as a dialog would) and 0xFD resets the line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LinkResetForTest();
    if (size < 2) return 0;
    g_Settings.deviceType = data[0] % 5;
    g_LinkState = kStates[data[1] % 6];
    CheckingHost host;
    for (std::size_t i = 2; i < size; ++i) {
        if (data[i] == 0xFE && i + 1 < size) {
            g_LinkState = kStates[data[++i] % 6];
            continue;
        }
        if (data[i] == 0xFD) {
            ResetRxLine(-1);
            continue;
        }
        LinkFeedByte(host, data[i]);
        std::int32_t s = g_LinkState;
        if (s != LINK_IDLE && s != LINK_CONNECTED && s != LINK_POLL && s != LINK_DATA && s != LINK_PARAM &&
            s != LINK_DONE)
            std::abort();
        if (g_RxIndex < 0 || g_RxIndex > kRxMaxChars) std::abort();
    }
    return 0;
}
