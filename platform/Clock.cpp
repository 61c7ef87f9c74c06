/*
 * Each reader first looks at its test override and otherwise asks the host: the wall clock for
 * LocalTimeNow, the monotonic clock for TickCount. The fixed time is a whole record and needs a
 * mutex, while the fixed tick is a pair of atomics. StampLocalTime takes one reading and passes it
 * through StampTime, so the stamp and the returned time agree.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>

namespace {
std::mutex g_timeMutex;
bool g_timeFixed = false;
SYSTEMTIME g_fixedTime{};

std::atomic<bool> g_tickFixed{false};
std::atomic<std::uint32_t> g_fixedTick{0};
}  // namespace

SYSTEMTIME LocalTimeNow() {
    {
        std::lock_guard lock(g_timeMutex);
        if (g_timeFixed) return g_fixedTime;
    }
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    SYSTEMTIME st{};
    st.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
    st.month = static_cast<std::uint16_t>(tm.tm_mon + 1);
    st.dayOfWeek = static_cast<std::uint16_t>(tm.tm_wday);
    st.day = static_cast<std::uint16_t>(tm.tm_mday);
    st.hour = static_cast<std::uint16_t>(tm.tm_hour);
    st.minute = static_cast<std::uint16_t>(tm.tm_min);
    st.second = static_cast<std::uint16_t>(tm.tm_sec > 59 ? 59 : tm.tm_sec);  // no leap second
    // For a time before the epoch the remainder is zero or negative, and the unsigned field takes
    // 0 instead.
    st.milliseconds = static_cast<std::uint16_t>(ms < 0 ? 0 : ms);
    return st;
}

void SetLocalTimeForTest(const SYSTEMTIME* fixed) {
    std::lock_guard lock(g_timeMutex);
    g_timeFixed = fixed != nullptr;
    if (fixed) g_fixedTime = *fixed;
}

void StampTime(SYSTEMTIME& into, const SYSTEMTIME& from, StampTo upTo) {
    into.year = from.year;
    into.month = from.month;
    into.day = from.day;
    if (upTo == StampTo::Day) return;
    into.hour = from.hour;
    into.minute = from.minute;
    if (upTo == StampTo::Second) into.second = from.second;
}

SYSTEMTIME StampLocalTime(SYSTEMTIME& into, StampTo upTo) {
    const SYSTEMTIME now = LocalTimeNow();
    StampTime(into, now, upTo);
    return now;
}

std::uint32_t TickCount() {
    if (g_tickFixed.load()) return g_fixedTick.load();
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Only the low 32 bits are kept, so elapsed time must come from unsigned subtraction: 5 -
    // 4294967290 gives 11 across the wrap.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

void SetTickCountForTest(std::uint32_t ticks) {
    // The tick is stored before the flag, so a thread that sees the flag also finds this tick or a
    // later one.
    g_fixedTick = ticks;
    g_tickFixed = true;
}

void ClearTickCountForTest() { g_tickFixed = false; }
