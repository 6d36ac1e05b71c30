#include "system/bookmarked_pages.h"

#include <nlohmann/json.hpp>

#include "platform/path_text.h"
#include "platform/system_info.h"
#include "platform/whole_file.h"

namespace {

// Deeper than any bookmark tree a browser writes; a file nested further is not trusted.
constexpr int kDeepestFolder = 400;

// The addresses of the bookmarks in `node` and below it; false when it nests too deep.
bool CollectUrls(const nlohmann::json& node, int depth, std::vector<std::string>& urls) {
  if (depth > kDeepestFolder) return false;
  if (node.is_object()) {
    const auto type = node.find("type");
    const auto url = node.find("url");
    if (type != node.end() && *type == "url" && url != node.end() && url->is_string())
      urls.push_back(url->get<std::string>());
  }
  if (!node.is_object() && !node.is_array()) return true;
  for (const nlohmann::json& child : node)
    if (!CollectUrls(child, depth + 1, urls)) return false;
  return true;
}

bool ReadBookmarkFile(const std::string& path, std::vector<std::string>& urls) {
  const PathKind kind = SystemInfo::Default().KindOf(path, false);
  if (kind == PathKind::Missing) return true;
  std::string text;
  if (kind != PathKind::File || ReadFileBytes(path, text).Failed()) return false;
  const nlohmann::json bookmarks = nlohmann::json::parse(text, nullptr, false);
  return !bookmarks.is_discarded() && CollectUrls(bookmarks, 0, urls);
}

}  // namespace

bool ChromiumBookmarkedPages(const std::string& profile, std::vector<std::string>& urls) {
  for (const char* name : {"Bookmarks", "Account Bookmarks"})
    if (!ReadBookmarkFile(JoinPath(profile, name), urls)) return false;
  return true;
}
