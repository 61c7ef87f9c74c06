/*
 * Checks the table of instrument types through its lookup functions. The first test compares every
 * row field by field with literal values, so an accidental change to the table shows up here. The
 * second goes beyond both ends of the type range and compares the fallbacks. FindDevice answers
 * null for an unknown type, whereas DeviceOr and NearestDevice always refer to a row.
 */
#include "stations/Devices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

namespace {

// Names are compared as plain characters: a character outside ASCII becomes '?', so an unexpected
// one makes the comparison fail visibly.
std::string U8(const char16_t* s) {
    std::string out;
    for (; *s; ++s) out += *s < 0x80 ? static_cast<char>(*s) : '?';
    return out;
}

// What the instruments, the stored files and the other programs rely on:
// names, kinds, routes and line settings of every type.
TEST(Devices, EveryTypeAsTheInstrumentsAndFilesExpectIt) {
    // Both line settings are listed for each type, whichever build runs the test. The GX-7n, for
    // example, uses RtsCts on the desktop but no handshake on the handheld.
    const struct {
        std::int32_t type;
        const char* name;
        DeviceKind kind;
        MeasDialog results;
        int desktopBaud;
        Handshake desktop;
        int handheldBaud;
        Handshake handheld;
        BareLine bare;
        bool threeDecimals;
        bool handheldPPar;
    } rows[] = {
        {DEV_RX5, "VALT RX-5", DeviceKind::Conductivity, MeasDialog::SaltResults, 38400, Handshake::XonXoff, 38400,
         Handshake::XonXoff, BareLine::Dropped, false, false},
        {DEV_LX7N, "VALT LX-7n", DeviceKind::Conductivity, MeasDialog::SaltResults, 38400, Handshake::RtsCts, 38400,
         Handshake::XonXoff, BareLine::Dropped, false, false},
        {DEV_GX7N, "VALT Velomax GX-7n", DeviceKind::Velocity, MeasDialog::FluegelResults, 4800, Handshake::RtsCts,
         4800, Handshake::None, BareLine::AsQLine, true, false},
        {DEV_VX5, "VALT Rotamo VX-5", DeviceKind::Velocity, MeasDialog::FluegelResults, 38400, Handshake::RtsCts,
         38400, Handshake::XonXoff, BareLine::PassedOn, false, true},
    };
    // A type added to the table without a row here stops the build.
    static_assert(std::size(rows) == kDeviceTypeCount);
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << r.type);
        const DeviceInfo* d = FindDevice(r.type);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->type, r.type);
        EXPECT_EQ(U8(d->name), r.name);
        EXPECT_EQ(d->kind, r.kind);
        EXPECT_EQ(d->results, r.results);
        EXPECT_EQ(d->desktopLine.baud, r.desktopBaud);
        EXPECT_EQ(d->desktopLine.handshake, r.desktop);
        EXPECT_EQ(d->handheldLine.baud, r.handheldBaud);
        EXPECT_EQ(d->handheldLine.handshake, r.handheld);
        // LineOf has to pick the one of the two settings that belongs to the current build.
        EXPECT_EQ(LineOf(*d).baud, kHandheld ? r.handheldBaud : r.desktopBaud);
        EXPECT_EQ(LineOf(*d).handshake, kHandheld ? r.handheld : r.desktop);
        EXPECT_EQ(d->bareLine, r.bare);
        EXPECT_EQ(d->threeDecimals, r.threeDecimals);
        EXPECT_EQ(d->handheldPPar, r.handheldPPar);
    }
}

// A type outside 0..3 has no row; the fallback is the caller's, or the
// nearest row for the threshold rules.
TEST(Devices, TypesOutsideTheTable) {
    const struct {
        // The values lie next to the valid range and at the limits of the integer, where
        // arithmetic on the type could overflow. Below 0 the nearest row is RX-5, above 3 it is
        // VX-5.
        std::int32_t type;
        std::int32_t nearest;
    } cases[] = {{-1, DEV_RX5}, {INT32_MIN, DEV_RX5}, {4, DEV_VX5}, {7, DEV_VX5}, {INT32_MAX, DEV_VX5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        EXPECT_EQ(FindDevice(c.type), nullptr);
        // Two different fallbacks show that the caller's choice is used and not a fixed row.
        EXPECT_EQ(DeviceOr(c.type, DEV_RX5).type, DEV_RX5);
        EXPECT_EQ(DeviceOr(c.type, DEV_GX7N).type, DEV_GX7N);
        EXPECT_EQ(NearestDevice(c.type).type, c.nearest);
    }
    for (std::int32_t t = 0; t < kDeviceTypeCount; ++t) {
        // Addresses are compared: for a valid type the functions must refer to the same row of the
        // table, not to an equal copy.
        EXPECT_EQ(&DeviceOr(t, DEV_RX5), FindDevice(t));
        EXPECT_EQ(&NearestDevice(t), FindDevice(t));
    }
}

}  // namespace
