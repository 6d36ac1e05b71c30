// One running instance of the window program. A named semaphore marks the running instance
// (the system removes it when the last handle closes, however the process ends); a second
// start broadcasts the registered activation message to every top-level window, and the
// running instance's main window shows itself when it sees it. Both bear the same name.
#pragma once

#include "platform/windows/win_api.h"

// The name of the single-instance protocol: the semaphore's and the registered message's.
inline constexpr wchar_t kInstanceName[] = L"{a725eff8-4ef2-7d87-f8fe-8e413eef743c}";

// The registered activation message.
UINT InstanceMessage();

class TQKSingleInstance {
 public:
  // Creates the semaphore (initial and maximum count 1).
  TQKSingleInstance();
  ~TQKSingleInstance();  // closes the semaphore
  TQKSingleInstance(const TQKSingleInstance&) = delete;
  TQKSingleInstance& operator=(const TQKSingleInstance&) = delete;

  // Whether no other instance held the semaphore when this one was made.
  bool IsFirst() const { return first_; }

  // Second instance: asks the running one to show itself (posts the activation message to
  // all top-level windows).
  void ActivateRunning() const;

 private:
  HANDLE semaphore_ = nullptr;
  bool first_ = true;
};
