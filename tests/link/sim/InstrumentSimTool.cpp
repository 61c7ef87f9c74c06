// instrument-sim: the simulated instrument on its own, for driving the real
// programs without hardware. Prints the terminal's path on stdout, then the
// host's commands on stderr, until interrupted or the terminal vanished.
#include "InstrumentSim.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Turns the command line into an Options record, applies it to one InstrumentSim and then watches
// that simulator until it is time to end. Parse throws UsageError for a line it cannot accept, so
// no terminal is touched before the whole line has been read. main blocks the ending signals
// before it creates the simulator, configures it and only then prints the path, so a host that
// waits for the path meets the chosen behaviour. Serve then loops in the main thread, tracing
// commands, while the simulator answers the host from its own thread.
const char kUsage[] =
    "Usage: instrument-sim [option...]\n"
    "Plays an instrument on a new pseudo-terminal and prints its path. Start the\n"
    "program with RIVORA_COM1=<path> and the port \"COM1:\" in its settings.\n"
    "\n"
    "  --kind K              conductivity (default), current-meter, parametrisation, modem\n"
    "  --device PATH         serve this terminal instead of a new pseudo-terminal\n"
    "  --baud N              line speed with --device (default 38400)\n"
    "Readings (conductivity, current-meter):\n"
    "  --readings R          q (\"Q\" lines), s (\"S\" lines) or bare (values only);\n"
    "                        default s for current-meter, else q\n"
    "  --probes N            probes per \"Q\" line, 1 to 4 (default 1)\n"
    "  --count N             reading lines per data phase (default 3600)\n"
    "  --interval MS         between reading lines (default 1000)\n"
    "  --poll-answer TEXT    the answer to the first poll (default \"login\")\n"
    "Parametrisation:\n"
    "  --extra-reply TEXT    a line before each \"ok\"\n"
    "  --refuse-parameters   answer the parameters with \"Unbk Parameter\"\n"
    "  --logoff-after-parameters  answer the parameters with \"logoff\"\n"
    "Modem:\n"
    "  --modem-reply TEXT    the answer to every command (default \"OK\")\n"
    "Faults:\n"
    "  --silent              answer nothing, send no readings\n"
    "  --unanswered-polls N  leave the first N polls unanswered, then answer as usual\n"
    "  --garbage N[@K]       N random bytes and a CR after reading K (default 1)\n"
    "  --overlong N[@K]      a line of N digits after reading K (default 1)\n"
    "  --vanish-after K      after reading K the terminal closes as if unplugged\n"
    "  --partial TEXT        with --vanish-after: a partial line sent before\n"
    "TEXT takes \\t, \\r, \\n, \\\\ and \\xNN. Exit status: 0 ended, 1 no terminal, 2 bad usage.\n";

// Marks a mistake in the command line: main answers it with exit status 2 and the hint to --help,
// while a terminal that cannot be had ends with 1.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The defaults suit a program run by hand rather than a test: 3600 lines at 1000 ms make a data
// phase of about an hour, where the simulator on its own sends 3 lines without a pause.
struct Options {
    InstrumentSim::Kind kind = InstrumentSim::Kind::Conductivity;
    std::string device;
    int baud = 38400;
    // Left unset because the default depends on the kind, and --kind may come later on the command
    // line; Configure settles it.
    std::optional<InstrumentSim::Readings> readings;
    int probes = 1;
    int count = 3600;
    int interval = 1000;
    // Unset keeps the simulator's own text, whereas an empty text given on the command line is
    // still passed on.
    std::optional<std::string> pollAnswer, extraReply, modemReply;
    bool refuse = false, logoff = false, silent = false;
    int unanswered = 0;
    struct After {
        int k;
        std::string bytes;
    };
    std::vector<After> after;
    // 0 means the terminal stays; the option itself accepts 1 and up.
    int vanishAfter = 0;
    std::string partial;
};

// Accepts v only if stol consumed all of it: "12x" stops at 2 of 3 characters and is refused, as
// is an empty value. The range check runs on the long, so the cast to int at the end cannot lose
// anything.
int Number(const std::string& opt, const std::string& v, int lo, int hi) {
    std::size_t used = 0;
    long n = 0;
    try {
        n = std::stol(v, &used, 10);
    } catch (const std::exception&) {
        // No digits at all and a value too large for a long both land here, and get the same
        // message as one out of range.
        used = 0;
    }
    if (used == 0 || used != v.size() || n < lo || n > hi)
        throw UsageError(opt + " wants a number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                         ", not \"" + v + "\"");
    return static_cast<int>(n);
}

// "N" or "N@K": a size and the reading it follows.
std::pair<int, int> SizeAt(const std::string& opt, const std::string& v) {
    // "300@5" gives {300, 5}. Plain "300" finds no '@', so substr takes the whole text and the
    // reading is 1; "300@" fails because Number gets an empty string.
    std::size_t at = v.find('@');
    int n = Number(opt, v.substr(0, at), 1, 1 << 20);
    int k = at == std::string::npos ? 1 : Number(opt, v.substr(at + 1), 1, 1 << 30);
    return {n, k};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The instrument's texts are 8-bit; escapes let a shell pass tabs and codes
// such as the instrument's umlauts.
std::string Unescaped(const std::string& opt, const std::string& v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '\\') {
            out += v[i];
            continue;
        }
        // A backslash at the very end yields '\0', which matches no escape and so ends in the
        // error below.
        char c = ++i < v.size() ? v[i] : '\0';
        if (c == 't') out += '\t';
        else if (c == 'r') out += '\r';
        else if (c == 'n') out += '\n';
        else if (c == '\\') out += '\\';
        else if (c == 'x' && i + 2 < v.size() && HexDigit(v[i + 1]) >= 0 && HexDigit(v[i + 2]) >= 0) {
            // Takes exactly two digits, unlike a C++ literal, so "\x84a" is the byte 8 * 16 + 4 =
            // 132 followed by an 'a'.
            out += static_cast<char>(HexDigit(v[i + 1]) * 16 + HexDigit(v[i + 2]));
            i += 2;
        } else
            throw UsageError(opt + ": unknown escape in \"" + v + "\"");
    }
    return out;
}

InstrumentSim::Kind KindOf(const std::string& v) {
    if (v == "conductivity") return InstrumentSim::Kind::Conductivity;
    if (v == "current-meter") return InstrumentSim::Kind::CurrentMeter;
    if (v == "parametrisation") return InstrumentSim::Kind::Parametrisation;
    if (v == "modem") return InstrumentSim::Kind::Modem;
    throw UsageError("--kind wants conductivity, current-meter, parametrisation or modem, not \"" + v + "\"");
}

InstrumentSim::Readings ReadingsOf(const std::string& v) {
    if (v == "q") return InstrumentSim::Readings::Q;
    if (v == "s") return InstrumentSim::Readings::S;
    if (v == "bare") return InstrumentSim::Readings::Bare;
    throw UsageError("--readings wants q, s or bare, not \"" + v + "\"");
}

// Returns nothing for --help.
std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    // Remembered separately, because comparing with the default would let an explicit "--baud
    // 38400" without --device pass.
    bool baudGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        // Moves i past the value, so each option may call it only once. Whatever comes next is
        // taken, even if it looks like an option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw UsageError(opt + " wants a value");
            return argv[++i];
        };
        if (opt == "--help" || opt == "-h") return std::nullopt;
        else if (opt == "--kind") o.kind = KindOf(value());
        else if (opt == "--device") o.device = value();
        else if (opt == "--baud") {
            o.baud = Number(opt, value(), 1, 115200);
            baudGiven = true;
        }
        else if (opt == "--readings") o.readings = ReadingsOf(value());
        else if (opt == "--probes") o.probes = Number(opt, value(), 1, 4);
        else if (opt == "--count") o.count = Number(opt, value(), 0, 1 << 30);
        else if (opt == "--interval") o.interval = Number(opt, value(), 0, 3600000);
        else if (opt == "--poll-answer") o.pollAnswer = Unescaped(opt, value());
        else if (opt == "--extra-reply") o.extraReply = Unescaped(opt, value());
        else if (opt == "--modem-reply") o.modemReply = Unescaped(opt, value());
        else if (opt == "--refuse-parameters") o.refuse = true;
        else if (opt == "--logoff-after-parameters") o.logoff = true;
        else if (opt == "--silent") o.silent = true;
        else if (opt == "--unanswered-polls") o.unanswered = Number(opt, value(), 0, 1 << 30);
        else if (opt == "--garbage") {
            auto [n, k] = SizeAt(opt, value());
            // The CR keeps the next reading line from running into the garbage; OverlongLine below
            // brings its own.
            o.after.push_back({k, InstrumentSim::Garbage(static_cast<std::size_t>(n)) + "\r"});
        } else if (opt == "--overlong") {
            auto [n, k] = SizeAt(opt, value());
            o.after.push_back({k, InstrumentSim::OverlongLine(static_cast<std::size_t>(n))});
        } else if (opt == "--vanish-after") o.vanishAfter = Number(opt, value(), 1, 1 << 30);
        else if (opt == "--partial") o.partial = Unescaped(opt, value());
        else throw UsageError("unknown option \"" + opt + "\"");
    }
    // Checked after the loop so that the two options may stand in either order.
    if (!o.partial.empty() && o.vanishAfter == 0) throw UsageError("--partial goes with --vanish-after");
    if (baudGiven && o.device.empty()) throw UsageError("--baud goes with --device");
    return o;
}

void Configure(InstrumentSim& sim, const Options& o) {
    bool meter = o.kind == InstrumentSim::Kind::CurrentMeter;
    // A current meter gets "S" lines unless --readings says otherwise, and the other kinds get "Q"
    // lines.
    sim.SetReadings(o.readings.value_or(meter ? InstrumentSim::Readings::S : InstrumentSim::Readings::Q));
    sim.SetProbes(o.probes);
    sim.SetReadingCount(o.count);
    sim.SetReadingInterval(o.interval);
    if (o.pollAnswer) sim.SetPollAnswer(*o.pollAnswer);
    if (o.extraReply) sim.SetExtraReply(*o.extraReply);
    if (o.modemReply) sim.SetModemReply(*o.modemReply);
    sim.SetRefuseParameters(o.refuse);
    sim.SetLogoffAfterParameters(o.logoff);
    sim.SetSilent(o.silent);
    sim.SetUnansweredPolls(o.unanswered);
    for (const auto& a : o.after) sim.SendAfterReading(a.k, a.bytes);
    if (o.vanishAfter > 0) sim.VanishAfterReading(o.vanishAfter, o.partial);
}

// A command as the trace shows it: printable ASCII, the rest spelled out.
std::string Shown(const std::string& cmd) {
    std::string out;
    // The unsigned type matters: as a negative char, 0x84 would be widened and printed as FFFFFF84
    // instead of 84. A backslash is spelled out as \x5C, so it cannot be confused with the start
    // of an escape.
    for (unsigned char c : cmd) {
        if (c == '\t') out += "\\t";
        else if (c >= 0x20 && c < 0x7F && c != '\\') out += static_cast<char>(c);
        else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

const char* KindName(InstrumentSim::Kind k) {
    // Without a default label the compiler can warn when a new Kind has no name here.
    switch (k) {
        case InstrumentSim::Kind::Conductivity: return "conductivity instrument";
        case InstrumentSim::Kind::CurrentMeter: return "current meter";
        case InstrumentSim::Kind::Parametrisation: return "conductivity logger (parametrisation)";
        case InstrumentSim::Kind::Modem: return "modem";
    }
    return "";
}

// Serves until SIGINT, SIGTERM or SIGHUP, or until the terminal vanished.
void Serve(InstrumentSim& sim, const sigset_t& ends) {
    std::size_t shown = 0;
    for (;;) {
        // The result is ignored: on a timeout the loop just finds nothing to print. The 100 ms
        // limit bounds how long a signal or a vanished terminal goes unnoticed while the host is
        // quiet.
        sim.WaitForCommands(shown + 1, 100);
        auto cmds = sim.Commands();
        for (; shown < cmds.size(); ++shown) std::fprintf(stderr, "< %s\n", Shown(cmds[shown]).c_str());
        // Tested after the printing, so the commands already fetched still reach the trace.
        if (sim.Vanished()) {
            std::fprintf(stderr, "instrument-sim: the terminal vanished\n");
            return;
        }
        // A zero timeout makes sigtimedwait a mere look: it returns the number of a pending
        // signal, or -1 when there is none.
        timespec now{0, 0};
        if (sigtimedwait(&ends, nullptr, &now) > 0) return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> o;
    try {
        o = Parse(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "instrument-sim: %s\n(instrument-sim --help tells the options)\n", e.what());
        return 2;
    }
    if (!o) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Blocked before the simulator's thread starts, so that only Serve
    // takes them.
    sigset_t ends;
    sigemptyset(&ends);
    sigaddset(&ends, SIGINT);
    sigaddset(&ends, SIGTERM);
    sigaddset(&ends, SIGHUP);
    // A new thread inherits the mask of the one that creates it, hence the order.
    pthread_sigmask(SIG_BLOCK, &ends, nullptr);
    std::optional<InstrumentSim> sim;
    try {
        if (o->device.empty()) sim.emplace(o->kind);
        else sim.emplace(o->kind, o->device, o->baud);
    } catch (const std::invalid_argument& e) {
        // This handler must precede the general one, since invalid_argument is a std::exception
        // too and would otherwise end with 1.
        std::fprintf(stderr, "instrument-sim: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "instrument-sim: %s\n", e.what());
        return 1;
    }
    Configure(*sim, *o);
    std::printf("%s\n", sim->DevicePath().c_str());
    // Output to a pipe is buffered in full, so without the flush a script waiting for the path
    // would not get it while Serve runs.
    std::fflush(stdout);
    const char* path = sim->DevicePath().c_str();
    if (o->device.empty())
        std::fprintf(stderr, "instrument-sim: %s on %s; start the program with RIVORA_COM1=%s and port \"COM1:\"\n",
                     KindName(o->kind), path, path);
    else
        std::fprintf(stderr, "instrument-sim: %s serving %s\n", KindName(o->kind), path);
    Serve(*sim, ends);
    return 0;
}
