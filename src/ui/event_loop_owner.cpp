/*
 * Delivers worker threads' messages through Qt. Post queues a functor onto the context object's
 * thread, and a 33 ms timer calls RequestPath while path requests are on.
 */
#include "ui/event_loop_owner.h"

namespace {
constexpr int kPathRequestMs = 33;
}

TQKQtThreadOwner::TQKQtThreadOwner(QObject* context) : context_(context) {
  path_timer_.setInterval(kPathRequestMs);
  QObject::connect(&path_timer_, &QTimer::timeout, [this] { RequestPath(); });
}

void TQKQtThreadOwner::Post(std::function<void()> task) {
  QMetaObject::invokeMethod(context_, std::move(task), Qt::QueuedConnection);
}

void TQKQtThreadOwner::SetPathRequests(bool on) {
  if (on) {
    // One request goes out at once, so the first path does not wait a full interval.
    RequestPath();
    path_timer_.start();
  } else {
    path_timer_.stop();
  }
}
