#pragma once
// The handbook's exchange with the producer, wired from the exchange's documents to the HTTP
// client, the store and the message boxes: the update check, the download and application of an
// update, and sending the local changes. The windows only call in.
#include <functional>
#include <string>
#include <vector>

#include "core/TransferFeedback.h"

namespace exchange {
struct UpdateApplication;
struct UpdateDocument;
}  // namespace exchange

namespace core {

class Handbook;

class ProducerExchange {
 public:
  // `showReport` shows the titles an update brought (the report window, modally).
  using ReportShower = std::function<void(const std::vector<std::string>& titles)>;

  // `showFeedback` makes what the person sees while a transfer they asked for or agreed to runs.
  ProducerExchange(Handbook& handbook, ReportShower showReport, TransferFeedbackMaker showFeedback = {});

  // The scheduled check: asks the producer once the last update is seven days old. Its count
  // request is silent and leaves the windows usable. Errors of the settings reach the caller; a
  // check while Busy() is skipped, so the caller waits for that to end.
  void CheckForUpdates();
  // A check or a transfer of the person's is open (its request, question, download or report).
  bool Busy() const { return checking_ || feedback_ != nullptr; }
  // The person's own count request and the offer, without the seven-day test; silent on every
  // error. It ends a running scheduled request first.
  void QueryUpdateCount();
  // Fetches, checks and applies the update since lastUpdate; silent on every error.
  void DownloadUpdate();
  // "Послать изменения производителю": the changed terms to the producer after a confirmation;
  // once the producer has them they are settled and kept, then the person is told. Errors of the
  // transfer reach the caller, and so does a failure to settle, saying the producer has them.
  void SendChanges();

 private:
  class PersonsTransfer;

  void AskForUpdateCount();
  // The producer's message, the document applied, then one message with what was not applied.
  exchange::UpdateApplication ApplyUpdate(const exchange::UpdateDocument& document);
  void ListAgainQuietly();
  bool UploadChanges(const std::string& document);

  Handbook& handbook_;
  ReportShower showReport_;
  TransferFeedbackMaker showFeedback_;
  TransferFeedback* feedback_ = nullptr;  // of the person's transfer running now
  bool checking_ = false;
};

}  // namespace core
