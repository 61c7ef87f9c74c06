// Station import files and measurement-file prefixes from anywhere: the
// tokenizer must keep every field inside its slot, and a list line must be
// formed from any record bytes.
#include "platform/Text.h"
#include "salt/SaltMeas.h"
#include "stations/MeasLines.h"
#include "stations/StationImport.h"

#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ImportTokenizer t;
    auto check = [](const ImportLine& l) {
        const STATION& s = l.station;
        if (SlotLen(s.owner) >= std::size(s.owner) || SlotLen(s.stationNumber) >= std::size(s.stationNumber) ||
            SlotLen(s.password) >= std::size(s.password) || s.flags != 0 || l.loggerType.size() > 255)
            __builtin_trap();
        (void)IsFerndat(l.loggerType);
    };
    for (char c : bytes)
        if (t.Feed(static_cast<unsigned char>(c))) check(t.Line());
    if (t.Finish()) check(t.Line());
    SALTMEAS m;
    std::memset(&m, 0, sizeof m);
    std::memcpy(&m, data, size < sizeof m ? size : sizeof m);
    MeasLineValues v;
    v.kind = m.kind;
    v.year = m.start.year, v.month = m.start.month, v.day = m.start.day;
    v.hour = m.start.hour, v.minute = m.start.minute;
    v.startLevel = m.startLevel, v.result = m.result, v.result2 = m.result2;
    STATION st;
    std::memset(&st, 0, sizeof st);
    // one line per input, list and key chosen by the record's last byte: all
    // eight per input would cost most of the time and find nothing more
    const unsigned pick = size > 0 ? data[size < sizeof m ? size - 1 : sizeof m - 1] : 0;
    (void)MeasLineText((pick & 4) ? MEASLIST_ALL_RESULTS : MEASLIST_OVERVIEW, static_cast<int>(pick % 4), v, st);
    return 0;
}
