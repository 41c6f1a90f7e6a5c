// Reads any multipart form as the producer's server receives an upload: the input's first line is
// the Content-Type header, the rest the body. Then the input as the document of a reader's upload,
// which must come back byte for byte as the one field "xmlfile".
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exchange/ChangesUpload.h"
#include "producer/MultipartForm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = input.find('\n');
  const std::string_view type = input.substr(0, lineEnd);
  const std::string_view body = lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
  const producer::FormReading any = producer::ReadMultipartForm(type, body);
  if (any.Valid()) {
    for (const producer::FormField& field : any.fields) {
      if (field.value.size() > body.size() || body.find(field.value) == std::string_view::npos) std::abort();
    }
  } else if (!any.fields.empty()) {
    std::abort();
  }

  const std::string boundary = "--------121026132005123";
  if (input.find("\r\n--" + boundary) != std::string_view::npos) return 0;
  const producer::FormReading upload = producer::ReadMultipartForm(
      exchange::ChangesUploadContentType(boundary), exchange::ChangesUploadBody(boundary, std::string(input)));
  if (!upload.Valid() || upload.fields.size() != 1 || upload.fields[0].name != exchange::kChangesFieldName ||
      upload.fields[0].value != input)
    std::abort();
  return 0;
}
