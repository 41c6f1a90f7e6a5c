#pragma once
// One program a user and handbook: the first start listens on a local socket, a later start hands
// its request (a few bytes the program reads itself) to it and ends. A lock file around the
// look-and-listen keeps two starts at the same moment from both listening.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <filesystem>

class QLocalServer;
class QLocalSocket;

namespace platform {

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // The most a request may hold; a longer one is refused by both ends.
  static constexpr int kMaxRequestBytes = 16 * 1024;

  enum class Role {
    HandedOver,  // a running program took the request: end
    Listening,   // this is the running program now
    Alone,       // neither (no safe folder, the socket could not be made): run without hand-over
  };

  explicit SingleInstance(std::filesystem::path socketPath, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Hands `request` to a program that listens already, else listens. `patienceMs` bounds the wait
  // for a running program's answer (it answers from its event loop, which may be starting).
  Role Claim(const QByteArray& request, int patienceMs = 10000);

  // After Claim has made this the listening one: later starts' requests are read from now on (the
  // ones that came meanwhile first), once the receiver is connected.
  void Serve();

  const std::filesystem::path& SocketPath() const { return socketPath_; }

 signals:
  // A later start's request, as it sent it.
  void Received(const QByteArray& request);

 private:
  bool HandOver(const QByteArray& request, int patienceMs);
  bool Listen();
  void Accept();
  void ReadFrom(QLocalSocket* socket);

  std::filesystem::path socketPath_;
  QLocalServer* server_ = nullptr;
};

}  // namespace platform
