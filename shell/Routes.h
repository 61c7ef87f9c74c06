// Where the main window's menu and the settings dialog reach parts of the
// program that live elsewhere (station dialogs, import, the serial port).
// Routes.cpp fills the table at start-up; an empty entry does nothing.
#pragma once

#include "platform/ui/Window.h"

struct ShellRoutes {
    void (*importStations)(Window owner) = nullptr;   // "Stations-Import..."
    void (*stationSelect)(Window owner) = nullptr;    // "&Messungen..."
    void (*stationAdmin)(Window owner) = nullptr;     // "&Stationen bearbeiten..."
    void (*allResults)(Window owner) = nullptr;       // "Alle Messresultate..."
    void (*deviceParamDialog)(Window owner) = nullptr;  // "LX-7n setzen" in the settings
};
extern ShellRoutes g_ShellRoutes;

// Fills g_ShellRoutes (and the settings dialog's links) with what the
// program has.
void InstallRoutes();
