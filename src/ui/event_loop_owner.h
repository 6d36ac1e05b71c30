// The owner side of the worker threads, built on Qt's event loop: posted tasks are queued
// events of a context object (normally the main window), handled in that object's thread.
#pragma once

#include <QObject>
#include <QTimer>

#include "engine/worker_thread.h"

class TQKQtThreadOwner : public TQKThreadOwner {
 public:
  // `context` is the object whose thread handles the messages; it must outlive this owner's
  // use (the main window, which derives from this class, is its own context).
  explicit TQKQtThreadOwner(QObject* context);

  // Queues `task` onto the context's thread. A task still queued when the context is
  // destroyed is dropped. Any thread.
  void Post(std::function<void()> task) override;

  // While on, asks the workers for a fresh current path about 30 times a second. Window
  // thread only.
  void SetPathRequests(bool on);

 private:
  QObject* context_;
  QTimer path_timer_;
};
