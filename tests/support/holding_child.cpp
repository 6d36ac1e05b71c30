/*
 * Runs a test's hold function in a forked child that then sleeps until killed, with a pipe
 * carrying a one-byte ready answer back.
 */
#include "support/holding_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace sweepline::test {

HoldingChild::HoldingChild(const std::function<bool()>& hold) {
  int ready[2];
  if (pipe(ready) != 0) {
    ADD_FAILURE() << "pipe failed";
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    const char answer = hold() ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(ready[1]);
  char answer = 0;
  // The read sees end of file, so `told` is false, if the child dies without writing; a failed
  // fork also gives false.
  const bool told = pid_ > 0 && read(ready[0], &answer, 1) == 1;
  close(ready[0]);
  EXPECT_TRUE(told && answer == 'y') << "the child could not take what it should hold";
}

HoldingChild::~HoldingChild() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

pid_t DeadProcessId() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

}  // namespace sweepline::test
