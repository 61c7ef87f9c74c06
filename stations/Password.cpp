/*
 * Keeps the settings password as a salted PBKDF2 digest in the slot that may also hold plain text.
 * The slot's first character tells the two apart and carries the iteration count. Storing draws a
 * new salt and writes mark, salt and digest; matching first converts a plain-text slot, then
 * repeats the digest with the stored salt and count and compares.
 */
#include "stations/Password.h"

#include "platform/Text.h"
#include "stations/Settings.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <random>

namespace {
// The mark is this base plus the thousands less one: 100 thousand iterations give 0xDC63.
// Well-formed UTF-16 text cannot begin with a low surrogate, so such a first character does not
// clash with a plain-text password.
constexpr char16_t kMarkBase = 0xDC00;  // low surrogates DC00..DFFF: 1..1024 thousand iterations
constexpr std::size_t kSaltBytes = 12;
constexpr std::size_t kDigestBytes = 30;
// Two bytes of mark, 12 of salt and 30 of digest fill the 44-byte slot exactly, leaving no room
// for a terminating zero.
static_assert(2 + kSaltBytes + kDigestBytes == sizeof(SETTINGS::password));

unsigned g_costK = kPasswordIterationsK;

unsigned char* SlotBytes() { return reinterpret_cast<unsigned char*>(g_Settings.password); }

bool IsDigestMark(char16_t c) { return c >= kMarkBase && c <= 0xDFFF; }

bool Digest(std::u16string_view typed, const unsigned char* salt, unsigned thousands, unsigned char* out) {
    // the UTF-16LE bytes of the text, as typed
    std::string bytes;
    bytes.reserve(typed.size() * 2);
    for (char16_t c : typed) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    int ok = PKCS5_PBKDF2_HMAC(bytes.data(), static_cast<int>(bytes.size()), salt, static_cast<int>(kSaltBytes),
                               static_cast<int>(thousands * 1000u), EVP_sha256(), static_cast<int>(kDigestBytes), out);
    // Wipes the copy of the typed text before either result is returned.
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return ok == 1;
}

void RandomSalt(unsigned char* salt) {
    if (RAND_bytes(salt, static_cast<int>(kSaltBytes)) == 1) return;
    std::random_device rd;  // the salt need not be secret, only fresh
    for (std::size_t i = 0; i < kSaltBytes; ++i) salt[i] = static_cast<unsigned char>(rd());
}
}  // namespace

bool PasswordIsSet() { return g_Settings.password[0] != 0; }

bool PasswordSlotIsPlainText() { return PasswordIsSet() && !IsDigestMark(g_Settings.password[0]); }

unsigned PasswordSlotCost() {
    char16_t mark = g_Settings.password[0];
    return IsDigestMark(mark) ? static_cast<unsigned>(mark - kMarkBase) + 1 : 0;
}

bool PasswordMatches(std::u16string_view typed) {
    if (!PasswordIsSet()) return false;
    // Changes g_Settings, and has to run before the count is read: PasswordSlotCost gives 0 for
    // plain text.
    if (PasswordSlotIsPlainText()) PasswordConvertPlainText();
    const unsigned char* slot = SlotBytes();
    unsigned thousands = PasswordSlotCost();
    unsigned char digest[kDigestBytes];
    if (!Digest(typed, slot + 2, thousands, digest)) return false;
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    bool same = CRYPTO_memcmp(digest, slot + 2 + kSaltBytes, kDigestBytes) == 0;
    OPENSSL_cleanse(digest, sizeof digest);
    return same;
}

void PasswordStore(std::u16string_view typed) {
    std::memset(g_Settings.password, 0, sizeof g_Settings.password);
    // An empty entry leaves the slot cleared, so no password is set and PasswordMatches refuses
    // everything.
    if (typed.empty()) return;
    unsigned char buf[sizeof(SETTINGS::password)] = {};
    RandomSalt(buf + 2);
    // should the digest fail, the zero digest stays: no entry can match it,
    // since matching fails the same way
    (void)Digest(typed, buf + 2, g_costK, buf + 2 + kSaltBytes);
    char16_t mark = static_cast<char16_t>(kMarkBase + (g_costK - 1));
    std::memcpy(SlotBytes(), buf, sizeof buf);
    // Written after the copy, because the first two bytes of buf are zero and would erase it.
    // Storing it as a char16_t matches how it is read back.
    g_Settings.password[0] = mark;
    OPENSSL_cleanse(buf, sizeof buf);
}

bool PasswordConvertPlainText() {
    if (!PasswordSlotIsPlainText()) return false;
    // A copy is needed, since PasswordStore clears the slot before it reads the text passed to it.
    std::u16string plain(SlotView(g_Settings.password));
    PasswordStore(plain);
    OPENSSL_cleanse(plain.data(), plain.size() * sizeof(char16_t));
    return true;
}

// The limits are what the mark can express: 1024 gives 0xDFFF, the last low surrogate. Digests
// already stored still match, as their count comes from their own mark.
void SetPasswordCostForTest(unsigned thousands) {
    if (thousands < 1) thousands = 1;
    if (thousands > 1024) thousands = 1024;
    g_costK = thousands;
}
