/*
 * Tests TXMLWriter, which builds an indented document in memory behind an XML declaration naming
 * the chosen encoding. Calls must follow the tag order: attributes only before the start tag's
 * closing > is written, and the text read back only once every element is closed. Breaking that
 * order, passing a bad name, or nesting deeper than the 256-entry stack of open tags raises a
 * contract error. Text is held as UTF-16 and can be read back either as UTF-16 or converted to
 * bytes.
 */
#include "config/xml_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/text_encoding.h"
#include "contract_matchers.h"

namespace {

using sweepline::test::ContractErrorOf;
using sweepline::test::IsContractError;

// Expected first line for ISO-8859-1 writers; like every line the writer emits, it ends in CRLF.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";

// Joins the expected lines, ending each with CRLF as the writer does.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Children are indented two spaces per level. An element with text stays on one line, and one with
// no content closes as a self-closing tag.
TEST(XmlWriter, LaysOutElementsAttributesAndText) {
  TXMLWriter writer(4096, xeISO88591);
  writer.StartTag("R");
  writer.AddAttribute("a", "1");
  writer.StartTag("i");
  writer.WriteText("x & y");
  writer.EndTag();
  writer.StartTag("f");
  writer.AddAttribute("on", "1");
  writer.EndTag();
  writer.StartTag("e");
  writer.EndTag();
  writer.EndTag();
  EXPECT_EQ(kDeclaration + Lines({"<R a=\"1\">", "  <i>x &amp; y</i>", "  <f on=\"1\"/>",
                                  "  <e/>", "</R>"}),
            writer.GetAnsiText());
}

// The declaration is written on construction, so a writer with capacity 0 and nothing else written
// still returns it. xeNone leaves out the encoding attribute.
TEST(XmlWriter, DeclarationNamesTheEncoding) {
  const struct {
    TXmlEncoding encoding;
    const char* line;
  } rows[] = {
      {xeNone, "<?xml version=\"1.0\"?>"},
      {xeISO88591, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"},
      {xeUTF16, "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"},
      {xeUTF8, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    TXMLWriter writer(0, row.encoding);
    EXPECT_EQ(std::string(row.line) + "\r\n", writer.GetAnsiText());
  }
}

// End tags of elements that hold child elements go on their own line at the element's own indent.
TEST(XmlWriter, NestedEndTagsStandOnTheirOwnLines) {
  TXMLWriter writer(16, xeUTF8);
  writer.StartTag("a");
  writer.StartTag("b");
  writer.StartTag("c");
  writer.WriteText("t");
  writer.EndTag();
  writer.EndTag();
  writer.EndTag();
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" +
                Lines({"<a>", "  <b>", "    <c>t</c>", "  </b>", "</a>"}),
            writer.GetAnsiText());
}

// Only & and <, plus the double quote inside attribute values, are escaped; > and the single quote
// are written as they are.
TEST(XmlWriter, EscapesTextAndAttributeValues) {
  TXMLWriter writer(0, xeNone);
  writer.StartTag("e");
  writer.AddAttribute("v", "say \"a\" & <b> 'c'");
  writer.WriteText("say \"a\" & <b> 'c'");
  writer.EndTag();
  EXPECT_EQ("<?xml version=\"1.0\"?>\r\n<e v=\"say &quot;a&quot; &amp; &lt;b> 'c'\">"
            "say \"a\" &amp; &lt;b> 'c'</e>\r\n",
            writer.GetAnsiText());
}

// UTF-8 input is stored as UTF-16, so GetText shows the decoded characters. GetAnsiText converts
// back and must reproduce the original bytes, including the stray 0xFF.
TEST(XmlWriter, KeepsNonAsciiTextAsUtf16AndGivesItBackAsUtf8) {
  const std::string text = "caf\xC3\xA9 \xE3\x81\x82 \xF0\x9F\x98\x80 \xFF";
  TXMLWriter writer(0, xeUTF8);
  writer.StartTag("m");
  writer.WriteText(text);
  writer.EndTag();
  const std::u16string wide = writer.GetText();
  EXPECT_NE(std::u16string::npos, wide.find(u"caf\u00E9 \u3042 \U0001F600"));
  EXPECT_NE(std::string::npos, writer.GetAnsiText().find("<m>" + text + "</m>"));
}

// GetText adds the final line break and returns the same text when called again, so reading does
// not consume the buffer.
TEST(XmlWriter, GetTextEndsTheLastLineAndCanBeRepeated) {
  TXMLWriter writer(0, xeNone);
  writer.StartTag("a");
  writer.EndTag();
  const std::u16string first = writer.GetText();
  EXPECT_EQ(first, writer.GetText());
  EXPECT_EQ(u"<?xml version=\"1.0\"?>\r\n<a/>\r\n", first);
}

// Names are checked as UTF-16. Digits, dash and dot cannot start a name but may follow, while
// colon and underscore may start one. The non-ASCII rows show one two-byte character refused on
// its own while other non-ASCII characters are accepted.
TEST(XmlWriter, NameRules) {
  const struct {
    const char* name;
    bool valid;
  } rows[] = {
      {"", false},        {"1a", false},      {"-a", false},  {".a", false},
      {"a b", false},     {"a>", false},      {"a/b", false}, {"\xC3\xA9", false},
      {"a-b.c:d_1", true}, {"_x", true},       {":x", true},   {"Z9", true},
      {"a\xC2\xB7" "b", true}, {"\xE3\x81\x82x", true}, {"x\xE3\x81\x82", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.valid, TXMLWriter::IsValidName(Utf8ToUtf16(row.name)));
  }
}

// CurrentTag names the innermost open element, and HasOpenTag turns false once all elements are
// closed.
TEST(XmlWriter, CurrentTagAndHasOpenTagFollowTheOpenElements) {
  TXMLWriter writer(0, xeNone);
  EXPECT_FALSE(writer.HasOpenTag());
  writer.StartTag("outer");
  writer.StartTag("inner");
  EXPECT_EQ("inner", writer.CurrentTag());
  writer.EndTag();
  EXPECT_EQ("outer", writer.CurrentTag());
  EXPECT_TRUE(writer.HasOpenTag());
  writer.EndTag();
  EXPECT_FALSE(writer.HasOpenTag());
}

// Each row runs on a fresh writer and expects the exact message and unit. The last row's error
// comes from the string_stack unit because open tags are held on a 256-entry string stack. The
// attribute name is validated before the open-element check, so an empty name reports the name
// error.
TEST(XmlWriter, ProtocolErrorsRaiseTheirContractMessages) {
  using Step = std::function<void(TXMLWriter&)>;
  const struct {
    const char* row;
    Step steps;
    const char* message;
    const char* unit;
  } rows[] = {
      {"attribute after text", [](TXMLWriter& w) { w.StartTag("a"); w.WriteText("t"); w.AddAttribute("n", "v"); },
       "require: start tag's closing > not already written.", "xml_writer"},
      {"attribute after child", [](TXMLWriter& w) { w.StartTag("a"); w.StartTag("b"); w.EndTag(); w.AddAttribute("n", "v"); },
       "require: start tag's closing > not already written.", "xml_writer"},
      {"attribute without element", [](TXMLWriter& w) { w.AddAttribute("n", "v"); },
       "require: there should be a tag to set attributes.", "xml_writer"},
      {"attribute with bad name", [](TXMLWriter& w) { w.StartTag("a"); w.AddAttribute("1n", "v"); },
       "require: valid attribute name (wrong: 1n).", "xml_writer"},
      {"bad name checked before open element", [](TXMLWriter& w) { w.AddAttribute("", "v"); },
       "require: valid attribute name (wrong: ).", "xml_writer"},
      {"end tag without element", [](TXMLWriter& w) { w.EndTag(); },
       "require: tag_is_started.", "xml_writer"},
      {"current tag without element", [](TXMLWriter& w) { w.CurrentTag(); },
       "require: tag_is_started.", "xml_writer"},
      {"text with element open", [](TXMLWriter& w) { w.StartTag("a"); w.GetText(); },
       "require: no tag has been started.", "xml_writer"},
      {"empty tag name", [](TXMLWriter& w) { w.StartTag(""); },
       "require: valid tag name (wrong: ).", "xml_writer"},
      {"tag name with digit first", [](TXMLWriter& w) { w.StartTag("9a"); },
       "require: valid tag name (wrong: 9a).", "xml_writer"},
      {"tag name with dash first", [](TXMLWriter& w) { w.StartTag("-a"); },
       "require: valid tag name (wrong: -a).", "xml_writer"},
      {"tag name with space", [](TXMLWriter& w) { w.StartTag("a b"); },
       "require: valid tag name (wrong: a b).", "xml_writer"},
      {"tag name with percent", [](TXMLWriter& w) { w.StartTag("%s%n"); },
       "require: valid tag name (wrong: %s%n).", "xml_writer"},
      {"257 open elements", [](TXMLWriter& w) { for (int i = 0; i < 257; ++i) w.StartTag("e"); },
       "require: stack has room for entries.", "string_stack"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    TXMLWriter writer(0, xeNone);
    const std::string error = ContractErrorOf([&] { row.steps(writer); });
    EXPECT_TRUE(IsContractError(error, row.message, row.unit)) << error;
  }
}

// The failing 257th StartTag must leave the output unchanged. The output holds exactly 256
// occurrences of <e, and the innermost one, at 255 levels of two-space indent, closes as a
// self-closing tag.
TEST(XmlWriter, FailedStartTagWritesNothing) {
  TXMLWriter writer(0, xeNone);
  for (int i = 0; i < 256; ++i) writer.StartTag("e");
  EXPECT_FALSE(ContractErrorOf([&] { writer.StartTag("e"); }).empty());
  for (int i = 0; i < 256; ++i) writer.EndTag();
  const std::string text = writer.GetAnsiText();
  EXPECT_EQ(256u, [&] {
    size_t count = 0;
    for (size_t at = text.find("<e"); at != std::string::npos; at = text.find("<e", at + 1)) ++count;
    return count;
  }());
  EXPECT_NE(std::string::npos, text.find(std::string(2 * 255, ' ') + "<e/>\r\n"));
}

// A capacity of zero is accepted; only a negative capacity raises the error.
TEST(XmlWriter, CapacityMustNotBeNegative) {
  EXPECT_TRUE(IsContractError(ContractErrorOf([] { TXMLWriter(-1, xeUTF8); }),
                              "require: positive capacity.", "xml_writer"));
  EXPECT_EQ("", ContractErrorOf([] { TXMLWriter(0, xeUTF8); }));
}

}  // namespace
