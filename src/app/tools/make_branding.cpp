// Build tool: turns a plain branding INI file into the scrambled branding file the program
// reads ("vovorovo.dll"): every line's bytes complemented, lines ended by LF.
//
//   make_branding INPUT.ini OUTPUT
//
// Exits 0 on success, 1 when a file can't be read or written or a line can't be stored
// (it holds a byte that scrambles to a line break or to the zero byte), 2 on bad usage.
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/whole_file.h"
#include "system/UtilFuncs.h"

namespace {

// The first byte of `line` that the branding file can't store, or -1.
int UnstorableByte(const std::string& line) {
  for (char c : line) {
    const unsigned char code = static_cast<unsigned char>(c);
    if (code == 0xF2 || code == 0xF5 || code == 0xFF) return code;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_branding INPUT.ini OUTPUT\n");
    return 2;
  }
  std::string text;
  const OsError error = ReadFileBytes(argv[1], text);
  if (error.Failed()) {
    std::fprintf(stderr, "make_branding: %s\n", error.Text().c_str());
    return 1;
  }
  std::string scrambled;
  int number = 0;
  for (const std::string& line : SplitLines(text)) {
    ++number;
    const int bad = UnstorableByte(line);
    if (bad >= 0) {
      std::fprintf(stderr,
                   "make_branding: %s:%d: the byte 0x%02X can't be stored in the branding file "
                   "(scrambled, 0xF2 and 0xF5 become line breaks and 0xFF ends the text)\n",
                   argv[1], number, bad);
      return 1;
    }
    scrambled += UnscrambleLine(line) + "\n";
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << scrambled;
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_branding: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
