#include "support/removal_fixtures.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace sweepline::test {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void MakeLink(const std::string& target, const std::string& link) {
  ASSERT_EQ(0, symlink(target.c_str(), link.c_str()))
      << "symlink " << link << ": " << std::strerror(errno);
}

void MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0755);
    if (slash == std::string::npos) break;
  }
}

OpenElsewhere::OpenElsewhere(const std::string& path) {
  int ready[2];
  if (pipe(ready) != 0) return;
  const char* name = path.c_str();
  child_ = fork();
  if (child_ == 0) {
    // Only async-signal-safe calls in the child of a threaded process.
    close(ready[0]);
    const char answer = open(name, O_RDONLY | O_NOFOLLOW) >= 0 ? 'y' : 'n';
    (void)!write(ready[1], &answer, 1);
    for (;;) pause();
  }
  close(ready[1]);
  char answer = 'n';
  if (child_ > 0 && read(ready[0], &answer, 1) == 1) opened_ = answer == 'y';
  close(ready[0]);
}

OpenElsewhere::~OpenElsewhere() {
  if (child_ <= 0) return;
  kill(child_, SIGKILL);
  waitpid(child_, nullptr, 0);
}

}  // namespace sweepline::test
