#include "platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace platform {
namespace {

// A request travels as "KORVAND <length>\n" and that many bytes; the program answers "ok\n".
constexpr char kHeader[] = "KORVAND ";
constexpr char kAnswer[] = "ok\n";
// A start that connects and then says nothing is let go after this long.
constexpr int kSilentClientMs = 5000;

QByteArray Framed(const QByteArray& request) {
  return kHeader + QByteArray::number(request.size()) + '\n' + request;
}

// The request once the whole of it has come; none, with `broken` set when it never can.
std::optional<QByteArray> Unframed(const QByteArray& received, bool& broken) {
  const qsizetype lineEnd = received.indexOf('\n');
  if (lineEnd < 0) {
    broken = received.size() > 32;
    return std::nullopt;
  }
  const QByteArray header = received.left(lineEnd);
  bool number = false;
  const int length = header.startsWith(kHeader) ? header.mid(sizeof kHeader - 1).toInt(&number) : -1;
  if (!number || length < 0 || length > SingleInstance::kMaxRequestBytes) {
    broken = true;
    return std::nullopt;
  }
  if (received.size() - lineEnd - 1 < length) return std::nullopt;
  broken = received.size() - lineEnd - 1 > length;
  if (broken) return std::nullopt;
  return received.mid(lineEnd + 1, length);
}

}  // namespace

SingleInstance::SingleInstance(std::filesystem::path socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)) {}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::Claim(const QByteArray& request, int patienceMs) {
  if (socketPath_.empty() || request.size() > kMaxRequestBytes) return Role::Alone;
  QLockFile lock(QString::fromStdString(socketPath_.string() + ".lock"));
  // A lock left by a start that died is taken over once it is this old.
  lock.setStaleLockTime(patienceMs + 5000);
  if (!lock.tryLock(patienceMs + 5000)) return HandOver(request, patienceMs) ? Role::HandedOver : Role::Alone;
  if (HandOver(request, patienceMs)) return Role::HandedOver;
  return Listen() ? Role::Listening : Role::Alone;
}

bool SingleInstance::HandOver(const QByteArray& request, int patienceMs) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(socketPath_.string()));
  const QDeadlineTimer deadline(patienceMs);
  if (!socket.waitForConnected(std::min(patienceMs, 1000))) return false;
  socket.write(Framed(request));
  if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return false;
  QByteArray answer;
  while (answer.size() < qsizetype(sizeof kAnswer - 1) && !deadline.hasExpired()) {
    if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) break;
    answer += socket.readAll();
  }
  return answer == kAnswer;
}

bool SingleInstance::Listen() {
  const QString name = QString::fromStdString(socketPath_.string());
  // Held by the lock and nobody answered: the socket file, if any, is a dead program's.
  QLocalServer::removeServer(name);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name)) {
    delete server_;
    server_ = nullptr;
    return false;
  }
  return true;
}

void SingleInstance::Serve() {
  if (!server_) return;
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Accept, Qt::UniqueConnection);
  Accept();
}

void SingleInstance::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadFrom(socket); });
    QTimer::singleShot(kSilentClientMs, socket, [socket] { socket->abort(); });
    if (socket->bytesAvailable() > 0) ReadFrom(socket);
  }
}

void SingleInstance::ReadFrom(QLocalSocket* socket) {
  QByteArray received = socket->property("received").toByteArray() + socket->readAll();
  bool broken = false;
  const std::optional<QByteArray> request = Unframed(received, broken);
  if (broken) {
    socket->abort();
    return;
  }
  if (!request) {
    socket->setProperty("received", received);
    return;
  }
  socket->write(kAnswer);
  socket->flush();
  socket->disconnectFromServer();
  emit Received(*request);
}

}  // namespace platform
