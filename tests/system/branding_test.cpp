/*
 * Tests the branding file reader and the tool that builds the file. Each stored byte is the plain
 * byte XORed with 0xFF, so UnscrambleLine applied to a plain line gives its stored form. The
 * reader tests build files with Scrambled and WriteBranding and read them back through
 * ReadBrandingFile. The built file in SWEEPLINE_BIN_DIR is checked through BrandingFilePath,
 * ReadBranding and ReadGlobalVars. RunBuildTool runs make_branding and captures what it writes to
 * stderr.
 */
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "support/i18n_catalogs.h"
#include "support/sandbox.h"
#include "system/UtilFuncs.h"
#include "system/globals.h"

namespace {

using sweepline::test::MakeFixtureDir;
using sweepline::test::WriteFile;

// Returns empty when the variable is unset; BuiltFileReadsBackEveryKey asserts that it is set
// before using it.
std::string BinDir() {
  const char* dir = std::getenv("SWEEPLINE_BIN_DIR");
  return dir ? dir : "";
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The branding file made of `lines`, each scrambled, joined by `lineBreak`.
std::string Scrambled(const std::vector<std::string>& lines, const std::string& lineBreak) {
  std::string text;
  // The break is appended after every line, the last one included.
  for (const std::string& line : lines) text += UnscrambleLine(line) + lineBreak;
  return text;
}

std::string WriteBranding(const std::string& content) {
  const std::string path = MakeFixtureDir("branding") + "/vovorovo.dll";
  WriteFile(path, content);
  return path;
}

TEST(Branding, BuiltFileReadsBackEveryKey) {
  ASSERT_FALSE(BinDir().empty());
  const std::string path = BinDir() + "/vovorovo.dll";
  EXPECT_EQ(path, BrandingFilePath());
  // The product name must not appear anywhere in the built file's raw bytes.
  EXPECT_EQ(std::string::npos, ReadAll(path).find("Sweepline")) << "not scrambled";

  EXPECT_EQ("Sweepline", ReadBranding("Name", ""));
  const TGlobalVars vars = ReadGlobalVars();
  EXPECT_EQ(SWEEPLINE_VERSION, vars.Version);
  EXPECT_EQ("The Sweepline authors", vars.Copyright);  // the rights holder
  EXPECT_EQ("Fusion", vars.SkinName);
  for (const std::string& link : {vars.HelpContectLink, vars.HelpHowTosTutorialVideosLink,
                                  vars.HelpHomePageLink, vars.HelpSupportLink}) {
    SCOPED_TRACE(link);
    EXPECT_EQ(0u, link.rfind("file:///", 0));
    EXPECT_NE(std::string::npos, link.find("/README.md"));
  }
  EXPECT_EQ("", vars.HelpMoreFreeToolsLink);
  EXPECT_EQ("", vars.HelpCheckForUpdatesLink);
}

TEST(Branding, NamesMatchWithoutCaseAndBlanksAreStripped) {
  // These lines cover the reader's rules. The comment line and the key placed before any section
  // are ignored, and the header is trimmed and matched without case. Names and values are trimmed,
  // a value keeps its inner '='. A key with no '=' reads as empty, and "[Other]" ends the section,
  // so its Name is not read.
  const std::string path = WriteBranding(Scrambled(
      {"; written by hand", "Name=Before any section", "  [ system ]  ",
       "  name  =  My Cleaner  ", "\tversion= 1.2 = beta ", "COPYRIGHT", "", "[Other]",
       "Name=Wrong"},
      "\r\n"));
  EXPECT_EQ("My Cleaner", ReadBrandingFile(path, "Name", "none"));
  EXPECT_EQ("1.2 = beta", ReadBrandingFile(path, "VERSION", "none"));
  // The key is present with no value, so the empty string wins over the fallback "none".
  EXPECT_EQ("", ReadBrandingFile(path, "Copyright", "none"));  // a key without value
  EXPECT_EQ("DuvaviDuz (internal)", ReadBrandingFile(path, "SkinName", "DuvaviDuz (internal)"));
}

TEST(Branding, LastSectionHeaderAndLastKeyWin) {
  // Version=1 belongs to the first [SYSTEM]. Since only the last header counts, Version falls
  // back, and of Second and Third the later key wins.
  const std::string path = WriteBranding(Scrambled(
      {"[SYSTEM]", "Name=First", "Version=1", "[Other]", "[SYSTEM]", "Name=Second",
       "Name=Third"},
      "\n"));
  EXPECT_EQ("Third", ReadBrandingFile(path, "Name", ""));
  EXPECT_EQ("missing", ReadBrandingFile(path, "Version", "missing"));
}

TEST(Branding, EveryLineBreakStyleReadsTheSame) {
  const std::vector<std::string> lines = {"[SYSTEM]", "Name=Cleaner", "", "Version=3"};
  for (const char* lineBreak : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(lineBreak)));
    const std::string path = WriteBranding(Scrambled(lines, lineBreak));
    EXPECT_EQ("Cleaner", ReadBrandingFile(path, "Name", ""));
    EXPECT_EQ("3", ReadBrandingFile(path, "Version", ""));
  }
  // The mixed text has a lone "\r", then a "\r\n" followed by a "\n" that makes an empty line.
  const std::string mixed = UnscrambleLine("[SYSTEM]") + "\r" + UnscrambleLine("Name=Cleaner") +
                            "\r\n\n" + UnscrambleLine("Version=3");
  EXPECT_EQ("3", ReadBrandingFile(WriteBranding(mixed), "Version", ""));
  EXPECT_EQ("Cleaner", ReadBrandingFile(WriteBranding(mixed), "Name", ""));
}

TEST(Branding, ZeroByteEndsTheText) {
  // Name=Kept has no break after it. The zero byte ends the text right there, yet the line still
  // counts, and Name=After is never read.
  std::string text = Scrambled({"[SYSTEM]", "Version=3"}, "\n") + UnscrambleLine("Name=Kept");
  text += std::string(1, '\0') + "junk\n" + UnscrambleLine("Name=After") + "\n";
  const std::string path = WriteBranding(text);
  EXPECT_EQ("Kept", ReadBrandingFile(path, "Name", ""));
  EXPECT_EQ("3", ReadBrandingFile(path, "Version", ""));
}

TEST(Branding, UnreadableFileIsAnErrorNamingIt) {
  // The folder exists but the file is never written. Reading it must throw EBrandingFileError, and
  // the error message must contain the path.
  const std::string path = MakeFixtureDir("branding") + "/vovorovo.dll";
  try {
    ReadBrandingFile(path, "Name", "");
    FAIL() << "no error";
  } catch (const EBrandingFileError& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find(path));
  }
}

TEST(Branding, ScramblingTwiceGivesThePlainLine) {
  // Covers an empty line, control and high bytes, and a multi-byte UTF-8 character. The XOR must
  // keep the length and be its own inverse.
  for (const std::string line : {"Name=Sweepline", "", "\x01\x7f\x80\xfe", "Caf\xc3\xa9"}) {
    SCOPED_TRACE(line);
    const std::string scrambled = UnscrambleLine(line);
    ASSERT_EQ(line.size(), scrambled.size());
    for (size_t i = 0; i < line.size(); ++i)
      EXPECT_EQ(static_cast<unsigned char>(line[i]) ^ 0xFF,
                static_cast<unsigned char>(scrambled[i]));
    EXPECT_EQ(line, UnscrambleLine(scrambled));
  }
}

TEST(Branding, WithTrailingBackslashAddsTheSeparatorOnce) {
  EXPECT_EQ("/opt/tools/", WithTrailingBackslash("/opt/tools/"));
  EXPECT_EQ("/opt/tools/", WithTrailingBackslash("/opt/tools"));
  EXPECT_EQ("/", WithTrailingBackslash("/"));
}

// Runs the build tool on `ini`; returns its exit status and puts what it printed in `errors`.
int RunBuildTool(const std::string& ini, const std::string& output, std::string& errors) {
  const std::string errorFile = output + ".errors";
  // The paths go in as sh's positional parameters $0 to $3, so a path holding spaces stays a
  // single word. The tool's stderr is sent to errorFile.
  const int status = sweepline::test::RunProgram(
      {"sh", "-c", "\"$0\" \"$1\" \"$2\" 2>\"$3\"", BinDir() + "/make_branding", ini, output,
       errorFile});
  errors = ReadAll(errorFile);
  return status;
}

TEST(BrandingTool, ScramblesEveryLineOfAPlainFile) {
  const std::string dir = MakeFixtureDir("tool");
  WriteFile(dir + "/branding.ini", "[SYSTEM]\r\nName=Caf\xc3\xa9\r\nVersion=9\r\n");
  std::string errors;
  ASSERT_EQ(0, RunBuildTool(dir + "/branding.ini", dir + "/vovorovo.dll", errors)) << errors;
  // The input uses "\r\n" breaks, but the output is compared with "\n" breaks: the tool writes
  // every line ending with "\n".
  EXPECT_EQ(Scrambled({"[SYSTEM]", "Name=Caf\xc3\xa9", "Version=9"}, "\n"),
            ReadAll(dir + "/vovorovo.dll"));
  EXPECT_EQ("Caf\xc3\xa9", ReadBrandingFile(dir + "/vovorovo.dll", "Name", ""));
}

TEST(BrandingTool, RefusesBytesThatCannotBeStored) {
  // Scrambled with 0xFF, 0xF2 becomes 0x0D ("\r"), 0xF5 becomes 0x0A ("\n") and 0xFF becomes 0x00,
  // which the reader takes as a line break or the end of the text. The tool must exit with 1, give
  // the file with ":2:" and the byte, and write no output file.
  for (const char* bad : {"\xF2", "\xF5", "\xFF"}) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(bad[0])));
    const std::string dir = MakeFixtureDir("tool");
    WriteFile(dir + "/branding.ini", std::string("[SYSTEM]\nName=A") + bad + "B\n");
    std::string errors;
    EXPECT_EQ(1, RunBuildTool(dir + "/branding.ini", dir + "/vovorovo.dll", errors));
    char byte[8];
    // Formats the byte as the tool reports it, for example "0xF2".
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(bad[0]));
    EXPECT_NE(std::string::npos, errors.find(dir + "/branding.ini:2:")) << errors;
    EXPECT_NE(std::string::npos, errors.find(byte)) << errors;
    EXPECT_FALSE(sweepline::test::Exists(dir + "/vovorovo.dll"));
  }
}

}  // namespace
