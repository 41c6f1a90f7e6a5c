#pragma once
// Something that holds as long as the transaction it was set in, as an open query's rows do: set
// (starting the transaction when none is running), it holds until that transaction commits or
// rolls back, or the connection closes; commit retaining keeps it.
#include "store/DatabaseClient.h"

namespace store {

class TransactionMark : public DatabaseClient {
 public:
  using DatabaseClient::DatabaseClient;

  void Set();
  void Clear() { holds_ = false; }
  bool Holds() const { return holds_; }

 private:
  void TransactionEnding() override { holds_ = false; }
  void Disconnecting() override { holds_ = false; }

  bool holds_ = false;
};

}  // namespace store
