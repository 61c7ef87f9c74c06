// Controls of dialogs, addressed by dialog and control id. A call on an id
// that the dialog does not have does nothing and gives the failure value;
// under the test driver it is noted as a problem of the run.
//
// Rule that the lists rely on: only the user (mouse, arrow keys, typing)
// causes notifications. Whatever the program sets here (texts, checks,
// selections, list contents) never sends MSG_COMMAND.
#pragma once

#include "platform/ui/Window.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Failure value of the list and combo functions.
constexpr int LB_ERR = -1;

// ---- Every control -----------------------------------------------------------
// Any thread (a worker's call is carried out on the UI thread while it waits).
void SetItemText(Window hDlg, int id, std::u16string_view text);
// Text of an edit, static, button or combo (its edit field, or the selected
// line of a drop-down list).
std::u16string ItemText(Window hDlg, int id);
// At most count - 1 code units into buf, always terminated (count > 0);
// returns the number copied.
int GetItemText(Window hDlg, int id, char16_t* buf, std::size_t count);
template <std::size_t N>
inline int GetItemText(Window hDlg, int id, char16_t (&buf)[N]) { return GetItemText(hDlg, id, buf, N); }

void ShowItem(Window hDlg, int id, bool show);
bool ItemVisible(Window hDlg, int id);
void EnableItem(Window hDlg, int id, bool enable);
bool ItemEnabled(Window hDlg, int id);
void FocusItem(Window hDlg, int id);

// ---- Edits -------------------------------------------------------------------
void LimitItemText(Window hDlg, int id, int maxChars);  // user input only, as the platform does
void SetItemReadOnly(Window hDlg, int id, bool readOnly);
// Selects the whole text of an edit, so that typing replaces it.
void SelectItemText(Window hDlg, int id);
using FontHandle = std::uintptr_t;  // from MakeFont (Draw.h); 0 = the dialog font
void SetItemFont(Window hDlg, int id, FontHandle font);

// ---- Buttons -----------------------------------------------------------------
// Check boxes and radio buttons; a click by the user toggles (check box) or
// selects within its group (radio) and then sends NOTIFY_CLICKED.
void SetCheck(Window hDlg, int id, bool checked);
bool IsChecked(Window hDlg, int id);
// Checks id and clears the other radios of first..last.
void CheckRadio(Window hDlg, int first, int last, int id);

// ---- List boxes and combo boxes ------------------------------------------------
// The same functions serve both kinds. A sorted list (CTL_SORT) places each
// new line by TextCompareNoCase of the line text, after equal lines.
int ListAdd(Window hDlg, int id, std::u16string_view text);               // index or LB_ERR
int ListInsert(Window hDlg, int id, int index, std::u16string_view text);  // -1 appends
int ListDelete(Window hDlg, int id, int index);                           // lines left or LB_ERR
void ListClear(Window hDlg, int id);
int ListCount(Window hDlg, int id);
int ListSelection(Window hDlg, int id);  // index or LB_ERR when none
// Selects index (-1 clears; out of range clears and gives LB_ERR). Never notifies.
int ListSelect(Window hDlg, int id, int index);
std::u16string ListText(Window hDlg, int id, int index);  // empty when out of range
int ListTextLen(Window hDlg, int id, int index);          // LB_ERR when out of range
// Copies with at most count - 1 units; returns the length or LB_ERR.
int GetListText(Window hDlg, int id, int index, char16_t* buf, std::size_t count);
int ListSetData(Window hDlg, int id, int index, intptr_t data);  // 0 or LB_ERR
intptr_t ListData(Window hDlg, int id, int index);               // LB_ERR when out of range
// First line after index start (-1: from the top, wrapping round) whose text
// begins with prefix, ignoring case; LB_ERR when none.
int ListFindPrefix(Window hDlg, int id, int start, std::u16string_view prefix);
// As ListFindPrefix, and selects the line found (a combo also takes its text
// into the edit field); the selection stays when nothing matches.
int ListSelectPrefix(Window hDlg, int id, int start, std::u16string_view prefix);
// First visible line; the list keeps it within its own range.
int ListSetTop(Window hDlg, int id, int index);  // 0 or LB_ERR
int ListTop(Window hDlg, int id);
int ListVisibleLines(Window hDlg, int id);
// Tab stops in dialog units (empty: every 32 units) for lists with CTL_TABSTOPS.
void ListSetTabStops(Window hDlg, int id, std::span<const int> stops);

// ---- Scroll-bar controls ---------------------------------------------------------
// The platform's rules: page is kept within 0..max-min+1, the position within
// min..max-max(page-1, 0). With disableNoScroll the bar is shown disabled
// when it cannot scroll (page covers the range), otherwise it is hidden.
struct ScrollInfo {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
    int trackPos = 0;  // read only: position while the thumb is dragged
};
enum : unsigned {
    SCROLL_SET_RANGE = 1u << 0,
    SCROLL_SET_PAGE = 1u << 1,
    SCROLL_SET_POS = 1u << 2,
    SCROLL_DISABLE_NO_SCROLL = 1u << 3,
    SCROLL_SET_ALL = SCROLL_SET_RANGE | SCROLL_SET_PAGE | SCROLL_SET_POS,
};
int SetScrollInfo(Window hDlg, int id, const ScrollInfo& info, unsigned what);  // new position
ScrollInfo GetScrollInfo(Window hDlg, int id);
int SetScrollPos(Window hDlg, int id, int pos);  // previous position
int ScrollPos(Window hDlg, int id);
