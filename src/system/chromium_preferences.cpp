#include "system/chromium_preferences.h"

#include <nlohmann/json.hpp>

#include "platform/browser_folders.h"
#include "platform/document_file.h"
#include "platform/path_text.h"
#include "platform/system_info.h"
#include "platform/whole_file.h"

namespace {

using Json = nlohmann::ordered_json;

// What the browser notes of the sites by itself, never a decision of the user.
const char* const kSiteTraces[] = {
    "/profile/content_settings/exceptions/site_engagement",
    "/profile/content_settings/exceptions/media_engagement",
    "/profile/content_settings/exceptions/app_banner",
    "/profile/content_settings/exceptions/client_hints",
    "/profile/content_settings/exceptions/important_site_info",
    "/profile/content_settings/exceptions/cookie_controls_metadata",
    "/profile/content_settings/exceptions/formfill_metadata",
    "/profile/content_settings/exceptions/https_enforced",
    "/profile/content_settings/exceptions/intent_picker_auto_display",
    "/profile/content_settings/exceptions/password_protection",
    "/profile/content_settings/exceptions/permission_autoblocking_data",
    "/profile/content_settings/exceptions/reduced_accept_language",
    "/net/http_server_properties",
};

// Whether the browser runs on the profile: the lock lies in the folder above the profile, or in
// the profile itself for a browser with a single profile.
bool BrowserRuns(const std::string& profile) {
  return ChromiumProfileInUse(profile) || ChromiumProfileInUse(FolderOfPath(profile));
}

// Removes every trace from `preferences`; whether there was one.
bool RemoveTraces(Json& preferences) {
  bool removed = false;
  for (const char* trace : kSiteTraces) {
    const Json::json_pointer pointer(trace);
    if (!preferences.contains(pointer)) continue;
    preferences[pointer.parent_pointer()].erase(pointer.back());
    removed = true;
  }
  return removed;
}

InPlaceResult RewriteWithoutTraces(const std::string& path, const std::string& text) {
  Json preferences = Json::parse(text, nullptr, false);
  if (preferences.is_discarded() || !preferences.is_object()) return InPlaceResult::Damaged;
  if (!RemoveTraces(preferences)) return InPlaceResult::Cleaned;
  return ReplaceDocumentFile(path, preferences.dump()) ? InPlaceResult::Cleaned
                                                       : InPlaceResult::Failed;
}

}  // namespace

InPlaceResult RemoveChromiumSiteTraces(const std::string& path) {
  if (BrowserRuns(FolderOfPath(path))) return InPlaceResult::InUse;
  std::string text;
  if (SystemInfo::Default().KindOf(path, false) != PathKind::File ||
      ReadFileBytes(path, text).Failed())
    return InPlaceResult::Failed;
  try {
    return RewriteWithoutTraces(path, text);
  } catch (const Json::exception&) {
    return InPlaceResult::Damaged;  // a trace's place holds something else than the browser's
  }
}
