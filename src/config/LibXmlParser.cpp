/*
 * Implements the scanner's core: opening and rewinding a document, the part loop, the simple parts
 * (declaration, comment, instruction, CDATA) and the default hooks. Next takes the position in
 * Resume_, returns from entity values that have ended, and hands the text to Analyse. Analyse
 * picks a Scan method by the text's prefix. Each Scan method sets the part fields and calls
 * EndPartAt to move Resume_ past the part. Part pointers point into Document_ or an entity value,
 * so Clear or OpenFile leaves them pointing at released text.
 */
#include "config/LibXmlParser.h"

#include <cctype>

#include "config/text_encoding.h"
#include "config/xml_scan_chars.h"
#include "platform/document_file.h"

using namespace xml_scan;

TEntityStackNode::~TEntityStackNode() = default;

// Clear sets every field to its empty state, so a new scanner sits on the NUL of an empty
// Document_ and Next returns false at once.
TXmlParser::TXmlParser() { Clear(); }

TXmlParser::~TXmlParser() { AbandonExpansions(nullptr); }

// Rewind runs first, dropping expansions in progress before the document and declaration lists
// they scan are cleared.
void TXmlParser::Clear() {
  Rewind();
  Document_.clear();
  SourceName_.clear();
  DeclaredVersion_.clear();
  DeclaredEncoding_.clear();
  DeclaredStandalone_ = false;
  DoctypeRoot_.clear();
  DoctypeStart_ = DoctypeEnd_ = nullptr;
  CollapseWhitespace_ = true;
  ActiveEncoding_.clear();
  ElementDecls_.Clear();
  GeneralEntities_.Clear();
  ParameterEntities_.Clear();
  NotationDecls_.Clear();
  DeclarationCount_ = 0;
  // Rewind aimed Resume_ at the text before it was cleared; this aims it again, at the empty
  // text's NUL.
  Resume_ = Document_.c_str();
}

bool TXmlParser::OpenFile(const std::string& fileName) {
  // Clearing before the read leaves the scanner empty when the read fails.
  Clear();
  std::string bytes;
  if (!ReadDocumentFile(fileName, kMaxDocumentBytes, bytes)) return false;
  Document_ = std::move(bytes);
  SourceName_ = fileName;
  // Set only after the move, so it points into the stored buffer and not the local one.
  Resume_ = Document_.c_str();
  return true;
}

// Keeps the document and its declarations; only the position, current part and expansion budget
// start over.
void TXmlParser::Rewind() {
  AbandonExpansions(nullptr);
  PartKind_ = xkNone;
  PartName_.clear();
  PartText_.clear();
  PartStart_ = PartEnd_ = nullptr;
  PartAttributes_.Clear();
  Resume_ = Document_.c_str();
  ExpansionsSpent_ = BytesSpent_ = 0;
  BudgetSpent_ = false;
  // Drops the cached ";" search, so no result from an earlier pass is reused.
  ForgetSemicolon();
}

bool TXmlParser::Next() {
  // Loops because Analyse returns false for a skipped part, such as text that collapses to
  // nothing.
  for (;;) {
    const char* p = Resume_;
    // A NUL inside an entity value ends only that value; nested values can end together, hence the
    // loop.
    while (*p == '\0' && !Expansions.empty()) {
      p = Expansions.back()->ReturnTo;
      PopExpansion();
    }
    // At the document's NUL Resume_ stays put, so every later call returns false too.
    if (*p == '\0') {
      Resume_ = PartStart_ = p;
      return false;
    }
    if (Analyse(p)) return true;
  }
}

bool TXmlParser::Analyse(const char* p) {
  // The whitespace test sends "<?xml-stylesheet" to the instruction branch; the tests run longest
  // prefix first, so the bare "<" only catches tags.
  if (StartsWith(p, "<?xml") && IsSpace(p[5])) {
    ScanDeclaration(p);
  } else if (StartsWith(p, "<?")) {
    ScanInstruction(p);
  } else if (StartsWith(p, "<!--")) {
    ScanComment(p);
  } else if (StartsWith(p, "<!DOCTYPE")) {
    ScanDoctype(p);
  } else if (StartsWith(p, "<![CDATA[")) {
    ScanCData(p);
  } else if (*p == '<') {
    ScanTag(p);
  } else {
    return ScanText(p);
  }
  return true;
}

void TXmlParser::EndPartAt(const char* after) {
  // "after" is one past the part: for "<!--x-->" it is the byte after '>', and PartEnd_ is the
  // '>'. With no terminator, "after" is the NUL and PartEnd_ the last byte.
  PartEnd_ = after - 1;
  Resume_ = after;
}

void TXmlParser::ScanDeclaration(const char* p) {
  std::vector<std::unique_ptr<TNvpNode>> found;
  ParseAttributes(p + 5, found);
  PartAttributes_.Assign(std::move(found));
  const char* close = FindSequence(p + 5, "?>");
  PartKind_ = xkDeclaration;
  PartStart_ = p;
  EndPartAt(*close ? close + 2 : close);
  PartName_.clear();
  PartText_.clear();
  const std::string encoding = PartAttributes_.ValueOf("encoding");
  // Only the document's own declaration sets the Declared fields; one inside an entity value
  // changes just the encoding.
  if (Expansions.empty()) {
    DeclaredVersion_ = PartAttributes_.ValueOf("version");
    DeclaredEncoding_ = encoding;
    DeclaredStandalone_ = PartAttributes_.ValueOf("standalone") == "yes";
  }
  // An absent encoding means "UTF-8", while encoding="" leaves it empty; upper-casing turns
  // "utf-8" into the "UTF-8" that TranslateEncoding expects.
  ActiveEncoding_ = PartAttributes_.IndexOf("encoding") < 0 ? "UTF-8" : encoding;
  for (char& c : ActiveEncoding_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void TXmlParser::ScanComment(const char* p) {
  const char* close = FindSequence(p + 4, "-->");
  PartKind_ = xkComment;
  PartStart_ = p;
  EndPartAt(*close ? close + 3 : close);
}

void TXmlParser::ScanInstruction(const char* p) {
  const char* nameEnd = p + 2;
  while (*nameEnd && !IsSpace(*nameEnd) && *nameEnd != '?' && *nameEnd != '>') ++nameEnd;
  // One whitespace byte after the target is skipped: "<?pi a='1'?>" gives name "pi" and text
  // "a='1'", which is also parsed as attributes.
  const char* textStart = IsSpace(*nameEnd) ? nameEnd + 1 : nameEnd;
  const char* close = FindSequence(textStart, "?>");
  std::vector<std::unique_ptr<TNvpNode>> found;
  ParseAttributes(textStart, found);
  PartKind_ = xkInstruction;
  PartStart_ = p;
  EndPartAt(*close ? close + 2 : close);
  PartName_.assign(p + 2, nameEnd);
  PartText_.assign(textStart, close);
  PartAttributes_.Assign(std::move(found));
}

void TXmlParser::ScanCData(const char* p) {
  const char* start = p + 9;
  const char* close = FindSequence(start, "]]>");
  PartKind_ = xkCData;
  PartStart_ = p;
  EndPartAt(*close ? close + 3 : close);
  // CDATA content is not entity-expanded; only the encoding is translated.
  PartText_ = TranslateEncoding(std::string(start, close));
}

std::unique_ptr<TXmlParser> TXmlParser::OpenExternal(const std::string& systemId,
                                                     const std::string& /*publicId*/,
                                                     const std::string& /*notation*/) {
  auto scanner = std::make_unique<TXmlParser>();
  if (!scanner->OpenFile(ResolveNextToDocument(SourceName_, systemId))) return nullptr;
  return scanner;
}

std::string TXmlParser::TranslateEncoding(const std::string& text) {
  // Before any declaration ActiveEncoding_ is empty, so text passes unchanged.
  return ActiveEncoding_ == "UTF-8" ? Utf8ToWindows1252(text) : text;
}

std::string TXmlParser::TranslateCharacter(uint32_t code) {
  // A reference to 0x20AC yields the single byte 0xAC.
  return std::string(1, static_cast<char>(code & 0xFF));
}

void TXmlParser::OnDtdItem(const std::string& /*item*/) {}
