// A child process that holds something (a lock, an open database) for as long as the object
// lives: the stand-in for a running browser.
#pragma once

#include <sys/types.h>

#include <functional>

namespace sweepline::test {

class HoldingChild {
 public:
  // Forks a child that runs `hold` and then waits until it is killed. Returns once `hold`
  // has returned in the child; fails the test when it returned false.
  explicit HoldingChild(const std::function<bool()>& hold);
  // Kills the child and reaps it.
  ~HoldingChild();
  HoldingChild(const HoldingChild&) = delete;
  HoldingChild& operator=(const HoldingChild&) = delete;

  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

// The id of a process that has ended (a child started and reaped for the purpose).
pid_t DeadProcessId();

}  // namespace sweepline::test
