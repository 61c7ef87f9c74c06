// Any bytes as a measurement file: read, compute and write again without
// reading or writing outside the records.
#include "currentmeter/FluegelMeas.h"
#include "currentmeter/PointDepths.h"
#include "currentmeter/Section.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FLUEGELMEAS m;
    std::vector<VERTICAL> verticals;
    ParseFluegelMeas({data, size}, m, verticals);
    if (verticals.size() > kProfilePoints || m.version < kFluegelMeasVersion) std::abort();
    SilentAsker ask;
    std::vector<VERTICAL*> list;
    for (VERTICAL& v : verticals) {
        (void)FormatVerticalLine(v);
        list.push_back(&v);
    }
    m.finished = 0;
    CalcSection(m, list, ask);
    for (VERTICAL& v : verticals) CalcPointDepths(v, m, ask);
    std::vector<std::uint8_t> image = FluegelMeasImage(m, list);
    if (image.size() != kFluegelMeasSize + verticals.size() * sizeof(VERTICAL)) std::abort();
    return 0;
}
