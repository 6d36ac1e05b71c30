// Not libxml2: the program's own scanner, the same code on Linux and Windows.
// A small non-validating XML scanner: it walks a document part by part (declaration,
// comment, processing instruction, document type, tags, text, CDATA) and delivers each
// part's kind, name, text and attributes. It keeps no element stack, checks no
// well-formedness and never fails on malformed input: a missing terminator means "up to the
// end", and a NUL byte ends the document.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/xml_nodes.h"

// Kinds of parts; the numbers are their values.
enum TXmlPartKind : uint8_t {
  xkNone = 0,
  xkDeclaration = 1,
  xkComment = 2,
  xkInstruction = 3,
  xkDoctype = 4,
  xkStartTag = 5,
  xkEmptyTag = 6,
  xkEndTag = 7,
  xkText = 8,
  xkCData = 9,
};

class TXmlParser;

// One entity expansion in progress.
struct TEntityStackNode {
  ~TEntityStackNode();
  const TNvpNode* Entity = nullptr;      // the entity being scanned
  const char* ReturnTo = nullptr;        // where scanning resumes when its value ends
  std::string RestoreEncoding;           // ActiveEncoding to restore then
  std::unique_ptr<TXmlParser> External;  // the scanner holding an external entity's file
};

using TEntityStack = std::vector<std::unique_ptr<TEntityStackNode>>;

// Not thread-safe: one thread uses a scanner at a time. Text is delivered as bytes; by
// default a document declared "UTF-8" (or declared without an encoding) is delivered in
// Windows-1252 and anything else unchanged (see TranslateEncoding).
//
// Entity expansion is bounded: an entity that refers to itself (directly or through others),
// nesting deeper than kMaxExpansionDepth, or a pass whose expansions exceed kMaxExpansions
// or kMaxExpandedBytes ends the scan of that text: the expansions in progress are abandoned
// and scanning resumes after the outermost reference (an attribute value ends where the
// limit was met). Once the budget of a pass is spent no further entity is expanded in it.
// A document type records at most kMaxDeclarations declarations; later ones are ignored.
class TXmlParser {
 public:
  static constexpr size_t kMaxDocumentBytes = 256u << 20;
  static constexpr int kMaxExpansionDepth = 64;
  static constexpr uint64_t kMaxExpansions = 1000000;
  static constexpr uint64_t kMaxExpandedBytes = 64u << 20;
  static constexpr int kMaxDeclarations = 10000;

  // An empty scanner: Next returns false until a document is opened.
  TXmlParser();
  TXmlParser(const TXmlParser&) = delete;
  TXmlParser& operator=(const TXmlParser&) = delete;
  virtual ~TXmlParser();

  // Clears the scanner and reads the regular file `fileName` (read-only; links followed) up
  // to its first NUL byte or kMaxDocumentBytes, ready to scan from its start. False, with
  // the scanner left empty, when the file cannot be opened or read or is not a regular file.
  bool OpenFile(const std::string& fileName);
  // Starts the scan again at the beginning: no current part, no expansion in progress.
  void Rewind();
  // Advances to the next part; false at the end of the document.
  bool Next();

  const std::string& Document() const { return Document_; }
  const std::string& SourceName() const { return SourceName_; }
  const std::string& DeclaredVersion() const { return DeclaredVersion_; }
  const std::string& DeclaredEncoding() const { return DeclaredEncoding_; }
  bool DeclaredStandalone() const { return DeclaredStandalone_; }
  const std::string& DoctypeRoot() const { return DoctypeRoot_; }
  // Text parts are trimmed, their whitespace runs collapsed to one space, and empty ones
  // skipped. On after every OpenFile.
  bool CollapseWhitespace() const { return CollapseWhitespace_; }
  void SetCollapseWhitespace(bool on) { CollapseWhitespace_ = on; }
  // The encoding in force (upper case): empty until a declaration is met.
  const std::string& ActiveEncoding() const { return ActiveEncoding_; }
  int ExpansionDepth() const { return static_cast<int>(Expansions.size()); }
  const TElemList& ElementDecls() const { return ElementDecls_; }
  const TNvpList& GeneralEntities() const { return GeneralEntities_; }
  const TNvpList& ParameterEntities() const { return ParameterEntities_; }
  const TNvpList& NotationDecls() const { return NotationDecls_; }

  // The current part. Each kind sets only some fields; the others keep the previous part's.
  TXmlPartKind PartKind() const { return PartKind_; }
  const std::string& PartName() const { return PartName_; }
  const std::string& PartText() const { return PartText_; }
  // First and last character of the part, in the document or in an entity value; after the
  // end of the document PartStart is its terminating NUL.
  const char* PartStart() const { return PartStart_; }
  const char* PartEnd() const { return PartEnd_; }
  // Sorted by name; among equal names the one that comes later in the tag comes first.
  const TAttrList& PartAttributes() const { return PartAttributes_; }

 protected:
  // A new scanner holding the file of an external entity or subset: `systemId` taken
  // against the folder of SourceName unless it is absolute. Null when it cannot be opened.
  virtual std::unique_ptr<TXmlParser> OpenExternal(const std::string& systemId,
                                                   const std::string& publicId,
                                                   const std::string& notation);
  // The text to deliver for `text` as found in the document: converted from UTF-8 to
  // Windows-1252 when ActiveEncoding is "UTF-8", else unchanged.
  virtual std::string TranslateEncoding(const std::string& text);
  // The text to deliver for a character reference to `code`: the one byte code & 0xFF.
  virtual std::string TranslateCharacter(uint32_t code);
  // Called with the text of every declaration, comment and instruction of a document type.
  virtual void OnDtdItem(const std::string& item);

 private:
  class TAttributeBuilder;
  using TActiveEntities = std::vector<const TNvpNode*>;

  void Clear();
  bool Analyse(const char* p);
  void ScanDeclaration(const char* p);
  void ScanComment(const char* p);
  void ScanInstruction(const char* p);
  void ScanCData(const char* p);
  void EndPartAt(const char* after);

  // Entities and the expansion budget (xml_scan_entities.cpp).
  enum class TExpansion { Ready, Unavailable, Refused };
  TExpansion PrepareExpansion(const TEntityDef* entity, bool nested, size_t depth,
                              std::unique_ptr<TXmlParser>& external, const std::string*& value);
  const char* BeginExpansion(const TEntityDef* entity, const char* returnTo);
  const char* AbandonExpansions(const char* returnTo);
  void PopExpansion();
  bool IsExpanding(const TNvpNode* entity) const;
  static bool IsActive(const TActiveEntities& active, const TNvpNode* entity);
  bool Charge(size_t bytes);
  std::unique_ptr<TXmlParser> OpenEntityFile(const TEntityDef* entity);
  const char* NextSemicolon(const char* from);
  void ForgetSemicolon();

  // Tags and attributes (xml_scan_tags.cpp).
  void ScanTag(const char* p);
  const char* ParseAttributes(const char* p, std::vector<std::unique_ptr<TNvpNode>>& found);
  void ApplyDeclaredAttributes();
  std::string ProcessAttributeValue(const std::string& raw, TAttrType type);
  bool ExpandAttributeText(const std::string& text, TActiveEntities& active,
                           TAttributeBuilder& out);
  bool ExpandAttributeEntity(const TEntityDef* entity, TActiveEntities& active,
                             TAttributeBuilder& out);

  // Text (xml_scan_text.cpp).
  bool ScanText(const char* p);
  void AppendCharacterReference(const std::string& name, std::string& out);

  // Document type (xml_scan_dtd.cpp).
  void ScanDoctype(const char* p);
  const char* WalkDtd(const char* p, bool record, TActiveEntities& active);
  void ExpandParameterEntity(const TEntityDef* entity, TActiveEntities& active);
  void ReadExternalSubset(const std::string& systemId, const std::string& publicId,
                          TActiveEntities& active);
  void RecordDeclaration(const char* start, const char* end);

  std::string Document_;
  std::string SourceName_;
  std::string DeclaredVersion_;
  std::string DeclaredEncoding_;
  bool DeclaredStandalone_ = false;
  std::string DoctypeRoot_;
  const char* DoctypeStart_ = nullptr;
  const char* DoctypeEnd_ = nullptr;
  bool CollapseWhitespace_ = true;
  TEntityStack Expansions;
  std::string ActiveEncoding_;
  TElemList ElementDecls_;
  TNvpList GeneralEntities_;
  TNvpList ParameterEntities_;
  TNvpList NotationDecls_;
  int DeclarationCount_ = 0;

  TXmlPartKind PartKind_ = xkNone;
  std::string PartName_;
  std::string PartText_;
  const char* PartStart_ = nullptr;
  const char* PartEnd_ = nullptr;
  TAttrList PartAttributes_;

  const char* Resume_ = nullptr;  // where the next part starts
  uint64_t ExpansionsSpent_ = 0;
  uint64_t BytesSpent_ = 0;
  bool BudgetSpent_ = false;
  const char* SemicolonFrom_ = nullptr;   // a search for ";" started here ...
  const char* SemicolonFound_ = nullptr;  // ... and found it (or the NUL) here
};
