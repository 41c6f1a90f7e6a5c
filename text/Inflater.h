#pragma once
// The one zlib inflate loop, shared by whatever reads deflated data: a gzip (RFC 1952) stream or
// a raw deflate stream made against a preset dictionary. It writes straight onto the end of the
// caller's text, in pieces, and never lets that text grow past the caller's bound.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace text {

class Inflater {
 public:
  enum class Step {
    Ended,       // the stream's end was read; input after it is left
    NeedsInput,  // all input taken, the stream not ended
    Full,        // the output would grow past its bound; the text holds the bound's worth
    Damaged,     // not what the stream should be; Problem() says what
    NoMemory,    // zlib could not get the memory it needed
  };

  // One gzip stream; throws std::runtime_error when zlib cannot start.
  Inflater();
  // One raw deflate stream of windowBits (8 to 15) whose compressor took `dictionary` first;
  // the dictionary's bytes must outlive the inflater.
  Inflater(int windowBits, std::string_view dictionary);
  ~Inflater();
  Inflater(Inflater&&) noexcept;
  Inflater& operator=(Inflater&&) noexcept;

  // Inflates from `input` onto the end of `out` until one of the steps above; `input` loses what
  // was taken. `out` is no longer than `maxOut` before and after.
  Step Inflate(std::string_view& input, std::string& out, std::size_t maxOut);
  // Whether a gzip stream's header has been read whole.
  bool HeaderRead() const;
  // Ready for the next stream (a gzip body may hold several, one after the other).
  void Reset();
  const std::string& Problem() const;

 private:
  struct State;
  std::unique_ptr<State> state_;  // zlib keeps pointers into it, so it never moves
};

}  // namespace text
