/*
 * Keeps one running copy per user with a lock on "<base>.lock" through InstanceLock and a local
 * socket at "<base>.sock". The first copy listens, and a later one connects and writes the
 * instance name as one line, which makes the first emit Activated. Without a usable
 * XDG_RUNTIME_DIR, the base lies in a per-user folder under the temporary folder that
 * MakePrivateFolder must accept; otherwise the base is empty and nothing is locked or listened to.
 */
#include "ui/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include "engine/own_temp_entries.h"
#include "platform/instance_lock.h"
#include "platform/system_info.h"

namespace {

QString SocketPath(const QString& base) {
  return base + QStringLiteral(".sock");
}

bool IsPrivateFolder(const QString& folder) {
  return MakePrivateFolder(QFile::encodeName(folder).toStdString());
}

}  // namespace

QString DefaultInstanceBase() {
  const QString name = QString::fromLatin1(kInstanceName);
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return QDir(runtime).filePath(name);
  const QString own = QDir(QDir::tempPath())
                          .filePath(QString::fromLatin1(kOwnRuntimeFolderPrefix) +
                                    QString::number(SystemInfo::Default().UserId()));
  if (!IsPrivateFolder(own)) return QString();
  return QDir(own).filePath(name);
}

TQKSingleInstance::TQKSingleInstance(const QString& base) : base_(base) {
  if (base.isEmpty()) return;
  lock_ = std::make_unique<InstanceLock>(
      QFile::encodeName(base + QStringLiteral(".lock")).toStdString());
}

TQKSingleInstance::~TQKSingleInstance() = default;

bool TQKSingleInstance::IsFirst() const {
  // First unless another copy holds an existing lock file. No base, a held lock and a lock file
  // that couldn't be made all count as first, so a folder where the file can't be made doesn't
  // stop start-up.
  return !lock_ || lock_->Held() || !lock_->FileMade();
}

bool TQKSingleInstance::Listen() {
  if (base_.isEmpty()) return false;
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(SocketPath(base_));
  connect(server_, &QLocalServer::newConnection, this, &TQKSingleInstance::AcceptConnection);
  return server_->listen(SocketPath(base_));
}

void TQKSingleInstance::AcceptConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (!socket->canReadLine()) return;
      // Only the exact name, with its newline trimmed, emits Activated; any complete line then
      // ends the connection.
      if (socket->readLine().trimmed() == kInstanceName) emit Activated();
      socket->disconnectFromServer();
    });
  }
}

bool TQKSingleInstance::ActivateRunning() const {
  constexpr int kAttempts = 20;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    QLocalSocket socket;
    socket.connectToServer(SocketPath(base_));
    if (socket.waitForConnected(500)) {
      socket.write(QByteArray(kInstanceName) + '\n');
      const bool sent = socket.waitForBytesWritten(1000);
      socket.disconnectFromServer();
      return sent;
    }
    QThread::msleep(100);
  }
  return false;
}
