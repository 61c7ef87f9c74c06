// "Drucken", the progress dialog of a print job: template 133 (desktop).
#pragma once

constexpr int IDD_PRINT_ABORT = 133;

namespace PrintAbortIds {
constexpr int IDC_PRINT_CANCEL = 1058;  // "Abbrechen"
}  // namespace PrintAbortIds
