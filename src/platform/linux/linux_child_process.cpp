/*
 * Runs a helper program with pipes to its standard input and output. Start spawns it and hands
 * back a LinuxChildProcess. Through that object the caller writes text, closes the input to mark
 * its end, reads the replies line by line and finally waits for the exit status. Standard error is
 * not redirected and stays shared with this process.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/linux/linux_unique_fd.h"

extern char** environ;

namespace {

class LinuxChildProcess final : public ChildProcess {
 public:
  LinuxChildProcess(pid_t pid, UniqueFd input, UniqueFd output)
      : pid_(pid), input_(std::move(input)), output_(std::move(output)) {}
  // A process never waited for is killed and reaped, so none is left running behind the object.
  ~LinuxChildProcess() override {
    if (!waited_) {
      Kill();
      Wait();
    }
  }

  bool Write(const std::string& text) override {
    size_t done = 0;
    while (input_.Valid() && done < text.size()) {
      const ssize_t wrote = write(input_.Get(), text.data() + done, text.size() - done);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return false;
      done += static_cast<size_t>(wrote);
    }
    // False once the input has been closed, even for empty text. A child that stopped reading
    // gives EPIPE here, since Start ignores SIGPIPE.
    return input_.Valid();
  }

  void CloseInput() override { input_.Reset(); }

  Read ReadLine(std::string& line, size_t maxLine) override {
    line.clear();
    for (;;) {
      const size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        // A line may hold up to maxLine characters. With maxLine 4, "abcd\n" is read, but "abcdef"
        // with no line feed yet gives TooLong. TooLong leaves the buffer untouched.
        if (end > maxLine) return Read::TooLong;
        line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return Read::Line;
      }
      if (buffer_.size() > maxLine) return Read::TooLong;
      char chunk[65536];
      const ssize_t got = read(output_.Get(), chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return Read::End;  // a last line without its line feed is cut off
      buffer_.append(chunk, static_cast<size_t>(got));
    }
  }

  void Kill() override {
    // After Wait the pid may belong to another process, so nothing is sent.
    if (!waited_) kill(pid_, SIGKILL);
  }

  int Wait() override {
    if (!waited_) {
      int status = 0;
      pid_t result;
      do {
        result = waitpid(pid_, &status, 0);
      } while (result < 0 && errno == EINTR);
      waited_ = true;
      // The exit code when the child exited, 128 plus the signal when a signal ended it, and 127
      // when waitpid failed.
      status_ = result != pid_ ? 127 : WIFEXITED(status) ? WEXITSTATUS(status)
                                                           : 128 + WTERMSIG(status);
    }
    return status_;
  }

 private:
  pid_t pid_;
  UniqueFd input_;   // our end of the child's standard input
  UniqueFd output_;  // our end of the child's standard output
  std::string buffer_;
  bool waited_ = false;
  int status_ = 0;
};

bool MakePipe(UniqueFd& readEnd, UniqueFd& writeEnd) {
  int ends[2];
  // O_CLOEXEC keeps every end out of the child. The dup2 copies on descriptors 0 and 1 are not
  // close-on-exec and stay open, so the child holds no write end of its own input and sees end of
  // file once CloseInput runs.
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  readEnd = UniqueFd(ends[0]);
  writeEnd = UniqueFd(ends[1]);
  return true;
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv,
                                                  std::string& problem) {
  UniqueFd childIn, toChild, fromChild, childOut;
  if (argv.empty() || !MakePipe(childIn, toChild) || !MakePipe(fromChild, childOut)) {
    problem = std::strerror(errno);
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, childIn.Get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, childOut.Get(), STDOUT_FILENO);
  std::vector<char*> words;
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so argv[0] must be the program's path; it returns its error
  // rather than setting errno.
  const int failed = posix_spawn(&pid, words[0], &actions, nullptr, words.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    problem = argv[0] + ": " + std::strerror(failed);
    return nullptr;
  }
  // A helper that stops reading must not end this process by SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  // childIn and childOut close as Start returns, so the child holds the only write end of the
  // output pipe, and ReadLine sees End once the child exits.
  return std::make_unique<LinuxChildProcess>(pid, std::move(toChild), std::move(fromChild));
}
