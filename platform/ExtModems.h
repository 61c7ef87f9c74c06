// The handheld's external modems: the sub-keys of "ExtModems", kept in a
// small text file of sections
//   [Name]
//   DeviceType=1
//   FriendlyName=GSM Modem
//   Port=COM9:
// read from the file that RIVOMO_EXTMODEMS names, else "ExtModems" in the
// path base (platform/File.h). Missing file: no modems.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ExtModem {
    std::u16string key;
    std::uint32_t deviceType = 0;
    std::u16string friendlyName;
    std::u16string port;
};
std::vector<ExtModem> ReadExtModems();
// Parses the file's text (UTF-8); exposed for tests.
std::vector<ExtModem> ParseExtModems(std::string_view text);
