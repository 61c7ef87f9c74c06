#include "platform/Text.h"

#include <cstdint>
#include <cstring>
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
    return 0;
}
