// A simulated instrument on a pseudo-terminal, speaking the instrument's
// side of the protocol, with faults on demand. The tests use it in process;
// tools/instrument-sim runs it on its own for the real programs.
//
//   InstrumentSim sim(InstrumentSim::Kind::Conductivity);
//   sim.SetReadingCount(500);
//   OpenPort(sim.UsePort(1).c_str(), DEV_LX7N);   // "COM1:" -> the simulator
//   ... sim.WaitForCommands(2) ... sim.Commands() ... sim.Received() ...
//
// Commands from the host end at CR; NUL bytes (the high bytes of the
// desktop's UTF-16LE) are dropped when commands are split, but Received()
// keeps every byte as it arrived. XON (0x11) and XOFF (0x13) from the host's
// line discipline pause and resume the simulator's output and are not
// recorded; for the same reason SendGarbage never sends them.
#pragma once

#include <termios.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class InstrumentSim {
public:
    enum class Kind {
        // Polls "Send/VData/1" answered with the poll answer ("login" or a
        // reading line); the next poll starts the readings; "Stop" ends them.
        Conductivity,
        // "PPar/P/1/1/%u" -> "ok"; "PPar/V/%u/0" -> "ok"; "Freigabe" starts
        // the readings; "PowerOff" ends them.
        CurrentMeter,
        // "GoPar" -> "Parametrierung bereit"; "at", "PPar/L", "PDaz/Z" and
        // "PPar/S" -> "ok" (after the extra reply, when one is set); "logoff" ends.
        Parametrisation,
        // Every command is answered with the modem reply ("OK" or "NO CARRIER").
        Modem,
    };
    enum class Readings { Q, S, Bare };

    explicit InstrumentSim(Kind kind);
    // Serves an existing terminal instead of a pseudo-terminal of its own:
    // a serial line, set raw at baud, or one side of a pair of
    // pseudo-terminals. The host's side is unknown then: LineSettings()
    // reads nothing and WaitUntilRead() only waits until idle.
    InstrumentSim(Kind kind, const std::string& device, int baud);
    ~InstrumentSim();
    InstrumentSim(const InstrumentSim&) = delete;
    InstrumentSim& operator=(const InstrumentSim&) = delete;

    // The pseudo-terminal's device path, and "COM<n>:" mapped to it through
    // RIVORA_COM<n> (set in this process's environment).
    const std::string& DevicePath() const { return path_; }
    std::u16string UsePort(int n) const;

    // Behaviour (any time).
    void SetPollAnswer(std::string line);   // Conductivity: default "login"
    void SetProbes(int n);                  // 1..4 pairs per Q line, default 1
    void SetReadings(Readings r);           // default Q
    void SetReadingCount(int n);            // lines per data phase, default 3
    void SetModemReply(std::string line);   // default "OK"
    void SetExtraReply(std::string line);   // Parametrisation: a line before each "ok"
    void SetRefuseParameters(bool on);      // Parametrisation: "Unbk" to "PPar/L"
    void SetLogoffAfterParameters(bool on); // Parametrisation: "logoff" to "PPar/L"
    void SetSilent(bool on);                // no answers, no readings
    void SetReadingInterval(int ms);        // between reading lines, default 0
    // A fault that recovers on retry: the next n polls get no answer and
    // change nothing; the one after is answered as usual. The polls are the
    // commands a host repeats until the instrument answers: "Send/VData/1"
    // before the answer (Conductivity), "PPar/P/1/1/" (CurrentMeter),
    // "GoPar" (Parametrisation), every command (Modem).
    void SetUnansweredPolls(int n);

    // Faults and raw traffic, sent at once.
    void SendBytes(const std::string& bytes);
    void SendGarbage(std::size_t n, unsigned seed = 1);
    void SendOverlongLine(std::size_t n);   // n digits and a CR
    // Sends a partial line, then closes the terminal as if unplugged.
    void VanishAfter(const std::string& partial);
    // The same, timed by the readings: right after reading line k (counted
    // over all data phases from 1; a k already passed never comes).
    void SendAfterReading(int k, std::string bytes);
    void VanishAfterReading(int k, std::string partial);
    // The bytes SendGarbage and SendOverlongLine send.
    static std::string Garbage(std::size_t n, unsigned seed = 1);
    static std::string OverlongLine(std::size_t n);

    // Reading line i as the simulator sends it (without CR).
    std::string ReadingLine(int i) const;

    // What the host sent.
    std::vector<std::uint8_t> Received() const;
    std::vector<std::string> Commands() const;
    void ClearReceived();
    // Wait until at least n bytes / n commands arrived, or ms passed.
    bool WaitForBytes(std::size_t n, int ms = 5000) const;
    bool WaitForCommands(std::size_t n, int ms = 5000) const;
    // Wait until every queued byte was written and no readings are pending.
    bool WaitUntilIdle(int ms = 5000) const;
    // Wait until, beyond that, the host has read every byte sent (the last
    // one may still be on its way through the host's reader).
    bool WaitUntilRead(int ms = 5000) const;
    // Reading lines sent so far in this data phase and in all.
    int ReadingsSent() const;
    bool Vanished() const;

    // The line settings the host port uses now (read through the master).
    termios LineSettings() const;
    int Baud() const;

private:
    void Run();
    void OnCommand(const std::string& cmd);
    void Queue(const std::string& bytes);  // locked
    void Reply(const std::string& line) { Queue(line + "\r"); }
    void Poke();
    bool IsPoll(const std::string& cmd) const;  // locked
    int SendReading();                          // locked; ms until the next one may go
    static std::string MakeLine(Readings r, int probes, int i);

    Kind kind_;
    int master_ = -1;
    int slave_ = -1;  // kept open so the terminal never hangs up between host opens
    int wake_ = -1;
    std::string path_;

    mutable std::mutex m_;
    mutable std::condition_variable cv_;
    std::deque<char> out_;
    std::vector<std::uint8_t> received_;
    std::vector<std::string> commands_;
    std::string partialCmd_;
    std::string pollAnswer_ = "login";
    std::string modemReply_ = "OK";
    std::string extraReply_;
    Readings readings_ = Readings::Q;
    int probes_ = 1;
    int readingCount_ = 3;
    int intervalMs_ = 0;
    int unanswered_ = 0;  // polls still to leave unanswered
    std::chrono::steady_clock::time_point nextReading_{};
    std::multimap<int, std::string> afterReading_;
    int vanishAt_ = 0;  // reading after which to vanish; 0: none
    std::string vanishPartial_;
    int pending_ = 0;  // readings still to send in this data phase
    int sent_ = 0;
    bool answered_ = false;
    bool silent_ = false;
    bool refuse_ = false;
    bool logoffEarly_ = false;
    bool paused_ = false;  // XOFF from the host
    bool vanishWhenFlushed_ = false;
    bool vanished_ = false;
    int vanishWait_ = 0;  // polls of 1 ms spent waiting for the host to read
    int vanishQuiet_ = 0; // of them in a row with nothing left for the host
    bool stop_ = false;
    std::thread thread_;
};
