/*
 * Catches any exception that escapes event delivery and shows it in an error box, so the event
 * loop goes on and the event counts as unhandled.
 */
#include "app/HandbookApplication.h"

#include <exception>

#include "platform/MessageBoxes.h"
#include "text/Cp1251.h"

namespace app {

HandbookApplication::HandbookApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool HandbookApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    platform::Boxes().ShowError(error.what());
  } catch (...) {
    platform::Boxes().ShowError(text::Utf8ToCp1251("Неизвестная ошибка."));
  }
  return false;
}

}  // namespace app
