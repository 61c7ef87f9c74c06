// Serial ports on POSIX termios. The program's port names "COM1:" to "COM8:"
// open the host device named by RIVORA_COM<n>, else /dev/ttyS<n-1>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class SerialFlow { None, RtsCts, XonXoff };

// Line settings: always raw 8N1, no parity check, receiver on, modem status
// lines ignored. baud is one of the standard rates (4800, 38400, ...).
struct SerialLine {
    int baud;
    SerialFlow flow;
};

// Time-outs in milliseconds. Writes finish or give up within
// writePerByte * n + writeConstant. Reads are driven by poll: the reader
// waits for input and takes the bytes that are there, so the read values
// only bound a single read of a byte that is announced but late.
struct SerialTimeouts {
    unsigned readInterval;
    unsigned readPerByte;
    unsigned readConstant;
    unsigned writePerByte;
    unsigned writeConstant;
};

// The host device of a program port name; empty when the name is none of
// "COM1:" .. "COM8:" (case-insensitive, the colon may be left out) and no
// configured modem port.
std::string SerialHostDevice(std::u16string_view portName);

// Handheld: the ports of the configured external modems may be opened too.
// A modem port "<NAME>:" (letters and digits) opens the device named by the
// environment variable RIVORA_<NAME>; without it the port opens nothing.
void SetModemPorts(std::vector<std::u16string> ports);

class SerialPort {
public:
    // Opens the device for reading and writing, exclusively, as an existing
    // device. nullptr on failure.
    static std::shared_ptr<SerialPort> Open(std::u16string_view portName);
    static std::shared_ptr<SerialPort> OpenDevice(const std::string& hostPath);
    ~SerialPort();  // closes the device
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    int Fd() const { return fd_; }
    bool Configure(const SerialLine& line);
    bool SetTimeouts(const SerialTimeouts& t);
    // Modem control lines; a pseudo-terminal refuses them.
    bool SetDtr(bool on);
    bool SetRts(bool on);

    // Hands the bytes to the driver within the write time-out; returns the
    // number handed over, or -1 on an error.
    long Write(const void* data, std::size_t n);

    enum class Wait { Readable, Woken, Gone };
    // Blocks until input is there, Wake was called, or the device went away
    // (hang-up or error; bytes received before may still be read).
    Wait WaitForInput();
    // 1: a byte was read; 0: none is there now; -1: the device went away.
    int ReadByte(std::uint8_t* b);
    // Any thread: the current or next WaitForInput returns Woken.
    void Wake();

    // Waits until written output has left the driver, at most maxMs.
    void Drain(unsigned maxMs);
    // Discards pending input and/or output.
    void Flush(bool input, bool output);

    // The line settings the device reports now.
    int Baud() const;
    SerialFlow Flow() const;

private:
    SerialPort(int fd, int wakeFd) : fd_(fd), wakeFd_(wakeFd) {}
    int fd_;
    int wakeFd_;
    SerialTimeouts timeouts_{0, 0, 0, 10, 1000};
};
