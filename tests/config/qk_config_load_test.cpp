/*
 * Checks how LoadConfigFile reads a document over settings that are already filled in. Each row's
 * text is loaded over ExampleSettings by LoadOverExample, and the result is compared, through
 * Describe, with ExampleSettings after the row's own change. The rows cover which sections
 * replace, keep or end the load, how flag attributes are parsed as numbers, the delete mode, how
 * drives are ticked and how text encodings become UTF-8. A row whose change is nullptr expects the
 * example untouched, so not even the document's Language was taken.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "config/qk_config_file.h"
#include "config_fixture.h"
#include "support/sandbox.h"

namespace {

using sweepline::test::Describe;
using sweepline::test::ExampleDocument;
using sweepline::test::ExampleSettings;
using sweepline::test::LoadOverExample;

using Change = std::function<void(TQKRecordConfig&)>;

// Ends in CRLF, like every line Orx builds, so that documents match the layout the saver writes.
const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// A named case. A null change means the load must leave ExampleSettings exactly as it was.
struct LoadRow {
  const char* row;
  std::string document;
  Change expected;  // what the document changes in ExampleSettings
};

// Both sides go through Describe, so a mismatch shows as readable text, and SCOPED_TRACE names the
// failing row.
void ExpectLoads(const LoadRow* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(rows[i].row);
    TQKRecordConfig expected = ExampleSettings();
    // With no change, the expected value stays the plain example. A document that carried
    // Language="de" then proves that its attributes were not read.
    if (rows[i].expected) rows[i].expected(expected);
    EXPECT_EQ(Describe(expected), Describe(LoadOverExample(rows[i].document)));
  }
}

// The default attributes always set Language to "de", which is why nearly every expected change
// starts with German. A caller's attributes text must begin with a space.
std::string Orx(const std::string& sections, const std::string& attributes = " Language=\"de\"") {
  return kHead + std::string("<ORX Version=\"1.0.0\"") + attributes + ">\r\n" + sections + "</ORX>\r\n";
}

// The change that Orx's default Language attribute makes on its own.
void German(TQKRecordConfig& s) { s.Language = "de"; }

// Neither a missing file nor empty text resets anything to defaults: the starting settings come
// back unchanged.
TEST(ConfigLoad, MissingOrEmptyFileKeepsEverything) {
  TQKRecordConfig settings = ExampleSettings();
  LoadConfigFile(sweepline::test::MakeFixtureDir("load") + "/none.dat", settings);
  EXPECT_EQ(Describe(ExampleSettings()), Describe(settings));
  EXPECT_EQ(Describe(ExampleSettings()), Describe(LoadOverExample("")));
}

// Starts two fields away from the example, with the first drive unticked and no masks. Loading
// ExampleDocument must set both back, so the document has to carry them.
TEST(ConfigLoad, ExampleDocumentReadsBackExactly) {
  TQKRecordConfig settings = ExampleSettings();
  settings.Drives.Entries[0].Ticked = 0;
  settings.FileSearchMasks.clear();
  const std::string path = sweepline::test::MakeFixtureDir("load") + "/system.dat";
  sweepline::test::WriteFile(path, ExampleDocument());
  LoadConfigFile(path, settings);
  EXPECT_EQ(Describe(ExampleSettings()), Describe(settings));
}

// An empty list section clears its list, and a missing one keeps it. Item text is trimmed and
// inner runs of spaces are collapsed ("b c"). Empty items add nothing, a comment splits one item
// into two, and CDATA text is not taken. Items already read survive a document that ends mid-tag.
TEST(ConfigLoad, ShapeRules) {
  // These rows also pin down what stops reading. The load ends without taking the following
  // Exceptions when it meets an unknown section, an attribute on a list section, stray text
  // outside an item, or an end tag with no item open; in the last two cases the list has already
  // been cleared. An unknown root attribute before Language means Language is not taken. A later
  // ORX root overrides the first, but another element between them ends the load.
  const LoadRow rows[] = {
      {"empty mask list", Orx("<FileSearchMasks/>"), [](auto& s) { German(s); s.FileSearchMasks.clear(); }},
      {"no mask section keeps masks", Orx(""), German},
      {"masks replaced", Orx("<FileSearchMasks><FileMask>a</FileMask><FileMask> b  c </FileMask></FileSearchMasks>"),
       [](auto& s) { German(s); s.FileSearchMasks = {"a", "b c"}; }},
      {"empty item adds nothing", Orx("<FileSearchMasks><FileMask></FileMask><FileMask/></FileSearchMasks>"),
       [](auto& s) { German(s); s.FileSearchMasks.clear(); }},
      {"item split by a comment", Orx("<FileSearchMasks><FileMask>a<!--x-->b</FileMask></FileSearchMasks>"),
       [](auto& s) { German(s); s.FileSearchMasks = {"a", "b"}; }},
      {"cdata passed over", Orx("<FileSearchMasks><FileMask><![CDATA[x]]></FileMask></FileSearchMasks>"),
       [](auto& s) { German(s); s.FileSearchMasks.clear(); }},
      {"unknown attribute before Language", Orx("", " Author=\"x\" Language=\"de\""), nullptr},
      {"unknown attribute after Language", Orx("<FileSearchMasks/>", " Language=\"de\" Zone=\"x\""), German},
      {"empty language ignored", Orx("", " Language=\"\""), nullptr},
      {"root without content", kHead + std::string("<ORX Language=\"de\"/>"), German},
      {"other root ends the load", kHead + std::string("<Root><ORX Language=\"de\"/></Root>"), nullptr},
      {"second ORX overrides", Orx("") + "<ORX Language=\"fr\"><FileSearchMasks/></ORX>",
       [](auto& s) { s.Language = "fr"; s.FileSearchMasks.clear(); }},
      {"other element after the root", Orx("") + "<Other/><ORX Language=\"fr\"/>", German},
      {"unknown section ends the load",
       Orx("<FileSearchMasks/><Unknown/><Exceptions/>"), [](auto& s) { German(s); s.FileSearchMasks.clear(); }},
      {"attribute on a list section", Orx("<FileSearchMasks a=\"1\"/><Exceptions/>"), German},
      {"text outside an item", Orx("<FileSearchMasks>stray<FileMask>a</FileMask></FileSearchMasks><Exceptions/>"),
       [](auto& s) { German(s); s.FileSearchMasks.clear(); }},
      {"item end without item", Orx("<FileSearchMasks></FileMask><FileMask>a</FileMask></FileSearchMasks>"),
       [](auto& s) { German(s); s.FileSearchMasks.clear(); }},
      {"other start tag inside a list", Orx("<FileSearchMasks><FileMask>a</FileMask><Drive>b</Drive></FileSearchMasks>"),
       [](auto& s) { German(s); s.FileSearchMasks = {"a"}; }},
      {"other end tags and empty tags passed over",
       Orx("<FileSearchMasks><x/></y><FileMask>a</FileMask><?pi?></FileSearchMasks>"),
       [](auto& s) { German(s); s.FileSearchMasks = {"a"}; }},
      {"exceptions split by element",
       Orx("<Exceptions><DirectoryMask>d</DirectoryMask><FileMask>f</FileMask></Exceptions>"),
       [](auto& s) { German(s); s.Exceptions.FileMasks = {"f"}; s.Exceptions.DirectoryMasks = {"d"}; }},
      {"text inside both goes to the file masks",
       Orx("<Exceptions><DirectoryMask><FileMask>both</FileMask>dir</DirectoryMask></Exceptions>"),
       [](auto& s) { German(s); s.Exceptions.FileMasks = {"both"}; s.Exceptions.DirectoryMasks = {"dir"}; }},
      {"document ends inside a section",
       kHead + std::string("<ORX Language=\"de\"><FileSearchMasks><FileMask>a</FileMask><FileMa"),
       [](auto& s) { German(s); s.FileSearchMasks = {"a"}; }},
  };
  ExpectLoads(rows, std::size(rows));
}

// A non-zero MoveToRecycleBin selects the recycle bin, and Shred wins over it. The delete values
// and the Browsers and Options attributes are parsed the same way as the flags. A child element
// inside DeleteFiles or Browsers, or inside Options, ends the load: the FileSearchMasks section
// after it is not read. Plain text inside DeleteFiles is passed over.
TEST(ConfigLoad, FlagsAndDeleteMode) {
  // A document that sets nothing but SystemLog, so any other difference shows as a failure.
  auto flag = [](const std::string& value) {
    return Orx("<AdditionalOptions SystemLog=\"" + value + "\"/>");
  };
  // Rows that keep the flag expect 1, which is the example's SystemLog.
  auto systemLog = [](int value) {
    return [value](TQKRecordConfig& s) { German(s); s.AdditionalOptions.SystemLog = static_cast<TQKFlag>(value); };
  };
  // Values are read as 32-bit integers with leading spaces, a sign, and $, x or 0x hex prefixes
  // allowed. Only the low byte is kept: -1 gives 255, 256 gives 0, and 0xFFFFFF00 gives 0.
  // Trailing characters, a prefix with no digits, or a value beyond 32 bits (2147483648,
  // 0x100000001) keep the old value. Of duplicate attributes the first one wins. An unknown
  // attribute whose name sorts before the known ones drops the element's values entirely. One that
  // sorts after them keeps the known values, but the following section is not read.
  const LoadRow rows[] = {
      {"2 stays 2", flag("2"), systemLog(2)},
      {"-1 is 255", flag("-1"), systemLog(255)},
      {"256 is off", flag("256"), systemLog(0)},
      {"abc keeps the flag", flag("abc"), systemLog(1)},
      {"empty keeps the flag", flag(""), systemLog(1)},
      {"trailing space keeps the flag", flag("0 "), systemLog(1)},
      {"leading spaces", flag("  0"), systemLog(0)},
      {"plus sign", flag("+3"), systemLog(3)},
      {"dollar hex", flag("$1F"), systemLog(31)},
      {"x hex", flag("x10"), systemLog(16)},
      {"0x hex", flag("0X0a"), systemLog(10)},
      {"negative hex", flag("-$1"), systemLog(255)},
      {"hex bit pattern", flag("0xFFFFFF00"), systemLog(0)},
      {"beyond 32 bits", flag("0x100000001"), systemLog(1)},
      {"decimal overflow", flag("2147483648"), systemLog(1)},
      {"lowest number", flag("-2147483648"), systemLog(0)},
      {"prefix without digits", flag("0x"), systemLog(1)},
      {"first occurrence wins", Orx("<AdditionalOptions SystemLog=\"0\" SystemLog=\"7\"/>"), systemLog(0)},
      {"unknown flag sorted first", Orx("<AdditionalOptions SystemLog=\"0\" Cleanup=\"0\"/>"), German},
      {"unknown flag sorted last",
       Orx("<AdditionalOptions Zap=\"0\" SystemLog=\"0\" FileSearchMasks=\"0\"/><FileSearchMasks/>"),
       [](auto& s) { German(s); s.AdditionalOptions.FileSearchMasks = 0; s.AdditionalOptions.SystemLog = 0; }},
      {"minimum age in hours", Orx("<AdditionalOptions TemporaryMinimumAge=\"0x30\"/>"),
       [](auto& s) { German(s); s.AdditionalOptions.TemporaryMinimumAge = 48; }},
      {"minimum age 0 takes everything", Orx("<AdditionalOptions TemporaryMinimumAge=\"0\"/>"),
       [](auto& s) { German(s); s.AdditionalOptions.TemporaryMinimumAge = 0; }},
      {"negative minimum age keeps it", Orx("<AdditionalOptions TemporaryMinimumAge=\"-5\"/>"),
       German},
      {"unparsable minimum age keeps it",
       Orx("<AdditionalOptions TemporaryMinimumAge=\"a day\" SystemLog=\"0\"/>"), systemLog(0)},
      {"shred wins over the recycle bin", Orx("<DeleteFiles Shred=\"1\" MoveToRecycleBin=\"1\"/>"),
       [](auto& s) { German(s); s.DeleteFiles.Mode = dmShred; }},
      {"recycle bin 0 keeps removal", Orx("<DeleteFiles MoveToRecycleBin=\"0\"/>"), German},
      {"recycle bin 256 keeps removal", Orx("<DeleteFiles MoveToRecycleBin=\"256\"/>"), German},
      {"recycle bin 3", Orx("<DeleteFiles MoveToRecycleBin=\"3\" ConformationDialog=\"0\"/>"),
       [](auto& s) { German(s); s.DeleteFiles = {dmMoveToRecycleBin, 0}; }},
      {"unparsable shred changes nothing", Orx("<DeleteFiles Shred=\"yes\"/>"), German},
      {"unknown delete attribute first", Orx("<DeleteFiles Shred=\"1\" Alpha=\"1\"/>"), German},
      {"unknown delete attribute last", Orx("<DeleteFiles Wipe=\"1\" Shred=\"1\"/>"),
       [](auto& s) { German(s); s.DeleteFiles.Mode = dmShred; }},
      {"delete files with a child", Orx("<DeleteFiles><x/></DeleteFiles><FileSearchMasks/>"), German},
      {"delete files with text", Orx("<DeleteFiles>t</DeleteFiles><FileSearchMasks/>"),
       [](auto& s) { German(s); s.FileSearchMasks.clear(); }},
      {"browsers and options",
       Orx("<Browsers Opera=\"1\" Chrome=\"0\"><Options Cache=\"0\"></Options><Options History=\"0\"/></Browsers>"),
       [](auto& s) { German(s); s.Browsers.Opera = 1; s.Browsers.Chrome = 0; s.Browsers.Options.Cache = 0; s.Browsers.Options.History = 0; }},
      {"other element inside browsers", Orx("<Browsers><Other/></Browsers><FileSearchMasks/>"), German},
      {"options with a child", Orx("<Browsers><Options Cache=\"0\"><x/></Options></Browsers><FileSearchMasks/>"),
       [](auto& s) { German(s); s.Browsers.Options.Cache = 0; }},
      {"unknown option", Orx("<Browsers><Options Cookies=\"0\" Images=\"0\"/></Browsers>"),
       [](auto& s) { German(s); s.Browsers.Options.Cookies = 0; }},
  };
  ExpectLoads(rows, std::size(rows));
}

// The first two example entries are the roots "/" and "/home".
TEST(ConfigLoad, Drives) {
  auto ticks = [](int root, int home) {
    return [=](TQKRecordConfig& s) {
      German(s);
      s.Drives.Entries[0].Ticked = static_cast<TQKFlag>(root);
      s.Drives.Entries[1].Ticked = static_cast<TQKFlag>(home);
    };
  };
  // A Drives section first unticks every entry, then ticks each entry whose root equals the
  // trimmed item text; "/home/" matches nothing. If the section is broken or cut short, everything
  // stays unticked. Cutting the document at 90 bytes stops it five characters into the first Drive
  // tag: 40 for kHead, 37 for the ORX line and 8 for Drives. An attribute on Drives ends the load
  // before the clearing, so the example's ticks (1, 0) stay.
  const LoadRow rows[] = {
      {"ticks by root", Orx("<Drives><Drive>/home</Drive></Drives>"), ticks(0, 1)},
      {"trimmed text", Orx("<Drives><Drive> /home </Drive><Drive>/</Drive></Drives>"), ticks(1, 1)},
      {"unknown root ignored", Orx("<Drives><Drive>/nowhere</Drive><Drive>/home/</Drive></Drives>"), ticks(0, 0)},
      {"empty section unticks", Orx("<Drives/>"), ticks(0, 0)},
      {"broken section leaves all unticked", Orx("<Drives><Drive>/</Drive><Bad>"), ticks(0, 0)},
      {"truncated section leaves all unticked", Orx("<Drives><Drive>/</Drive>").substr(0, 90), ticks(0, 0)},
      {"attribute on drives ends before the ticks are cleared",
       Orx("<Drives x=\"1\"><Drive>/home</Drive></Drives>"), ticks(1, 0)},
  };
  ExpectLoads(rows, std::size(rows));
}

// Whatever the declared encoding, the loaded text is always UTF-8.
TEST(ConfigLoad, EncodingsBecomeUtf8) {
  auto mask = [](const std::string& text) {
    return [text](TQKRecordConfig& s) { German(s); s.FileSearchMasks = {text}; };
  };
  // Writes the declaration without a Version on the root. A non-empty encoding text must begin
  // with a space.
  auto doc = [](const std::string& encoding, const std::string& text) {
    return "<?xml version=\"1.0\"" + encoding + "?><ORX Language=\"de\"><FileSearchMasks><FileMask>" +
           text + "</FileMask></FileSearchMasks></ORX>";
  };
  // A declared ISO-8859-1 is decoded with the Windows code page, so bytes in 0x80 to 0x9F still
  // map to characters. Encoding names are matched without regard to case. Decimal and hex
  // character references, including those above 16 bits, become UTF-8 in any encoding. A NUL
  // reference is replaced instead of cutting the text short.
  const LoadRow rows[] = {
      {"UTF-8 unchanged", doc(" encoding=\"UTF-8\"", "caf\xC3\xA9 \xE3\x81\x82"), mask("caf\xC3\xA9 \xE3\x81\x82")},
      {"no encoding means UTF-8", doc("", "\xC3\xA9"), mask("\xC3\xA9")},
      {"ISO-8859-1", doc(" encoding=\"ISO-8859-1\"", "caf\xE9"), mask("caf\xC3\xA9")},
      {"ISO-8859-1 written in the Windows code page", doc(" encoding=\"ISO-8859-1\"", "\x80\x9C"),
       mask("\xE2\x82\xAC\xC5\x93")},
      {"latin1 in lower case", doc(" encoding=\"latin1\"", "\xFC"), mask("\xC3\xBC")},
      {"windows-1252", doc(" encoding=\"windows-1252\"", "\x80\xE9"), mask("\xE2\x82\xAC\xC3\xA9")},
      {"character reference", doc(" encoding=\"UTF-8\"", "caf&#233; &#x3042; &#x1F600;"),
       mask("caf\xC3\xA9 \xE3\x81\x82 \xF0\x9F\x98\x80")},
      {"character reference in ISO-8859-1", doc(" encoding=\"ISO-8859-1\"", "&#233;\xE9"), mask("\xC3\xA9\xC3\xA9")},
      {"NUL reference replaced", doc("", "a&#0;b"), mask("a\xEF\xBF\xBD" "b")},
      {"language by reference", Orx("", " Language=\"&#233;&amp;\""),
       [](auto& s) { s.Language = "\xC3\xA9&"; }},
  };
  ExpectLoads(rows, std::size(rows));
}

}  // namespace

namespace {

// The desktop-junk settings came after the first files were written: a file without them
// loads their factory values, one with them loads what it says, and an empty keep-list is a
// choice of its own (every cache may go), not a missing one.
TEST(ConfigLoad, DesktopJunkSettingsAreOptional) {
  // Kept so the test can confirm afterwards that the factory keep-list is non-empty. That
  // confirmation gives the empty keep-list row something to change.
  const TQKRecordConfig factory = ExampleSettings();
  // Rows that leave out the desktop-junk attributes must leave those fields at the example's
  // values.
  const LoadRow rows[] = {
      {"older file without them",
       Orx("<AdditionalOptions SystemLog=\"0\" TemporaryMinimumAge=\"5\"/><Drives/>"),
       [](auto& s) {
         German(s);
         s.AdditionalOptions.SystemLog = 0;
         s.AdditionalOptions.TemporaryMinimumAge = 5;
         // The empty Drives section in this row unticks every entry, the same as in the Drives
         // test.
         for (TQKDriveEntry& drive : s.Drives.Entries) drive.Ticked = 0;
       }},
      {"each flag its own value",
       Orx("<AdditionalOptions JournalArchives=\"0\" Thumbnails=\"2\" CrashReports=\"0\" "
           "ApplicationCaches=\"1\"/>"),
       [](auto& s) {
         // Each attribute sets only its own field. Thumbnails keeps the value 2, not just on or
         // off.
         German(s);
         s.AdditionalOptions.JournalArchives = 0;
         s.AdditionalOptions.Thumbnails = 2;
         s.AdditionalOptions.CrashReports = 0;
         s.AdditionalOptions.ApplicationCaches = 1;
       }},
      {"own keep-list",
       Orx("<KeptApplicationCaches><CacheMask>pip</CacheMask><CacheMask>go-*</CacheMask>"
           "</KeptApplicationCaches>"),
       [](auto& s) { German(s); s.AdditionalOptions.ApplicationCacheKeepList = {"pip", "go-*"}; }},
      {"empty keep-list", Orx("<KeptApplicationCaches/>"),
       [](auto& s) { German(s); s.AdditionalOptions.ApplicationCacheKeepList.clear(); }},
      {"keep-list with another item",
       Orx("<KeptApplicationCaches><CacheMask>a</CacheMask><FileMask>b</FileMask>"
           "</KeptApplicationCaches>"),
       [](auto& s) { German(s); s.AdditionalOptions.ApplicationCacheKeepList = {"a"}; }},
  };
  // The FileMask inside KeptApplicationCaches is passed over: only CacheMask items join the
  // keep-list.
  ExpectLoads(rows, std::size(rows));
  EXPECT_FALSE(factory.AdditionalOptions.ApplicationCacheKeepList.empty());
}

}  // namespace
