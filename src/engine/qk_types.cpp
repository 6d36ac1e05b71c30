/*
 * Rebuilds a record's full path from the folder text and name that the list keeps, and compares a
 * given path against both pieces without building it.
 */
#include "engine/qk_types.h"

std::string TQKRecordFile::Path() const {
  const std::string_view folder = Folder();
  std::string path;
  path.reserve(folder.size() + nameLength_);
  path.append(folder).append(Name());
  return path;
}

bool TQKRecordFile::PathIs(std::string_view path) const {
  const std::string_view folder = Folder();
  // The length check comes first, so substr never starts past the end of a shorter path.
  return path.size() == folder.size() + nameLength_ &&
         path.compare(0, folder.size(), folder) == 0 && path.substr(folder.size()) == Name();
}
