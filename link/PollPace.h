// The pace of an instrument dialog's polls. The poll clock's own polls always
// go out; a poll that a reply asks for (the link's WMU_POLL on "OK") goes out
// only when the last poll is at least one poll interval old. A modem that
// answers every poll therefore cannot drive a loop of polls.
#pragma once

#include <cstdint>

class PollPace {
public:
    explicit PollPace(std::uint32_t intervalMs) : interval_(intervalMs) {}
    // A new exchange: no poll sent yet.
    void Restart() {
        sent_ = false;
        timerDue_ = false;
    }
    // The poll clock ran out; the WM_USER it posts is its poll.
    void TimerDue() { timerDue_ = true; }
    // Whether a WMU_POLL handled now may send; records the poll when it may.
    bool MaySend(std::uint32_t nowMs) {
        const bool fromTimer = timerDue_;
        timerDue_ = false;
        if (!fromTimer && sent_ && nowMs - last_ < interval_) return false;
        sent_ = true;
        last_ = nowMs;
        return true;
    }

private:
    std::uint32_t interval_;
    std::uint32_t last_ = 0;
    bool sent_ = false;
    bool timerDue_ = false;
};
