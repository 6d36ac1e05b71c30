// Fixture helpers for the removal tests: another process that holds a file open.
#pragma once

#include <sys/types.h>

#include <string>

namespace sweepline::test {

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
