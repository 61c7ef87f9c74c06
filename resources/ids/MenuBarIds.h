// Menu bar 450 of the handheld main window.
#pragma once

constexpr int IDR_MENU_BAR = 450;

enum : int {
    IDM_ABOUT = 40010,
    IDM_EXIT = 40015,
    IDM_EDIT_STATIONS = 40016,
    IDM_SETTINGS = 40020,
    IDM_IMPORT_STATIONS = 40022,
    IDM_MEASUREMENTS = 40023,
    IDM_ALL_RESULTS = 40031,
    IDM_DEVICE_OFF = 40032,
};
