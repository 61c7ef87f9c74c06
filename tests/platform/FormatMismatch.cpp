// Calls that must not compile: each case is built on its own by
// CompileFail.cmake, which expects the reason named after the case number.
// Case 0 is the same calls written right, so a failure is the check's doing.
#include "platform/Text.h"

#include <cstdint>

void Cases(const char16_t* text, int n, float f, std::uint64_t big, char16_t (&slot)[8]) {
#if FORMAT_CASE == 0
    Format(u"%s %d %0.1f %llu %s", text, n, f, big, slot);
    static constexpr FormatFor<double> kTable[] = {u"%4.1f l/s", u"%3.2f m3/s"};
    Format(kTable[n & 1], f);
    char16_t out[8];
    SlotFormat(out, u"%u", 7u);
#elif FORMAT_CASE == 1  // ArgumentTypeDoesNotMatchConversion
    Format(u"%d", text);
#elif FORMAT_CASE == 2  // ArgumentTypeDoesNotMatchConversion
    Format(u"%s", n);
#elif FORMAT_CASE == 3  // ArgumentTypeDoesNotMatchConversion
    Format(u"%d", f);
#elif FORMAT_CASE == 4  // ArgumentTypeDoesNotMatchConversion
    Format(u"%u", big);
#elif FORMAT_CASE == 5  // TooFewArgumentsForFormat
    Format(u"%s %d", slot);
#elif FORMAT_CASE == 6  // TooManyArgumentsForFormat
    char16_t out[8];
    SlotFormat(out, u"%u", 7u, n);
#elif FORMAT_CASE == 7  // ArgumentTypeDoesNotMatchConversion
    static constexpr FormatFor<double> kTable[] = {u"%4.1f l/s", u"%s m3/s"};
    (void)kTable;
#elif FORMAT_CASE == 8  // FormatEndsInsideConversion
    Format(u"%0.1", f);
#endif
    (void)text, (void)n, (void)f, (void)big, (void)slot;
}
