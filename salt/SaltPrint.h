// Printing of the salt-dilution report from the measuring dialog (desktop).
#pragma once

#include "platform/ui/Window.h"
#include "salt/SaltPage.h"

#if !RIV_HANDHELD

// Starts the job on its own copy; false when it did not start.
bool StartSaltPrintJob(Window hDlg, SALT_PRINT_DATA data);
// "Drucken" of the measuring dialog: the copy of what it shows now, then the job.
void StartSaltPrintFromDialog(Window hDlg);

#endif
