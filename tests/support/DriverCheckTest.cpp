// The driver check itself. The inner tests below are disabled, so they run
// only when asked for: each outer case runs some of them in a child process
// of this binary and reads what gtest made of them.
#include "platform/ui/Dialogs.h"
#include "platform/ui/Resource.h"
#include "platform/ui/TestDriver.h"
#include "support/DriverCheck.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The expected texts in the outer test spell this number out as "dialog 9811", so the two change
// together.
constexpr int kDlg = 9811;
const DialogTemplate kTemplate = {kDlg,
                                  u"Pr\u00fcfung",
                                  {0, 0, 120, 40},
                                  DLG_CLOSEBOX,
                                  {
                                      {CTL_DEFBUTTON, ID_OK, u"OK", {10, 20, 40, 14}, CTL_TABSTOP},
                                      {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {60, 20, 50, 14}, CTL_TABSTOP},
                                  }};
RIV_DIALOG(kTemplate);

// Ends the dialog with the id of the pressed button, which RunDialog then returns; Clean compares
// that result with ID_OK.
intptr_t Proc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    if (msg == MSG_INITDIALOG) return 1;
    if (msg == MSG_COMMAND && (CommandId(wParam) == ID_OK || CommandId(wParam) == ID_CANCEL)) {
        EndDialog(hDlg, CommandId(wParam));
        return 1;
    }
    return 0;
}

// A script that never closes its dialog: the driver ends it and notes it.
void LeftOpen() {
    TestDriver drv;
    // The empty step still counts as a script, so the problem reads "still open after its script"
    // and not "opened without a script".
    drv.OnDialog(kDlg).Do([](Window) {});
    RunDialog(kDlg, kNoWindow, Proc);
}

}  // namespace

TEST(DISABLED_Inner, Clean) {
    TestDriver drv;
    drv.OnDialog(kDlg).Click(ID_OK);
    EXPECT_EQ(RunDialog(kDlg, kNoWindow, Proc), ID_OK);
}
TEST(DISABLED_Inner, DialogLeftOpen) { LeftOpen(); }
TEST(DISABLED_Inner, BoxWithoutAnswer) {
    TestDriver drv;
    // The step opens a box for which no answer was queued. The click after it closes the dialog in
    // the regular way, so the box is what fails the test.
    drv.OnDialog(kDlg).Do([](Window h) { ShowMessage(h, u"Unerwartet", u"Fehler", BOX_OK); }).Click(ID_OK);
    RunDialog(kDlg, kNoWindow, Proc);
}
TEST(DISABLED_Inner, UnscriptedDialogInACase) {
    for (const char* name : {"first", "second"}) {
        SCOPED_TRACE(name);
        // Built inside the loop and after the trace, so it is destroyed before the trace is. The
        // failure of the second round therefore carries the word "second", which the outer test
        // looks for.
        TestDriver drv;
        if (std::string(name) == "first") drv.OnDialog(kDlg).Click(ID_OK);
        RunDialog(kDlg, kNoWindow, Proc);
    }
}
TEST(DISABLED_Inner, ProblemsExpected) {
    // The flag is read when the driver ends inside LeftOpen, so it has to be raised before that
    // call.
    ExpectDriverProblems();
    LeftOpen();
}
// Run one after the other: the opt-out of the first ends with it.
TEST(DISABLED_Inner, OptOutFirst) {
    ExpectDriverProblems();
    LeftOpen();
}
TEST(DISABLED_Inner, OptOutSecond) { LeftOpen(); }

namespace {

struct Outcome {
    // Stays -1 when the child could not be started or did not exit by itself, which matches
    // neither of the expected codes 0 and 1.
    int status = -1;
    std::string output;
};

// Starts this same binary through the shell with the filter and collects its output up to the end
// before waiting for it, so a child with much to say cannot block on a full pipe.
Outcome RunInner(const std::string& filter) {
    char self[4096];
    // readlink writes no terminator; the byte held back leaves room for the zero set below.
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    self[n] = 0;
    // The quotes keep the shell from expanding the * of a filter such as DISABLED_Inner.OptOut*.
    // Stderr is merged so that both streams are searched.
    const std::string cmd = std::string("'") + self + "' --gtest_also_run_disabled_tests --gtest_filter='" + filter + "' 2>&1";
    Outcome o;
    std::FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return o;
    char buf[4096];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, p)) > 0) o.output.append(buf, got);
    int st = ::pclose(p);
    o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return o;
}

}  // namespace

TEST(DriverCheck, FailsATestWhoseDriverEndedWithProblems) {
    struct Case {
        const char* filter;
        bool passes;
        std::vector<std::string> shown;  // in the output
        std::vector<std::string> notShown;
    };
    const Case cases[] = {
        {"DISABLED_Inner.Clean", true, {"[  PASSED  ] 1 test"}, {"problem"}},
        {"DISABLED_Inner.DialogLeftOpen",
         false,
         {"the test driver ended with a problem: dialog 9811 still open after its script",
          "[  FAILED  ] DISABLED_Inner.DialogLeftOpen"},
         {}},
        {"DISABLED_Inner.BoxWithoutAnswer",
         false,
         {"the test driver ended with a problem: message box without an answer: Unerwartet"},
         {}},
        // the failure comes where the driver ends, inside the case's trace
        {"DISABLED_Inner.UnscriptedDialogInACase",
         false,
         {"dialog 9811 opened without a script", "second"},
         {}},
        {"DISABLED_Inner.ProblemsExpected", true, {"[  PASSED  ] 1 test"}, {"problem"}},
        {"DISABLED_Inner.OptOut*",
         false,
         {"[  FAILED  ] DISABLED_Inner.OptOutSecond", "1 FAILED TEST"},
         {"[  FAILED  ] DISABLED_Inner.OptOutFirst"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        const Outcome o = RunInner(c.filter);
        // RUN_ALL_TESTS gives 0 when the tests passed and 1 when one failed, and the child's exit
        // code carries that. Its output is printed with a mismatch.
        EXPECT_EQ(o.status, c.passes ? 0 : 1) << o.output;
        for (const std::string& s : c.shown) EXPECT_NE(o.output.find(s), std::string::npos) << s << "\n" << o.output;
        for (const std::string& s : c.notShown) EXPECT_EQ(o.output.find(s), std::string::npos) << s << "\n" << o.output;
    }
}
