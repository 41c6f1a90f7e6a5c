#pragma once
// A reply body as the server's Content-Encoding wrapped it, decoded while it arrives, so that a
// bound on the body holds for what it decodes to. Only gzip (also named x-gzip) and identity are
// taken: the client announces nothing else it could read.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace text {
class Inflater;
}

namespace exchange {

class ContentDecoder {
 public:
  enum class Result { Ok, TooLong, Damaged };

  // Whether the header's value (a list of codings, case ignored, "identity" counting for nothing)
  // is one this decoder reads: no coding, or gzip once.
  static bool Supports(std::string_view contentEncoding);

  // `contentEncoding` must be supported.
  explicit ContentDecoder(std::string_view contentEncoding);
  ~ContentDecoder();
  ContentDecoder(const ContentDecoder&) = delete;
  ContentDecoder& operator=(const ContentDecoder&) = delete;

  // Appends what `piece` decodes to onto `out`, which never grows beyond `maxOut`: TooLong as soon
  // as it would. Asks `out` for at most maxOut + 1 bytes of room. Damaged for data that is not what the coding says; nothing is taken after that.
  Result Feed(std::string_view piece, std::string& out, std::size_t maxOut);
  // At the end of the body: Damaged when the coded stream was cut short.
  Result Finish();
  // What was wrong, for the message of a Damaged result.
  const std::string& Problem() const { return problem_; }

 private:
  std::unique_ptr<text::Inflater> gzip_;  // none for identity
  bool fed_ = false;
  bool streamEnded_ = false;
  std::string problem_;
};

}  // namespace exchange
