#include "stations/SettingsFile.h"

#include "platform/File.h"
#include "platform/Text.h"
#include "stations/Password.h"
#include "stations/Paths.h"
#include "stations/Register.h"
#include "stations/Wiring.h"

#include <algorithm>
#include <cmath>
#include <cstring>

SETTINGS g_Settings;
char16_t g_DeviceName[32] = {};

namespace {
// String table texts the defaults use.
constexpr char16_t kFactorNaCl[] = u"2.023";      // string 40035
constexpr char16_t kFactorKCl[] = u"1.8600";      // string 40036
#if !RIV_HANDHELD
constexpr char16_t kSaltPrintTitle[] = u"Salzverd\u00fcnnungsmessung";  // string 412
constexpr char16_t kFluegelPrintTitle[] = u"Fl\u00fcgelmessung";        // string 413
#endif

constexpr COLORREF kColorDefaults[12] = {
    RGB(0, 255, 0),     RGB(0, 128, 128), RGB(128, 255, 128), RGB(0, 64, 0),
    RGB(128, 128, 255), RGB(128, 255, 128), RGB(0, 0, 160),   RGB(0, 64, 0),
    RGB(255, 255, 128), RGB(255, 0, 0),   RGB(255, 128, 0),   RGB(0, 128, 192),
};

void FillColors(COLORREF (&table)[kColorCount]) {
    for (int i = 0; i < kColorCount; ++i) table[i] = i < 12 ? kColorDefaults[i] : 0;
}
}  // namespace

int SafeSaltIndex() {
    int i = g_Settings.saltIndex;
    return (i >= 0 && i < kSaltCount) ? i : 0;
}

float SafeStability(float divisor) {
    return (std::isfinite(divisor) && divisor > 0.0f) ? divisor : 10000.0f;
}

void SetDefaultColors() {
    FillColors(g_Settings.saltColors);
#if !RIV_HANDHELD
    FillColors(g_Settings.fluegelColors);
    g_Settings.fluegelColors[0] = RGB(0, 0, 0);
#endif
}

int SetDefaultSettings() {
    SETTINGS& s = g_Settings;
    SetDefaultColors();
    s.deviceType = DEV_LX7N;
    SlotCopy(s.portDevice, u"COM1:");
    SlotCopy(s.salts[0].name, u"NaCl (VavOvi)@25\u00b0C");
    s.salts[0].factor = static_cast<float>(TextToDouble(kFactorNaCl));
    SlotCopy(s.salts[1].name, u"KCl");
    s.salts[1].factor = static_cast<float>(TextToDouble(kFactorKCl));
    for (int i = 2; i < kSaltCount; ++i) {
        SlotFormat(s.salts[i].name, u"Neu %u", static_cast<unsigned>(i - 1));
        s.salts[i].factor = 1.0f;
    }
    s.saltIndex = 0;
    s.startCount = 60;
    s.endCount = 40;
    s.startStability = 1.0f;
    s.endStability = 1.0f;
    s.minValue = 20.0f;
    s.leadIn = 10;
    s.runOut = 0;
#if RIV_HANDHELD
    s.replayDelay = 2;
    return 1;
#else
    s.replayDelay = 0;
    SlotCopy(s.saltPrintTitle, kSaltPrintTitle);
    SlotCopy(s.fluegelPrintTitle, kFluegelPrintTitle);
    s.levelInTitle = 1;
    s.flowInTitle = 1;
    s.printDetails = 1;
    s.frameWidth = 2;
    s.curveWidth = 1;
    if (SlotLen(s.defaultOwner) < 5) SlotCopy(s.defaultOwner, kDefaultOwnerCode);
    InitPaths();
    return ApplyDataRoot();
#endif
}

void SettingsImage(const SETTINGS& in, SETTINGS& out) {
    std::memcpy(&out, &in, sizeof out);
    std::memset(out.reserved0C0, 0, sizeof out.reserved0C0);
    std::memset(out.reserved1AC, 0, sizeof out.reserved1AC);
#if RIV_HANDHELD
    std::memset(out.reserved888, 0, sizeof out.reserved888);
    std::memset(out.reserved902, 0, sizeof out.reserved902);
#else
    std::memset(out.reserved7FC, 0, sizeof out.reserved7FC);
    std::memset(out.reserved3616, 0, sizeof out.reserved3616);
    std::memset(out.reserved3690, 0, sizeof out.reserved3690);
#endif
}

namespace {
// Reads the settings file; the bytes read, or -1 when the file did not
// open. Only a whole record reaches g_Settings: a cut file could name a cut
// data folder, so a short read applies nothing of what it read.
long ReadSettingsFile() {
    FileHandle f = FileOpen(SlotView(g_SettingsPath),
                            FILE_READ | FILE_WRITE | FILE_OPEN_ALWAYS | FILE_EXCLUSIVE | FILE_WRITE_THROUGH);
    if (f == kNoFile) return -1;
    SETTINGS read;
    long n = FileRead(f, &read, sizeof read);
    FileClose(f);
    if (n < 0) return 0;
    if (n == static_cast<long>(sizeof read)) std::memcpy(&g_Settings, &read, sizeof read);
    return n;
}

void EmptyPassword() { std::memset(g_Settings.password, 0, sizeof g_Settings.password); }
}  // namespace

// Every other byte as the file holds it: only the clear text goes.
bool StoreConvertedPassword() {
    return ReplaceFileWith(SlotView(g_SettingsPath), [](FileHandle out, FileHandle old) {
        if (old == kNoFile) return false;
        constexpr long kSlot = offsetof(SETTINGS, password);
        constexpr long kSlotEnd = kSlot + static_cast<long>(sizeof g_Settings.password);
        const auto* slot = reinterpret_cast<const char*>(g_Settings.password);
        char chunk[4096];
        long pos = 0, got;
        while ((got = FileRead(old, chunk, sizeof chunk)) > 0) {
            for (long i = std::max(pos, kSlot); i < std::min(pos + got, kSlotEnd); ++i) chunk[i - pos] = slot[i - kSlot];
            if (FileWrite(out, chunk, static_cast<std::size_t>(got)) != got) return false;
            pos += got;
        }
        return got == 0;
    });
}

namespace {
// What both start-up loads end with: an older file's clear-text password and
// register take their present forms.
void ConvertOldForms() {
    // the clear text must not wait on disk for a "&Beenden" that may never
    // come; should the rewrite fail, the next start converts again
    if (PasswordConvertPlainText()) StoreConvertedPassword();
    ConvertOldRegister();
}
}  // namespace

#if RIV_HANDHELD
int HandheldLoadSettings() { return HandheldLoadSettingsFrom(ExecutablePath()); }

int HandheldLoadSettingsFrom(std::u16string_view programFile) {
    HandheldInitPathsFrom(programFile);
    CreateFolder(SlotView(g_DataRoot));
    CreateFolder(Format(u"%s\\Settings", g_DataRoot));
    long n = ReadSettingsFile();
    if (n < static_cast<long>(sizeof(SETTINGS))) {
        SetDefaultSettings();
        EmptyPassword();
    }
    ConvertOldForms();
    return 1;
}
#else
int LoadSettings() {
    InitPaths();
    // The start directory is the current one now; taking it first makes the
    // folders below resolve against it like every later path.
    RememberStartDir();
    CreateFolder(SlotView(g_DataRoot));
    CreateFolder(Format(u"%s\\Settings", g_DataRoot));
    long n = ReadSettingsFile();
    if (n >= 0) {
        if (SlotLen(g_Settings.defaultOwner) != 5) {
            SlotCopy(g_Settings.defaultOwner, kDefaultOwnerCode);
            CallWired(g_Wiring.dataOwnerDialog, "dataOwnerDialog", kNoWindow);
        }
        ApplyDataRoot();
    }
    if (n < static_cast<long>(sizeof(SETTINGS))) {
        SetDefaultSettings();
        EmptyPassword();
        CallWired(g_Wiring.settingsDialog, "settingsDialog", kNoWindow);
        CallWired(g_Wiring.dataOwnerDialog, "dataOwnerDialog", kNoWindow);
    }
    ConvertOldForms();
    return 1;
}
#endif

#if !RIV_HANDHELD
void ApplyDefaultWindowRect() {
    if (g_Settings.windowWidth != 0 && g_Settings.windowHeight != 0) return;
    g_Settings.windowLeft = 100;
    g_Settings.windowTop = 100;
    g_Settings.windowWidth = 600;
    g_Settings.windowHeight = 400;
}
#endif

bool SaveSettings() {
#if !RIV_HANDHELD
    std::u16string start = PathBase();
    if (!start.empty()) SetCurrentDirectory(start);
#endif
    SETTINGS image;
    SettingsImage(g_Settings, image);
    return ReplaceFile(SlotView(g_SettingsPath), &image, sizeof image);
}
