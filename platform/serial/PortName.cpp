/*
 * Turns a port name into a host device path: a COM name takes its environment variable or falls
 * back to a ttyS path, while another name must equal a listed modem port and has no fallback. An
 * empty string means that nothing may be opened.
 */
#include "platform/serial/PortName.h"

#include "platform/Text.h"

#include <cstdlib>

namespace {

// "COM1:" .. "COM8:" (upper case, as the port list writes them): 1..8, else 0.
int ComNumber(std::u16string_view name) {
    if (name.size() != 5 || !name.starts_with(u"COM") || name[4] != u':') return 0;
    if (name[3] < u'1' || name[3] > u'8') return 0;
    return name[3] - u'0';
}

// Letters and digits before the colon: the name of an environment variable part.
bool IsPlainPortName(std::u16string_view name) {
    if (name.size() < 2 || name.back() != u':') return false;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        char16_t c = name[i];
        bool ok = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (!ok) return false;
    }
    return true;
}

std::string FromEnvironment(std::u16string_view stem) {
    std::string var = "RIVORA_" + ToUtf8(stem);
    const char* v = std::getenv(var.c_str());
    return v ? std::string(v) : std::string();
}

}  // namespace

std::string PortHostDevice(std::u16string_view portName, const std::vector<std::u16string>& modemPorts) {
    if (int n = ComNumber(portName)) {
        // Dropping the colon makes "COM3:" look up RIVORA_COM3. An unset and an empty variable
        // look the same here, and both lead to the fallback, /dev/ttyS2.
        std::string dev = FromEnvironment(portName.substr(0, 4));
        if (!dev.empty()) return dev;
        return "/dev/ttyS" + std::to_string(n - 1);
    }
    for (const std::u16string& modem : modemPorts) {
        if (modem == portName && IsPlainPortName(portName))
            return FromEnvironment(portName.substr(0, portName.size() - 1));
    }
    return {};
}
