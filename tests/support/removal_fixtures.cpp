/*
 * Forks a child that opens the path read-only without following a final link. The child reports
 * success as one byte over a pipe, then sleeps until the destructor kills it or its parent dies.
 */
#include "support/removal_fixtures.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sweepline::test {

OpenElsewhere::OpenElsewhere(const std::string& path) {
  int ready[2];
  if (pipe(ready) != 0) return;
  const char* name = path.c_str();
  child_ = fork();
  if (child_ == 0) {
    // Only async-signal-safe calls in the child of a threaded process.
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
    close(ready[0]);
    const char answer = open(name, O_RDONLY | O_NOFOLLOW) >= 0 ? 'y' : 'n';
    (void)!write(ready[1], &answer, 1);
    for (;;) pause();
  }
  close(ready[1]);
  char answer = 'n';
  // The parent blocks until the child writes its byte; a failed fork or read leaves opened_ false.
  if (child_ > 0 && read(ready[0], &answer, 1) == 1) opened_ = answer == 'y';
  close(ready[0]);
}

OpenElsewhere::~OpenElsewhere() {
  if (child_ <= 0) return;
  kill(child_, SIGKILL);
  waitpid(child_, nullptr, 0);
}

}  // namespace sweepline::test
