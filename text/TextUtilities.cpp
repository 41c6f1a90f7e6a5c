/*
 * Keeps the data folder and the single transliterator in function-local statics.
 * InitializeTextUtilities sets them up and FinalizeTextUtilities drops the transliterator.
 */
#include "text/TextUtilities.h"

#include <memory>
#include <stdexcept>

#include "text/MessageSink.h"

namespace text {
namespace {

std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

std::unique_ptr<TTransliterator>& Instance() {
  static std::unique_ptr<TTransliterator> instance;
  return instance;
}

}  // namespace

void InitializeTextUtilities(const std::filesystem::path& dataFolder) {
  // Appending an empty path adds a trailing separator.
  Folder() = dataFolder / "";
  Instance() = std::make_unique<TTransliterator>();
  try {
    Instance()->LoadFromFile(Folder() / "Translit.tlt");
  } catch (const std::runtime_error& e) {
    // An unreadable table must not stop the program; it goes on without transliteration.
    ShowPlainMessage(e.what());
  }
}

void FinalizeTextUtilities() { Instance().reset(); }

const std::filesystem::path& DataFolder() { return Folder(); }

TTransliterator& GlobalTransliterator() {
  // Called before initialization or after finalization, it creates an empty transliterator instead
  // of dereferencing null.
  if (!Instance()) Instance() = std::make_unique<TTransliterator>();
  return *Instance();
}

}  // namespace text
