/*
 * Turns the arguments after the program's name into one CommandLine without touching Qt. A --find,
 * --show or --limit anywhere sends the whole line to ParseLookup, which accepts only those
 * options. Otherwise a single pass reads the start options, at most one lookup text and Qt's own
 * options, stopping at the first --help, --version or mistake. After the pass, the text goes into
 * the request, and a plain Raise becomes Show. The remaining functions build the help, usage,
 * mistake and version texts.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace app {
namespace {

// Qt's own options that take a value in the next argument, and those that take none; Qt accepts
// each with one dash or two.
constexpr std::array<std::string_view, 14> kQtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
    "style", "stylesheet", "session", "display", "name", "title", "qmljsdebugger"};
constexpr std::array<std::string_view, 5> kQtSwitches = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The name of a Qt option without its dashes, or empty when `argument` is none.
std::string_view QtOptionName(std::string_view argument) {
  // A lone "-" or an argument without a leading dash is no option. One or two dashes are stripped,
  // then any "=value", so "--style=fusion" gives "style".
  if (argument.size() < 2 || argument[0] != '-') return {};
  argument.remove_prefix(argument[1] == '-' ? 2 : 1);
  if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) argument = argument.substr(0, equals);
  // Only names on the two lists count, so any other dashed argument stays an unknown parameter.
  return OneOf(kQtOptionsWithValue, argument) || OneOf(kQtSwitches, argument) ? argument : std::string_view();
}

// 1 to 1000 in plain digits, else 0.
int LimitValue(std::string_view text) {
  // Allowing at most four digits keeps std::stoi far from overflow and rejects signs, spaces and
  // empty text. Values such as "0" or "1001" pass this check and are refused below.
  if (text.empty() || text.size() > 4 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  const int value = std::stoi(std::string(text));
  return value >= 1 && value <= 1000 ? value : 0;
}

// --find and --show stand alone: the one option, its text, and for --find a limit.
CommandLine ParseLookup(const std::vector<std::string>& arguments) {
  CommandLine line;
  const auto refuse = [&line] {
    line.action = CommandLine::Action::Mistake;
    line.mistake = "--find, --show or --limit used wrongly";
    line.lookupMistake = true;
    return line;
  };
  std::size_t i = 0;
  bool limitGiven = false;
  while (i < arguments.size()) {
    const std::string& argument = arguments[i];
    // A second --find or --show, or one with no following text, falls through to the refusal, so
    // each line allows only one lookup.
    if ((argument == "--find" || argument == "--show") && line.action == CommandLine::Action::Run &&
        i + 1 < arguments.size()) {
      line.action = argument == "--find" ? CommandLine::Action::Find : CommandLine::Action::Show;
      line.lookupText = arguments[i + 1];
      i += 2;
    } else if (argument == "--limit" && !limitGiven && i + 1 < arguments.size()) {
      line.limit = LimitValue(arguments[i + 1]);
      if (line.limit == 0) return refuse();
      limitGiven = true;
      i += 2;
    } else {
      return refuse();
    }
  }
  // Refuses a line with only --limit, or with --limit beside --show.
  if (line.action == CommandLine::Action::Run || (limitGiven && line.action != CommandLine::Action::Find))
    return refuse();
  // Nothing to look for: a mistake of the command, not a search that finds nothing.
  if (line.lookupText.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return refuse();
  return line;
}

// Keeps whatever was already read and marks the line as a mistake; lookupMistake is not set here.
CommandLine Mistaken(CommandLine& line, std::string mistake) {
  line.action = CommandLine::Action::Mistake;
  line.mistake = std::move(mistake);
  return line;
}

// A request that takes no text to look up.
bool Watching(const CommandLine& line) {
  // Term already carries its id in request.text and the watch kinds take no text, so a later free
  // argument is not taken as lookup text.
  return line.request.kind == LookupRequest::Kind::WatchOn || line.request.kind == LookupRequest::Kind::WatchOff ||
         line.request.kind == LookupRequest::Kind::Term;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  // Checked before anything else, so a lookup option anywhere, even after --help, makes the whole
  // line a lookup.
  for (const std::string& argument : arguments)
    if (argument == "--find" || argument == "--show" || argument == "--limit") return ParseLookup(arguments);
  CommandLine line;
  std::string lookupText;
  constexpr std::string_view kCheckAdd = "--check-add=";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // --help and --version end parsing at once and ignore any later arguments, even wrong ones.
    if (argument == "--help" || argument == "-h") {
      line.action = CommandLine::Action::Help;
      return line;
    }
    if (argument == "--version" || argument == "-v") {
      line.action = CommandLine::Action::Version;
      return line;
    }
    if (argument == "--editor-tools") {
      line.editorTools = true;
    } else if (argument == "--check-start") {
      line.checkStart = true;
    } else if (argument.rfind(kCheckAdd, 0) == 0 && argument.size() > kCheckAdd.size()) {
      line.checkStart = true;
      line.checkAddHeadword = argument.substr(kCheckAdd.size());
    } else if (argument == "--search-provider" && arguments.size() == 1) {
      line.action = CommandLine::Action::SearchProvider;
    } else if (argument == "--open-term") {
      // Takes the next argument as the id, or an empty id at the end of the line. The id must pass
      // TermIdParts and come before any other request or text.
      const std::string id = i + 1 < arguments.size() ? arguments[++i] : std::string();
      if (!TermIdParts(id) || line.request.kind != LookupRequest::Kind::Raise || !lookupText.empty())
        return Mistaken(line, "параметру «--open-term» нужен термин вида НОМЕР:КАТЕГОРИЯ");
      line.request = {LookupRequest::Kind::Term, id};
    } else if (argument == "--popup") {
      // --popup changes only a plain Raise, so it cannot follow --open-term, --watch-selection or
      // another --popup. Text may come before or after it, because text changes the kind only
      // after the loop.
      if (line.request.kind != LookupRequest::Kind::Raise) return Mistaken(line, "параметр «--popup» здесь лишний");
      line.request.kind = LookupRequest::Kind::Popup;
    } else if (argument == "--watch-selection") {
      const std::string value = i + 1 < arguments.size() ? arguments[++i] : std::string();
      if (value != "on" && value != "off") return Mistaken(line, "параметру «--watch-selection» нужно значение on или off");
      if (line.request.kind != LookupRequest::Kind::Raise || !lookupText.empty())
        return Mistaken(line, "параметр «--watch-selection» здесь лишний");
      line.request.kind = value == "on" ? LookupRequest::Kind::WatchOn : LookupRequest::Kind::WatchOff;
    } else if (!argument.empty() && argument[0] != '-' && lookupText.empty() && !Watching(line)) {
      const std::optional<std::string> link = LinkText(argument);
      lookupText = link ? *link : LookupText(argument);
      // An empty link is a plain start; empty text looks up nothing.
      if (lookupText.empty() && !link) return Mistaken(line, "пустой текст для поиска");
      // A single space marks an empty link as read, so a further free argument is refused. The
      // space is cleared after the loop, which leaves a plain start.
      if (lookupText.empty()) lookupText = " ";
    } else if (const std::string_view qt = QtOptionName(argument); !qt.empty()) {
      // A value in the same argument (-style=fusion) or in the next one (-style fusion).
      if (OneOf(kQtOptionsWithValue, qt) && argument.find('=') == std::string::npos) {
        // The value is skipped unchecked; an option whose value is missing at the end of the line
        // is a mistake.
        if (++i == arguments.size()) {
          line.action = CommandLine::Action::Mistake;
          line.mistake = "параметру «" + argument + "» нужно значение";
          return line;
        }
      }
    } else {
      line.action = CommandLine::Action::Mistake;
      // A dashed argument longer than one character is an unknown option. Anything else, including
      // a lone "-" or an empty argument, is an extra argument.
      line.mistake = (argument.size() > 1 && argument[0] == '-' ? "неизвестный параметр «" : "лишний аргумент «") +
                     argument + "»";
      return line;
    }
  }
  if (lookupText == " ") lookupText.clear();
  // Text makes a plain start into Show; Popup keeps its kind and takes the text, possibly empty.
  if (!lookupText.empty() && line.request.kind == LookupRequest::Kind::Raise) line.request.kind = LookupRequest::Kind::Show;
  // For Term, the text already holds the id read after --open-term.
  if (line.request.kind != LookupRequest::Kind::Term) line.request.text = lookupText;
  return line;
}

std::string LookupUsage(const std::string& programName) {
  return "Запуск: " + programName + " --find ТЕКСТ [--limit N] | --show ЗАГЛАВНОЕ_СЛОВО   (N от 1 до 1000)\n";
}

std::string HelpText(const std::string& programName) {
  return "Запуск: " + programName + " [--editor-tools]\n"
         "       " + programName + " ТЕКСТ | korvand:ТЕКСТ\n"
         "       " + programName + " --popup [ТЕКСТ] | --watch-selection on|off (вкл. или выкл.)\n"
         "       " + programName + " --find ТЕКСТ [--limit N] | --show ЗАГЛАВНОЕ_СЛОВО\n"
         "Корванд — медицинский справочник: категории терминов, поиск, чтение и добавление статей.\n"
         "\n"
         "  --editor-tools  показать инструменты редакторов производителя под «Действия»\n"
         "  ТЕКСТ           показать в карточке статью, лучше всех подходящую к тексту (в уже\n"
         "                  запущенной программе, если она есть); ссылки korvand:ТЕКСТ так же\n"
         "  --popup [ТЕКСТ] то же рядом с указателем мыши; без ТЕКСТА — для выделенного текста\n"
         "                  (в X11 — первичного выделения, иначе — буфера обмена)\n"
         "  --watch-selection on|off  включить или выключить показ статьи для выделенного\n"
         "                  текста (X11)\n"
         "  --open-term НОМЕР:КАТЕГОРИЯ  показать в карточке найденное поиском рабочего стола\n"
         "  --search-provider  отвечать поиску рабочего стола (GNOME, KRunner) по указателю, без окна;\n"
         "                  так программу запускает сеансовая шина D-Bus\n"
         "  --find ТЕКСТ    вывести найденные по тексту термины, лучшие первыми, по одному в строке:\n"
         "                  заглавное слово, табуляция, категория (не больше 20, с --limit N — N,\n"
         "                  от 1 до 1000); экран не нужен\n"
         "  --show СЛОВО    вывести статьи с этим заглавным словом (регистр и ё/е не различаются)\n"
         "  -h, --help      вывести эту справку и выйти\n"
         "  -v, --version   вывести версию и выйти\n"
         "\n"
         "Второй запуск передаёт просьбу уже запущенной программе и завершается.\n"
         "Параметры самой Qt (-platform, -style и другие) передаются Qt.\n"
         "Справочник пользователя лежит в $XDG_DATA_HOME/Korvand/Tessaly/DB/HANDBOOK.GDB\n"
         "(по умолчанию ~/.local/share/...), если рядом с программой нет DB/HANDBOOK.GDB.\n";
}

std::string MistakeText(const std::string& programName, const std::string& mistake) {
  // Gives two lines: the program's name with the mistake, then the --help command to run.
  return programName + ": " + mistake + "\nСправка: " + programName + " --help\n";
}

std::string VersionText() { return std::string("Korvand ") + KORVAND_VERSION + "\n"; }

}  // namespace app
