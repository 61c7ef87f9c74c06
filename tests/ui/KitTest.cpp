// The UI kit: message delivery across threads, window ids, notifications,
// painting, timers, controls and the test driver.
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "platform/ui/TestDriver.h"
#include "support/DriverCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using C = std::pair<int, unsigned>;  // control id, notification
constexpr int kListDlg = 9001;
constexpr int kIdList = 100, kIdCombo = 101, kIdEdit = 102, kIdCheck = 103, kIdRadioA = 104, kIdRadioB = 105,
              kIdBar = 106, kIdHidden = 107, kIdPass = 108, kIdDropList = 109;

// The 5 at the end of kIdEdit is its typing limit, which the edit test relies on. kIdList and
// kIdDropList sort their lines; kIdCombo lacks CTL_SORT, so its lines stay in the order they are
// added.
const DialogTemplate kTestDialog = {
    kListDlg, u"Test", {0, 0, 200, 150}, DLG_CLOSEBOX,
    {
        {CTL_LISTBOX, kIdList, u"", {5, 5, 90, 60}, CTL_SORT | CTL_VSCROLL | CTL_TABSTOP},
        {CTL_COMBO, kIdCombo, u"", {100, 5, 90, 60}, CTL_EDITABLE | CTL_TABSTOP},
        {CTL_EDIT, kIdEdit, u"", {100, 25, 90, 12}, CTL_TABSTOP, 5},
        {CTL_CHECKBOX, kIdCheck, u"Check", {100, 40, 90, 10}, CTL_TABSTOP},
        {CTL_RADIO, kIdRadioA, u"A", {100, 52, 40, 10}, CTL_GROUP | CTL_PUSHLIKE},
        {CTL_RADIO, kIdRadioB, u"B", {145, 52, 40, 10}, CTL_PUSHLIKE},
        {CTL_SCROLLBAR, kIdBar, u"", {5, 70, 90, 10}, 0},
        {CTL_STATIC, kIdHidden, u"&Verborgen", {5, 85, 90, 10}, CTL_HIDDEN},
        {CTL_EDIT, kIdPass, u"", {100, 85, 90, 12}, CTL_PASSWORD},
        {CTL_COMBO, kIdDropList, u"", {100, 100, 90, 60}, CTL_SORT | CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {40, 130, 50, 14}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {110, 130, 50, 14}, CTL_TABSTOP},
    }};
RIV_DIALOG(kTestDialog);

// What the test dialog's procedure saw.
struct Seen {
    std::vector<std::pair<int, unsigned>> commands;  // id, notification
    std::vector<uintptr_t> user;                     // WM_USER codes
    std::vector<std::pair<unsigned, std::uint32_t>> timers;  // id, tick
    std::vector<std::pair<unsigned, int>> scrolls;   // code, thumb
    int paints = 0;
    bool invalidateInPaint = false;
    // Set on WM_USER: whether a second modal level was open at that moment while the dialog still
    // counted as the foreground window.
    bool boxWasOpen = false;
    Window hDlg = kNoWindow;
    // What the procedure answers to MSG_INITDIALOG.
    int initResult = 1;
};
// The procedure gets no pointer to the fixture, so it reaches the record of the running test
// through this global. It must be set before a dialog with TestDlgProc opens.
Seen* g_seen = nullptr;

// Writes down what arrives and ends the dialog with 10 for OK and 20 for Cancel, so tests can tell
// the two ways out by RunDialog's result. WM_USER answers its code plus one: a send of 7 gives 8,
// which differs from the 0 of a send that was not delivered.
intptr_t TestDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    Seen& s = *g_seen;
    switch (msg) {
    case MSG_INITDIALOG:
        s.hDlg = hDlg;
        return s.initResult;
    case MSG_COMMAND:
        // Focus changes are left out, or the exact command lists in the tests would depend on
        // where the focus happened to move.
        if (CommandCode(wParam) != NOTIFY_SETFOCUS && CommandCode(wParam) != NOTIFY_KILLFOCUS)
            s.commands.emplace_back(CommandId(wParam), CommandCode(wParam));
        if (CommandId(wParam) == ID_OK || CommandId(wParam) == ID_CANCEL) EndDialog(hDlg, CommandId(wParam) == ID_OK ? 10 : 20);
        return 1;
    case MSG_TIMER:
        // Keeps the clock's reading with the timer id, so a test can check when a timer fired as
        // well as in which order.
        s.timers.emplace_back(static_cast<unsigned>(wParam), TickCount());
        return 1;
    case MSG_HSCROLL:
        s.scrolls.emplace_back(ScrollCode(wParam), ScrollThumb(wParam));
        return 1;
    case MSG_PAINT: {
        PaintScope ps(hDlg);
        ++s.paints;
        // Asks for another paint while this one is running; the painting test checks that no
        // endless repainting follows.
        if (s.invalidateInPaint) InvalidateWindow(hDlg, nullptr, true);
        ps.dc().SetPen({PEN_SOLID, 2, RGB(255, 0, 0)});
        ps.dc().MoveTo(1, 2);
        ps.dc().LineTo(30, 40);
        ps.dc().SetBackColor(RGB(1, 2, 3));
        ps.dc().TextOut(5, 6, u"B1");
        return 0;
    }
    case WM_USER:
        s.user.push_back(wParam);
        // Depth 2 is the modal dialog plus the box above it. Current() is used because the
        // procedure has no access to the fixture's driver.
        s.boxWasOpen = TestDriver::Current()->ModalDepth() == 2 && ForegroundWindow() == hDlg;
        return static_cast<intptr_t>(wParam) + 1;
    }
    (void)lParam;
    return 0;
}

// Each test gets a record and a driver of its own. The tick values expected further down count
// from zero because the driver, and with it the test clock, is new.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override { g_seen = &seen; }
    void TearDown() override { g_seen = nullptr; }
    Seen seen;
    TestDriver drv;
};

// Returns at once, unlike RunDialog, so the test itself has to let the driver pump messages, by
// Settle, PumpUntil or Advance.
Window OpenModeless() {
    Window h = CreateModelessDialog(kListDlg, kNoWindow, TestDlgProc);
    EXPECT_NE(h, kNoWindow);
    return h;
}

}  // namespace

// ---- threads --------------------------------------------------------------------

TEST_F(KitTest, WorkerSendWhileMessageBoxIsOpenIsServedAndReturns) {
    // -1 marks "no answer yet"; the procedure's answer is the code plus one, so it cannot be
    // mistaken for this.
    std::atomic<intptr_t> sent{-1};
    std::thread worker;
    // The worker is started from the box's own callback, so the box is certain to be open when the
    // send arrives, and the message loop that serves it is the one running under the box.
    drv.AnswerBox(u"kommen", ID_OK, 1, [&] {
        // the box is open: a reader thread delivers a line synchronously
        worker = std::thread([&] { sent = SendMsg(seen.hDlg, WM_USER, 10004, 0); });
        // Waits by pumping. A plain join here would hang, since the worker is itself waiting for
        // this thread to handle its send.
        EXPECT_TRUE(drv.PumpUntil([&] { return sent.load() != -1; }));
    });
    drv.OnDialog(kListDlg)
        .Do([](Window h) { ShowMessage(h, u"Daten\r\nkommen", u"Info", BOX_OK | BOX_ICON_INFO); })
        .Click(ID_OK);
    EXPECT_EQ(RunDialog(kListDlg, kNoWindow, TestDlgProc), 10);
    worker.join();
    // 10004 plus one: the procedure's result travelled back to the worker.
    EXPECT_EQ(sent.load(), 10005);
    EXPECT_THAT(seen.user, ElementsAre(10004u));
    EXPECT_TRUE(seen.boxWasOpen);
    ASSERT_EQ(drv.Boxes().size(), 1u);
    EXPECT_EQ(drv.Boxes()[0].caption, u"Info");
    EXPECT_EQ(drv.Boxes()[0].icon(), BOX_ICON_INFO);
    EXPECT_EQ(drv.Boxes()[0].owner, seen.hDlg);
}

TEST_F(KitTest, WorkerBoxAndTextRunOnTheUiThreadWhileTheWorkerWaits) {
    Window h = OpenModeless();
    std::atomic<int> answer{-1};
    // Queued before the worker starts, so the answer is there whenever the box comes up.
    drv.AnswerBox(u"Kein Empfang!", ID_OK);
    // The worker makes its two calls in order, so once the box's answer is seen the text has been
    // set as well. The null caption makes the box take the default one.
    std::thread worker([&] {
        SetItemText(h, kIdEdit, u"ok 1");
        answer = ShowMessage(h, u"Kein Empfang!", nullptr, BOX_OK | BOX_ICON_ERROR);
    });
    EXPECT_TRUE(drv.PumpUntil([&] { return answer.load() != -1; }));
    worker.join();
    EXPECT_EQ(answer.load(), ID_OK);
    EXPECT_EQ(ItemText(h, kIdEdit), u"ok 1");
    ASSERT_EQ(drv.Boxes().size(), 1u);
    EXPECT_EQ(drv.Boxes()[0].caption, kDefaultBoxCaption);
    EXPECT_TRUE(drv.Boxes()[0].fromWorker);
}

TEST_F(KitTest, PostsFromSeveralThreadsKeepTheirOrderPerThreadAndSendsQueueBehindPosts) {
    Window h = OpenModeless();
    std::atomic<bool> done{false};
    std::thread a([&] {
        for (uintptr_t i = 0; i < 50; ++i) PostMsg(h, WM_USER, 1000 + i, 0);
        SendMsg(h, WM_USER, 2000, 0);  // after its own posts
        // Set after the send has returned, so when the pump stops, the 50 posts and the send are
        // recorded: 51 codes, 1000 to 1049 and then 2000.
        done = true;
    });
    EXPECT_TRUE(drv.PumpUntil([&] { return done.load(); }));
    a.join();
    ASSERT_EQ(seen.user.size(), 51u);
    for (uintptr_t i = 0; i < 50; ++i) EXPECT_EQ(seen.user[i], 1000 + i);
    EXPECT_EQ(seen.user[50], 2000u);
}

TEST_F(KitTest, SendFromTheUiThreadCallsTheProcedureDirectly) {
    Window h = OpenModeless();
    // No pumping is needed on the UI thread: the procedure has run by the time SendMsg returns.
    EXPECT_EQ(SendMsg(h, WM_USER, 7, 0), 8);
    EXPECT_THAT(seen.user, ElementsAre(7u));
}

TEST_F(KitTest, WorkersGetZeroAtOnceAfterTheMainLoopEnded) {
    Window h = OpenModeless();
    // From here on nobody serves calls from other threads, so they have to come back with 0 and
    // not wait.
    UiShutdown();
    std::atomic<intptr_t> r{-1};
    std::atomic<int> box{-1};
    std::thread t([&] {
        r = SendMsg(h, WM_USER, 1, 0);
        box = ShowMessage(kNoWindow, u"zu spät", nullptr, BOX_OK);
    });
    t.join();  // must not hang
    EXPECT_EQ(r.load(), 0);
    EXPECT_EQ(box.load(), 0);
    // Starts the kit again for the fixture's driver, which is still alive, and for the tests that
    // follow in this process.
    UiInit();
}

// ---- ids ----------------------------------------------------------------------------

TEST_F(KitTest, PostToADestroyedDialogIsDroppedAndIdsAreNotReused) {
    Window first = OpenModeless();
    // Accepted because the dialog still exists; it is destroyed before the message is delivered.
    EXPECT_TRUE(PostMsg(first, WM_USER, 1, 0));  // queued, not yet handled
    DestroyWindow(first);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(PostMsg(first, WM_USER, 2, 0));
    EXPECT_EQ(SendMsg(first, WM_USER, 3, 0), 0);
    // Opened while the first dialog's message may still be queued. If the new dialog took over the
    // old id, the Settle below would deliver code 1 to it.
    Window second = OpenModeless();
    EXPECT_NE(second, first);
    drv.Settle();
    EXPECT_THAT(seen.user, IsEmpty());  // neither the dead one nor the new one got it
}

// ---- notifications ------------------------------------------------------------------

TEST_F(KitTest, ProgramSetSelectionSendsNoNotificationButTheUserDoes) {
    Window h = OpenModeless();
    ListAdd(h, kIdList, u"beta");
    ListAdd(h, kIdList, u"Alpha");
    ListAdd(h, kIdList, u"gamma");
    ListSelect(h, kIdList, 1);
    ListSelectPrefix(h, kIdList, -1, u"GAM");
    ListAdd(h, kIdCombo, u"COM1:");
    ListAdd(h, kIdCombo, u"COM2:");
    ListSelect(h, kIdCombo, 1);
    SetItemText(h, kIdEdit, u"x");
    SetCheck(h, kIdCheck, true);
    // Lets queued messages through first, so that a notification that was posted and not sent
    // directly would show up too.
    drv.Settle();
    EXPECT_THAT(seen.commands, IsEmpty());

    // The list reads Alpha, beta, gamma, and the prefix call left gamma selected. The pick moves
    // to 0, Down to 1 and Up to 0, which makes three notifications; the second Up changes nothing.
    // The combo's pick adds the fourth.
    drv.Pick(h, kIdList, 0);
    // Keys go to the control with the focus, so the list has to have it before the arrow keys.
    FocusItem(h, kIdList);
    drv.Key(h, KEY_DOWN);  // an arrow key is the user too
    drv.Key(h, KEY_UP);
    drv.Key(h, KEY_UP);    // already at the top: nothing changes, nothing is sent
    drv.Pick(h, kIdCombo, 0);
    drv.Settle();
    EXPECT_THAT(seen.commands, ElementsAre(C{kIdList, NOTIFY_SELCHANGE}, C{kIdList, NOTIFY_SELCHANGE},
                                           C{kIdList, NOTIFY_SELCHANGE}, C{kIdCombo, NOTIFY_SELCHANGE}));
    EXPECT_EQ(ListSelection(h, kIdList), 0);
}

TEST_F(KitTest, RealMouseClicksNotifyLikeTheDriversOwn) {
    Window h = OpenModeless();
    for (const char16_t* t : {u"a", u"b", u"c"}) ListAdd(h, kIdList, t);
    // The last number is the line to hit, here the third one, c.
    drv.SystemClick(h, kIdList, 2);
    drv.SystemClick(h, kIdCheck);
    drv.SystemClick(h, kIdRadioB);
    drv.Settle();
    EXPECT_EQ(ListSelection(h, kIdList), 2);
    EXPECT_TRUE(IsChecked(h, kIdCheck));
    EXPECT_TRUE(IsChecked(h, kIdRadioB));
    EXPECT_THAT(seen.commands, ElementsAre(C{kIdList, NOTIFY_SELCHANGE}, C{kIdCheck, NOTIFY_CLICKED}, C{kIdRadioB, NOTIFY_CLICKED}));
    // Starts a new list, so the check below sees the click on OK alone.
    seen.commands.clear();
    drv.SystemClick(h, ID_OK);  // a modeless dialog ends too
    drv.Settle();
    EXPECT_THAT(seen.commands, ElementsAre(C{ID_OK, NOTIFY_CLICKED}));
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(KitTest, SortedListOrderFindAndFailureValues) {
    Window h = OpenModeless();
    // "10.000m" comes before "9.000m" because the character 1 sorts before 9; the numbers as such
    // are not compared.
    for (const char16_t* t : {u"9.000m", u"10.000m", u"abc", u"ABD", u"Abc"}) ListAdd(h, kIdList, t);
    // case-insensitive, character by character; equal lines keep their arrival order
    EXPECT_THAT(drv.Lines(h, kIdList), ElementsAre(u"10.000m", u"9.000m", u"abc", u"Abc", u"ABD"));
    EXPECT_EQ(ListSelection(h, kIdList), LB_ERR);
    EXPECT_EQ(ListSelect(h, kIdList, 7), LB_ERR);
    // With five lines the last index is 4, so 5 is the first one outside the list.
    EXPECT_EQ(ListData(h, kIdList, 5), LB_ERR);
    EXPECT_EQ(ListSetData(h, kIdList, -1, 1), LB_ERR);
    EXPECT_EQ(ListTextLen(h, kIdList, 5), LB_ERR);
    EXPECT_EQ(ListDelete(h, kIdList, 5), LB_ERR);
    EXPECT_EQ(ListFindPrefix(h, kIdList, -1, u"x"), LB_ERR);
    EXPECT_EQ(ListFindPrefix(h, kIdList, -1, u"AB"), 2);
    EXPECT_EQ(ListFindPrefix(h, kIdList, 2, u"AB"), 3);  // starts after start
    EXPECT_EQ(ListFindPrefix(h, kIdList, 4, u"AB"), 2);  // and wraps round

    int big = 0x7FFF1234;
    // A line's data has to hold a whole pointer. Reading the number back through it further down
    // fails if the upper half was lost on the way.
    EXPECT_EQ(ListSetData(h, kIdList, 1, reinterpret_cast<intptr_t>(&big)), 0);
    ListSelect(h, kIdList, 1);
    // "0" sorts to the front, so the selected line "9.000m" moves from index 1 to 2 and takes its
    // data along.
    ListAdd(h, kIdList, u"0");  // a line before the selection moves it along
    EXPECT_EQ(ListSelection(h, kIdList), 2);
    EXPECT_EQ(*reinterpret_cast<int*>(ListData(h, kIdList, 2)), big);
    // The result is the number of lines left: six less one. The deleted line was the selected one,
    // so afterwards none is selected.
    EXPECT_EQ(ListDelete(h, kIdList, 2), 5);
    EXPECT_EQ(ListSelection(h, kIdList), LB_ERR);

    // Room for three characters and the terminator, so "10.000m", now at index 1, is cut to "10.".
    char16_t buf[4];
    EXPECT_EQ(GetListText(h, kIdList, 1, buf, 4), 3);
    EXPECT_EQ(std::u16string(buf), u"10.");
}

TEST_F(KitTest, ListTopStaysWithinTheListsOwnRange) {
    Window h = OpenModeless();
    int visible = ListVisibleLines(h, kIdList);  // 60 dialog units high
    // Checks the number of visible lines against the pixel height first, since every expected top
    // line below is worked out from it.
    ASSERT_EQ(visible, (DialogUnitsY(60) - 4) / 13);
    // Three lines more than fit, so the top line can be at most 3. The letters rise with i, so
    // sorting leaves each line at the index it was added with.
    for (int i = 0; i < visible + 3; ++i) ListAdd(h, kIdList, std::u16string(1, static_cast<char16_t>(u'a' + i)));
    // Index visible + 2 is the last line, so the call is valid and gives 0, even though the list
    // then stops at 3.
    EXPECT_EQ(ListSetTop(h, kIdList, visible + 2), 0);
    EXPECT_EQ(ListTop(h, kIdList), 3);  // no further than the last line at the bottom
    ListSetTop(h, kIdList, 1);
    EXPECT_EQ(ListTop(h, kIdList), 1);
    ListSelect(h, kIdList, visible + 2);  // selecting scrolls it into view
    EXPECT_EQ(ListTop(h, kIdList), 3);
    // 99 is no line of the list at all, which is an error and not a value to be cut back.
    EXPECT_EQ(ListSetTop(h, kIdList, 99), LB_ERR);
}

TEST_F(KitTest, ComboTypingDropsTheSelectionAndPrefixSelectionKeepsItOnNoMatch) {
    Window h = OpenModeless();
    // The text is set before the lines exist and matches none of them.
    SetItemText(h, kIdCombo, u"COM5:");
    for (const char16_t* t : {u"COM1:", u"COM2:", u"COM3:"}) ListAdd(h, kIdCombo, t);
    EXPECT_EQ(ItemText(h, kIdCombo), u"COM5:");  // filling leaves the edit field alone
    EXPECT_EQ(ListSelection(h, kIdCombo), LB_ERR);
    // Case does not matter for the match, and the edit field takes the line's own spelling, COM2:
    // with the colon.
    EXPECT_EQ(ListSelectPrefix(h, kIdCombo, -1, u"com2"), 1);
    EXPECT_EQ(ItemText(h, kIdCombo), u"COM2:");
    EXPECT_EQ(ListSelectPrefix(h, kIdCombo, -1, u"LPT"), LB_ERR);
    EXPECT_EQ(ListSelection(h, kIdCombo), 1);
    drv.Type(h, kIdCombo, u"COM9:");
    EXPECT_EQ(ListSelection(h, kIdCombo), LB_ERR);
    EXPECT_EQ(ItemText(h, kIdCombo), u"COM9:");
    ListSelect(h, kIdCombo, -1);  // selecting none empties the field
    EXPECT_EQ(ItemText(h, kIdCombo), u"");
    // Enter after typing a line's text goes to the default button and selects nothing
    drv.Type(h, kIdCombo, u"COM2:");
    FocusItem(h, kIdCombo);
    // Forgets what was recorded up to here, so the list below shows what Enter alone sends. A
    // selection made by Enter would appear as an extra entry.
    seen.commands.clear();
    drv.Key(h, KEY_ENTER);
    drv.Settle();
    EXPECT_THAT(seen.commands, ElementsAre(C{ID_OK, NOTIFY_CLICKED}));
}

TEST_F(KitTest, DropDownListSortsAndNotifiesOnArrowKeysOnly) {
    Window h = OpenModeless();
    for (const char16_t* t : {u"ZQ-9", u"JQ-5", u"nq-8"}) ListAdd(h, kIdDropList, t);
    // Sorting ignores case: by plain character codes the lower-case "nq-8" would come last.
    EXPECT_THAT(drv.Lines(h, kIdDropList), ElementsAre(u"JQ-5", u"nq-8", u"ZQ-9"));
    EXPECT_EQ(ListSelectPrefix(h, kIdDropList, -1, u"NQ"), 1);
    EXPECT_EQ(ItemText(h, kIdDropList), u"nq-8");
    FocusItem(h, kIdDropList);
    drv.Key(h, KEY_DOWN);
    drv.Settle();
    EXPECT_EQ(ListSelection(h, kIdDropList), 2);
    EXPECT_EQ(ItemText(h, kIdDropList), u"ZQ-9");
    EXPECT_THAT(seen.commands, ElementsAre(C{kIdDropList, NOTIFY_SELCHANGE}));
}

TEST_F(KitTest, UserClicksToggleChecksAndRadiosOfOneGroup) {
    Window h = OpenModeless();
    // Set by the program, so it leaves no entry in the commands; the click on B then has to clear
    // A, since both belong to one group.
    CheckRadio(h, kIdRadioA, kIdRadioB, kIdRadioA);
    drv.Click(h, kIdRadioB);
    drv.Click(h, kIdCheck);
    EXPECT_FALSE(IsChecked(h, kIdRadioA));
    EXPECT_TRUE(IsChecked(h, kIdRadioB));
    EXPECT_TRUE(IsChecked(h, kIdCheck));
    drv.Click(h, kIdCheck);
    EXPECT_FALSE(IsChecked(h, kIdCheck));
    EXPECT_THAT(seen.commands, ElementsAre(C{kIdRadioB, NOTIFY_CLICKED}, C{kIdCheck, NOTIFY_CLICKED},
                                           C{kIdCheck, NOTIFY_CLICKED}));
    // a user cannot click what is hidden
    ExpectDriverProblems();
    drv.Click(h, kIdHidden);
    // The opt-out holds for the whole test, so this count makes sure that the hidden click is the
    // one problem there was.
    EXPECT_EQ(drv.Problems().size(), 1u);
}

TEST_F(KitTest, EditLimitBindsTheUserOnlyAndTextsReadBounded) {
    Window h = OpenModeless();
    drv.Type(h, kIdEdit, u"ABCDEFG");
    EXPECT_EQ(ItemText(h, kIdEdit), u"ABCDE");
    EXPECT_EQ(drv.Caret(h, kIdEdit), 5);  // typing leaves the caret behind the text
    // Eight characters go in although typing stops at five: the limit does not cut what the
    // program sets.
    SetItemText(h, kIdEdit, u"ABCDEFGH");
    EXPECT_EQ(ItemText(h, kIdEdit), u"ABCDEFGH");
    // text set by the program shows its beginning, however narrow the edit
    EXPECT_EQ(drv.Caret(h, kIdEdit), 0);
    // The call takes the size from the array: four places give three characters and the
    // terminator, and the result counts the three.
    char16_t buf[4];
    EXPECT_EQ(GetItemText(h, kIdEdit, buf), 3);
    EXPECT_EQ(std::u16string(buf), u"ABC");
    // The ampersand is part of the text that is read back. A hidden control can still be read,
    // though not clicked.
    EXPECT_EQ(ItemText(h, kIdHidden), u"&Verborgen");
    EXPECT_FALSE(ItemVisible(h, kIdHidden));
    ShowItem(h, kIdHidden, true);
    EXPECT_TRUE(drv.Visible(h, kIdHidden));
}

TEST_F(KitTest, CallsOnAControlTheDialogDoesNotHaveAreProblemsAndDoNothing) {
    ExpectDriverProblems();
    constexpr int kIdMissing = 199;
    Window h = OpenModeless();
    // Each entry pairs a call with the name its problem has to mention. The call checks its own
    // fallback result: an empty text, false, 0, LB_ERR or -1. GetItemText is listed as "ItemText",
    // since that is the name its problem is searched for.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"SetItemText", [&] { SetItemText(h, kIdMissing, u"x"); }},
        {"ItemText", [&] { EXPECT_EQ(ItemText(h, kIdMissing), u""); }},
        {"ItemText", [&] {
             char16_t buf[4] = u"abc";
             EXPECT_EQ(GetItemText(h, kIdMissing, buf), 0);
             EXPECT_EQ(buf[0], u'\0');
         }},
        {"ShowItem", [&] { ShowItem(h, kIdMissing, false); }},
        {"ItemVisible", [&] { EXPECT_FALSE(ItemVisible(h, kIdMissing)); }},
        {"EnableItem", [&] { EnableItem(h, kIdMissing, false); }},
        {"ItemEnabled", [&] { EXPECT_FALSE(ItemEnabled(h, kIdMissing)); }},
        {"FocusItem", [&] { FocusItem(h, kIdMissing); }},
        {"LimitItemText", [&] { LimitItemText(h, kIdMissing, 3); }},
        {"SelectItemText", [&] { SelectItemText(h, kIdMissing); }},
        {"SetItemReadOnly", [&] { SetItemReadOnly(h, kIdMissing, true); }},
        {"SetItemFont", [&] { SetItemFont(h, kIdMissing, 0); }},
        {"SetCheck", [&] { SetCheck(h, kIdMissing, true); }},
        {"IsChecked", [&] { EXPECT_FALSE(IsChecked(h, kIdMissing)); }},
        {"CheckRadio", [&] { CheckRadio(h, kIdRadioA, kIdRadioB, kIdMissing); }},
        {"ListAdd", [&] { EXPECT_EQ(ListAdd(h, kIdMissing, u"x"), LB_ERR); }},
        {"ListCount", [&] { EXPECT_EQ(ListCount(h, kIdMissing), LB_ERR); }},
        {"ListSelection", [&] { EXPECT_EQ(ListSelection(h, kIdMissing), LB_ERR); }},
        {"ListData", [&] { EXPECT_EQ(ListData(h, kIdMissing, 0), LB_ERR); }},
        {"ListAdd", [&] { EXPECT_EQ(ListAdd(h, kIdEdit, u"x"), LB_ERR); }},  // no list: an id mixed up
        {"SetScrollInfo", [&] { EXPECT_EQ(SetScrollInfo(h, kIdMissing, {0, 9, 1, 3}, SCROLL_SET_ALL), 0); }},
        {"ScrollPos", [&] { EXPECT_EQ(ScrollPos(h, kIdMissing), 0); }},
        {"Text", [&] { EXPECT_EQ(drv.Text(h, kIdMissing), u""); }},
        {"Checked", [&] { EXPECT_FALSE(drv.Checked(h, kIdMissing)); }},
        {"Caret", [&] { EXPECT_EQ(drv.Caret(h, kIdMissing), -1); }},
    };
    std::size_t noted = 0;
    for (const auto& [name, call] : calls) {
        call();
        // An assertion and not an expectation: back() below needs an entry, and after one miscount
        // the numbers of the following calls would be off as well.
        ASSERT_EQ(drv.Problems().size(), ++noted) << name;  // one each
        const std::string& p = drv.Problems().back();
        EXPECT_NE(p.find(name), std::string::npos) << p;
        EXPECT_NE(p.find("dialog " + std::to_string(kListDlg)), std::string::npos) << p;
    }
    // the controls that are there keep what they had
    EXPECT_EQ(ItemText(h, kIdEdit), u"");
    // CheckRadio was called with this existing group but a missing button, and must not have
    // touched the group.
    EXPECT_FALSE(IsChecked(h, kIdRadioA));

    // from a worker as well, on the UI thread's side of the call
    std::thread worker([&] { SetItemText(h, kIdMissing, u"x"); });
    // The problem is noted while this thread serves the worker's call, so the thread has to pump
    // until it appears; joining first would leave the worker waiting.
    ASSERT_TRUE(drv.PumpUntil([&] { return drv.Problems().size() == noted + 1; }));
    worker.join();
    ++noted;

    // asking whether a control is there is no mistake; a dialog that is gone has none
    EXPECT_EQ(DialogItem(h, kIdMissing), kNoWindow);
    DestroyWindow(h);
    // The dialog no longer exists, so the call is dropped without a new problem, and the count
    // stays the same.
    SetItemText(h, kIdEdit, u"x");
    EXPECT_EQ(drv.Problems().size(), noted);
}

// ---- scroll bars ----------------------------------------------------------------------

TEST_F(KitTest, ScrollBarKeepsPageAndPositionWithinTheRange) {
    Window h = OpenModeless();
    // in holds the range's ends, the page and the position. The range 0 to 31 has 32 places, so a
    // page of 40 is cut to 32, and the highest position becomes 31 - (32 - 1) = 0. A page of 0 or
    // 1 takes nothing off, so the position may reach the end.
    struct Case {
        ScrollInfo in;
        int page, pos;
    } cases[] = {
        {{0, 31, 7, 0}, 7, 0},
        {{0, 31, 7, 31}, 7, 25},   // max - (page - 1)
        {{0, 31, 7, -3}, 7, 0},
        {{0, 31, 40, 5}, 32, 0},   // page at most the range
        {{0, 31, 0, 31}, 0, 31},
        {{0, 9, 1, 9}, 1, 9},
    };
    for (const Case& c : cases) {
        SetScrollInfo(h, kIdBar, c.in, SCROLL_SET_ALL | SCROLL_DISABLE_NO_SCROLL);
        ScrollInfo got = GetScrollInfo(h, kIdBar);
        EXPECT_EQ(got.page, c.page) << c.in.page << " " << c.in.pos;
        EXPECT_EQ(got.pos, c.pos) << c.in.page << " " << c.in.pos;
    }
    SetScrollInfo(h, kIdBar, {0, 31, 7, 0}, SCROLL_SET_ALL);
    // Returns the position before the change, which the call above had set to 0.
    EXPECT_EQ(SetScrollPos(h, kIdBar, 12), 0);
    EXPECT_EQ(ScrollPos(h, kIdBar), 12);
    // The thumb is reported at 9 while the bar stays at 12, as TestDlgProc records the scroll and
    // does not set a new position.
    drv.Scroll(h, kIdBar, SCROLL_THUMBPOSITION, 9);
    drv.SystemClick(h, kIdBar, 1);  // the arrow at the right end
    using S = std::pair<unsigned, int>;
    EXPECT_THAT(seen.scrolls, ElementsAre(S{SCROLL_THUMBPOSITION, 9}, S{SCROLL_LINEDOWN, 0}));
    EXPECT_EQ(ScrollPos(h, kIdBar), 12);  // the procedure moves the bar, not the kit
}

// ---- keys and modal dialogs --------------------------------------------------------------

TEST_F(KitTest, EnterGivesTheDefaultButtonEscapeAndCloseBoxGiveCommandTwo) {
    // A script serves one run of the dialog, so a new one is queued before each RunDialog. The
    // result 10 shows that the command was ID_OK, 20 that it was ID_CANCEL.
    drv.OnDialog(kListDlg).Key(KEY_ENTER);
    EXPECT_EQ(RunDialog(kListDlg, kNoWindow, TestDlgProc), 10);
    drv.OnDialog(kListDlg).Key(KEY_ESCAPE);
    EXPECT_EQ(RunDialog(kListDlg, kNoWindow, TestDlgProc), 20);
    drv.OnDialog(kListDlg).Close();
    EXPECT_EQ(RunDialog(kListDlg, kNoWindow, TestDlgProc), 20);
    // Enter in an edit goes to the default button as well
    drv.OnDialog(kListDlg).Do([](Window h) { FocusItem(h, kIdEdit); }).Key(KEY_ENTER);
    EXPECT_EQ(RunDialog(kListDlg, kNoWindow, TestDlgProc), 10);
}

namespace {
// The outer dialog's procedure: a click on the check box opens the same template again on top of
// it, this time with TestDlgProc. It ends with 77, so its result cannot be taken for the inner
// dialog's 10 or 20.
intptr_t OuterProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    if (msg == MSG_COMMAND && CommandId(wParam) == kIdCheck) {
        // nested modal on this dialog, with the main loop's foreground rule
        EXPECT_EQ(ForegroundWindow(), hDlg);
        // Does not return before the inner dialog has ended, so its result is at hand for the text
        // set next.
        intptr_t inner = RunDialog(kListDlg, hDlg, TestDlgProc);
        SetItemText(hDlg, kIdEdit, inner == 10 ? u"inner ok" : u"inner cancel");
        return 1;
    }
    if (msg == MSG_COMMAND && CommandId(wParam) == ID_OK) EndDialog(hDlg, 77);
    return 0;
}
}  // namespace

TEST_F(KitTest, NestedModalDialogsRunTheirOwnScriptsAndDisableTheirOwners) {
    // Both dialogs have the same id, so the scripts are told apart by their order: the first
    // queued goes to the first dialog opened. The click on the check box runs the whole inner
    // dialog before the outer script's next step reads the text.
    drv.OnDialog(kListDlg)  // the outer one
        .Click(kIdCheck)
        .Do([&](Window h) { EXPECT_EQ(ItemText(h, kIdEdit), u"inner ok"); })
        .Click(ID_OK);
    drv.OnDialog(kListDlg)  // the inner one
        .Do([&](Window h) {
            EXPECT_EQ(ForegroundWindow(), h);
            // The owner must not take input while the inner dialog is open.
            EXPECT_FALSE(IsWindowEnabled(ParentOf(h)));
        })
        .Click(ID_OK);
    EXPECT_EQ(RunDialog(kListDlg, kNoWindow, OuterProc), 77);
    EXPECT_THAT(drv.DialogOrder(), ElementsAre(kListDlg, kListDlg));
}

TEST_F(KitTest, DialogLeftOpenOrUnscriptedIsEndedAndReported) {
    ExpectDriverProblems();
    drv.OnDialog(kListDlg).Type(kIdEdit, u"x");  // no closing step
    // The driver ends the dialog once the script has run out, and the result is the same 20 that
    // Cancel gives.
    EXPECT_EQ(RunDialog(kListDlg, kNoWindow, TestDlgProc), 20);
    EXPECT_EQ(RunDialog(kListDlg, kNoWindow, TestDlgProc), 20);  // no script at all
    // One for the dialog left open and one for the dialog without a script.
    EXPECT_EQ(drv.Problems().size(), 2u);
    EXPECT_EQ(RunDialog(4711, kNoWindow, TestDlgProc), -1);  // no such template
}

// ---- painting -----------------------------------------------------------------------------

TEST_F(KitTest, PaintThatInvalidatesItselfPaintsOnce) {
    Window h = OpenModeless();
    seen.invalidateInPaint = true;
    // Gets the paint from opening the window out of the way, so the test counts from a known
    // number.
    drv.Settle();
    int before = seen.paints;
    InvalidateWindow(h, nullptr, true);
    InvalidateWindow(h, nullptr, false);  // two requests, one paint
    drv.Settle();
    // A repaint asked for during the first Settle would be carried out here and raise the count.
    drv.Settle();
    EXPECT_EQ(seen.paints, before + 1);

    // Paints at once into a recording, which is one paint more. The request made inside that paint
    // must not bring another in the Settle that follows.
    RecordingContext rec = drv.PaintNow(h);
    EXPECT_EQ(seen.paints, before + 2);
    drv.Settle();
    EXPECT_EQ(seen.paints, before + 2);
    ASSERT_EQ(rec.Count(DrawOp::LINE), 1u);
    // The line is the first recorded operation: MoveTo leaves no entry of its own but supplies the
    // line's start, so points[1] is the end at 30, 40.
    const DrawOp& line = rec.ops()[0];
    EXPECT_EQ(line.pen.width, 2);
    EXPECT_EQ(line.pen.color, 0x0000FFu);  // red in the lowest byte
    EXPECT_EQ(line.points[1].x, 30);
    auto texts = rec.Texts(u"B1");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->backColor, RGB(1, 2, 3));
}

// ---- timers -------------------------------------------------------------------------------

TEST_F(KitTest, TimersFireInOrderUnderTheTestClock) {
    Window h = OpenModeless();
    ArmTimer(h, 1, 300);
    ArmTimer(h, 2, 200);
    ArmTimer(h, 3, 200);
    // The 200 ms timers are due at 200, 400 and 600, the 300 ms one at 300 and 600. All three meet
    // at 600, where timer 1 comes first because it was armed first.
    drv.Advance(650);
    using P = std::pair<unsigned, std::uint32_t>;
    EXPECT_THAT(seen.timers, ElementsAre(P{2, 200}, P{3, 200}, P{1, 300}, P{2, 400}, P{3, 400}, P{1, 600},
                                         P{2, 600}, P{3, 600}));  // ties in arming order
    seen.timers.clear();
    ArmTimer(h, 1, 100);  // re-arming replaces the 300 ms one
    StopTimer(h, 2);
    // The clock goes from 650 to 750, where the re-armed timer 1 is due. Timer 3 still runs, but
    // its next turn is at 800, so it does not appear.
    drv.Advance(100);
    EXPECT_THAT(seen.timers, ElementsAre(P{1, 750}));
    DestroyWindow(h);
    // The clock still moves the full distance without a timer to serve: 750 + 10000 = 10750.
    drv.Advance(10000);  // the window's timers went with it
    EXPECT_EQ(seen.timers.size(), 1u);
    EXPECT_EQ(TickCount(), 10750u);
}

TEST_F(KitTest, PauseMovesTheClockWithoutServingTimers) {
    Window h = OpenModeless();
    ArmTimer(h, 1, 100);
    // Five periods of the timer pass without one message being delivered.
    PauseUi(500);
    EXPECT_EQ(TickCount(), 500u);
    EXPECT_TRUE(seen.timers.empty());
    // Moves the clock by nothing and just serves what is due, so the recorded tick is 500 and not
    // 100.
    drv.Advance(0);  // the overdue timer fires once, not five times
    ASSERT_EQ(seen.timers.size(), 1u);
    EXPECT_EQ(seen.timers[0].second, 500u);
}

TEST_F(KitTest, TenSecondWatchdogInsideAScriptTakesNoRealTime) {
    drv.OnDialog(kListDlg)
        .Do([](Window h) { ArmTimer(h, 5, 10000); })
        .Wait(9999)
        .Do([&](Window) { EXPECT_TRUE(seen.timers.empty()); })
        .Wait(1)
        .Click(ID_CANCEL);
    RunDialog(kListDlg, kNoWindow, TestDlgProc);
    ASSERT_EQ(seen.timers.size(), 1u);
    EXPECT_EQ(seen.timers[0].second, 10000u);
}

// ---- main window and menus -------------------------------------------------------------------

namespace {
// The empty entry is a separator, which the driver's menu listing shows as "-".
const MenuTemplate kTestMenu = {9100, {{u"&Datei", {{u"&Neu", 1}, {}, {u"&Beenden", 2}}}}};
RIV_MENU(kTestMenu);
// Points to the running test's own list while a test uses the window class below; null otherwise.
std::vector<unsigned>* g_mainMsgs = nullptr;

// Attaches the menu on creation and records commands. Command 2 ends the main loop with 1 and
// destruction ends it with 0, so the loop's result tells which of them it was.
intptr_t TestWndProc(Window hWnd, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
    case MSG_CREATE:
        AttachMenu(hWnd, 9100);
        return 0;
    case MSG_COMMAND:
        g_mainMsgs->push_back(static_cast<unsigned>(CommandId(wParam)));
        if (CommandId(wParam) == 2) PostQuit(1);
        return 0;
    case MSG_DESTROY:
        PostQuit(0);
        return 0;
    }
    // Registered messages have numbers from 0xC000 up; recording them lets the instance test see
    // the flag arrive.
    if (msg >= 0xC000 && g_mainMsgs) g_mainMsgs->push_back(msg);
    return DefaultWindowProc(hWnd, msg, wParam, lParam);
}
}  // namespace

TEST_F(KitTest, MainWindowMenuCommandsAndOuterRectangle) {
    std::vector<unsigned> msgs;
    g_mainMsgs = &msgs;
    ASSERT_TRUE(RegisterWindowClass({u"TestMain", TestWndProc}));
    EXPECT_TRUE(RegisterWindowClass({u"TestMain", TestWndProc}));  // again: fine
    // The four numbers are edges, not a size: 700 - 100 gives the width 600 and 500 - 100 the
    // height 400 checked below.
    Window w = CreateAppWindow(u"TestMain", u"Rivora", WIN_OVERLAPPED, {100, 100, 700, 500});
    ASSERT_NE(w, kNoWindow);
    ShowWindow(w, true);
    EXPECT_EQ(MainWindow(), w);
    EXPECT_EQ(ForegroundWindow(), w);
    Rect r = WindowRect(w);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.Width(), 600);
    EXPECT_EQ(r.Height(), 400);
    EXPECT_THAT(drv.MenuTexts(w), ElementsAre(u"&Datei/&Neu", u"&Datei/-", u"&Datei/&Beenden"));
    // Command 1 is recorded and the loop goes on; command 2 is recorded and quits it, which gives
    // the result 1.
    drv.OnMainLoop().Menu(1).Menu(2);
    EXPECT_EQ(RunMainLoop(), 1);
    EXPECT_THAT(msgs, ElementsAre(1u, 2u));
    // the close box destroys the window, its modeless dialogs with it, and so ends the next loop
    Window owned = CreateModelessDialog(kListDlg, w, TestDlgProc);
    drv.OnMainLoop().Close();
    EXPECT_EQ(RunMainLoop(), 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_EQ(MainWindow(), kNoWindow);
    // msgs is about to go out of scope, so the global must not keep pointing to it.
    g_mainMsgs = nullptr;
}

// ---- instance, modems ---------------------------------------------------------------------------

TEST_F(KitTest, SecondLockIsBusyAndTheRunFlagReachesTheFirstInstance) {
    std::vector<unsigned> msgs;
    g_mainMsgs = &msgs;
    // both builds' tests run at the same time: a lock of this process's own
    const std::u16string name = u"RivTestMutex" + FromUtf8(std::to_string(getpid()));
    unsigned flag = RegisterAppMessage(u"TEST_RUNNING");
    EXPECT_EQ(RegisterAppMessage(u"TEST_RUNNING"), flag);
    EXPECT_GE(flag, 0xC000u);
    ASSERT_TRUE(RegisterWindowClass({u"TestMain", TestWndProc}));
    // The run flag is delivered as a message to the main window, so there has to be one before the
    // signal is sent.
    Window w = CreateAppWindow(u"TestMain", u"Rivora", WIN_OVERLAPPED, {100, 100, 700, 500});
    ASSERT_EQ(TakeInstanceLock(name, flag), InstanceLock::Acquired);
    // A second attempt is refused even within the process that holds the lock.
    EXPECT_EQ(TakeInstanceLock(name, flag), InstanceLock::Busy);
    std::atomic<bool> signalled{false};
    // Plays the second instance on a thread of its own, while this thread goes on pumping so that
    // the flag can reach the window.
    std::thread second([&] { signalled = SignalFirstInstance(name); });
    EXPECT_TRUE(drv.PumpUntil([&] { return !msgs.empty(); }));
    second.join();
    EXPECT_TRUE(signalled.load());
    EXPECT_THAT(msgs, ElementsAre(flag));
    EXPECT_TRUE(IsWindow(w));
    ReleaseInstanceLock();
    // With the lock released there is no first instance left to signal.
    EXPECT_FALSE(SignalFirstInstance(name));
    g_mainMsgs = nullptr;
}

TEST(KitInputPanel, StateCanBeRead) {
    ShowInputPanel(true);
    EXPECT_TRUE(InputPanelShown());
    ShowInputPanel(false);
    EXPECT_FALSE(InputPanelShown());
}

// ---- common dialogs and printing under the driver --------------------------------------------

TEST_F(KitTest, CommonDialogsTakeTheDriversAnswersAndRecordTheRequests) {
    // Answers are used up in the order they were queued: the first save dialog gets the path, the
    // second is cancelled by nullopt.
    drv.AnswerFile(u"\\home\\hydro\\Daten\\file.rdt");
    drv.AnswerFile(std::nullopt);
    // The 10 is maxChars: of the long path the ten characters \home\hydr remain.
    FileRequest req{u"Struktur-Ordner", u"", u"Datenfile.rdt", u"", true, false, 10};
    EXPECT_TRUE(ChooseSaveFile(kNoWindow, req));
    EXPECT_EQ(req.fileName, u"\\home\\hydr");  // cut to maxChars
    EXPECT_FALSE(ChooseSaveFile(kNoWindow, req));
    ASSERT_EQ(drv.FileRequests().size(), 2u);
    EXPECT_EQ(drv.FileRequests()[0].title, u"Struktur-Ordner");
    // The driver keeps the request as it came in, before the answer overwrote the file name.
    EXPECT_EQ(drv.FileRequests()[0].fileName, u"Datenfile.rdt");

    COLORREF custom[16] = {};
    COLORREF c = RGB(1, 2, 3);
    drv.AnswerColour(std::nullopt);
    EXPECT_FALSE(ChooseColour(kNoWindow, c, custom));
    EXPECT_EQ(c, RGB(1, 2, 3));  // a cancelled chooser leaves the colour
    drv.AnswerColour(RGB(9, 8, 7));
    EXPECT_TRUE(ChooseColour(kNoWindow, c, custom));
    EXPECT_EQ(c, RGB(9, 8, 7));

    drv.SetDefaultPrinter(u"Laser");
    EXPECT_EQ(DefaultPrinterName(), u"Laser");
    PageSetup setup;
    setup.mode = NewPrinterMode();
    // Plays the user: changes the mode that the setup points to, and returns true to confirm. The
    // new orientation is then visible through the caller's own setup.
    drv.AnswerPageSetup([](PageSetup& s) {
        s.mode->orientation = 2;
        return true;
    });
    // a print job asks from its own thread
    std::atomic<int> ok{-1};
    // The result is handed over as 0 or 1, so that -1 can stand for "not yet answered" while this
    // thread pumps.
    std::thread job([&] { ok = ShowPageSetup(kNoWindow, setup) ? 1 : 0; });
    EXPECT_TRUE(drv.PumpUntil([&] { return ok.load() != -1; }));
    job.join();
    EXPECT_EQ(ok.load(), 1);
    EXPECT_EQ(setup.mode->orientation, 2);
    FreePrinterMode(setup.mode);
    auto printer = OpenPrinter(setup);
    ASSERT_TRUE(printer);
    printer->StartDocument(u"Bericht");
    printer->StartPage();
    printer->SetMapping(MAP_HUNDREDTH_MM);
    printer->TextOut(100, -200, u"Abfluss");
    printer->EndPage();
    printer->EndDocument();
    ASSERT_EQ(drv.Printouts().size(), 1u);
    auto texts = drv.Printouts()[0]->Texts(u"Abfluss");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->page, 1);
    EXPECT_EQ(texts[0]->mapping, MAP_HUNDREDTH_MM);
    EXPECT_EQ(drv.PageSetupRequests(), 1);
}

// No fixture and so no driver here: printing goes through the real printer code into a file, and
// the test starts the kit itself.
TEST(KitRealPrinter, PrintsIntoAPdfFileWhenAskedTo) {
    UiInit();
    std::string path = ::testing::TempDir() + "print." + std::to_string(getpid()) + ".pdf";
    // Set just around OpenPrinter, so the printer has to pick up the path when it is opened. The
    // process id in the name keeps test runs going on at the same time apart.
    setenv("RIVORA_PRINT_PDF", path.c_str(), 1);
    PageSetup setup;
    auto printer = OpenPrinter(setup);
    unsetenv("RIVORA_PRINT_PDF");
    ASSERT_TRUE(printer);
    // The print job lays out its page before it starts the document.
    const Size before = printer->PrintableSizeMm();
    EXPECT_GT(before.cx, 150);
    EXPECT_LE(before.cx, 210);
    EXPECT_GT(before.cy, 250);
    EXPECT_LE(before.cy, 297);
    ASSERT_TRUE(printer->StartDocument(u"Bericht"));
    printer->StartPage();
    printer->SetMapping(MAP_HUNDREDTH_MM);
    printer->SetFont(LogFont{.height = 500, .faceName = u"Tahoma"});
    printer->TextOut(1000, -1000, u"Abfluss 12.35 m3/s");
    printer->Rectangle(0, 0, 10000, -5000);
    printer->EndPage();
    // Ends the document before the file is opened below, so that its beginning can be read.
    EXPECT_TRUE(printer->EndDocument());
    Size mm = printer->PrintableSizeMm();
    EXPECT_GT(mm.cx, 150);  // A4 less the printer's margins
    EXPECT_GT(mm.cy, 250);
    EXPECT_EQ(mm.cx, before.cx);
    EXPECT_EQ(mm.cy, before.cy);
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    // Four bytes are read into five zeroed ones, which leaves the terminator that the string
    // comparison needs.
    char head[5] = {};
    EXPECT_EQ(std::fread(head, 1, 4, f), 4u);
    std::fclose(f);
    EXPECT_STREQ(head, "%PDF");
    std::remove(path.c_str());
}

TEST(KitRealPrinter, PrintsOnThePaperOfThePrinterMode) {
    UiInit();
    std::string path = ::testing::TempDir() + "paper." + std::to_string(getpid()) + ".pdf";
    setenv("RIVORA_PRINT_PDF", path.c_str(), 1);
    struct Case {
        std::int16_t paper, orientation;
        int minW, maxW;
    };
    // The upper bounds are the full widths of the sheets in millimetres, and the lower ones leave
    // room for margins. The first and last case have the same paper; with orientation 2 its long
    // side, 297, becomes the width.
    for (const Case& c : {Case{9, 1, 150, 210}, Case{8, 1, 250, 297}, Case{11, 1, 100, 148}, Case{9, 2, 250, 297}}) {
        PrinterMode mode;
        mode.paperSize = c.paper;
        mode.orientation = c.orientation;
        PageSetup setup;
        // The setup holds just a pointer, so the mode has to outlive its use. It is declared
        // before the printer and is therefore destroyed after it.
        setup.mode = &mode;
        auto printer = OpenPrinter(setup);
        ASSERT_TRUE(printer);
        const Size mm = printer->PrintableSizeMm();
        EXPECT_GT(mm.cx, c.minW) << c.paper << " " << c.orientation;
        EXPECT_LE(mm.cx, c.maxW) << c.paper << " " << c.orientation;
    }
    unsetenv("RIVORA_PRINT_PDF");
    std::remove(path.c_str());
}

// ---- without the driver: Qt's own timers ----------------------------------------------

namespace {
int g_realTicks = 0;
// Counts timer messages, and at the third stops the timer and quits the loop with 7, a result that
// neither a command nor the closing of the window gives here.
intptr_t RealClockProc(Window hWnd, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    if (msg == MSG_TIMER && ++g_realTicks == 3) {
        StopTimer(hWnd, 1);
        PostQuit(7);
    }
    return msg == MSG_DESTROY ? 0 : DefaultWindowProc(hWnd, msg, wParam, lParam);
}
}  // namespace

TEST(KitRealClock, TimersRunOnTheHostClockWithoutTheDriver) {
    UiInit();
    ASSERT_TRUE(RegisterWindowClass({u"RealClock", RealClockProc}));
    Window w = CreateAppWindow(u"RealClock", u"Uhr", WIN_OVERLAPPED, {0, 0, 200, 100});
    ASSERT_NE(w, kNoWindow);
    ArmTimer(w, 1, 1);
    // No script drives this loop; it returns once three ticks of the 1 ms timer have come in, and
    // the 7 proves that the procedure ended it.
    EXPECT_EQ(RunMainLoop(), 7);
    EXPECT_EQ(g_realTicks, 3);
    // Shutting the kit down destroys the windows still open, as the check below shows; the kit is
    // then started again for other tests in this process.
    UiShutdown();
    EXPECT_FALSE(IsWindow(w));
    UiInit();
}
