/*
 * Keeps the connection settings, the attachment, the single transaction and the list of statement
 * objects behind Database. Statement objects reach the attachment and the transaction through
 * DatabaseClient. Both are made on demand: Attachment() opens the database and Transaction()
 * starts a transaction, so the first statement after connecting or after the last end begins a new
 * one. Ending a transaction first tells every client TransactionEnding, and closing tells them
 * Disconnecting.
 */
#include "store/Database.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "store/DatabaseClient.h"
#include "store/DatabaseError.h"
#include "store/FirebirdApi.h"

namespace store {

struct Database::Impl {
  std::string name;
  int serverPort = 0;
  int pageCache = 0;
  Firebird::IAttachment* attachment = nullptr;
  Firebird::ITransaction* transaction = nullptr;
  // Registered by the DatabaseClient constructor and removed by its destructor; these pointers are
  // not owned.
  std::vector<DatabaseClient*> clients;
  std::function<void()> commitObserver;

  void TellCommitted() const {
    if (commitObserver) commitObserver();
  }

  void TellClients(void (DatabaseClient::*event)()) {
    // Walks a copy because a client may unregister itself, erasing from clients, while it handles
    // the event.
    for (DatabaseClient* client : std::vector(clients)) (client->*event)();
  }

  Firebird::IAttachment* Attach(Database& self) {
    if (!attachment) self.Open();
    return attachment;
  }

  Firebird::ITransaction* Begin(Database& self) {
    Firebird::IAttachment* a = Attach(self);
    if (!transaction) {
      fb::Status status;
      // Started with an empty parameter block, so the engine's default transaction options apply.
      transaction = fb::Guarded([&] { return a->startTransaction(&status, 0, nullptr); });
    }
    return transaction;
  }

  // Commit or rollback; the interface is released only when the call succeeds.
  void End(bool commit) {
    if (!transaction) return;
    // Clients hear the event while the transaction still exists, before the commit or rollback is
    // tried.
    TellClients(&DatabaseClient::TransactionEnding);
    fb::Status status;
    fb::Guarded([&] { commit ? transaction->commit(&status) : transaction->rollback(&status); });
    // Reached only when the call did not throw, so after a failed commit the pointer is still set
    // and Finish can try a rollback on it.
    transaction = nullptr;
  }

  // Commit, and when that fails roll back; whatever happens the transaction is gone afterwards.
  void Finish() {
    if (!transaction) return;
    try {
      End(true);
      return;
    } catch (const DatabaseError&) {
    }
    try {
      End(false);
    } catch (const DatabaseError&) {
      // Both attempts threw. The interface is released and the pointer cleared so that Finish
      // itself never throws.
      transaction->release();
      transaction = nullptr;
    }
  }
};

DatabaseClient::DatabaseClient(Database& database) : database_(&database) {
  database_->impl_->clients.push_back(this);
}

DatabaseClient::~DatabaseClient() {
  // A client whose database was destroyed first has a null database_ and skips this.
  if (database_) std::erase(database_->impl_->clients, this);
}

Firebird::IAttachment* DatabaseClient::Attachment() {
  if (!database_) throw DatabaseError("The database of this statement no longer exists");
  return database_->impl_->Attach(*database_);
}

Firebird::ITransaction* DatabaseClient::Transaction() {
  if (!database_) throw DatabaseError("The database of this statement no longer exists");
  return database_->impl_->Begin(*database_);
}

Database::Database() : impl_(std::make_unique<Impl>()) {}

// Statement objects that outlive the database (members destroyed in the other order) only fail.
Database::~Database() {
  Close();
  for (DatabaseClient* client : impl_->clients) client->database_ = nullptr;
}

void Database::SetDatabaseName(std::string name) { impl_->name = std::move(name); }

const std::string& Database::DatabaseName() const { return impl_->name; }

void Database::SetServerPort(int port) { impl_->serverPort = port; }

void Database::SetPageCache(int pages) { impl_->pageCache = pages; }

void Database::Open() {
  if (impl_->attachment) return;
  const std::vector<unsigned char> parameters = fb::AttachParameters(impl_->name, impl_->serverPort, impl_->pageCache);
  impl_->attachment = fb::WithProvider([&](Firebird::IProvider* provider, fb::Status& status) {
    return provider->attachDatabase(&status, impl_->name.c_str(), static_cast<unsigned>(parameters.size()),
                                    parameters.data());
  });
}

void Database::Create(std::string name) {
  // Any current connection is committed and closed first. The new file's attachment is then kept,
  // so no separate Open is needed.
  Close();
  SetDatabaseName(std::move(name));
  const std::vector<unsigned char> parameters = fb::CreateParameters(impl_->name);
  impl_->attachment = fb::WithProvider([&](Firebird::IProvider* provider, fb::Status& status) {
    return provider->createDatabase(&status, impl_->name.c_str(), static_cast<unsigned>(parameters.size()),
                                    parameters.data());
  });
}

void Database::Open(std::string name) {
  Close();
  SetDatabaseName(std::move(name));
  Open();
}

void Database::Close() {
  if (!impl_->attachment) return;
  // The transaction is finished before clients hear Disconnecting and before the detach.
  impl_->Finish();
  impl_->TellClients(&DatabaseClient::Disconnecting);
  try {
    fb::Status status;
    impl_->attachment->detach(&status);
  } catch (const Firebird::FbException&) {
    // A detach that throws still has its interface released, so the attachment pointer is cleared
    // either way.
    impl_->attachment->release();
  }
  impl_->attachment = nullptr;
}

bool Database::IsOpen() const { return impl_->attachment != nullptr; }

void Database::TakeConnection(Database& other) {
  if (other.impl_->transaction || !other.impl_->clients.empty())
    throw DatabaseError("A connection with an open transaction or statements cannot be handed over");
  Close();
  impl_->name = std::move(other.impl_->name);
  impl_->serverPort = other.impl_->serverPort;
  impl_->pageCache = other.impl_->pageCache;
  // Settings move with the attachment, so a later Open on this object reaches the same file with
  // the same options.
  impl_->attachment = std::exchange(other.impl_->attachment, nullptr);
}

bool Database::InTransaction() const { return impl_->transaction != nullptr; }

void Database::Commit() {
  const bool active = impl_->transaction != nullptr;
  impl_->End(true);
  // The observer runs only when a transaction existed and End did not throw.
  if (active) impl_->TellCommitted();
}

void Database::SetCommitObserver(std::function<void()> observer) { impl_->commitObserver = std::move(observer); }

void Database::Rollback() { impl_->End(false); }

void Database::CommitRetaining() {
  if (!impl_->transaction) return;
  fb::Status status;
  fb::Guarded([&] { impl_->transaction->commitRetaining(&status); });
  // The transaction pointer stays set, so later statements keep using the same transaction.
  impl_->TellCommitted();
}

}  // namespace store
