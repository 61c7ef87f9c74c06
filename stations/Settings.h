// The settings record: one raw little-endian image in the settings file.
// Desktop 14088 bytes, handheld 2308 bytes; both agree in their first 2044.
#pragma once

#include "platform/Build.h"

#include <cstddef>
#include <cstdint>

#include "platform/Color.h"

// The instrument type; what each one decides is in stations/Devices.h.
enum DEVICE_TYPE : std::int32_t {
    // The numbers are stored in the settings file, so existing ones must keep their meaning.
    DEV_RX5 = 0,
    DEV_LX7N = 1,
    DEV_GX7N = 2,
    DEV_VX5 = 3,
};

// The 22 units of name take 44 bytes, which puts factor at 0x2C without padding. A terminated name
// has at most 21 characters.
struct SALT {
    char16_t name[22];
    float factor;
};
static_assert(sizeof(SALT) == 48);
static_assert(offsetof(SALT, factor) == 0x2C);

// Part of the file layout: 10 salts of 48 bytes take 480, which leads from 0x5FC to saltIndex at
// 0x7DC.
constexpr int kSaltCount = 10;
// FillColors gives the first 12 entries a default colour and sets the other 18 to 0.
constexpr int kColorCount = 30;

// Loaded and saved as one block, so a changed order, type or array length makes existing files
// unreadable. ReadSettingsFile applies only a full record; a shorter file leads to the defaults
// and an empty password.
struct SETTINGS {
    char16_t portDisplay[64];
    char16_t portDevice[32];
    // The reserved blocks are named after their hex offsets. SettingsImage zeroes them in the
    // saved copy.
    std::uint8_t reserved0C0[64];
    // A digest fills all 44 bytes and may contain zero units, so the slot must not be handled as
    // terminated text unless PasswordSlotIsPlainText says so.
    char16_t password[22];
    std::int32_t deviceType;
    std::int32_t stationSort;
    COLORREF saltColors[kColorCount];
    std::uint8_t reserved1AC[1104];
    SALT salts[kSaltCount];
    // Raw from the file; index salts through SafeSaltIndex.
    std::int32_t saltIndex;
    // This and endStability are divisors; pass them through SafeStability before dividing.
    float startStability;
    float endStability;
    float minValue;
    std::int32_t startCount;
    std::int32_t endCount;
    std::int32_t leadIn;
    std::int32_t runOut;
#if RIV_HANDHELD
    // From here on the two layouts differ: this field is at 0x7FC on the handheld and at 0x27DC on
    // the desktop.
    std::int32_t replayDelay;
    char16_t defaultOwner[8];
    COLORREF fluegelColors[kColorCount];
    std::uint8_t reserved888[120];
    std::uint8_t frameWidth;
    std::uint8_t curveWidth;
    std::uint8_t reserved902[2];
#else
    std::uint8_t reserved7FC[8144];
    std::int32_t windowLeft;
    std::int32_t windowTop;
    // A width or height of 0 counts as not set: ApplyDefaultWindowRect then replaces position and
    // size together.
    std::int32_t windowWidth;
    std::int32_t windowHeight;
    std::int32_t replayDelay;
    char16_t printerName[256];
    std::int32_t orientation;
    std::int32_t paperSize;
    std::int32_t marginLeft;
    std::int32_t marginTop;
    std::int32_t marginRight;
    std::int32_t marginBottom;
    char16_t saltPrintTitle[256];
    std::int32_t levelInTitle;
    std::int32_t flowInTitle;
    std::int32_t printDetails;
    std::uint8_t frameWidth;
    std::uint8_t curveWidth;
    // LoadSettings expects exactly 5 characters; any other length is replaced by the default code
    // and the owner dialog is called.
    char16_t defaultOwner[8];
    // Far larger than a root may be. The register path adds 22 characters and must stay within
    // 255, so ApplyDataRoot takes folders of 4 to 233 characters.
    char16_t dataFolder[1024];
    char16_t fluegelPrintTitle[256];
    // Named padding from 0x3616 to 0x3618, where the 4-byte colours must start. As a field it can
    // be zeroed by SettingsImage.
    std::uint8_t reserved3616[2];
    COLORREF fluegelColors[kColorCount];
    std::uint8_t reserved3690[120];
#endif
};

// The offsets are fixed by the file, so a failing assert means the struct has to be corrected, not
// the number.
static_assert(offsetof(SETTINGS, portDisplay) == 0x000);
static_assert(offsetof(SETTINGS, portDevice) == 0x080);
static_assert(offsetof(SETTINGS, password) == 0x100);
static_assert(offsetof(SETTINGS, deviceType) == 0x12C);
static_assert(offsetof(SETTINGS, stationSort) == 0x130);
static_assert(offsetof(SETTINGS, saltColors) == 0x134);
static_assert(offsetof(SETTINGS, salts) == 0x5FC);
static_assert(offsetof(SETTINGS, saltIndex) == 0x7DC);
static_assert(offsetof(SETTINGS, startStability) == 0x7E0);
static_assert(offsetof(SETTINGS, endStability) == 0x7E4);
static_assert(offsetof(SETTINGS, minValue) == 0x7E8);
static_assert(offsetof(SETTINGS, startCount) == 0x7EC);
static_assert(offsetof(SETTINGS, endCount) == 0x7F0);
static_assert(offsetof(SETTINGS, leadIn) == 0x7F4);
static_assert(offsetof(SETTINGS, runOut) == 0x7F8);
#if RIV_HANDHELD
static_assert(offsetof(SETTINGS, replayDelay) == 0x7FC);
static_assert(offsetof(SETTINGS, defaultOwner) == 0x800);
static_assert(offsetof(SETTINGS, fluegelColors) == 0x810);
static_assert(offsetof(SETTINGS, frameWidth) == 0x900);
static_assert(offsetof(SETTINGS, curveWidth) == 0x901);
static_assert(sizeof(SETTINGS) == 2308);
#else
static_assert(offsetof(SETTINGS, windowLeft) == 0x27CC);
static_assert(offsetof(SETTINGS, windowTop) == 0x27D0);
static_assert(offsetof(SETTINGS, windowWidth) == 0x27D4);
static_assert(offsetof(SETTINGS, windowHeight) == 0x27D8);
static_assert(offsetof(SETTINGS, replayDelay) == 0x27DC);
static_assert(offsetof(SETTINGS, printerName) == 0x27E0);
static_assert(offsetof(SETTINGS, orientation) == 0x29E0);
static_assert(offsetof(SETTINGS, paperSize) == 0x29E4);
static_assert(offsetof(SETTINGS, marginLeft) == 0x29E8);
static_assert(offsetof(SETTINGS, marginTop) == 0x29EC);
static_assert(offsetof(SETTINGS, marginRight) == 0x29F0);
static_assert(offsetof(SETTINGS, marginBottom) == 0x29F4);
static_assert(offsetof(SETTINGS, saltPrintTitle) == 0x29F8);
static_assert(offsetof(SETTINGS, levelInTitle) == 0x2BF8);
static_assert(offsetof(SETTINGS, flowInTitle) == 0x2BFC);
static_assert(offsetof(SETTINGS, printDetails) == 0x2C00);
static_assert(offsetof(SETTINGS, frameWidth) == 0x2C04);
static_assert(offsetof(SETTINGS, curveWidth) == 0x2C05);
static_assert(offsetof(SETTINGS, defaultOwner) == 0x2C06);
static_assert(offsetof(SETTINGS, dataFolder) == 0x2C16);
static_assert(offsetof(SETTINGS, fluegelPrintTitle) == 0x3416);
static_assert(offsetof(SETTINGS, fluegelColors) == 0x3618);
static_assert(sizeof(SETTINGS) == 14088);
#endif

constexpr std::size_t kSettingsCommonBytes = 2044;
// runOut is the last common field: 0x7F8 is 2040, plus its 4 bytes gives 2044.
static_assert(offsetof(SETTINGS, runOut) + 4 == kSettingsCommonBytes);

extern SETTINGS g_Settings;
// Display name of the configured instrument, taken when a station's
// measurement overview opens.
extern char16_t g_DeviceName[32];

// Values of the settings used where they index or divide, read safely: a
// stored value may come from an old or damaged file.
int SafeSaltIndex();                 // saltIndex outside 0..9 is used as 0
float SafeStability(float divisor);  // 0, negative or not finite: 10000.0
