#include "platform/Text.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string narrow(reinterpret_cast<const char*>(data), size);
    (void)Text8ToDouble(narrow.c_str());
    (void)Text8ToLong(narrow.c_str());
    std::u16string wide = FromUtf8(narrow);
    (void)TextToDouble(wide.c_str());
    (void)ToUtf8(wide);
    char16_t slot[16];
    SlotCopy(slot, wide);
    // A format from outside reads the arguments it is given and nothing else:
    // an unterminated slot, allocated to the unit, is never read past its end.
    auto owner = std::make_unique<char16_t[][4]>(1);
    std::memcpy(owner[0], u"TWEG", sizeof owner[0]);
    auto port = std::make_unique<char[][3]>(1);
    std::memcpy(port[0], "COM", sizeof port[0]);
    (void)Format(RuntimeFormat(wide.c_str()), owner[0], 7, -1.5, port[0], std::int64_t{-9}, 2.5f, u'Z', 3);
    (void)FormatFits(slot, 16, RuntimeFormat(wide.c_str()), owner[0], 12);
    return 0;
}
