/*
 * Builds the instrument's command strings, each closed by a CR, and leaves the sending to callers,
 * who pass them to WriteCommString. Fixed texts run through HostToDeviceChars where the protocol
 * wants it. Texts with user data skip that step; their fields are blanked by CommandFieldText
 * before they go between the slashes.
 */
#include "link/Commands.h"

#include "link/Charset.h"
#include "platform/Text.h"

#include <cmath>

namespace {

std::u16string Converted(std::u16string s) {
    HostToDeviceChars(s.data());
    return s;
}

std::u16string Fixed(const char16_t* text, bool convert) {
    std::u16string s(text);
    return convert ? Converted(std::move(s)) : s;
}

// A stored divisor that cannot divide counts as the one for 0.01 %,
// as the settings dialog stores unusable entries.
double Percent(float divisor) {
    // The negated comparison catches NaN along with zero and negative values. A stored 2000 gives
    // 100 / 2000 = 0.05.
    if (!(divisor > 0.0f) || !std::isfinite(divisor)) divisor = 10000.0f;
    return 100.0 / static_cast<double>(divisor);
}

}  // namespace

std::u16string CommandFieldText(std::u16string_view text) {
    std::u16string out(text);
    // One blank per character keeps the length: "A/B" becomes "A B".
    for (char16_t& c : out)
        // Beyond 0xFF the handheld would send only the low byte, which may
        // well be a CR or a "/".
        if (c < 0x20 || c == 0x7F || c == u'/' || c > 0xFF) c = u' ';
    return out;
}

std::u16string CmdSendVData(bool convert) { return Fixed(u"Send/VData/1\r", convert); }
std::u16string CmdStop(bool convert) { return Fixed(u"Stop\r", convert); }
std::u16string CmdContactCurrent(unsigned current) { return Converted(Format(u"PPar/P/1/1/%u\r", current)); }
std::u16string CmdPulsePreset(unsigned preset) { return Converted(Format(u"PPar/V/%u/0\r", preset)); }
std::u16string CmdVx5Poll() { return Fixed(u"PPar/V/1/0\r", true); }
std::u16string CmdFreigabe() { return u"Freigabe\r"; }
std::u16string CmdPowerOff() { return u"PowerOff\r"; }
std::u16string CmdGoPar() { return Fixed(u"GoPar\r", true); }
std::u16string CmdAt() { return u"at\r"; }
std::u16string CmdOk() { return u"ok\r"; }
std::u16string CmdLogoff() { return u"logoff\r"; }

std::u16string CmdParameters(const SETTINGS& s, int stationCount) {
    int i = s.saltIndex;
    // The index must be in range before it reaches the array; the first salt stands in for a bad
    // one.
    if (i < 0 || i >= kSaltCount) i = 0;
    const SALT& salt = s.salts[i];
    std::u16string name = CommandFieldText(SlotView(salt.name));
    return Format(u"PPar/L/1/0/%s/%0.3f/%d/0/%0.2f/%0.2f/%u/%u/%u/%u\r", name.c_str(),
                  salt.factor, stationCount, Percent(s.startStability),
                  Percent(s.endStability), static_cast<unsigned>(s.startCount),
                  static_cast<unsigned>(s.endCount), static_cast<unsigned>(s.leadIn),
                  static_cast<unsigned>(s.runOut));
}

std::u16string CmdDateTime(unsigned day, unsigned month, unsigned year, unsigned hour, unsigned minute,
                           unsigned second) {
    // Numbers are padded but not checked: 5, 3, 2024, 9, 7, 3 gives
    // "PDaz/Z/05.03.2024/09:07:03\r", and a year passed as 24 goes out as 0024.
    return Format(u"PDaz/Z/%02u.%02u.%04u/%02u:%02u:%02u\r", day, month, year, hour, minute, second);
}

std::u16string CmdStation(unsigned slot, std::u16string_view owner, std::u16string_view number,
                          std::u16string_view name) {
    // The cleaned copies are temporaries that live until this whole expression ends, so their
    // c_str() pointers hold while Format reads them.
    return Format(u"PPar/S/%u/0/%s/%s/%s/0\r", slot, CommandFieldText(owner).c_str(),
                  CommandFieldText(number).c_str(), CommandFieldText(name).c_str());
}
