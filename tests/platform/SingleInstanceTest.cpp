// One program a user and handbook: the folder its socket lives in, and a request handed from a
// later start to the listening one over a real local socket (the listening end on a thread of its
// own, with its own event loop, as the running program's window thread would be).
#include "platform/RuntimeFolder.h"
#include "platform/SingleInstance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalSocket>
#include <QThread>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

void MakeFolder(const fs::path& folder, mode_t mode) {
  fs::create_directories(folder);
  chmod(folder.c_str(), mode);
}

TEST(RuntimeFolder, IsThePrivateRuntimeFolderElseAFolderOfItsOwnAndNeverOneOthersCanEnter) {
  testing_support::TempDir dir;
  testing_support::ScopedEnvironment environment;
  const fs::path runtime = dir.path() / "runtime";
  const fs::path own = dir.path() / "tmp" / ("korvand-" + std::to_string(geteuid()));
  MakeFolder(dir.path() / "tmp", 0755);

  MakeFolder(runtime, 0700);
  environment.Set("XDG_RUNTIME_DIR", runtime.string());
  EXPECT_EQ(platform::RuntimeFolder(dir.path() / "tmp"), runtime);

  // A runtime folder others may enter, or none: a 0700 folder of the program's own.
  chmod(runtime.c_str(), 0755);
  EXPECT_EQ(platform::RuntimeFolder(dir.path() / "tmp"), own);
  struct stat status {};
  ASSERT_EQ(stat(own.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  environment.Set("XDG_RUNTIME_DIR", std::nullopt);
  EXPECT_EQ(platform::RuntimeFolder(dir.path() / "tmp"), own) << "taken again when it is there";

  // Someone made it open to others, or put a link in its place: not used.
  chmod(own.c_str(), 0777);
  EXPECT_EQ(platform::RuntimeFolder(dir.path() / "tmp"), fs::path());
  fs::remove(own);
  MakeFolder(dir.path() / "elsewhere", 0700);
  fs::create_directory_symlink(dir.path() / "elsewhere", own);
  EXPECT_EQ(platform::RuntimeFolder(dir.path() / "tmp"), fs::path());
  EXPECT_EQ(platform::InstanceSocketPath(fs::path(), "/a/DB/HANDBOOK.GDB"), fs::path());
}

TEST(RuntimeFolder, GivesOneSocketAHandbookFileHoweverItsPathIsWritten) {
  testing_support::TempDir dir;
  fs::create_directories(dir.path() / "a/DB");
  fs::create_directories(dir.path() / "b/DB");
  const fs::path one = platform::InstanceSocketPath(dir.path(), dir.path() / "a/DB/HANDBOOK.GDB");
  EXPECT_EQ(one, platform::InstanceSocketPath(dir.path(), dir.path() / "a/DB/../DB/HANDBOOK.GDB"));
  EXPECT_NE(one, platform::InstanceSocketPath(dir.path(), dir.path() / "b/DB/HANDBOOK.GDB"));
  EXPECT_EQ(one.parent_path(), dir.path());
  EXPECT_LT(one.string().size(), 108u) << "a socket's path must fit sockaddr_un";
}

// The running program: listens on a thread of its own and keeps what it receives.
class RunningProgram {
 public:
  explicit RunningProgram(const fs::path& socket) {
    thread_ = QThread::create([this, socket] {
      platform::SingleInstance instance(socket);
      role_ = instance.Claim("raise\n", 1000);
      QObject::connect(&instance, &platform::SingleInstance::Received, [this](const QByteArray& request) {
        const std::lock_guard lock(mutex_);
        received_.push_back(request);
      });
      instance.Serve();
      started_ = true;
      QEventLoop loop;
      loop.exec();
    });
    thread_->start();
    while (!started_) QThread::msleep(5);
  }
  ~RunningProgram() {
    thread_->quit();
    thread_->wait();
    delete thread_;
  }
  platform::SingleInstance::Role Role() const { return role_; }
  std::vector<QByteArray> Received() {
    const std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  QThread* thread_;
  std::atomic<bool> started_{false};
  std::atomic<platform::SingleInstance::Role> role_{platform::SingleInstance::Role::Alone};
  std::mutex mutex_;
  std::vector<QByteArray> received_;
};

TEST(SingleInstance, ALaterStartHandsItsRequestToTheRunningProgramAndAStaleSocketIsTakenOver) {
  testing_support::TempDir dir;
  const fs::path socket = dir.path() / "korvand.socket";
  // A program that died left its socket file: nobody answers there.
  std::ofstream(socket) << "";
  {
    RunningProgram running(socket);
    ASSERT_EQ(running.Role(), platform::SingleInstance::Role::Listening);

    platform::SingleInstance later(socket);
    EXPECT_EQ(later.Claim("show\nгастрит"), platform::SingleInstance::Role::HandedOver);
    platform::SingleInstance empty(socket);
    EXPECT_EQ(empty.Claim(""), platform::SingleInstance::Role::HandedOver);
    const std::vector<QByteArray> received = running.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], QByteArray("show\nгастрит"));
    EXPECT_EQ(received[1], QByteArray());

    // Bytes that no start sends, and a request longer than the bound, are dropped unanswered.
    for (const QByteArray& bytes : {QByteArray("GET / HTTP/1.0\r\n\r\n"),
                                    "KORVAND " + QByteArray::number(platform::SingleInstance::kMaxRequestBytes + 1) + "\n",
                                    QByteArray("KORVAND 2\nabc")}) {
      QLocalSocket client;
      client.connectToServer(QString::fromStdString(socket.string()));
      ASSERT_TRUE(client.waitForConnected(1000));
      client.write(bytes);
      client.waitForBytesWritten(1000);
      client.waitForReadyRead(1000);
      EXPECT_EQ(client.readAll(), QByteArray()) << bytes.toStdString();
    }
    EXPECT_EQ(running.Received().size(), 2u);
  }
  // The program ended: the next start listens itself.
  platform::SingleInstance next(socket);
  EXPECT_EQ(next.Claim("raise\n", 1000), platform::SingleInstance::Role::Listening);
  platform::SingleInstance oversized(dir.path() / "other.socket");
  EXPECT_EQ(oversized.Claim(QByteArray(platform::SingleInstance::kMaxRequestBytes + 1, 'x')),
            platform::SingleInstance::Role::Alone);
}

}  // namespace
