/*
 * Plays an instrument at the far end of a terminal line, on a thread of its own. Run splits what
 * the host sends into commands, OnCommand queues replies or orders readings, and Run writes the
 * queue as the terminal takes it. Calls from the test change the shared state under m_ and then
 * wake the thread through an eventfd; the waits sleep on cv_, which the thread notifies. The line
 * is either a pseudo-terminal whose two sides are both held here, or a device given by its path.
 */
#include "InstrumentSim.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// A search backwards from position 0 can match only at the start, so the rest of the string is not
// scanned.
bool Starts(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

speed_t Speed(int baud) {
    switch (baud) {
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        default: throw std::invalid_argument("unsupported baud rate " + std::to_string(baud));
    }
}

}  // namespace

InstrumentSim::InstrumentSim(Kind kind, const std::string& device, int baud) : kind_(kind) {
    // Comes first because it throws on an unknown rate, while nothing is open yet.
    speed_t speed = Speed(baud);
    master_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) throw std::runtime_error("cannot open " + device + ": " + std::strerror(errno));
    termios t{};
    // Fails when the path is no terminal. The destructor does not run after a throw in a
    // constructor, so the descriptor is closed by hand.
    if (tcgetattr(master_, &t) != 0) {
        ::close(master_);
        throw std::runtime_error(device + " is no terminal");
    }
    cfmakeraw(&t);
    // CLOCAL ignores the modem control lines, CREAD turns the receiver on.
    t.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    tcsetattr(master_, TCSANOW, &t);
    path_ = device;
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Started last: Run uses the descriptors at once and partly without the lock.
    thread_ = std::thread([this] { Run(); });
}

InstrumentSim::InstrumentSim(Kind kind) : kind_(kind) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal");
    char name[128];
    if (ptsname_r(master_, name, sizeof name) != 0) throw std::runtime_error("no pseudo-terminal name");
    path_ = name;
    // With a full terminal a write then takes what fits or fails, instead of holding up the
    // thread.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Kept open for the simulator's life or until it vanishes: the line does not hang up between
    // two opens by the host, and its settings and unread bytes can be looked at from here.
    slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) throw std::runtime_error("cannot open the terminal side");
    // Raw from the start: no echo of the simulator's own lines before the
    // host configures the line.
    termios t{};
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    thread_ = std::thread([this] { Run(); });
}

// The thread must see stop_ and be joined before the descriptors it polls are closed.
InstrumentSim::~InstrumentSim() {
    {
        std::lock_guard<std::mutex> l(m_);
        stop_ = true;
    }
    Poke();
    thread_.join();
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    ::close(wake_);
}

// The environment variable leads the port to this terminal: 2 sets RIVORA_COM2 and returns
// "COM2:". The name has room for one digit, so n must be 0 to 9.
std::u16string InstrumentSim::UsePort(int n) const {
    std::string var = "RIVORA_COM" + std::to_string(n);
    setenv(var.c_str(), path_.c_str(), 1);
    return u"COM" + std::u16string(1, static_cast<char16_t>(u'0' + n)) + u":";
}

// Several pokes before the thread looks add up in the counter and wake it once. A write can fail
// only when the counter is full, and then the thread is due to wake anyway.
void InstrumentSim::Poke() {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t r = ::write(wake_, &one, sizeof one);
}

// Each setter stores under the lock and pokes after releasing it, so the woken thread does not run
// into the held mutex and a new value takes effect without waiting for host traffic.
#define SIM_SET(name, type, field)               \
    void InstrumentSim::name(type v) {           \
        {                                        \
            std::lock_guard<std::mutex> l(m_);   \
            field = std::move(v);                \
        }                                        \
        Poke();                                  \
    }
SIM_SET(SetPollAnswer, std::string, pollAnswer_)
SIM_SET(SetProbes, int, probes_)
SIM_SET(SetReadings, Readings, readings_)
SIM_SET(SetReadingCount, int, readingCount_)
SIM_SET(SetModemReply, std::string, modemReply_)
SIM_SET(SetExtraReply, std::string, extraReply_)
SIM_SET(SetRefuseParameters, bool, refuse_)
SIM_SET(SetLogoffAfterParameters, bool, logoffEarly_)
SIM_SET(SetSilent, bool, silent_)
SIM_SET(SetReadingInterval, int, intervalMs_)
SIM_SET(SetUnansweredPolls, int, unanswered_)
#undef SIM_SET

void InstrumentSim::Queue(const std::string& bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }

void InstrumentSim::SendBytes(const std::string& bytes) {
    {
        std::lock_guard<std::mutex> l(m_);
        Queue(bytes);
    }
    Poke();
}

// The same seed gives the same bytes, so a failure can be repeated. XON (0x11) and XOFF (0x13) are
// left out because the terminal could take them as flow control. CR may occur, so garbage can
// contain line ends.
std::string InstrumentSim::Garbage(std::size_t n, unsigned seed) {
    std::string g;
    std::uint32_t x = seed * 2654435761u + 1;
    while (g.size() < n) {
        x = x * 1103515245u + 12345u;
        char c = static_cast<char>((x >> 16) & 0xFF);
        if (c == 0x11 || c == 0x13) continue;
        g.push_back(c);
    }
    return g;
}

// n does not count the closing CR: 12 gives "012345678901\r".
std::string InstrumentSim::OverlongLine(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('0' + i % 10));
    return s + "\r";
}

void InstrumentSim::SendGarbage(std::size_t n, unsigned seed) { SendBytes(Garbage(n, seed)); }

void InstrumentSim::SendOverlongLine(std::size_t n) { SendBytes(OverlongLine(n)); }

// The partial text goes behind what is already queued, and the hang-up waits until the queue is
// empty.
void InstrumentSim::VanishAfter(const std::string& partial) {
    {
        std::lock_guard<std::mutex> l(m_);
        Queue(partial);
        vanishWhenFlushed_ = true;
    }
    Poke();
}

// k is compared with the running number of the reading just sent, so it must be set before that
// reading goes out.
void InstrumentSim::SendAfterReading(int k, std::string bytes) {
    {
        std::lock_guard<std::mutex> l(m_);
        afterReading_.emplace(k, std::move(bytes));
    }
    Poke();
}

// A later call replaces an earlier one; k of 0 or less does not trigger.
void InstrumentSim::VanishAfterReading(int k, std::string partial) {
    {
        std::lock_guard<std::mutex> l(m_);
        vanishAt_ = k;
        vanishPartial_ = std::move(partial);
    }
    Poke();
}

std::string InstrumentSim::MakeLine(Readings r, int probes, int i) {
    switch (r) {
        case Readings::S: return "S\t" + std::to_string(i);
        case Readings::Bare: return std::to_string(i) + ".512";
        case Readings::Q: break;
    }
    // Each probe adds a temperature-like and a second column that name the probe and the reading:
    // two probes and i = 1 give "Q\t20.00\t1.000\t21.00\t1.001", without the CR.
    std::string s = "Q";
    for (int p = 0; p < probes; ++p)
        s += "\t2" + std::to_string(p) + ".00\t" + std::to_string(i) + ".00" + std::to_string(p);
    return s;
}

std::string InstrumentSim::ReadingLine(int i) const {
    std::lock_guard<std::mutex> l(m_);
    return MakeLine(readings_, probes_, i);
}

std::vector<std::uint8_t> InstrumentSim::Received() const {
    std::lock_guard<std::mutex> l(m_);
    return received_;
}

std::vector<std::string> InstrumentSim::Commands() const {
    std::lock_guard<std::mutex> l(m_);
    return commands_;
}

void InstrumentSim::ClearReceived() {
    std::lock_guard<std::mutex> l(m_);
    received_.clear();
    commands_.clear();
}

bool InstrumentSim::WaitForBytes(std::size_t n, int ms) const {
    std::unique_lock<std::mutex> l(m_);
    // Counts the zero bytes of wide text too, but not XON and XOFF, which Run filters out.
    return cv_.wait_for(l, std::chrono::milliseconds(ms), [&] { return received_.size() >= n; });
}

bool InstrumentSim::WaitForCommands(std::size_t n, int ms) const {
    std::unique_lock<std::mutex> l(m_);
    return cv_.wait_for(l, std::chrono::milliseconds(ms), [&] { return commands_.size() >= n; });
}

bool InstrumentSim::WaitUntilIdle(int ms) const {
    std::unique_lock<std::mutex> l(m_);
    // An empty queue is not enough, since it is also empty between two readings; none may be
    // pending either. A vanished instrument has nothing more to send.
    return cv_.wait_for(l, std::chrono::milliseconds(ms), [&] { return vanished_ || (out_.empty() && pending_ == 0); });
}

// Idle means only that the bytes have left the simulator; they may still lie unread in the
// terminal. Nothing signals the host's reads, so the rest is polled every millisecond against the
// one deadline for both stages. The lock is held during the ioctl because Run closes slave_ under
// it.
bool InstrumentSim::WaitUntilRead(int ms) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    if (!WaitUntilIdle(ms)) return false;
    for (;;) {
        {
            std::lock_guard<std::mutex> l(m_);
            int unread = 0;
            // on a given terminal the host's side is not ours to look at
            if (vanished_ || (out_.empty() && (slave_ < 0 || (ioctl(slave_, TIOCINQ, &unread) == 0 && unread == 0))))
                return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int InstrumentSim::ReadingsSent() const {
    std::lock_guard<std::mutex> l(m_);
    return sent_;
}

bool InstrumentSim::Vanished() const {
    std::lock_guard<std::mutex> l(m_);
    return vanished_;
}

termios InstrumentSim::LineSettings() const {
    // Stays all zero when there is no host side to ask: on a given device or after vanishing. Baud
    // then returns 0.
    termios t{};
    std::lock_guard<std::mutex> l(m_);
    if (slave_ >= 0) tcgetattr(slave_, &t);
    return t;
}

int InstrumentSim::Baud() const {
    termios t = LineSettings();
    switch (cfgetospeed(&t)) {
        case B4800: return 4800;
        case B9600: return 9600;
        case B38400: return 38400;
        default: return 0;
    }
}

// Tells which commands count against the unanswered polls. For conductivity the same text later
// starts the readings, so it counts only until the login has been given.
bool InstrumentSim::IsPoll(const std::string& c) const {
    switch (kind_) {
        case Kind::Conductivity: return Starts(c, "Send/VData/1") && !answered_;
        case Kind::CurrentMeter: return Starts(c, "PPar/P/1/1/");
        case Kind::Parametrisation: return Starts(c, "GoPar");
        case Kind::Modem: return true;
    }
    return false;
}

// Run calls this with m_ held, so nothing here may lock it again; SendBytes, for one, would
// deadlock.
void InstrumentSim::OnCommand(const std::string& c) {
    if (silent_) return;
    // Leaves before answered_ is touched. With two unanswered polls the first two vanish and the
    // third gets the login.
    if (unanswered_ > 0 && IsPoll(c)) {
        --unanswered_;
        return;
    }
    switch (kind_) {
        case Kind::Conductivity:
            if (Starts(c, "Send/VData/1")) {
                // One command has two meanings: the first gets the poll answer, the next orders
                // the readings. Repeats while readings are pending are ignored, so they do not
                // lengthen the series.
                if (!answered_) {
                    answered_ = true;
                    Reply(pollAnswer_);
                } else if (pending_ == 0) {
                    pending_ = readingCount_;
                }
            } else if (Starts(c, "Stop")) {
                // The next poll is a login again. sent_ is kept, so reading numbers run on across
                // a stop.
                pending_ = 0;
                answered_ = false;
            }
            return;
        case Kind::CurrentMeter:
            if (Starts(c, "PPar/P/1/1/") || Starts(c, "PPar/V/"))
                Reply("ok");
            else if (Starts(c, "Freigabe"))
                pending_ = readingCount_;
            else if (Starts(c, "PowerOff"))
                pending_ = 0;
            return;
        case Kind::Parametrisation:
            if (Starts(c, "GoPar")) {
                Reply("Parametrierung bereit");
                return;
            }
            // Refusal is tested first and wins when both faults are set.
            if (Starts(c, "PPar/L/") && refuse_) {
                Reply("Unbk Parameter");
                return;
            }
            if (Starts(c, "PPar/L/") && logoffEarly_) {
                Reply("logoff");
                return;
            }
            if (Starts(c, "at") || Starts(c, "PPar/L/") || Starts(c, "PDaz/Z/") || Starts(c, "PPar/S/")) {
                // The extra reply precedes the "ok"; the "at" command gets only the "ok".
                if (!extraReply_.empty() && !Starts(c, "at")) Reply(extraReply_);
                Reply("ok");
            }
            return;
        case Kind::Modem: Reply(modemReply_); return;
    }
}

// Needs m_ held and pending_ above 0. Returns the milliseconds until the next reading is due, or
// -1 once one is queued; Run uses this as its poll timeout.
int InstrumentSim::SendReading() {
    auto now = std::chrono::steady_clock::now();
    if (now < nextReading_) {
        // Rounded up: with 0.4 ms left a timeout of 0 would make Run spin, so it waits 1 ms.
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextReading_ - now).count();
        return static_cast<int>(std::max<decltype(wait)>(wait, 1));
    }
    --pending_;
    // Counted before the line is made, so the first reading carries number 1.
    ++sent_;
    Reply(MakeLine(readings_, probes_, sent_));
    nextReading_ = now + std::chrono::milliseconds(intervalMs_);
    // Extra bytes set for this reading follow it directly and are removed, so they go out once.
    for (auto it = afterReading_.find(sent_); it != afterReading_.end() && it->first == sent_;
         it = afterReading_.erase(it))
        Queue(it->second);
    // The readings still pending are dropped, and the partial text becomes the last thing on the
    // line.
    if (vanishAt_ > 0 && sent_ == vanishAt_) {
        Queue(vanishPartial_);
        vanishWhenFlushed_ = true;
        pending_ = 0;
    }
    return -1;
}

// Each round decides under the lock what to do, polls without it so that the test's calls can get
// in, and then handles input before output.
void InstrumentSim::Run() {
    char buf[4096];
    for (;;) {
        bool wantOut;
        int timeout = -1;
        {
            std::lock_guard<std::mutex> l(m_);
            if (stop_) return;
            // A reading is made only once the queue is empty. While the host holds the line with
            // XOFF, readings therefore wait instead of piling up.
            if (out_.empty() && pending_ > 0 && !silent_) timeout = SendReading();
            bool vanishNow = out_.empty() && vanishWhenFlushed_ && !vanished_;
            // Limits the patience to 2000 rounds, about two seconds at 1 ms each; then the line
            // hangs up even if the host has not read everything.
            if (vanishNow && vanishWait_ < 2000) {
                // Let the host take what was sent first: a hang-up discards
                // what the terminal still holds. Written bytes reach the
                // terminal's input a moment later, so an empty input counts
                // only once it stayed empty for a while.
                int unread = 0;
                bool held = ioctl(slave_, TIOCINQ, &unread) == 0 && unread > 0;
                // Any unread byte starts the count again, so the hang-up needs 21 empty looks in a
                // row.
                vanishQuiet_ = held ? 0 : vanishQuiet_ + 1;
                ++vanishWait_;
                vanishNow = vanishQuiet_ > 20;
                if (!vanishNow) timeout = 1;
            }
            if (vanishNow) {
                ::close(master_);
                ::close(slave_);
                // From here on the thread polls only the eventfd and waits to be stopped.
                master_ = slave_ = -1;
                vanished_ = true;
                cv_.notify_all();
            }
            // Asked for only when there is something to write and the host allows it; a writable
            // terminal would otherwise end every poll at once.
            wantOut = !out_.empty() && !paused_ && !vanished_;
            // Wakes the waits for idle, which check the rest of their condition themselves.
            if (out_.empty()) cv_.notify_all();
        }
        pollfd pf[2] = {{master_, static_cast<short>(POLLIN | (wantOut ? POLLOUT : 0)), 0}, {wake_, POLLIN, 0}};
        int nfds = master_ >= 0 ? 2 : 1;
        // Without a terminal the array starts at its second entry. pf[0].revents stays 0, and
        // pf[1] is the eventfd in both cases.
        pollfd* p = master_ >= 0 ? pf : pf + 1;
        if (poll(p, static_cast<nfds_t>(nfds), timeout) < 0 && errno != EINTR) return;
        if (pf[1].revents & POLLIN) {
            std::uint64_t v;
            // Resets the counter; the descriptor does not block, so the loop ends when nothing is
            // left.
            while (::read(wake_, &v, sizeof v) > 0) {
            }
        }
        if (master_ < 0) continue;
        if (pf[0].revents & POLLIN) {
            ssize_t n = ::read(master_, buf, sizeof buf);
            std::lock_guard<std::mutex> l(m_);
            for (ssize_t i = 0; i < n; ++i) {
                auto b = static_cast<std::uint8_t>(buf[i]);
                // The host's flow control: XOFF stops the output, XON lets it go on. Neither is
                // recorded or becomes part of a command.
                if (b == 0x13) {
                    paused_ = true;
                    continue;
                }
                if (b == 0x11) {
                    paused_ = false;
                    continue;
                }
                received_.push_back(b);
                // The zero stays in received_ but not in the command, so wide "S\0t\0o\0p\0" is
                // understood as "Stop" just like the narrow form.
                if (b == 0) continue;
                if (b == '\r') {
                    commands_.push_back(partialCmd_);
                    std::string cmd = std::move(partialCmd_);
                    // A moved-from string has no certain content, so it is emptied before the next
                    // command collects in it.
                    partialCmd_.clear();
                    OnCommand(cmd);
                } else {
                    partialCmd_.push_back(static_cast<char>(b));
                }
            }
            cv_.notify_all();
        }
        if (wantOut && (pf[0].revents & POLLOUT)) {
            std::lock_guard<std::mutex> l(m_);
            std::size_t n = std::min(out_.size(), sizeof buf);
            std::copy(out_.begin(), out_.begin() + static_cast<long>(n), buf);
            ssize_t w = ::write(master_, buf, n);
            // Only what the terminal took is removed; after a short or failed write the rest stays
            // queued, in order, for a later round.
            if (w > 0) out_.erase(out_.begin(), out_.begin() + w);
        }
        if (pf[0].revents & (POLLERR | POLLHUP)) {
            // Only while no side of the terminal is open; do not spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}
