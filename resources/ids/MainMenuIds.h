// Menu 103 of the desktop main window.
#pragma once

constexpr int IDR_MAIN_MENU = 103;

enum : int {
    IDM_PRINTER_SETUP = 40009,
    IDM_ALL_RESULTS = 40010,
    IDM_ABOUT = 40011,
    IDM_EXIT = 40015,
    IDM_EDIT_STATIONS = 40016,
    IDM_SETTINGS = 40020,
    IDM_IMPORT_STATIONS = 40022,
    IDM_MEASUREMENTS = 40023,
};
