// Standard output of the command-line program through one large buffer: texts are collected
// and go out in a few large writes, when the buffer is full and when it is flushed (at the
// latest when the object goes). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TextOutput {
 public:
  static constexpr size_t kCapacity = 256 * 1024;

  TextOutput();
  ~TextOutput();
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;

  TextOutput& operator<<(std::string_view text) {
    text_.append(text);
    return *this;
  }
  TextOutput& operator<<(char c) {
    text_.push_back(c);
    return *this;
  }
  TextOutput& operator<<(int64_t number);
  TextOutput& operator<<(int number) { return *this << static_cast<int64_t>(number); }

  // The collected text, for the escaping functions that append to a string.
  std::string& Text() { return text_; }

  // Ends one item (a line, a record): writes the text out when the buffer is full.
  void EndItem() {
    if (text_.size() >= kCapacity) Flush();
  }
  // Writes out what was collected.
  void Flush();

 private:
  std::string text_;
};
