// The instrument types: one row per DEVICE_TYPE with everything the program
// decides by the type. The settings' deviceType and a measurement file's kind
// word both come from files and may hold any number; FindDevice has no row for
// a value outside 0..3, and each caller says what such a value does there.
#pragma once

#include "stations/Settings.h"

#include <cstdint>

// What the instrument measures.
enum class DeviceKind {
    Conductivity,  // salt dilution: conductivities in µS/cm, evaluated live
    Velocity,      // velocity probe and current meter: m/s, stored as measured
};

// The results dialog that a measurement file of the kind opens.
enum class MeasDialog { None, SaltResults, FluegelResults };

enum class Handshake { None, RtsCts, XonXoff };
struct DeviceLine {
    int baud;
    Handshake handshake;
};

// A line of the data phase that is neither a "Q" nor an "S" reading.
enum class BareLine {
    Dropped,   // the conductivity instruments: nothing to read in it
    AsQLine,   // a bare velocity: passed on as "Q\t20.00\t<line>", a fixed temperature
    PassedOn,  // the current meter: passed on as it is; the parser judges it
};

struct DeviceInfo {
    DEVICE_TYPE type;
    const char16_t* name;  // the instrument list of the settings and g_DeviceName
    DeviceKind kind;
    MeasDialog results;
    DeviceLine desktopLine;
    DeviceLine handheldLine;
    BareLine bareLine;
    bool threeDecimals;  // a one-channel data-file line keeps three decimals
    bool handheldPPar;   // handheld salt measuring polls "PPar/V/1/0" and starts with "Freigabe"
};

inline constexpr int kDeviceTypeCount = 4;

inline constexpr DeviceInfo kDevices[kDeviceTypeCount] = {
    {DEV_RX5, u"VALT RX-5", DeviceKind::Conductivity, MeasDialog::SaltResults, {38400, Handshake::XonXoff},
     {38400, Handshake::XonXoff}, BareLine::Dropped, false, false},
    {DEV_LX7N, u"VALT LX-7n", DeviceKind::Conductivity, MeasDialog::SaltResults, {38400, Handshake::RtsCts},
     {38400, Handshake::XonXoff}, BareLine::Dropped, false, false},
    {DEV_GX7N, u"VALT Velomax GX-7n", DeviceKind::Velocity, MeasDialog::FluegelResults, {4800, Handshake::RtsCts},
     {4800, Handshake::None}, BareLine::AsQLine, true, false},
    {DEV_VX5, u"VALT Rotamo VX-5", DeviceKind::Velocity, MeasDialog::FluegelResults, {38400, Handshake::RtsCts},
     {38400, Handshake::XonXoff}, BareLine::PassedOn, false, true},
};
static_assert(kDevices[DEV_RX5].type == DEV_RX5 && kDevices[DEV_LX7N].type == DEV_LX7N &&
              kDevices[DEV_GX7N].type == DEV_GX7N && kDevices[DEV_VX5].type == DEV_VX5);

// The row of type; nullptr outside 0..3.
constexpr const DeviceInfo* FindDevice(std::int32_t type) {
    return type >= 0 && type < kDeviceTypeCount ? &kDevices[type] : nullptr;
}
// The row of type, or the row of fallback outside 0..3.
constexpr const DeviceInfo& DeviceOr(std::int32_t type, DEVICE_TYPE fallback) {
    const DeviceInfo* d = FindDevice(type);
    return d ? *d : kDevices[fallback];
}
// The row nearest to type: the first below 0, the last above 3. So a rule
// "types below 2" or "type 3 and above" reads off the row.
constexpr const DeviceInfo& NearestDevice(std::int32_t type) {
    return DeviceOr(type, type < 0 ? DEV_RX5 : DEV_VX5);
}
// The line settings of this build.
constexpr const DeviceLine& LineOf(const DeviceInfo& d) { return kHandheld ? d.handheldLine : d.desktopLine; }
