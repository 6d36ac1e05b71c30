// A program started with pipes on its standard input and output, talked to line by line: the
// administrator helper under pkexec (Linux only). Its standard error is the caller's, so an
// authentication agent of the terminal can ask there.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class ChildProcess {
 public:
  virtual ~ChildProcess() = default;

  // Starts `argv` (argv[0] a full path). Null, with `problem` set, when it cannot start.
  // The child never inherits the caller's other descriptors.
  static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv,
                                             std::string& problem);

  // Writes `text` to the child's input; false when the child no longer reads it.
  virtual bool Write(const std::string& text) = 0;
  // Closes the child's input: it sees the end of its input.
  virtual void CloseInput() = 0;

  enum class Read { Line, End, TooLong };
  // The next line of the child's output (without its line feed) into `line`; End when the
  // output has ended, TooLong for a line over `maxLine` bytes. Blocks until one of them.
  virtual Read ReadLine(std::string& line, size_t maxLine) = 0;

  // Ends the child at once (SIGKILL).
  virtual void Kill() = 0;
  // Waits until the child has ended: its exit status, or 128 plus the signal that ended it.
  virtual int Wait() = 0;
};
