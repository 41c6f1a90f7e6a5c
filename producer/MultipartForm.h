#pragma once
// The fields of a multipart/form-data body, as the readers' programs post their changes: each
// value byte for byte, or a short reason why the body is not such a form.
#include <string>
#include <string_view>
#include <vector>

namespace producer {

struct FormField {
  std::string name;
  std::string value;

  bool operator==(const FormField&) const = default;
};

struct FormReading {
  std::vector<FormField> fields;
  std::string fault;  // empty when the body is a whole form

  bool Valid() const { return fault.empty(); }
};

// `contentType` is the request's Content-Type header, which names the boundary.
FormReading ReadMultipartForm(std::string_view contentType, std::string_view body);

}  // namespace producer
