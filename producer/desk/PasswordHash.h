#pragma once
// Editors' passwords, stored as Argon2id hashes (libsodium's own string form, salt and limits
// included) at libsodium's interactive limits. Each hash takes 64 MiB for a moment, so at most two
// are computed at once; a third waits its turn.
#include <string>
#include <string_view>

namespace producer::desk {

std::string HashPassword(std::string_view password);
// False for a wrong password and for a stored text that is no hash libsodium knows.
bool PasswordMatches(const std::string& stored, std::string_view password);

}  // namespace producer::desk
