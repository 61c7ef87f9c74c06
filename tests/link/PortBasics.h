// Hooks of the test binaries that run PortBasicsTest.cpp: each installs its
// own delivery for the link (stand-in or real UI kit) and serves it.
#pragma once

#include <functional>

void InstallTestHost();
void RemoveTestHost();
// Serves the host on the test's UI thread until pred holds (false: gave up).
bool PumpTestHost(const std::function<bool()>& pred);
