// Fixture helpers for the removal tests: file contents, links, and another process that
// holds a file open.
#pragma once

#include <sys/types.h>

#include <string>

namespace sweepline::test {

// The whole content of `path` (links followed); "" when it cannot be read.
std::string ReadFile(const std::string& path);

// Creates the symbolic link `link` pointing at `target`. Aborts the test on failure.
void MakeLink(const std::string& target, const std::string& link);

// Creates the folder `path` and its missing parents.
void MakeFolders(const std::string& path);

// A child process that holds `path` open (read-only) until this object is destroyed.
class OpenElsewhere {
 public:
  explicit OpenElsewhere(const std::string& path);
  ~OpenElsewhere();
  OpenElsewhere(const OpenElsewhere&) = delete;
  OpenElsewhere& operator=(const OpenElsewhere&) = delete;

  // Whether the child opened the file.
  bool opened() const { return opened_; }

 private:
  pid_t child_ = -1;
  bool opened_ = false;
};

}  // namespace sweepline::test
