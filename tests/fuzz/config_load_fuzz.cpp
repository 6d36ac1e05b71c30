// libFuzzer target: the XML scanner and the configuration file loader on any bytes.
//
// Each input is scanned twice by the plain scanner (a rewind in between), then loaded over
// the factory settings. The settings that come out are saved and loaded again: they must
// come back unchanged, since whatever the loader delivers is already trimmed and collapsed.
// Beside the input lie a file, a link to it and a document type that an external entity
// could name ("secret", "secret-link", "subset.dtd"): the loader must never read them.
// Saving through a link of another user must be refused and leave its target as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/LibXmlParser.h"
#include "config/qk_config_file.h"
#include "platform/document_file.h"

namespace {

constexpr int kMaxParts = 1 << 22;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "config_load_fuzz: %s\n", what);
  std::abort();
}

// A private folder for the input and the saved copy, removed at exit.
constexpr char kSecretText[] = "FUZZ-SECRET-TEXT";
constexpr uid_t kOtherUser = 65534;

struct Workspace {
  std::string folder;
  std::string input;
  std::string saved;
  std::string secret, secretLink, subset, victim, hostileLink;

  Workspace() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/sweepline-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) Fail("cannot make a temporary folder");
    folder = pattern;
    input = folder + "/system.dat";
    saved = folder + "/saved.dat";
    secret = folder + "/secret";
    secretLink = folder + "/secret-link";
    subset = folder + "/subset.dtd";
    victim = folder + "/victim";
    hostileLink = folder + "/hostile-link";
    WriteText(secret, kSecretText);
    WriteText(subset, std::string("<!ENTITY leak \"") + kSecretText + "\">");
    WriteText(victim, kSecretText);
    if (symlink("secret", secretLink.c_str()) != 0 || symlink("victim", hostileLink.c_str()) != 0)
      Fail("cannot make the links");
    // Only root can give the link away; otherwise the save through it is not checked.
    hostileOwned = lchown(hostileLink.c_str(), kOtherUser, kOtherUser) == 0;
  }
  ~Workspace() {
    for (const std::string* path : {&input, &saved, &secret, &secretLink, &subset, &victim,
                                    &hostileLink})
      unlink(path->c_str());
    rmdir(folder.c_str());
  }
  bool hostileOwned = false;

  static void WriteText(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fputs(text.c_str(), file) < 0 || std::fclose(file) != 0)
      Fail("cannot write a file");
  }
};

const TQKRecordConfig& BaseSettings() {
  static const TQKRecordConfig base = [] {
    TQKConfig config("");
    TQKRecordConfig settings = config.Defaults;
    settings.Language = "en";
    return settings;
  }();
  return base;
}

void WriteWhole(const std::string& path, const void* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
    Fail("cannot write a file");
}

void ScanEveryPart(TXmlParser& scanner) {
  for (int parts = 0; scanner.Next(); ++parts) {
    if (parts > kMaxParts) Fail("too many parts");
    const TAttrList& attributes = scanner.PartAttributes();
    for (int i = 1; i < attributes.Count(); ++i)
      if (attributes.NameAt(i) < attributes.NameAt(i - 1)) Fail("attributes out of order");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Workspace workspace;
  WriteWhole(workspace.input, data, size);

  TXmlParser scanner;
  if (scanner.OpenFile(workspace.input)) {
    ScanEveryPart(scanner);
    scanner.Rewind();
    ScanEveryPart(scanner);
  }

  TQKRecordConfig loaded = BaseSettings();
  LoadConfigFile(workspace.input, loaded);
  const std::string document = ConfigDocumentText(loaded);
  WriteWhole(workspace.saved, document.data(), document.size());
  if (document.find(kSecretText) != std::string::npos) Fail("another file was read");
  TQKRecordConfig reloaded = BaseSettings();
  LoadConfigFile(workspace.saved, reloaded);
  if (ConfigDocumentText(reloaded) != document) Fail("settings changed by a save and a load");
  if (workspace.hostileOwned) {
    if (SaveConfigFile(loaded, workspace.hostileLink)) Fail("saved through another user's link");
    std::string victim;
    if (!ReadDocumentFile(workspace.victim, 1 << 10, victim) || victim != kSecretText)
      Fail("the target of another user's link changed");
  }
  return 0;
}
