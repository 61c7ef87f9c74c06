// tools/instrument-sim started as a process of its own, with its stdout and
// stderr on pipes; ended with SIGTERM unless it ended by itself.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

class SimTool {
public:
    explicit SimTool(std::vector<std::string> args);
    ~SimTool();
    SimTool(const SimTool&) = delete;
    SimTool& operator=(const SimTool&) = delete;

    // The first line on stdout: the terminal the tool serves ("" when none
    // came within 10 s).
    std::string Path();
    // The trace on stderr shows n commands of the host.
    bool WaitForCommands(std::size_t n, int ms = 5000);
    // The exit status once the tool ended by itself within ms, else -1.
    int Wait(int ms = 10000);
    const std::string& Out() const { return stdout_; }
    const std::string& Err() const { return stderr_; }

private:
    static constexpr int kRunning = -2;
    bool Reap();
    void Drain();
    template <class Done>
    bool Read(Done done, int ms);

    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    int status_ = kRunning;
    std::string stdout_, stderr_;
};
