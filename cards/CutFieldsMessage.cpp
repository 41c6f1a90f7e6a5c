/*
 * Lists each cut field with its room and its number of cut characters, in the order given, then
 * converts the finished UTF-8 text to Windows-1251.
 */
#include "cards/CutFieldsMessage.h"

#include "text/Cp1251.h"

namespace cards {

std::string CutFieldsMessage(const std::vector<CutField>& fields) {
  std::string message = "Текст не поместился в поле целиком:";
  for (const CutField& field : fields)
    message += "\n«" + std::string(field.caption) + "» вмещает " + std::to_string(field.room) +
               " знаков, отброшено знаков в конце: " + std::to_string(field.cut) + ".";
  return text::Utf8ToCp1251(message + "\nПроверьте текст перед сохранением.");
}

}  // namespace cards
