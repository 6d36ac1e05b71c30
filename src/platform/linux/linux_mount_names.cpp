#include "platform/linux/linux_mount_names.h"

namespace {

// Calls `take` with each non-empty "/"-separated component of `path`, left to right; stops
// and returns false as soon as `take` does.
template <typename Take>
bool ForEachComponent(std::string_view path, Take take) {
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start && !take(path.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

MountNames::MountNames(const std::vector<MountRecord>& mounts) {
  for (const MountRecord& mount : mounts) {
    Node* node = &root_;
    ForEachComponent(mount.mountPoint, [&](std::string_view name) {
      std::unique_ptr<Node>& child = node->children[std::string(name)];
      if (!child) child = std::make_unique<Node>();
      node = child.get();
      return true;
    });
    node->mountPoint = true;
  }
}

const MountNames::Node* MountNames::Find(std::string_view path) const {
  const Node* node = &root_;
  ForEachComponent(path, [&](std::string_view name) {
    node = Child(node, name);
    return node != nullptr;
  });
  return node;
}
