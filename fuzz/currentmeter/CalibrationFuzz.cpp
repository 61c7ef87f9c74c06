// Any bytes as a calibration file: the record stays within its slots and
// the conversions give finite values.
#include "currentmeter/Calibration.h"
#include "platform/Text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SilentAsker ask;
    CALIBRATION c;
    ParseCalibration(std::string_view(reinterpret_cast<const char*>(data), size), c, ask);
    if (c.pointCount > kCalibrationPoints) std::abort();
    if (SlotLen(c.name) >= 198 || SlotLen(c.text1) >= 22 || SlotLen(c.text2) >= 22 || SlotLen(c.text3) >= 66)
        std::abort();
    if (!std::isfinite(c.diameter)) std::abort();
    for (float n : {0.0f, 0.5f, 1.0f, 7.5f, 100.0f}) {
        float v = RevolutionsToVelocity(c, n);
        if (!std::isfinite(v)) std::abort();
    }
    (void)PulsePresetFromCalibration(c, 10);
    (void)CalibrationListText(c);
    return 0;
}
