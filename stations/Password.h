// The program password slot of g_Settings: empty (no password) or a salted
// PBKDF2-HMAC-SHA256 digest. The first code unit of the digest form is a lone
// low surrogate, which no typed text can begin with; it also carries the
// iteration count. Layout of the 44 bytes: mark (2), salt (12), digest (30).
#pragma once

#include <string_view>

bool PasswordIsSet();
// True when the digest of typed equals the stored one (constant-time
// compare). False when no password is set.
bool PasswordMatches(std::u16string_view typed);
// Stores the digest of typed with a fresh random salt; empty text clears.
void PasswordStore(std::u16string_view typed);
// A plain-text slot from an older settings file becomes the digest form;
// true when it was converted.
bool PasswordConvertPlainText();
// True when the slot holds text rather than the digest form.
bool PasswordSlotIsPlainText();
// The iterations, in thousands (1 to 1024), that the slot's digest was made
// with, read from its mark; 0 when the slot holds no digest.
unsigned PasswordSlotCost();

// Tests only: iterations in thousands for new digests (the program uses
// kPasswordIterationsK). Stored digests keep the count they were made with.
inline constexpr unsigned kPasswordIterationsK = 600;
void SetPasswordCostForTest(unsigned thousands);
