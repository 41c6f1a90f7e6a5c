#pragma once
// The program's answers to the desktop's search (GNOME Shell's search providers, KRunner) on the
// session bus: one service, one object, both interfaces. What is found and what an activation does
// is the caller's; this holds the bus's side.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform {

struct DesktopHit {
  QString id;           // handed back on activation
  QString name;         // the headword
  QString description;  // the category
};

class DesktopSearch : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kService = "ru.korvand_med.Handbook.SearchProvider";
  static constexpr const char* kPath = "/ru/korvand_med/Handbook/SearchProvider";
  // The desktop shows this many hits of one program at most.
  static constexpr int kMostHits = 5;

  struct Answers {
    // At most kMostHits hits for the text the person typed, best first.
    std::function<std::vector<DesktopHit>(const QString& text)> find;
    // A hit chosen: its article shown.
    std::function<void(const QString& id)> activate;
    // "More" asked for the text: the program's own look-up of it.
    std::function<void(const QString& text)> launch;
  };

  explicit DesktopSearch(Answers answers, QObject* parent = nullptr);
  ~DesktopSearch() override;

  // Takes the service's name on the session bus. `yielding`: a later owner (the program, when it
  // starts) takes the name over, and NameLost follows. False without a session bus or the name.
  bool Register(bool yielding);

  // For the bus's interfaces: hits kept by id for their descriptions.
  std::vector<DesktopHit> Find(const QString& text);
  const DesktopHit* Known(const QString& id) const;
  void Activate(const QString& id);
  void Launch(const QString& text);

 signals:
  void NameLost();
  // Any call from the bus; a process that exists only for them ends when they stop coming.
  void Asked();

 private:
  Answers answers_;
  std::vector<DesktopHit> known_;
};

}  // namespace platform
