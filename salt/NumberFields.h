// Number entries of the parameters dialog and the calculator.
#pragma once

#include "platform/Text.h"
#include "platform/ui/Controls.h"

// Read with at most 20 characters; text that is no number is 0.
inline double ReadNumberField(Window hDlg, int id) {
    char16_t buf[21];
    GetItemText(hDlg, id, buf);
    return TextToDouble(buf);
}

template <typename T>
void SetNumberField(Window hDlg, int id, FormatFor<T> fmt, T v) {
    SetItemText(hDlg, id, Format(fmt, v));
}
