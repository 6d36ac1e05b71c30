// The traces of visited sites removed from a Chromium profile's "Preferences": the user's
// settings and the permissions the user decided stay; the file is left whole while the
// browser runs, when it does not parse, and through a link.
#include "system/chromium_preferences.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "support/config_cli_run.h"
#include "support/holding_child.h"
#include "support/sandbox.h"
#include "support/search_fixtures.h"

namespace sweepline::test {
namespace {

using Json = nlohmann::json;

// What the browser writes, with the traces of https://visited.example beside the user's own.
const char kPreferences[] = R"({
  "browser": {"window_placement": {"left": 10, "maximized": false}},
  "homepage": "https://home.example/",
  "counter": 12345678901234567,
  "net": {"http_server_properties": {"servers": [{"server": "https://visited.example"}],
                                     "version": 5}},
  "partition": {"per_host_zoom_levels": {"x": {"zoomed.example": {"zoom_level": 1.5}}}},
  "profile": {
    "name": "Person 1",
    "content_settings": {"exceptions": {
      "site_engagement": {"https://visited.example:443,*": {"setting": {"rawScore": 5.5}}},
      "media_engagement": {"https://visited.example:443,*": {"setting": {"visits": 1}}},
      "client_hints": {"https://visited.example:443,*": {"setting": {"client_hints": [9]}}},
      "geolocation": {"https://granted.example:443,*": {"setting": 1}},
      "notifications": {"https://refused.example:443,*": {"setting": 2}}
    }}
  },
  "extensions": {"settings": {"abcdefghijklmnop": {"state": 1}}}
})";

// The same without the traces.
const char kWithoutTraces[] = R"({
  "browser": {"window_placement": {"left": 10, "maximized": false}},
  "homepage": "https://home.example/",
  "counter": 12345678901234567,
  "net": {},
  "partition": {"per_host_zoom_levels": {"x": {"zoomed.example": {"zoom_level": 1.5}}}},
  "profile": {
    "name": "Person 1",
    "content_settings": {"exceptions": {
      "geolocation": {"https://granted.example:443,*": {"setting": 1}},
      "notifications": {"https://refused.example:443,*": {"setting": 2}}
    }}
  },
  "extensions": {"settings": {"abcdefghijklmnop": {"state": 1}}}
})";

// Writes a Preferences file that carries traces of a visited site beside the user's own settings,
// and checks RemoveChromiumSiteTraces against it. A cleaned file must equal kWithoutTraces as
// parsed JSON, so key order and spacing do not matter. The cases where the file must stay compare
// its raw text, to show that nothing was rewritten. HostName gives the host half of the
// "<host>-<pid>" target that SingletonLock links point to, to stand for a running browser.
std::string HostName() {
  char name[256] = {};
  // The buffer starts zeroed and one byte is held back, so the name stays terminated even when it
  // is cut.
  gethostname(name, sizeof name - 1);
  return name;
}

class ChromiumPreferences : public testing::Test {
 protected:
  const std::string userData = MakeFixtureDir("chromium");
  const std::string profile = userData + "/Default";
  const std::string path = profile + "/Preferences";
};

TEST_F(ChromiumPreferences, TheTracesGoTheUsersOwnStays) {
  WriteFile(path, kPreferences);
  WriteFile(profile + "/Secure Preferences", "{}");
  ASSERT_EQ(InPlaceResult::Cleaned, RemoveChromiumSiteTraces(path));
  // Compared as JSON values, so 12345678901234567, which is beyond a double's exact range, must
  // come back as the same integer.
  EXPECT_EQ(Json::parse(kWithoutTraces), Json::parse(ReadWholeText(path)));
  // Secure Preferences must be left alone, and no other file may remain in the profile folder.
  EXPECT_EQ((std::vector<std::string>{"Preferences", "Secure Preferences"}), FolderNames(profile));
}

TEST_F(ChromiumPreferences, AFileWithoutTracesIsNotWritten) {
  WriteFile(path, "{\"homepage\" :  \"https://home.example/\"}\n");
  chmod(path.c_str(), 0444);  // a write would fail
  // Even with nothing to remove the result is Cleaned, and the odd spacing stays byte for byte.
  EXPECT_EQ(InPlaceResult::Cleaned, RemoveChromiumSiteTraces(path));
  EXPECT_EQ("{\"homepage\" :  \"https://home.example/\"}\n", ReadWholeText(path));
}

TEST_F(ChromiumPreferences, TheFileIsLeftWholeWhenItCannotBeCleanedSafely) {
  // The child only stays alive, giving a live pid for the lock link.
  const HoldingChild browser([] { return true; });
  const std::string running = HostName() + "-" + std::to_string(browser.Pid());
  const std::string elsewhere = MakeFixtureDir("elsewhere") + "/Preferences";
  const struct {
    const char* what;
    std::string text;
    std::function<void()> arrange;
    InPlaceResult result;
  } cases[] = {
      {"the browser runs on the user-data folder", kPreferences,
       [&] { MakeSymlink(running, userData + "/SingletonLock"); }, InPlaceResult::InUse},
      {"a single-profile browser runs on it", kPreferences,
       [&] { MakeSymlink(running, profile + "/SingletonLock"); }, InPlaceResult::InUse},
      {"it does not parse", std::string(kPreferences).substr(0, 200), [] {},
       InPlaceResult::Damaged},
      {"it is no object", "[1, 2, 3]", [] {}, InPlaceResult::Damaged},
      {"a trace's place holds a text", R"({"profile": {"content_settings": "text"}})", [] {},
       InPlaceResult::Cleaned},
      {"it is a link", kPreferences,
       [&] {
         WriteFile(elsewhere, kPreferences);
         unlink(path.c_str());
         // Preferences becomes a link to a copy elsewhere. The result is Failed, and the last
         // check shows that the copy is untouched.
         MakeSymlink(elsewhere, path);
       },
       InPlaceResult::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(path, c.text);
    c.arrange();
    EXPECT_EQ(c.result, RemoveChromiumSiteTraces(path));
    // The text must stay exactly as written in every case, including the Cleaned one.
    EXPECT_EQ(c.text, ReadWholeText(path));
    // Removes the locks and the file, or the link, so the next case starts with no lock present.
    for (const std::string& leftover : {userData + "/SingletonLock", profile + "/SingletonLock",
                                        path})
      unlink(leftover.c_str());
  }
  EXPECT_EQ(std::string(kPreferences), ReadWholeText(elsewhere));
}

}  // namespace
}  // namespace sweepline::test
