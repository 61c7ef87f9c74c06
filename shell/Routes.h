// Fills the wiring table (stations/Wiring.h) with what the program has: the
// one place where the parts of both programs are tied together.
#pragma once

void InstallRoutes();
