// The mount points of the mount table as a tree of folder names: a walk finds the node of a
// subfolder from its folder's node and the subfolder's name, without building paths, and
// knows every mount point below it without touching one.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/linux_mount_info.h"

class MountNames {
 public:
  struct Node {
    std::map<std::string, std::unique_ptr<Node>, std::less<>> children;
    bool mountPoint = false;
  };

  // The tree of the mount points of `mounts`.
  explicit MountNames(const std::vector<MountRecord>& mounts);

  // The node of the absolute `path` ("/" separated, no trailing "/" but for "/" itself), or
  // null when no mount point lies at or below it.
  const Node* Find(std::string_view path) const;

  // The node of `name` in the folder whose node is `folder` (null: none below it), or null.
  static const Node* Child(const Node* folder, std::string_view name) {
    if (folder == nullptr) return nullptr;
    const auto found = folder->children.find(name);
    return found == folder->children.end() ? nullptr : found->second.get();
  }

  // Whether `name` in the folder whose node is `folder` is a mount point.
  static bool IsMountPoint(const Node* folder, std::string_view name) {
    const Node* node = Child(folder, name);
    return node != nullptr && node->mountPoint;
  }

 private:
  Node root_;
};
