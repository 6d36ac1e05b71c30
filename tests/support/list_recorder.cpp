/*
 * Records walk output as text lines relative to the fake's root, ignoring sizes, groups and entry
 * details.
 */
#include "support/list_recorder.h"

#include "engine/qk_types.h"
#include "platform/path_text.h"

namespace sweepline::test {

bool ListRecorder::Add(std::string_view path, int64_t, uint8_t kind, uint8_t,
                       const EntryInfo&, const EntryInfo&) {
  records.push_back((kind == kKindDirectory ? "D " : "F ") + Relative(path));
  return true;
}

void ListRecorder::NoteNotSearched(const std::string& path) {
  notSearched.push_back(Relative(path));
}

void ListRecorder::Entering(const std::string& path) {
  if (onEntering) onEntering(Relative(path));
}

std::string ListRecorder::Relative(std::string_view path) const {
  std::string root = fake_.Path("");
  if (root.back() != kPathSeparator) root += kPathSeparator;
  // Strips the root and its separator when they lead the path, else keeps the whole path: with
  // root "/r", "/r/a/b" gives "a/b", while "/r" itself stays "/r".
  std::string relative(path.substr(path.compare(0, root.size(), root) == 0 ? root.size() : 0));
  for (char& c : relative)
    if (c == kPathSeparator) c = '/';
  return relative;
}

}  // namespace sweepline::test
