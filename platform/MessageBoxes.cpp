/*
 * Holds the installed message boxes and a fallback that writes each message to standard error,
 * converted from Windows-1251 to UTF-8. Until boxes are installed, the fallback answers every
 * question with the refusing choice.
 */
#include "platform/MessageBoxes.h"

#include <iostream>
#include <string>

#include "text/Cp1251.h"

namespace platform {
namespace {

class StandardErrorBoxes final : public MessageBoxes {
 public:
  void ShowMessage(std::string_view message) override { std::cerr << text::Cp1251ToUtf8(message) << '\n'; }

  // Ok is answered only for an Ok box. Otherwise the answer is Cancel where that button exists,
  // and No for a Yes/No box.
  MessageAnswer Ask(std::string_view message, std::string_view, MessageButtons buttons, MessageIcon) override {
    ShowMessage(message);
    switch (buttons) {
      case MessageButtons::Ok: return MessageAnswer::Ok;
      case MessageButtons::OkCancel:
      case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
      case MessageButtons::YesNo: return MessageAnswer::No;
    }
    // Reached only for a value outside the enumeration.
    return MessageAnswer::Cancel;
  }

  void ShowError(std::string_view message) override { ShowMessage(message); }
};

StandardErrorBoxes fallback;
// Not owned; set and cleared by InstallMessageBoxes.
MessageBoxes* installed = nullptr;

}  // namespace

MessageBoxes& Boxes() { return installed ? *installed : fallback; }

MessageBoxes* InstallMessageBoxes(MessageBoxes* boxes) {
  MessageBoxes* previous = installed;
  installed = boxes;
  return previous;
}

}  // namespace platform
