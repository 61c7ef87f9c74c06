// The link reads the device type from the settings; these tests link no
// settings module, so they own the record.
#include "stations/Settings.h"

SETTINGS g_Settings{};
