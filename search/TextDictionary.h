#pragma once
// The dictionary the index's stored texts are deflated against (TextPacking.h), made at build time
// by scripts/text-dictionary.py from the demo handbook's words, and a digest of it. Raw deflate
// keeps no checksum: a text packed against one dictionary and unpacked against another comes back
// garbled without an error. The index's format mark carries the digest (IndexFile.h), so an index
// packed by a build with another dictionary is built anew.
#include <string_view>

namespace search {

std::string_view TextDictionary();
// Hexadecimal, the first 16 digits of the dictionary's SHA-256.
std::string_view TextDictionaryDigest();

}  // namespace search
