/*
 * Tests the scanner's pull interface on documents written to fixture files: each Next advances to
 * one part, and the part accessors describe that part until the following Next. Rows cover
 * well-formed markup, references in text and attribute values, lenient handling of malformed
 * input, and transcoding to Windows-1252. Further tests cover opening, rewinding and failure
 * behaviour. A final test checks that long runs of stray markup still scan to the end.
 */
#include "config/LibXmlParser.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "xml_scan_render.h"

namespace {

using sweepline::test::RenderPart;
using sweepline::test::ScanDocument;
using sweepline::test::WriteDocument;

// One table row: a label for the trace, the document text, and its expected rendering.
struct DocumentRow {
  const char* row;
  std::string document;
  std::string parts;
};

// Scans each row's document from a fresh fixture file and compares the rendered parts, tagging any
// failure with the row label.
void ExpectParts(const DocumentRow* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(rows[i].row);
    EXPECT_EQ(rows[i].parts, ScanDocument(rows[i].document));
  }
}

// Whitespace-only text between tags produces no part, and text is collapsed by default. Attributes
// come back sorted by name, and duplicates are all kept with the later value first. Instruction
// data is delivered raw and is also parsed into attributes.
TEST(XmlScanner, PartsOfWellFormedDocuments) {
  const DocumentRow rows[] = {
      {"declaration and element", "<?xml version=\"1.0\"?><a x=\"1\">t</a>",
       "decl{version=1.0} | start:a{x=1} | text:t | end:a"},
      {"layout whitespace gives no part", "<a>\r\n  <b>x</b>\r\n  <c/>\r\n</a>\r\n",
       "start:a | start:b | text:x | end:b | empty:c | end:a"},
      {"whitespace collapsed", "<b>  x \t\r\n y  </b>", "start:b | text:x y | end:b"},
      {"empty element", "<e a=\"1\"/>", "empty:e{a=1}"},
      {"empty element with space", "<e a=\"1\" />", "empty:e{a=1}"},
      {"end tag", "</e>", "end:e"},
      {"single quotes and tab", "<a\tb='1'\n c = \"2\">", "start:a{b=1,c=2}"},
      {"attributes sorted", "<t z=\"1\" a=\"2\" m=\"3\"/>", "empty:t{a=2,m=3,z=1}"},
      {"duplicates kept, later first", "<t a=\"1\" b=\"x\" a=\"2\" a=\"3\"/>",
       "empty:t{a=3,a=2,a=1,b=x}"},
      {"comment", "<a><!-- c <b> --></a>", "start:a | comment | end:a"},
      {"text split by comment", "<a>x<!--c-->y</a>",
       "start:a | text:x | comment | text:y | end:a"},
      {"instruction", "<?pi a=\"1\"?><r/>", "pi:pi|a=\"1\"{a=1} | empty:r"},
      {"instruction without data", "<?pi?>", "pi:pi|"},
      {"cdata untouched", "<a><![CDATA[ <x> &amp;  y ]]></a>",
       "start:a | cdata: <x> &amp;  y  | end:a"},
      {"empty cdata delivered", "<![CDATA[]]>", "cdata:"},
      {"greater-than in a value", "<a v=\"1>2\"/>", "empty:a{v=1>2}"},
  };
  ExpectParts(rows, std::size(rows));
}

// Numeric codes above 255 keep their low byte, so 0x141 gives 0x41, which is A. An unparsable
// number gives a space, an undeclared entity gives its bare name, and an & with no ; is dropped. A
// reference runs to the next semicolon even across markup, so "&y <b>z;" is taken as one name and
// delivered as text.
TEST(XmlScanner, ReferencesInText) {
  const DocumentRow rows[] = {
      {"predefined", "<a>x &amp; y &lt; z &gt; &apos;&quot;</a>",
       "start:a | text:x & y < z > '\" | end:a"},
      {"character references", "<a>&#65;&#x41;&#X42;&#0066;</a>", "start:a | text:AABB | end:a"},
      {"unparsable numbers give spaces", "<a>1&#xZZ;2&#;3&#12a;4</a>", "start:a | text:1 2 3 4 | end:a"},
      {"undeclared entity gives its name", "<a>&foo;</a>", "start:a | text:foo | end:a"},
      {"ampersand without semicolon dropped", "<a>a & b</a>", "start:a | text:a b | end:a"},
      {"reference runs to the next semicolon", "<a>x &y <b>z; w</a>",
       "start:a | text:x y <b>z w | end:a"},
      {"character reference as whitespace collapses", "<a>x&#10;&#9; y</a>",
       "start:a | text:x y | end:a"},
      {"code above 255 keeps its low byte", "<a>&#x141;</a>", "start:a | text:A | end:a"},
  };
  ExpectParts(rows, std::size(rows));
}

// Attribute values follow different rules from text. Undeclared references and a lone & stay as
// written. A bad decimal gives a space, but a bad hex gives a NUL byte. Each tab, CR and LF
// becomes one space, so CRLF gives two. Text produced by &amp; is not read again. End tags drop
// their attributes, a name without a value takes the next value, and a slash ends the list and
// makes the tag empty.
TEST(XmlScanner, AttributeValues) {
  const DocumentRow rows[] = {
      {"predefined", "<a v=\"&lt;&amp;&gt;&quot;&apos;\"/>", "empty:a{v=<&>\"'}"},
      {"undeclared reference stays", "<a v=\"x&foo;y\"/>", "empty:a{v=x&foo;y}"},
      {"character references", "<a v=\"&#65;&#x42;\"/>", "empty:a{v=AB}"},
      {"unparsable decimal gives a space", "<a v=\"1&#z;2\"/>", "empty:a{v=1 2}"},
      {"unparsable hex gives NUL", "<a v=\"1&#xz;2\"/>", std::string("empty:a{v=1\0" "2}", 14)},
      {"line breaks become spaces", "<a v=\"x\ty\r\nz\"/>", "empty:a{v=x y  z}"},
      {"escaped reference is not read twice", "<a v=\"&amp;#65;\"/>", "empty:a{v=&#65;}"},
      {"ampersand without semicolon stays", "<a v=\"a & b\"/>", "empty:a{v=a & b}"},
      {"end tag values are raw", "</a v=\"&amp;\">", "end:a"},
      {"name skips to the equals sign", "<a b c=\"1\">", "start:a{b=1}"},
      {"slash ends the list", "<a b=\"1\" / c=\"2\">", "empty:a{b=1}"},
  };
  ExpectParts(rows, std::size(rows));
}

// Nothing here fails. Unterminated constructs are delivered with what was read up to the end of
// input, and tags are not matched against each other. An unterminated instruction's data is still
// parsed into an attribute with an empty value. A NUL byte ends the document, and empty or
// whitespace-only input gives no parts.
TEST(XmlScanner, MalformedInputRunsToTheEnd) {
  const DocumentRow rows[] = {
      {"unterminated text", "<a>text", "start:a | text:text"},
      {"unterminated comment", "<a><!-- never", "start:a | comment"},
      {"unterminated tag and value", "<a b=\"1", "start:a{b=1}"},
      {"unterminated cdata", "<![CDATA[abc", "cdata:abc"},
      {"unterminated instruction", "<?pi x", "pi:pi|x{x=}"},
      {"unterminated declaration", "<?xml version=\"1.0\"", "decl{version=1.0}"},
      {"lone angle bracket", "<", "start:"},
      {"empty tag name", "<>x", "start: | text:x"},
      {"mismatched tags delivered as they come", "<a></b></a></a>",
       "start:a | end:b | end:a | end:a"},
      {"end tag with slash counts as empty", "</e/>", "empty:e"},
      {"NUL ends the document", std::string("<a>x\0<b>", 8), "start:a | text:x"},
      {"empty document", "", ""},
      {"only whitespace", " \r\n\t ", ""},
  };
  ExpectParts(rows, std::size(rows));
}

// Transcoding happens only when a declaration is present and names UTF-8 or no encoding at all.
// With no declaration, or with ISO-8859-1 declared, the bytes pass through unchanged. Characters
// outside Windows-1252 become 0xBF.
TEST(XmlScanner, TranslatesUtf8ToWindows1252) {
  const DocumentRow rows[] = {
      {"declared UTF-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xC3\xA9\xE2\x82\xAC \xE3\x81\x82</a>",
       "decl{encoding=utf-8,version=1.0} | start:a | text:\xE9\x80 \xBF | end:a"},
      {"declaration without encoding", "<?xml version=\"1.0\"?><a v=\"\xC2\xBF\">\xC3\xBC</a>",
       "decl{version=1.0} | start:a{v=\xBF} | text:\xFC | end:a"},
      {"no declaration", "<a>\xC3\xA9</a>", "start:a | text:\xC3\xA9 | end:a"},
      {"declared ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9\xC3\xA9</a>",
       "decl{encoding=ISO-8859-1,version=1.0} | start:a | text:\xE9\xC3\xA9 | end:a"},
  };
  ExpectParts(rows, std::size(rows));
}

// The declared values are set by the Next that reads the declaration, and ActiveEncoding
// upper-cases the declared name. The declaration part itself carries no name or text.
TEST(XmlScanner, DeclarationSetsTheDeclaredValuesAndTheActiveEncoding) {
  TXmlParser scanner;
  ASSERT_TRUE(scanner.OpenFile(WriteDocument(
      "<?xml version=\"1.1\" encoding=\"iso-8859-1\" standalone=\"yes\"?><r/>")));
  EXPECT_EQ("", scanner.ActiveEncoding());
  ASSERT_TRUE(scanner.Next());
  EXPECT_EQ("1.1", scanner.DeclaredVersion());
  EXPECT_EQ("iso-8859-1", scanner.DeclaredEncoding());
  EXPECT_TRUE(scanner.DeclaredStandalone());
  EXPECT_EQ("ISO-8859-1", scanner.ActiveEncoding());
  EXPECT_EQ("", scanner.PartName());
  EXPECT_EQ("", scanner.PartText());
}

// A part sets only the fields its kind uses; the others keep what earlier parts left. Text keeps
// the name and attributes of the start tag before it. A comment keeps both the name and the text.
// An empty tag keeps the text but clears the attributes.
TEST(XmlScanner, PartsKeepTheFieldsTheyDoNotSet) {
  TXmlParser scanner;
  ASSERT_TRUE(scanner.OpenFile(WriteDocument("<a k=\"v\">hello<!--c--><b/>world</a>")));
  ASSERT_TRUE(scanner.Next());  // <a k="v">
  ASSERT_TRUE(scanner.Next());  // hello
  EXPECT_EQ("a", scanner.PartName());
  EXPECT_EQ("v", scanner.PartAttributes().ValueOf("k"));
  ASSERT_TRUE(scanner.Next());  // comment
  EXPECT_EQ(xkComment, scanner.PartKind());
  EXPECT_EQ("a", scanner.PartName());
  EXPECT_EQ("hello", scanner.PartText());
  ASSERT_TRUE(scanner.Next());  // <b/>
  EXPECT_EQ("hello", scanner.PartText());
  EXPECT_EQ(0, scanner.PartAttributes().Count());
  ASSERT_TRUE(scanner.Next());  // world
  EXPECT_EQ("b", scanner.PartName());
}

// PartStart and PartEnd point into Document(), and PartEnd points at the last character rather
// than past it. The start tag runs from 0 to its > at 2, and the text xy runs from 3 to 4. Once
// Next returns false, PartStart sits on the terminating NUL at 9, and further calls stay false.
TEST(XmlScanner, PartPositionsAndTheEnd) {
  TXmlParser scanner;
  ASSERT_TRUE(scanner.OpenFile(WriteDocument("<a>xy</a>")));
  const char* document = scanner.Document().c_str();
  ASSERT_TRUE(scanner.Next());
  EXPECT_EQ(document, scanner.PartStart());
  EXPECT_EQ(document + 2, scanner.PartEnd());
  ASSERT_TRUE(scanner.Next());
  EXPECT_EQ(document + 3, scanner.PartStart());
  EXPECT_EQ(document + 4, scanner.PartEnd());
  ASSERT_TRUE(scanner.Next());
  EXPECT_FALSE(scanner.Next());
  EXPECT_EQ(document + 9, scanner.PartStart());
  EXPECT_EQ('\0', *scanner.PartStart());
  EXPECT_FALSE(scanner.Next());
}

// Names sort case-sensitively with upper case first, so Alpha comes before alpha. Of the
// duplicates the later value comes first, so ValueOf returns 4. Out-of-range indexes and unknown
// names give empty strings, and lookup is exact, so ALPHA and a match nothing.
TEST(XmlScanner, AttributeListAccess) {
  TXmlParser scanner;
  ASSERT_TRUE(scanner.OpenFile(WriteDocument("<t zeta=\"1\" alpha=\"2\" mid=\"3\" alpha=\"4\" Alpha=\"5\"/>")));
  ASSERT_TRUE(scanner.Next());
  const TAttrList& attrs = scanner.PartAttributes();
  ASSERT_EQ(5, attrs.Count());
  EXPECT_EQ("Alpha", attrs.NameAt(0));
  EXPECT_EQ("alpha", attrs.NameAt(1));
  EXPECT_EQ("4", attrs.ValueAt(1));
  EXPECT_EQ("2", attrs.ValueAt(2));
  EXPECT_EQ("", attrs.NameAt(5));
  EXPECT_EQ("", attrs.ValueAt(-1));
  EXPECT_EQ("4", attrs.ValueOf("alpha"));
  EXPECT_EQ("5", attrs.ValueOf("Alpha"));
  EXPECT_EQ("3", attrs.ValueOf("mid"));
  EXPECT_EQ("1", attrs.ValueOf("zeta"));
  EXPECT_EQ("", attrs.ValueOf("ALPHA"));
  EXPECT_EQ("", attrs.ValueOf("a"));
}

// Collapsing is switched off before scanning, so all text is delivered verbatim, including the
// newline after the root.
TEST(XmlScanner, CollapsingCanBeSwitchedOff) {
  TXmlParser scanner;
  ASSERT_TRUE(scanner.OpenFile(WriteDocument("<a> x  y </a>\n")));
  EXPECT_TRUE(scanner.CollapseWhitespace());
  scanner.SetCollapseWhitespace(false);
  EXPECT_EQ("start:a | text: x  y  | end:a | text:\n", sweepline::test::RenderParts(scanner));
}

// Rewind resets the current part to none with empty text, and the next scan repeats the same
// parts.
TEST(XmlScanner, RewindScansAgain) {
  TXmlParser scanner;
  ASSERT_TRUE(scanner.OpenFile(WriteDocument("<a>t</a>")));
  const std::string first = sweepline::test::RenderParts(scanner);
  scanner.Rewind();
  EXPECT_EQ(xkNone, scanner.PartKind());
  EXPECT_EQ("", scanner.PartText());
  EXPECT_EQ(first, sweepline::test::RenderParts(scanner));
}

// A missing file, a directory and a FIFO all fail to open, leaving an empty document and a Next
// that returns false. The FIFO has no writer, so its row also checks that OpenFile returns instead
// of waiting for data.
TEST(XmlScanner, FilesThatCannotBeReadGiveAnEmptyScanner) {
  const std::string folder = sweepline::test::MakeFixtureDir("unreadable");
  const std::string fifo = folder + "/fifo";
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  for (const std::string& path : {folder + "/missing.xml", folder, fifo}) {
    SCOPED_TRACE(path);
    TXmlParser scanner;
    EXPECT_FALSE(scanner.OpenFile(path));
    EXPECT_FALSE(scanner.Next());
    EXPECT_EQ("", scanner.Document());
  }
}

// A failed open after a successful one discards the earlier document and its source name, so Next
// cannot continue the old scan.
TEST(XmlScanner, FailedOpenClearsThePreviousDocument) {
  TXmlParser scanner;
  ASSERT_TRUE(scanner.OpenFile(WriteDocument("<a/>")));
  EXPECT_FALSE(scanner.OpenFile("/nonexistent/doc.xml"));
  EXPECT_FALSE(scanner.Next());
  EXPECT_EQ("", scanner.SourceName());
}

// Each document is megabytes of one repeated construct. The test requires the scan to finish and
// the part count to stay below 5 << 20; rescanning each run from every position would not finish
// in reasonable time.
TEST(XmlScanner, HugeDocumentsOfStrayMarkupScanInLinearTime) {
  const struct {
    const char* row;
    std::string document;
  } rows[] = {
      {"ampersands", "<a>" + std::string(8 << 20, '&') + ";</a>"},
      {"attributes without values", "<a " + std::string(8 << 20, 'b') + std::string(" c") + ">"},
      {"nested open comments", std::string(4 << 20, '<') + "!--"},
      {"semicolons", std::string(8 << 20, ';')},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    TXmlParser scanner;
    ASSERT_TRUE(scanner.OpenFile(WriteDocument(row.document)));
    int parts = 0;
    while (scanner.Next()) ++parts;
    EXPECT_LT(parts, 5 << 20);
  }
}

}  // namespace
