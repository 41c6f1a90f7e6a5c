#include "platform/Guarded.h"

#include <cstdio>
#include <string>

#include "platform/MessageBoxes.h"
#include "text/Cp1251.h"

namespace platform {
namespace {

std::string MessageOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& known) {
    return known.what();
  } catch (...) {
    return text::Utf8ToCp1251("Неизвестная ошибка.");
  }
}

}  // namespace

void ShowHandlerError(std::exception_ptr error) noexcept {
  std::string message;
  try {
    message = MessageOf(error);
    Boxes().ShowError(message);
  } catch (...) {
    // The box itself failed: the standard error stream is all that is left. The program goes on.
    std::fputs("korvand: an error could not be shown: ", stderr);
    try {
      std::fputs(text::Cp1251ToUtf8(message).c_str(), stderr);
    } catch (...) {
    }
    std::fputc('\n', stderr);
  }
}

}  // namespace platform
