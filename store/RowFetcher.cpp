/*
 * Turns a prepared select's output into row-set cells. ReadLayout reads each column's type and
 * offsets into columns_, and Open binds the parameters and opens the cursor over a message buffer
 * of that layout. Fetch then reads one message at a time into the buffer, and StoreValue copies
 * every column into a newly appended row. Open comes before Fetch; after the last row or an error
 * the cursor is gone and Fetch returns 0.
 */
#include "store/RowFetcher.h"

#include <ibase.h>

#include <charconv>
#include <cstring>

#include "store/FirebirdApi.h"
#include "store/ParameterMessage.h"

namespace store {
namespace {

using ColumnLayout = RowFetcher::Column;

// Sizes `names` to the column count and fills it with the aliases, next to each column's type,
// data offset, null-indicator offset and length.
std::vector<ColumnLayout> ReadLayout(Firebird::IMessageMetadata* layout, std::vector<std::string>& names) {
  fb::Status status;
  return fb::Guarded([&] {
    const unsigned count = layout->getCount(&status);
    std::vector<ColumnLayout> columns(count);
    names.resize(count);
    for (unsigned i = 0; i < count; ++i) {
      // Clearing the low bit drops Firebird's nullable flag, so a nullable INTEGER still matches
      // SQL_LONG in StoreValue's switch.
      columns[i] = {layout->getType(&status, i) & ~1u, layout->getOffset(&status, i),
                    layout->getNullOffset(&status, i), layout->getLength(&status, i)};
      names[i] = layout->getAlias(&status, i);
    }
    return columns;
  });
}

}  // namespace

std::string ReadBlob(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction, const ISC_QUAD& id) {
  fb::Status status;
  Firebird::IBlob* blob = attachment->openBlob(&status, transaction, const_cast<ISC_QUAD*>(&id), 0, nullptr);
  std::string text;
  try {
    char buffer[32768];
    // RESULT_SEGMENT means the buffer filled before the segment ended, so reading goes on; any
    // other result, such as no data left, ends the loop.
    for (;;) {
      unsigned length = 0;
      const int result = blob->getSegment(&status, sizeof buffer, buffer, &length);
      if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT) break;
      text.append(buffer, length);
    }
    blob->close(&status);
  } catch (...) {
    blob->release();
    throw;
  }
  return text;
}

namespace {

void StoreValue(RowSet& rows, int row, int column, const ColumnLayout& c, const unsigned char* message) {
  // A nonzero null indicator leaves the cell as AppendRow made it, the empty Cell that SetNull
  // also writes.
  if (*reinterpret_cast<const short*>(message + c.nullOffset)) return;  // stays NULL
  const unsigned char* value = message + c.offset;
  // Enough for any 64-bit integer in decimal: at most 19 digits plus a sign.
  char digits[24];
  auto storeInteger = [&](long long number) {
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    rows.Set(row, column, std::string_view(digits, end - digits));
  };
  switch (c.type) {
    case SQL_VARYING: {
      unsigned short length;
      std::memcpy(&length, value, sizeof length);
      rows.Set(row, column, std::string_view(reinterpret_cast<const char*>(value + 2), length));
      break;
    }
    case SQL_TEXT:
      // CHAR keeps its full declared length, trailing blanks included.
      rows.Set(row, column, std::string_view(reinterpret_cast<const char*>(value), c.length));
      break;
    case SQL_SHORT: { std::int16_t n; std::memcpy(&n, value, sizeof n); storeInteger(n); break; }
    case SQL_LONG: { std::int32_t n; std::memcpy(&n, value, sizeof n); storeInteger(n); break; }
    case SQL_INT64: { std::int64_t n; std::memcpy(&n, value, sizeof n); storeInteger(n); break; }
    // Only the 8-byte id is kept; ReadBlob turns it into text when asked.
    case SQL_BLOB: {
      std::uint64_t id;
      static_assert(sizeof id == sizeof(ISC_QUAD));
      std::memcpy(&id, value, sizeof id);
      rows.SetBlob(row, column, id);
      break;
    }
    default: break;
  }
}
}  // namespace

void RowFetcher::Open(const PreparedStatement& statement, Firebird::IMessageMetadata* layout,
                      Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                      std::vector<std::string>& names, RowSet& rows, const ParameterValues& values) {
  Close();
  const ParameterMessage input(statement, attachment, transaction, values);
  fb::Status status;
  columns_ = ReadLayout(layout, names);
  // Emptied and set to the new width before the cursor opens, so an opening that throws still
  // leaves an empty set of the right columns.
  rows.Reset(static_cast<int>(columns_.size()));
  fb::Guarded([&] {
    message_ = std::make_unique<MessageBuffer>(layout->getMessageLength(&status));
    cursor_ = statement.Get()->openCursor(&status, transaction, input.Layout(), input.Data(), layout, 0);
  });
}

int RowFetcher::Fetch(RowSet& rows, int count) {
  if (!cursor_) return 0;
  int fetched = 0;
  try {
    fb::Status status;
    fb::Guarded([&] {
      while (count < 0 || fetched < count) {
        // A result other than RESULT_OK closes and clears the cursor, so IsOpen turns false and
        // later calls return 0.
        if (cursor_->fetchNext(&status, message_->Data()) != Firebird::IStatus::RESULT_OK) {
          cursor_->close(&status);
          cursor_ = nullptr;
          break;
        }
        const int row = rows.AppendRow();
        for (size_t i = 0; i < columns_.size(); ++i) {
          StoreValue(rows, row, static_cast<int>(i), columns_[i], message_->Data());
        }
        ++fetched;
      }
    });
  } catch (...) {
    // Rows appended before the error stay in `rows`; the caller decides whether to keep them.
    Close();
    throw;
  }
  return fetched;
}

void RowFetcher::Close() noexcept {
  if (!cursor_) return;
  try {
    fb::Status status;
    cursor_->close(&status);
  } catch (...) {
    // A cursor the engine closed with its transaction: only the interface is left to give up.
    cursor_->release();
  }
  // Cleared either way, so a second Close and the destructor do nothing.
  cursor_ = nullptr;
}

void FetchRows(const PreparedStatement& statement, Firebird::IMessageMetadata* layout,
               Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
               std::vector<std::string>& names, RowSet& rows, const ParameterValues& values) {
  RowFetcher fetcher;
  fetcher.Open(statement, layout, attachment, transaction, names, rows, values);
  // A negative count reads every row, closing the cursor after the last.
  fetcher.Fetch(rows, -1);
}

}  // namespace store
