/*
 * Hashes and checks editors' passwords in libsodium's Argon2id string form, starting libsodium on
 * every call. Both functions share one two-slot semaphore, taken through a scoped HashingTurn, so
 * at most two hashes or checks run at once and any further caller blocks until one finishes.
 */
#include "producer/desk/PasswordHash.h"

#include <sodium.h>

#include <semaphore>
#include <stdexcept>

namespace producer::desk {
namespace {

std::counting_semaphore<2> hashing(2);

class HashingTurn {
 public:
  HashingTurn() { hashing.acquire(); }
  ~HashingTurn() { hashing.release(); }
  HashingTurn(const HashingTurn&) = delete;
  HashingTurn& operator=(const HashingTurn&) = delete;
};

void StartSodium() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
}

}  // namespace

std::string HashPassword(std::string_view password) {
  StartSodium();
  char stored[crypto_pwhash_STRBYTES];
  // The turn is taken only once libsodium has started, and it is given back when the function
  // returns or throws.
  const HashingTurn turn;
  if (crypto_pwhash_str_alg(stored, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("not enough memory to hash the password");
  return stored;
}

bool PasswordMatches(const std::string& stored, std::string_view password) {
  StartSodium();
  // A stored hash and its terminating NUL fit in crypto_pwhash_STRBYTES, so an empty or over-long
  // text is refused without taking a hashing turn.
  if (stored.empty() || stored.size() >= crypto_pwhash_STRBYTES) return false;
  const HashingTurn turn;
  return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

}  // namespace producer::desk
