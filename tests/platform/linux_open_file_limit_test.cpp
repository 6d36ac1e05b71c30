// The soft limit of open files a program raises at its start, so that a walk may hold enough
// folders to read ahead.
#include "platform/open_file_limit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The soft limit after RaiseOpenFileLimit in a child process that starts with `soft` and
// `hard` (the test's own limits stay as they are).
rlim_t SoftLimitAfterRaise(rlim_t soft, rlim_t hard) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return 0;
  const pid_t child = fork();
  if (child == 0) {
    const struct rlimit start = {soft, hard};
    rlim_t now = 0;
    if (setrlimit(RLIMIT_NOFILE, &start) == 0) {
      RaiseOpenFileLimit();
      struct rlimit after;
      if (getrlimit(RLIMIT_NOFILE, &after) == 0) now = after.rlim_cur;
    }
    const ssize_t written = write(pipeFds[1], &now, sizeof now);
    _exit(written == sizeof now ? 0 : 1);
  }
  close(pipeFds[1]);
  rlim_t now = 0;
  if (read(pipeFds[0], &now, sizeof now) != sizeof now) now = 0;
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return now;
}

TEST(OpenFileLimit, TheSoftLimitRisesToEnoughButNeverFalls) {
  // A child may lower its hard limit but not raise it: the cases stay below this process's.
  struct rlimit own;
  ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &own));
  if (own.rlim_max < 8192) GTEST_SKIP() << "a hard limit of open files below 8,192";
  const struct {
    rlim_t soft, hard, expected;
  } cases[] = {
      {1024, own.rlim_max, 4096},  // a desktop session's usual limits
      {1024, 2048, 2048},          // no further than the hard limit
      {512, 512, 512},             // nothing to raise
      {8192, own.rlim_max, 8192},  // already more: kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.soft << "/" << c.hard);
    EXPECT_EQ(c.expected, SoftLimitAfterRaise(c.soft, c.hard));
  }
}

}  // namespace
