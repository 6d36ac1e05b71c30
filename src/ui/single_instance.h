// One running instance per user. An exclusive lock on "<base>.lock" marks the running
// instance (the kernel releases it when the process ends, however it ends); a local socket at
// "<base>.sock" carries the activation message from a second start to the running one.
// Window thread only.
#pragma once

#include <memory>

#include <QObject>
#include <QString>

class InstanceLock;
class QLocalServer;

// The name of the single-instance protocol: the lock's and socket's base name, and the text
// of the activation message.
inline constexpr char kInstanceName[] = "{a725eff8-4ef2-7d87-f8fe-8e413eef743c}";

// $XDG_RUNTIME_DIR/{a725eff8-...} when XDG_RUNTIME_DIR names a folder, else
// {a725eff8-...} in the user's own folder "sweepline-<uid>" below the temporary folder, made
// with mode 0700 (the temporary-folder sweep leaves that folder alone). Empty when that
// folder exists but is not a private folder of this user.
QString DefaultInstanceBase();

class TQKSingleInstance : public QObject {
  Q_OBJECT

 public:
  // Tries to take the lock at `base` + ".lock". When the lock file can't be made at all (or
  // `base` is empty), this instance counts as the first (a broken guard must not keep the
  // program from starting).
  explicit TQKSingleInstance(const QString& base = DefaultInstanceBase());
  ~TQKSingleInstance() override;  // releases the lock

  // Whether this process holds the lock.
  bool IsFirst() const;

  // First instance: removes a stale socket and listens for activation messages; each one
  // emits Activated. Returns false when the socket can't be made (the program still runs).
  bool Listen();

  // Second instance: sends the activation message to the running one, retrying for up to
  // about two seconds while the running instance is still starting. Returns whether it
  // was delivered.
  bool ActivateRunning() const;

 signals:
  void Activated();

 private:
  void AcceptConnection();

  QString base_;
  std::unique_ptr<InstanceLock> lock_;  // null when `base` is empty
  QLocalServer* server_ = nullptr;
};
