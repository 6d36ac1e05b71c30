/*
 * Keeps one running copy per user: the constructor takes an exclusive, non-blocking flock on
 * "<base>.lock" and keeps the descriptor open for the object's life. The copy holding the lock
 * listens on the local socket "<base>.sock". A later copy connects there and writes the instance
 * name as one line, which makes the listener emit Activated. An empty base turns off both locking
 * and listening.
 */
#include "ui/qk_single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include "engine/own_temp_entries.h"

namespace {

QString SocketPath(const QString& base) {
  return base + QStringLiteral(".sock");
}

// Makes `folder` with mode 0700, or accepts it when it is already a folder (not a link) of
// this user that nobody else can enter.
bool IsPrivateFolder(const QString& folder) {
  const QByteArray path = QFile::encodeName(folder);
  // The result is ignored: an existing folder is fine, and the lstat checks below decide either
  // way, with S_ISDIR failing on a symbolic link.
  mkdir(path.constData(), 0700);
  struct stat info {};
  return lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

}  // namespace

QString DefaultInstanceBase() {
  const QString name = QString::fromLatin1(kInstanceName);
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return QDir(runtime).filePath(name);
  const QString own = QDir(QDir::tempPath())
                          .filePath(QString::fromLatin1(kOwnRuntimeFolderPrefix) +
                                    QString::number(getuid()));
  if (!IsPrivateFolder(own)) return QString();
  return QDir(own).filePath(name);
}

TQKSingleInstance::TQKSingleInstance(const QString& base) : base_(base) {
  if (base.isEmpty()) return;
  const QByteArray lockPath = QFile::encodeName(base + QStringLiteral(".lock"));
  // O_NOFOLLOW refuses a link at the lock path; O_CLOEXEC keeps started programs from inheriting
  // the descriptor and with it the lock.
  const int fd = open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  // Set even when another copy holds the lock, which tells "held elsewhere" apart from "no lock
  // file at all".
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
      // Only the exact name, with its newline trimmed, wakes the window; any complete line then
      // ends the connection.
      if (socket->readLine().trimmed() == kInstanceName) emit Activated();
      socket->disconnectFromServer();
    });
  }
}

bool TQKSingleInstance::ActivateRunning() const {
  // Twenty tries, each a connect wait of up to 500 ms and a 100 ms pause, about 12 s in all, leave
  // a first copy that holds the lock time to start listening.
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
