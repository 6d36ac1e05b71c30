#include "ui/qk_single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace {

QString SocketPath(const QString& base) {
  return base + QStringLiteral(".sock");
}

}  // namespace

QString DefaultInstanceBase() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
    return QDir(runtime).filePath(QString::fromLatin1(kInstanceName));
  return QStringLiteral("/tmp/%1-%2").arg(QString::fromLatin1(kInstanceName)).arg(getuid());
}

TQKSingleInstance::TQKSingleInstance(const QString& base) : base_(base) {
  const QByteArray lockPath = QFile::encodeName(base + QStringLiteral(".lock"));
  const int fd = open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  lock_file_made_ = true;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lock_fd_ = fd;
  } else {
    close(fd);
  }
}

TQKSingleInstance::~TQKSingleInstance() {
  if (lock_fd_ >= 0) close(lock_fd_);
}

bool TQKSingleInstance::Listen() {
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
