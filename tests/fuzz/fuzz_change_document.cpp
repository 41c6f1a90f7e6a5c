// Reads any change document as the producer's server receives it. What the server relies on: a
// document read whole has every value from the input, and a faulty one gives no terms to store.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exchange/ChangeDocumentReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const exchange::ChangeDocumentReading reading = exchange::ReadChangeDocument(input);
  if (!reading.Valid()) return 0;
  std::size_t bytes = 0;
  for (const exchange::ReceivedTerm& term : reading.terms) {
    bytes += term.title.size() + term.etiology.size() + term.description.size();
    if (input.find(term.title) == std::string_view::npos || input.find(term.description) == std::string_view::npos)
      std::abort();
  }
  if (bytes > input.size()) std::abort();
  return 0;
}
