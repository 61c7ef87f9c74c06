/*
 * Runs the simulator as a child process and gathers its output from two pipes into strings. The
 * waits share Read, which polls both pipes until a condition holds or the time is up; Wait uses
 * the child's end as that condition and then drains the rest. No thread reads in the background,
 * so the collected text grows only during these calls.
 */
#include "SimTool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace {

std::size_t Count(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

SimTool::SimTool(std::vector<std::string> args) {
    int out[2], err[2];
    // After a failure here pid_ and out_ keep -1, which the other methods take as no child and no
    // output.
    if (pipe2(out, O_CLOEXEC) != 0) return;
    if (pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return;
    }
    std::string exe = RIV_INSTRUMENT_SIM;
    // The pointers refer to exe and args, which live until the constructor ends. The list is built
    // before the fork, so the child has nothing to allocate.
    std::vector<char*> argv{exe.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives a crashed test
        // The copies on 1 and 2 survive the exec; the original pipe ends close there.
        dup2(out[1], 1);
        dup2(err[1], 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
}

SimTool::~SimTool() {
    // While status_ is kRunning the child has not been reaped, so its pid cannot belong to another
    // process yet.
    if (pid_ > 0 && status_ == kRunning) {
        kill(pid_, SIGTERM);
        if (Wait() < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
}

std::string SimTool::Path() {
    Read([this] { return stdout_.find('\n') != std::string::npos; }, 10000);
    std::size_t nl = stdout_.find('\n');
    return nl == std::string::npos ? std::string() : stdout_.substr(0, nl);
}

bool SimTool::WaitForCommands(std::size_t n, int ms) {
    return Read([&] { return Count(stderr_, "\n< ") >= n; }, ms);
}

int SimTool::Wait(int ms) {
    // Reading goes on while waiting for the end, so a full pipe cannot block the tool.
    Read([this] { return Reap(); }, ms);
    if (status_ != kRunning) Drain();
    return status_ == kRunning ? -1 : status_;
}

// The tool may end between two reads, or before the first: what it wrote is
// still in the pipes.
void SimTool::Drain() {
    char buf[4096];
    for (int fd : {out_, err_}) {
        if (fd < 0) continue;
        // Makes the loop stop at an empty pipe even if something still holds its write end.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
            (fd == out_ ? stdout_ : stderr_).append(buf, static_cast<std::size_t>(n));
    }
}

bool SimTool::Reap() {
    int st = 0;
    // Death by a signal is shown as a shell does: SIGTERM, 15, gives 143.
    if (status_ == kRunning && pid_ > 0 && waitpid(pid_, &st, WNOHANG) == pid_)
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    // A child that never started counts as ended here, so Wait does not use up its time; it then
    // returns -1.
    return status_ != kRunning || pid_ <= 0;
}

template <class Done>
bool SimTool::Read(Done done, int ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The condition comes first, so text already collected satisfies a wait at once.
    while (!done()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || out_ < 0) return false;
        pollfd p[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        // At most 20 ms at a time, since the child's end is noticed only when done() runs again.
        poll(p, 2, static_cast<int>(std::min<long>(left.count(), 20)));
        char buf[4096];
        for (int i = 0; i < 2; ++i) {
            if (!(p[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = ::read(p[i].fd, buf, sizeof buf);
            if (n > 0) (i == 0 ? stdout_ : stderr_).append(buf, static_cast<std::size_t>(n));
        }
    }
    return true;
}
