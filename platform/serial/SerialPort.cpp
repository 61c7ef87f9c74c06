/*
 * Opens a serial device under an exclusive lock, sets it to raw mode and moves bytes over a
 * non-blocking descriptor, so that waiting happens in poll with a deadline or a wake-up, not in
 * read or write. A reader alternates WaitForInput with ReadByte until that gives 0; another thread
 * breaks the wait through an eventfd. Names are resolved first, on the handheld against a
 * process-wide modem list under a mutex, then as COM names.
 */
#include "platform/serial/SerialPort.h"

#include "platform/Build.h"


#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct Rate {
    int baud;
    speed_t speed;
};
constexpr Rate kRates[] = {{1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
                           {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};

// Leaves *out untouched for a rate outside the table, so the result must be checked before the
// speed is used.
bool SpeedOf(int baud, speed_t* out) {
    for (const Rate& r : kRates)
        if (r.baud == baud) {
            *out = r.speed;
            return true;
        }
    return false;
}

// Sets or clears just the given bit, so switching DTR leaves RTS as it is.
bool ModemLine(int fd, int bit, bool on) {
    return ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bit) == 0;
}

}  // namespace

namespace {
std::mutex s_ModemMutex;
std::vector<std::u16string> s_ModemPorts;

bool IsPlainPortName(std::u16string_view name) {
    if (name.size() < 2 || name.back() != u':') return false;
    for (char16_t c : name.substr(0, name.size() - 1)) {
        bool ok = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (!ok) return false;
    }
    return true;
}

std::string ModemHostDevice(std::u16string_view name) {
    std::lock_guard lock(s_ModemMutex);
    for (const std::u16string& port : s_ModemPorts) {
        // The match is case-sensitive, unlike that of the COM names in SerialHostDevice.
        if (port != name || !IsPlainPortName(name)) continue;
        std::string var = "RIVORA_";
        for (char16_t c : name.substr(0, name.size() - 1)) var += static_cast<char>(c);
        // An empty variable counts as unset. The empty result then lets a modem port called
        // "COM2:" fall through to the ordinary COM mapping.
        if (const char* dev = std::getenv(var.c_str()); dev && *dev) return dev;
    }
    return {};
}
}  // namespace

void SetModemPorts(std::vector<std::u16string> ports) {
    std::lock_guard lock(s_ModemMutex);
    s_ModemPorts = std::move(ports);
}

std::string SerialHostDevice(std::u16string_view name) {
    if (kHandheld) {
        if (std::string modem = ModemHostDevice(name); !modem.empty()) return modem;
    }
    auto upper = [](char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; };
    // After this "com3" and "COM3:" both have four characters, with the digit at index 3.
    if (name.size() == 5 && name[4] == u':') name.remove_suffix(1);
    if (name.size() != 4 || upper(name[0]) != u'C' || upper(name[1]) != u'O' || upper(name[2]) != u'M') return {};
    if (name[3] < u'1' || name[3] > u'8') return {};
    int n = name[3] - u'0';
    std::string var = "RIVORA_COM" + std::to_string(n);
    if (const char* dev = std::getenv(var.c_str()); dev && *dev) return dev;
    return "/dev/ttyS" + std::to_string(n - 1);
}

std::shared_ptr<SerialPort> SerialPort::Open(std::u16string_view portName) {
    std::string dev = SerialHostDevice(portName);
    if (dev.empty()) return nullptr;
    return OpenDevice(dev);
}

std::shared_ptr<SerialPort> SerialPort::OpenDevice(const std::string& hostPath) {
    // O_NOCTTY keeps the port from becoming the controlling terminal. O_NONBLOCK keeps open from
    // waiting for a carrier and makes read and write report EAGAIN, which the loops below rely on.
    int fd = ::open(hostPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // Exclusive: a second open, here or in another program, fails.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    // flock only holds back programs that ask for the lock too; this makes the terminal driver
    // itself refuse further opens by ordinary processes.
    ioctl(fd, TIOCEXCL);
    int wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake < 0) {
        ::close(fd);
        return nullptr;
    }
    return std::shared_ptr<SerialPort>(new SerialPort(fd, wake));
}

SerialPort::~SerialPort() {
    // The exclusive mark belongs to the terminal, not to this descriptor, so it is taken back
    // while the descriptor is still open.
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    ::close(wakeFd_);
}

bool SerialPort::Configure(const SerialLine& line) {
    termios t{};
    speed_t speed;
    if (!SpeedOf(line.baud, &speed) || tcgetattr(fd_, &t) != 0) return false;
    cfmakeraw(&t);
    // Without HUPCL, closing the port does not drop the modem lines. The flow control bits are
    // cleared as well, so that a setting left by an earlier user cannot mix with the one chosen
    // below.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    t.c_iflag &= ~static_cast<tcflag_t>(INPCK | PARMRK | IXON | IXOFF | IXANY);
    if (line.flow == SerialFlow::RtsCts) t.c_cflag |= CRTSCTS;
    if (line.flow == SerialFlow::XonXoff) t.c_iflag |= IXON | IXOFF;
    // With O_NONBLOCK an empty line then reads as EAGAIN, and 0 only means
    // a hang-up (VMIN 0 would read 0 for "nothing there").
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0) return false;
    return tcsetattr(fd_, TCSANOW, &t) == 0;
}

bool SerialPort::SetTimeouts(const SerialTimeouts& t) {
    timeouts_ = t;
    return true;
}

bool SerialPort::SetDtr(bool on) { return ModemLine(fd_, TIOCM_DTR, on); }
bool SerialPort::SetRts(bool on) { return ModemLine(fd_, TIOCM_RTS, on); }

long SerialPort::Write(const void* data, std::size_t n) {
    using Clock = std::chrono::steady_clock;
    // With the default time-outs 100 bytes get 10 * 100 + 1000 = 2000 ms. The cast keeps a long
    // write from overflowing the product in 32 bits.
    auto deadline = Clock::now() + std::chrono::milliseconds(timeouts_.writeConstant +
                                                             static_cast<std::uint64_t>(timeouts_.writePerByte) * n);
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < n) {
        ssize_t w = ::write(fd_, p + done, n - done);
        if (w > 0) {
            done += static_cast<std::size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        // An error after partial progress reports the bytes already handed over; -1 means that
        // none were.
        if (w < 0 && errno != EAGAIN) return done ? static_cast<long>(done) : -1;
        // The rest is worked out anew from the fixed deadline, so interrupted or repeated polls do
        // not lengthen the time-out.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd pf{fd_, POLLOUT, 0};
        if (poll(&pf, 1, static_cast<int>(left)) < 0 && errno != EINTR) break;
        if (pf.revents & (POLLERR | POLLHUP | POLLNVAL)) break;
    }
    return static_cast<long>(done);
}

SerialPort::Wait SerialPort::WaitForInput() {
    for (;;) {
        pollfd pf[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        int r = poll(pf, 2, -1);
        if (r < 0) {
            if (errno == EINTR) continue;
            return Wait::Gone;
        }
        // Checked before the port, so that steady input cannot hold back a wake-up. Reading resets
        // the counter, which merges several Wake calls into one Woken.
        if (pf[1].revents & POLLIN) {
            std::uint64_t v;
            while (::read(wakeFd_, &v, sizeof v) > 0) {
            }
            return Wait::Woken;
        }
        if (pf[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return Wait::Gone;
        if (pf[0].revents & POLLIN) return Wait::Readable;
    }
}

int SerialPort::ReadByte(std::uint8_t* b) {
    for (;;) {
        ssize_t r = ::read(fd_, b, 1);
        if (r == 1) return 1;
        if (r == 0) return -1;  // hung up
        if (errno == EINTR) continue;
        if (errno == EAGAIN) return 0;
        return -1;
    }
}

void SerialPort::Wake() {
    std::uint64_t one = 1;
    // The write adds to the eventfd's counter, which keeps a wake-up that comes before the wait.
    // It would be refused only with the counter full, and then the descriptor is readable anyway.
    [[maybe_unused]] ssize_t r = ::write(wakeFd_, &one, sizeof one);
}

void SerialPort::Drain(unsigned maxMs) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(maxMs);
    for (;;) {
        int pending = 0;
        // TIOCOUTQ gives the bytes still queued for output. It is polled every 2 ms because
        // tcdrain has no time limit; a maxMs of 0 checks once.
        if (ioctl(fd_, TIOCOUTQ, &pending) != 0 || pending <= 0) return;
        if (Clock::now() >= deadline) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void SerialPort::Flush(bool input, bool output) {
    if (input && output)
        tcflush(fd_, TCIOFLUSH);
    else if (input)
        tcflush(fd_, TCIFLUSH);
    else if (output)
        tcflush(fd_, TCOFLUSH);
}

// 0 stands both for a failed query and for a rate outside the table.
int SerialPort::Baud() const {
    termios t{};
    if (tcgetattr(fd_, &t) != 0) return 0;
    speed_t s = cfgetospeed(&t);
    for (const Rate& r : kRates)
        if (r.speed == s) return r.baud;
    return 0;
}

SerialFlow SerialPort::Flow() const {
    termios t{};
    if (tcgetattr(fd_, &t) != 0) return SerialFlow::None;
    if (t.c_cflag & CRTSCTS) return SerialFlow::RtsCts;
    // Configure sets both bits together, but one alone, set by another program, counts too.
    if (t.c_iflag & (IXON | IXOFF)) return SerialFlow::XonXoff;
    return SerialFlow::None;
}
