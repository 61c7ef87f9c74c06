/*
 * Checks the translation between the host's character codes and the instrument's own. Single codes
 * are tried over the whole 8-bit range against a list of those that have a counterpart. Whole
 * texts are converted in place up to their terminating zero, and the calls return the length.
 */
#include "link/Charset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Host codes the instrument can show.
const unsigned kKnownHost[] = {
    0x89, 0x91, 0x92, 0x93, 0x94, 0x99, 0x9B, 0x9D, 0x9F, 0xA2, 0xA3, 0xA4, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA,
    0xAD, 0xAE, 0xAF, 0xB0, 0xB5, 0xB6, 0xB7, 0xBE, 0xC4, 0xC5, 0xC7, 0xC9, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4,
    0xD6, 0xD7, 0xD8, 0xDC, 0xDE, 0xDF, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB,
    0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF9, 0xFA, 0xFB, 0xFC,
};

TEST(Charset, KnownHostCodesRoundTripAndOthersStay) {
    // Catches an entry lost or added by accident while the table is edited.
    static_assert(std::size(kKnownHost) == 66);
    for (unsigned h = 0; h <= 0xFF; ++h) {
        char16_t c = static_cast<char16_t>(h);
        bool known = std::find(std::begin(kKnownHost), std::end(kKnownHost), h) != std::end(kKnownHost);
        if (known) {
            char16_t d = HostToDeviceChar(c);
            EXPECT_GE(d, 0x80) << std::hex << h;
            // Only host to device and back is exact. The other way several codes share a
            // character: 0xA1 and 0xFB both become the degree sign.
            EXPECT_EQ(DeviceToHostChar(d), c) << std::hex << h;
        } else {
            EXPECT_EQ(HostToDeviceChar(c), c) << std::hex << h;
        }
    }
    // Codes outside 8 bits pass both ways untouched.
    EXPECT_EQ(HostToDeviceChar(u'\u20AC'), u'\u20AC');
    // The low byte, 0x84, is an instrument code, so cutting the value to 8 bits would show here.
    EXPECT_EQ(DeviceToHostChar(u'\u0184'), u'\u0184');
}

TEST(Charset, DeviceTextToHost) {
    std::u16string t = {0x8A, 0x9A, 0x9F, 0xA7, 0xA0, 0xFF, 0xB2, 0xA1, 0xFB, u'a', 0x7F};
    EXPECT_EQ(DeviceToHostChars(t.data()), t.size());
    EXPECT_EQ(t, (std::u16string{u'ä', u'ö', u'ü', u'ß', u' ', u' ', u'<', u'°', u'°', u'a', 0x7F}));
}

TEST(Charset, HostTextToDevice) {
    std::u16string t = u"\u00C4\u00E6xy";
    EXPECT_EQ(HostToDeviceChars(t.data()), 4u);
    EXPECT_EQ(t, (std::u16string{0x80, 0xE6, u'x', u'y'}));
}

TEST(Charset, AsciiAndEmptyUnchanged) {
    std::u16string ascii = u"Send/VData/1\r";
    std::u16string copy = ascii;
    EXPECT_EQ(HostToDeviceChars(copy.data()), ascii.size());
    EXPECT_EQ(DeviceToHostChars(copy.data()), ascii.size());
    EXPECT_EQ(copy, ascii);
    // The "z" behind the terminator must survive, which proves that conversion stops at the zero.
    char16_t empty[2] = {0, u'z'};
    EXPECT_EQ(DeviceToHostChars(empty), 0u);
    EXPECT_EQ(HostToDeviceChars(empty), 0u);
    EXPECT_EQ(empty[1], u'z');
}

}  // namespace
