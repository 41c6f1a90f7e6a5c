#pragma once
// A statement template's twin for binding, made from the template at compile time: each value
// place ("%s" inside its double quotes, a bare %s or %d) becomes a "?" parameter and "%%" one "%".
// The store runs the twin, so a quote in a value stays a character of it; the template, filled,
// is still what a rejected statement is shown as.
#include <cstddef>
#include <string_view>

namespace store::statements {

template <std::size_t Capacity>
struct BoundText {
  char text[Capacity]{};
  std::size_t size = 0;

  constexpr operator std::string_view() const { return {text, size}; }
  constexpr void Append(char c) { text[size++] = c; }
};

// `keyFollows`: a look-up whose template ends where its key text is appended.
template <std::size_t Capacity>
constexpr BoundText<Capacity> BindValuePlaces(std::string_view statement, bool keyFollows) {
  BoundText<Capacity> bound;
  for (std::size_t i = 0; i < statement.size();) {
    const std::string_view rest = statement.substr(i);
    if (rest.starts_with("\"%s\"")) {
      bound.Append('?');
      i += 4;
    } else if (rest.starts_with("%s") || rest.starts_with("%d")) {
      bound.Append('?');
      i += 2;
    } else if (rest.starts_with("%%")) {
      bound.Append('%');
      i += 2;
    } else {
      bound.Append(statement[i++]);
    }
  }
  if (keyFollows) bound.Append('?');
  return bound;
}

template <const std::string_view& Statement>
inline constexpr auto Bound = BindValuePlaces<Statement.size()>(Statement, false);

template <const std::string_view& Lookup>
inline constexpr auto BoundLookup = BindValuePlaces<Lookup.size() + 1>(Lookup, true);

}  // namespace store::statements
