/*
 * Exercises the scanner's DOCTYPE handling: internal and external subsets, general and parameter
 * entity expansion in text and attribute values, ATTLIST defaults, and the declarations it
 * records. A second group checks the bounds on expansion: recursion, nesting depth, total expanded
 * bytes and the number of declarations. Each bound must end only the affected text or value and
 * let the scan carry on to later elements. Documents are written to fixture files and rendered
 * through the shared helpers, so each row states its expected parts as one line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/LibXmlParser.h"
#include "xml_scan_render.h"

namespace {

using sweepline::test::RenderParts;
using sweepline::test::ScanDocument;
using sweepline::test::WriteDocument;

// Places the subset in brackets after the root name r, so every document built here starts with
// one doctype part.
std::string WithSubset(const std::string& subset, const std::string& body) {
  return "<!DOCTYPE r [" + subset + "]>" + body;
}

// Ten entities, each ten references to the one below: 10^10 "lol" when fully expanded.
std::string BillionLaughs() {
  // Each level's value is made of ten references to the level below. The expanded size therefore
  // grows tenfold per level, while the subset itself stays small.
  std::string subset = "<!ENTITY lol0 \"lol\">";
  for (int level = 1; level <= 9; ++level) {
    std::string value;
    for (int i = 0; i < 10; ++i) value += "&lol" + std::to_string(level - 1) + ";";
    subset += "<!ENTITY lol" + std::to_string(level) + " \"" + value + "\">";
  }
  return subset;
}

// Text after an expanded entity starts a new text part: a&e;b gives aval and then b, and "[&b;]"
// gives "[B" and then "]". When an entity is declared twice the first declaration binds. An
// unterminated subset yields only the doctype part.
TEST(XmlScannerDoctype, InternalSubsetEntities) {
  const struct {
    const char* row;
    std::string document;
    std::string parts;
  } rows[] = {
      {"text entity", WithSubset("<!ENTITY e \"val\">", "<r>a&e;b</r>"),
       "doctype | start:r | text:aval | text:b | end:r"},
      {"entity with markup", WithSubset("<!ENTITY e \"<b>x</b>\">", "<r>&e;</r>"),
       "doctype | start:r | start:b | text:x | end:b | end:r"},
      {"nested entities", WithSubset("<!ENTITY a \"[&b;]\"><!ENTITY b \"B\">", "<r>&a;</r>"),
       "doctype | start:r | text:[B | text:] | end:r"},
      {"entity in attribute", WithSubset("<!ENTITY e \"x&amp;y\">", "<r v=\"1&e;2\"/>"),
       "doctype | empty:r{v=1x&y2}"},
      {"first declaration binds", WithSubset("<!ENTITY e \"one\"><!ENTITY e \"two\">", "<r>&e;</r>"),
       "doctype | start:r | text:one | end:r"},
      {"single-quoted value with >", WithSubset("<!ENTITY e 'a>b'>", "<r>&e;</r>"),
       "doctype | start:r | text:a>b | end:r"},
      {"parameter entity expands declarations",
       WithSubset("<!ENTITY % decl \"<!ENTITY e 'pe'>\"> %decl;", "<r>&e;</r>"),
       "doctype | start:r | text:pe | end:r"},
      {"comment and instruction inside", WithSubset("<!-- ] --><?pi ]?><!ENTITY e \"v\">", "<r>&e;</r>"),
       "doctype | start:r | text:v | end:r"},
      {"unterminated subset", "<!DOCTYPE r [<!ENTITY e \"v\">", "doctype"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    EXPECT_EQ(row.parts, ScanDocument(row.document));
  }
}

// The ATTLIST gives r a default d, a fixed f, an NMTOKENS t, an enumeration c defaulting to x, and
// a required q. A fixed value overrides what the element states, and defaults fill in absent
// attributes. NMTOKENS values are trimmed, with inner whitespace collapsed to single spaces. The
// missing required q is simply left out, and end tags receive no defaults.
TEST(XmlScannerDoctype, DeclaredAttributesGetDefaultsFixedValuesAndTypes) {
  const std::string subset =
      "<!ATTLIST r d CDATA \"dv\" f CDATA #FIXED \"fv\" t NMTOKENS #IMPLIED"
      " c (x|y) 'x' q CDATA #REQUIRED>";
  EXPECT_EQ("doctype | empty:r{c=x,d=dv,f=fv,t=a b}",
            ScanDocument(WithSubset(subset, "<r f=\"other\" t=\"  a \t b  \"/>")));
  EXPECT_EQ("doctype | empty:r{c=y,d=given,f=fv}",
            ScanDocument(WithSubset(subset, "<r d=\"given\" c=\"y\"/>")));
  EXPECT_EQ("doctype | end:r", ScanDocument(WithSubset(subset, "</r>")));
}

// Declarations are available only after the first Next has read the doctype. Unlike entities,
// where the first declaration binds, the second ELEMENT for r wins while the count stays at three
// distinct names.
TEST(XmlScannerDoctype, RecordsTheDeclarations) {
  TXmlParser scanner;
  ASSERT_TRUE(scanner.OpenFile(WriteDocument(WithSubset(
      "<!ELEMENT r (a|b)*><!ELEMENT e EMPTY><!ELEMENT m (#PCDATA|a)*><!ELEMENT r ANY>"
      "<!ENTITY pic SYSTEM \"p.gif\" NDATA gif><!NOTATION gif PUBLIC \"image/gif\">"
      "<!ENTITY % p \"x\">",
      "<r/>"))));
  ASSERT_TRUE(scanner.Next());
  EXPECT_EQ("r", scanner.DoctypeRoot());
  const TElemList& elements = scanner.ElementDecls();
  ASSERT_EQ(3, elements.Count());
  EXPECT_EQ(ecAny, elements.Find("r")->Content);
  EXPECT_EQ("ANY", elements.Find("r")->ContentModel);
  EXPECT_EQ(ecEmpty, elements.Find("e")->Content);
  EXPECT_EQ(ecMixed, elements.Find("m")->Content);
  // The result of Find is cast to the entity type to reach its system identifier and notation
  // name.
  const auto* picture = static_cast<const TEntityDef*>(scanner.GeneralEntities().Find("pic"));
  ASSERT_NE(nullptr, picture);
  EXPECT_EQ("p.gif", picture->SystemId);
  EXPECT_EQ("gif", picture->NotationName);
  EXPECT_EQ("x", scanner.ParameterEntities().ValueOf("p"));
  const auto* gif = static_cast<const TNotationDef*>(scanner.NotationDecls().Find("gif"));
  ASSERT_NE(nullptr, gif);
  EXPECT_EQ("image/gif", gif->PublicId);
}

// Collects the raw text of each DTD item passed to the OnDtdItem hook, so a test can count how
// often the subset is read.
class RecordingScanner : public TXmlParser {
 public:
  std::vector<std::string> items;

 protected:
  void OnDtdItem(const std::string& item) override { items.push_back(item); }
};

// The second DOCTYPE in the body is delivered as a part, but its subset is not applied, so f stays
// undeclared. After Rewind the parts repeat exactly, yet the hook receives no new items.
TEST(XmlScannerDoctype, ReportsDtdItemsOnceAndSkipsTheSubsetOnTheSecondPass) {
  RecordingScanner scanner;
  ASSERT_TRUE(scanner.OpenFile(WriteDocument(
      WithSubset("<!ENTITY e \"v\"><!-- c --><?pi x?>", "<r>&e;</r><!DOCTYPE z [<!ENTITY f 'w'>]>"))));
  const std::string first = RenderParts(scanner);
  EXPECT_EQ("doctype | start:r | text:v | end:r | doctype", first);
  EXPECT_EQ((std::vector<std::string>{"<!ENTITY e \"v\">", "<!-- c -->", "<?pi x?>"}), scanner.items);
  EXPECT_EQ(nullptr, scanner.GeneralEntities().Find("f"));
  scanner.Rewind();
  EXPECT_EQ(first, RenderParts(scanner));
  EXPECT_EQ(3u, scanner.items.size());
}

// System identifiers resolve against the folder holding the document, so both the external DTD and
// the external entity are placed under sub/ beside it. ext is declared only in the external DTD
// and still expands in both the attribute and the text.
TEST(XmlScannerDoctype, ExternalSubsetAndEntitiesResolveNextToTheDocument) {
  const std::string path = WriteDocument(
      "<!DOCTYPE r SYSTEM \"sub/defs.dtd\" [<!ENTITY part SYSTEM \"sub/part.xml\">]>"
      "<r v=\"&ext;\">&part;&ext;</r>");
  const std::string folder = path.substr(0, path.rfind('/'));
  sweepline::test::WriteFile(folder + "/sub/defs.dtd", "<!ENTITY ext \"E\">");
  sweepline::test::WriteFile(folder + "/sub/part.xml", "<b>in</b>");
  TXmlParser scanner;
  ASSERT_TRUE(scanner.OpenFile(path));
  EXPECT_EQ("doctype | start:r{v=E} | start:b | text:in | end:b | text:E | end:r",
            RenderParts(scanner));
}

// An external entity whose file does not exist expands to nothing, and the text around it merges
// into one part.
TEST(XmlScannerDoctype, MissingExternalEntityGivesNothing) {
  EXPECT_EQ("doctype | start:r | text:ab | end:r",
            ScanDocument(WithSubset("<!ENTITY x SYSTEM \"nowhere.xml\">", "<r>a&x;b</r>")));
}

// When a reference would re-enter an entity that is already being expanded, that expansion stops
// there and its remainder, such as the y, is dropped. In text, the document resumes after the
// outer reference, so z is kept. In an attribute, the rest of that value is cut (v ends at [x),
// but the next attribute w is still read. The parameter entity row shows that declarations after
// the loop still take effect.
TEST(XmlScannerBounds, RecursiveEntitiesEndTheirText) {
  const struct {
    const char* row;
    std::string document;
    std::string parts;
  } rows[] = {
      {"direct self-reference", WithSubset("<!ENTITY a \"x&a;y\">", "<r>&a;</r><z/>"),
       "doctype | start:r | text:x | end:r | empty:z"},
      {"through another entity", WithSubset("<!ENTITY a \"1&b;\"><!ENTITY b \"2&a;\">", "<r>&a;z</r>"),
       "doctype | start:r | text:12z | end:r"},
      {"in an attribute", WithSubset("<!ENTITY a \"x&a;y\">", "<r v=\"[&a;]\" w=\"ok\"/>"),
       "doctype | empty:r{v=[x,w=ok}"},
      {"parameter entity", WithSubset("<!ENTITY % p \"%p;\"> %p; <!ENTITY e 'after'>", "<r>&e;</r>"),
       "doctype | start:r | text:after | end:r"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    EXPECT_EQ(row.parts, ScanDocument(row.document));
  }
}

// loop.xml refers to me again, so the nested inclusion is stopped and only one L is delivered.
TEST(XmlScannerBounds, SelfIncludingExternalEntityStops) {
  const std::string path = WriteDocument(WithSubset("<!ENTITY me SYSTEM \"loop.xml\">", "<r>&me;</r><z/>"));
  sweepline::test::WriteFile(path.substr(0, path.rfind('/')) + "/loop.xml", "L&me;");
  TXmlParser scanner;
  ASSERT_TRUE(scanner.OpenFile(path));
  EXPECT_EQ("doctype | start:r | text:L | end:r | empty:z", RenderParts(scanner));
}

// e0 reaches the text through a chain of 200 references. Passing the depth limit drops the whole
// expansion, leaving r empty in text and v empty in the attribute, and scanning still continues to
// z.
TEST(XmlScannerBounds, DeepChainsStopAtTheDepthLimit) {
  std::string subset = "<!ENTITY e200 \"bottom\">";
  for (int i = 0; i < 200; ++i)
    subset += "<!ENTITY e" + std::to_string(i) + " \"&e" + std::to_string(i + 1) + ";\">";
  EXPECT_EQ("doctype | start:r | end:r | empty:z", ScanDocument(WithSubset(subset, "<r>&e0;</r><z/>")));
  EXPECT_EQ("doctype | empty:r{v=} | empty:z", ScanDocument(WithSubset(subset, "<r v=\"&e0;\"/><z/>")));
}

// Counts all expanded text. Reaching z as the last part shows the scan finishes the document,
// while the total delivered stays within kMaxExpandedBytes.
TEST(XmlScannerBounds, BillionLaughsEndsWithinTheBudget) {
  TXmlParser scanner;
  ASSERT_TRUE(scanner.OpenFile(WriteDocument(WithSubset(BillionLaughs(), "<r>&lol9;</r><z/>"))));
  size_t delivered = 0;
  std::string last;
  while (scanner.Next()) {
    if (scanner.PartKind() == xkText) delivered += scanner.PartText().size();
    last = sweepline::test::RenderPart(scanner);
  }
  EXPECT_EQ("empty:z", last);
  EXPECT_LE(delivered, TXmlParser::kMaxExpandedBytes);
}

// The first Next gives the doctype and the second gives r. In the attribute, the expansion is cut
// at the budget between whole copies of the three-byte lol0 value, which is why the length is a
// multiple of three.
TEST(XmlScannerBounds, BillionLaughsInAnAttributeIsCut) {
  TXmlParser scanner;
  ASSERT_TRUE(scanner.OpenFile(WriteDocument(WithSubset(BillionLaughs(), "<r v=\"&lol9;\"/><z/>"))));
  ASSERT_TRUE(scanner.Next());
  ASSERT_TRUE(scanner.Next());
  EXPECT_EQ("r", scanner.PartName());
  const std::string value = scanner.PartAttributes().ValueOf("v");
  EXPECT_GT(value.size(), 0u);
  EXPECT_LE(value.size(), TXmlParser::kMaxExpandedBytes);
  EXPECT_EQ(0u, value.size() % 3);
  ASSERT_TRUE(scanner.Next());
  EXPECT_EQ("z", scanner.PartName());
}

// Each reference to big adds 1 MiB, so 200 references would deliver about 200 MiB. Delivery must
// stop within kMaxExpandedBytes, yet reach at least half of it, so expansion is not cut off far
// short of the budget.
TEST(XmlScannerBounds, LargeValuesRepeatedExhaustTheByteBudget) {
  const std::string subset = "<!ENTITY big \"" + std::string(1 << 20, 'x') + "\">";
  std::string body = "<r>";
  for (int i = 0; i < 200; ++i) body += "&big;";
  TXmlParser scanner;
  ASSERT_TRUE(scanner.OpenFile(WriteDocument(WithSubset(subset, body + "</r><z/>"))));
  size_t delivered = 0;
  while (scanner.Next())
    if (scanner.PartKind() == xkText) delivered += scanner.PartText().size();
  EXPECT_LE(delivered, TXmlParser::kMaxExpandedBytes);
  EXPECT_GE(delivered, TXmlParser::kMaxExpandedBytes / 2);
}

// Writes 500 declarations beyond kMaxDeclarations; only the first kMaxDeclarations are recorded.
TEST(XmlScannerBounds, DeclarationsAreCapped) {
  std::string subset;
  for (int i = 0; i < TXmlParser::kMaxDeclarations + 500; ++i)
    subset += "<!ENTITY e" + std::to_string(i) + " \"v\">";
  TXmlParser scanner;
  ASSERT_TRUE(scanner.OpenFile(WriteDocument(WithSubset(subset, "<r/>"))));
  ASSERT_TRUE(scanner.Next());
  EXPECT_EQ(TXmlParser::kMaxDeclarations, scanner.GeneralEntities().Count());
}

}  // namespace
