#pragma once
// Private to the store: runs a prepared select and keeps the rows it returns, all at once or a
// slice at a time. Integers become decimal text, texts stay as the server sent them (CHAR
// blank-padded), NULL stays NULL; blobs are kept as their ids, for ReadBlob when their text is
// wanted.
#include <firebird/Interface.h>
#include <ibase.h>

#include <memory>
#include <string>
#include <vector>

#include "store/FieldValues.h"
#include "store/PreparedStatement.h"
#include "store/RowSet.h"

namespace store {

// An open cursor of a select: Fetch appends its next rows to a row set until none are left, then
// closes it. The cursor lives in the transaction that opened it: close it before that ends.
class RowFetcher {
 public:
  RowFetcher() = default;
  ~RowFetcher() { Close(); }
  RowFetcher(const RowFetcher&) = delete;
  RowFetcher& operator=(const RowFetcher&) = delete;

  // Runs the statement (see FetchRows for the arguments) and makes `rows` an empty set of its
  // columns; no row is fetched yet.
  void Open(const PreparedStatement& statement, Firebird::IMessageMetadata* layout,
            Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
            std::vector<std::string>& names, RowSet& rows, const ParameterValues& values = {});
  // Appends up to `count` more rows (every one left when `count` is negative); returns how many.
  // Closes the cursor after the last row, and on an error, which propagates.
  int Fetch(RowSet& rows, int count);
  bool IsOpen() const { return cursor_ != nullptr; }
  // Gives the cursor up, rows not fetched yet included. Never throws.
  void Close() noexcept;

  struct Column {
    unsigned type;
    unsigned offset;
    unsigned nullOffset;
    unsigned length;
  };

 private:
  Firebird::IResultSet* cursor_ = nullptr;
  std::vector<Column> columns_;
  std::unique_ptr<MessageBuffer> message_;
};

// `layout` is the statement's BlobRowLayout() (or RowLayout(), which has no blobs left to read
// later); `names` receives the column names.
// `values` bind the statement's "?" parameters in order (none: a statement without them).
void FetchRows(const PreparedStatement& statement, Firebird::IMessageMetadata* layout,
               Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
               std::vector<std::string>& names, RowSet& rows, const ParameterValues& values = {});

// The whole text of a blob, as stored; in the transaction that fetched its id.
std::string ReadBlob(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction, const ISC_QUAD& id);

}  // namespace store
