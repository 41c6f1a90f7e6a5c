/*
 * Splits a multipart/form-data body into named fields. ReadMultipartForm first checks the media
 * type and takes the boundary parameter, then walks from one delimiter to the next. For each part,
 * the header block goes to FieldName, which reads the name from Content-Disposition through
 * Parameter. The bytes up to the next CRLF plus delimiter become the value. Any malformed step
 * returns an empty field list with a fault text, never a partial result.
 */
#include "producer/MultipartForm.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace producer {
namespace {

// With this cap, 64 parts are allowed and a 65th fails the whole form.
constexpr std::size_t kMostFields = 64;
constexpr std::string_view kCrLf = "\r\n";

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char keeps bytes above 0x7F within the range that std::tolower accepts.
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Only spaces and tabs are trimmed; CR and LF stay.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The value of parameter `name` in a header such as `form-data; name="xmlfile"`; quotes removed.
std::optional<std::string> Parameter(std::string_view header, std::string_view name) {
  // The text before the first ';' is the value itself, not a parameter, so the search starts after
  // it. Names are lowercased before comparing, so `name` must be given in lowercase.
  std::size_t at = header.find(';');
  while (at != std::string_view::npos) {
    const std::size_t next = header.find(';', at + 1);
    // The last item has no ';' after it and runs to the end of the header.
    const std::string_view item = Trimmed(header.substr(at + 1, next == std::string_view::npos ? next : next - at - 1));
    at = next;
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos || Lower(Trimmed(item.substr(0, equals))) != name) continue;
    std::string_view value = Trimmed(item.substr(equals + 1));
    // Surrounding quotes are removed only when both are present. Example: `name="xmlfile"` yields
    // xmlfile.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return std::string(value);
  }
  return std::nullopt;
}

// The field's name from the part's header lines; empty when it has none.
std::string FieldName(std::string_view headers) {
  while (!headers.empty()) {
    const std::size_t end = headers.find(kCrLf);
    const std::string_view line = headers.substr(0, end);
    // A last line without CRLF is still read.
    headers = end == std::string_view::npos ? std::string_view() : headers.substr(end + kCrLf.size());
    const std::size_t colon = line.find(':');
    // The first Content-Disposition line decides: a type other than form-data, or a missing name,
    // gives an empty name.
    if (colon == std::string_view::npos || Lower(Trimmed(line.substr(0, colon))) != "content-disposition") continue;
    const std::string_view value = Trimmed(line.substr(colon + 1));
    if (Lower(value.substr(0, value.find(';'))) != "form-data") return {};
    return Parameter(value, "name").value_or("");
  }
  return {};
}

}  // namespace

FormReading ReadMultipartForm(std::string_view contentType, std::string_view body) {
  if (Lower(Trimmed(contentType.substr(0, contentType.find(';')))) != "multipart/form-data")
    return {{}, "the changes come as multipart/form-data"};
  const std::optional<std::string> boundary = Parameter(contentType, "boundary");
  // A boundary must be 1 to 70 characters long, the limit multipart allows.
  if (!boundary || boundary->empty() || boundary->size() > 70) return {{}, "the form names no usable boundary"};
  const std::string delimiter = "--" + *boundary;
  // A value ends at CRLF followed by the delimiter, so the CRLF before a boundary belongs to the
  // boundary, not to the value.
  const std::string between = std::string(kCrLf) + delimiter;

  FormReading reading;
  std::size_t at = 0;
  if (!body.starts_with(delimiter)) {
    // A preamble may come first; the first delimiter then starts a line.
    at = body.find(between);
    if (at == std::string_view::npos) return {{}, "the body does not hold the form's boundary"};
    at += kCrLf.size();
  }
  at += delimiter.size();
  for (;;) {
    // `--` right after a delimiter closes the form, and anything after it is ignored. Example: in
    // `--b\r\nContent-Disposition: form-data; name="x"\r\n\r\nhi\r\n--b--`, the single field x
    // holds "hi" and the `--` ends the loop.
    if (body.substr(at, 2) == "--") return reading;
    if (body.substr(at, 2) != kCrLf) return {{}, "a boundary line of the form is damaged"};
    at += kCrLf.size();
    std::size_t headersEnd = 0;
    std::size_t valueStart = 0;
    // A part with no header lines starts directly with its blank line.
    if (body.substr(at, 2) == kCrLf) {
      headersEnd = at;
      valueStart = at + 2;
    } else {
      headersEnd = body.find("\r\n\r\n", at);
      if (headersEnd == std::string_view::npos) return {{}, "the form ends inside a field's header"};
      valueStart = headersEnd + 4;
    }
    const std::size_t valueEnd = body.find(between, valueStart);
    if (valueEnd == std::string_view::npos) return {{}, "the form ends before its closing boundary"};
    // The count is checked before adding, so exactly kMostFields fields can pass.
    if (reading.fields.size() == kMostFields) return {{}, "the form has more than " + std::to_string(kMostFields) + " fields"};
    reading.fields.push_back(
        {FieldName(body.substr(at, headersEnd - at)), std::string(body.substr(valueStart, valueEnd - valueStart))});
    at = valueEnd + between.size();
  }
}

}  // namespace producer
