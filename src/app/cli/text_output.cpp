#include "app/cli/text_output.h"

#include <charconv>

#include "platform/console.h"

namespace {
// The longest item that fits without moving the collected text: a record's line or JSON
// object with a long path.
constexpr size_t kItemRoom = 64 * 1024;
}  // namespace

TextOutput::TextOutput() { text_.reserve(kCapacity + kItemRoom); }

TextOutput::~TextOutput() { Flush(); }

TextOutput& TextOutput::operator<<(int64_t number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text_.append(digits, end);
  return *this;
}

void TextOutput::Flush() {
  if (text_.empty()) return;
  WriteToStandardOutput(text_);
  text_.clear();
}
