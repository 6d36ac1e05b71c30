// The document type of the XML scanner: the internal and external subsets, parameter
// entities, and the element, attribute-list, entity and notation declarations.
#include "config/LibXmlParser.h"
#include "config/xml_decl_cursor.h"
#include "config/xml_scan_chars.h"

using namespace xml_scan;

namespace {

// present is set only when the literal required after the keyword was read; after PUBLIC, systemId
// may still be empty.
struct ExternalId {
  bool present = false;
  std::string systemId;
  std::string publicId;
};

// "SYSTEM" literal, or "PUBLIC" literal [literal]; nothing is consumed when neither follows.
ExternalId ReadExternalId(DeclCursor& cursor) {
  ExternalId id;
  // The start is kept so a failed read can be undone: whatever Word consumed is given back, and
  // the next token is left for the caller.
  const char* start = cursor.Position();
  const std::string keyword = cursor.Word();
  if (keyword == "SYSTEM") {
    id.present = cursor.Quoted(id.systemId);
  } else if (keyword == "PUBLIC") {
    id.present = cursor.Quoted(id.publicId);
    // After PUBLIC the system literal is optional, so its result does not affect present.
    cursor.Quoted(id.systemId);
  }
  if (!id.present) cursor.Seek(start);
  return id;
}

// The end of the markup declaration starting at `p`: its ">" (quoted text skipped) or the
// NUL.
const char* DeclarationEnd(const char* p) {
  while (*p && *p != '>') {
    // Quoted literals are skipped whole, so in <!ENTITY a "x>y"> the ">" inside the value does not
    // end the declaration; an unclosed quote leaves p on the NUL.
    if (*p == '"' || *p == '\'') {
      p = FindChar(p + 1, *p);
      if (!*p) break;
    }
    ++p;
  }
  return p;
}

TAttrType AttributeTypeOf(const std::string& word) {
  static const struct {
    const char* word;
    TAttrType type;
  } kTypes[] = {{"ID", atId},           {"IDREF", atIdRef},     {"IDREFS", atIdRefs},
                {"ENTITY", atEntity},   {"ENTITIES", atEntities}, {"NMTOKEN", atNmToken},
                {"NMTOKENS", atNmTokens}, {"NOTATION", atNotation}};
  for (const auto& entry : kTypes)
    if (word == entry.word) return entry.type;
  // Any word not in the table, CDATA included, yields atCData.
  return atCData;
}

// Reads "type default" of one attribute definition into `attr`; false when malformed.
bool ReadAttributeDefinition(DeclCursor& cursor, TAttr& attr) {
  cursor.SkipSpaces();
  // A "(" opens an enumeration such as (yes|no); the group itself is read and discarded, as is the
  // notation list that follows NOTATION.
  if (cursor.Peek() == '(') {
    cursor.Group();
    attr.AttrType = atEnumeration;
  } else {
    attr.AttrType = AttributeTypeOf(cursor.Word());
    if (attr.AttrType == atNotation) cursor.Group();
  }
  cursor.SkipSpaces();
  // A quoted default with no keyword before it is a plain default: "red" gives avDefault with
  // Value red.
  if (cursor.Peek() != '#') {
    attr.ValueKind = avDefault;
    return cursor.Quoted(attr.Value);
  }
  const std::string keyword = cursor.Word();
  // Any keyword other than #FIXED, #REQUIRED as well as #IMPLIED, is recorded as avImplied with no
  // value.
  if (keyword != "#FIXED") {
    attr.ValueKind = avImplied;
    return true;
  }
  attr.ValueKind = avFixed;
  return cursor.Quoted(attr.Value);
}

TElemContent ContentOf(const std::string& model) {
  if (model == "EMPTY") return ecEmpty;
  if (model == "ANY") return ecAny;
  // Mixed content is recognised by #PCDATA anywhere in the model, so (#PCDATA|b)* gives ecMixed
  // and (a,b) gives ecChildren.
  return model.find("#PCDATA") != std::string::npos ? ecMixed : ecChildren;
}

// Records declarations into the scanner's lists, at most kMaxDeclarations items in all. The
// first declaration of an entity, notation or attribute binds; a later element declaration
// replaces the content model of an earlier one.
struct DeclarationRecorder {
  TElemList& elements;
  // Refers to the scanner's DeclarationCount_, so the limit spans every declaration recorded for
  // the document and its subsets, not just one call.
  int& count;

  bool MayRecord() {
    if (count >= TXmlParser::kMaxDeclarations) return false;
    ++count;
    return true;
  }

  // An ATTLIST for an element not yet declared creates its definition, which costs one slot; an
  // empty name or a full count yields null and the declaration is dropped.
  TElemDef* ElementNamed(const std::string& name) {
    TElemDef* element = elements.Find(name);
    if (element || name.empty() || !MayRecord()) return element;
    elements.Add(std::make_unique<TElemDef>(name));
    return elements.Find(name);
  }

  void Element(DeclCursor& cursor) {
    TElemDef* element = ElementNamed(cursor.Word());
    if (!element) return;
    // A redeclaration arrives here with the existing definition and replaces its model without
    // charging the count.
    element->ContentModel = cursor.Rest();
    element->Content = ContentOf(element->ContentModel);
  }

  void AttributeList(DeclCursor& cursor) {
    TElemDef* element = ElementNamed(cursor.Word());
    if (!element) return;
    for (std::string name = cursor.Word(); !name.empty(); name = cursor.Word()) {
      auto attr = std::make_unique<TAttr>(name, "");
      // A malformed definition ends the list: definitions read before it stay, later ones are
      // lost.
      if (!ReadAttributeDefinition(cursor, *attr)) return;
      // A repeated attribute name is still parsed so the cursor moves past it, but the first
      // definition binds.
      if (element->IndexOf(name) < 0 && MayRecord()) element->Add(std::move(attr));
    }
  }

  void Entity(DeclCursor& cursor, TNvpList& list) {
    auto entity = std::make_unique<TEntityDef>(cursor.Word(), "");
    // A quoted value makes an internal entity; otherwise an external id is required, and NDATA
    // after it names the notation of an unparsed entity.
    if (!cursor.Quoted(entity->Value)) {
      const ExternalId id = ReadExternalId(cursor);
      if (!id.present) return;
      entity->SystemId = id.systemId;
      entity->PublicId = id.publicId;
      if (cursor.Word() == "NDATA") entity->NotationName = cursor.Word();
    }
    if (!entity->Name.empty() && list.IndexOf(entity->Name) < 0 && MayRecord())
      list.Add(std::move(entity));
  }

  void Notation(DeclCursor& cursor, TNvpList& list) {
    auto notation = std::make_unique<TNotationDef>(cursor.Word(), "");
    const ExternalId id = ReadExternalId(cursor);
    // A notation without a SYSTEM or PUBLIC id is still recorded, with empty ids.
    notation->SystemId = id.systemId;
    notation->PublicId = id.publicId;
    if (!notation->Name.empty() && list.IndexOf(notation->Name) < 0 && MayRecord())
      list.Add(std::move(notation));
  }
};

}  // namespace

void TXmlParser::ScanDoctype(const char* p) {
  PartKind_ = xkDoctype;
  PartStart_ = p;
  PartName_.clear();
  PartText_.clear();
  // An empty Expansions stack means p lies in the document itself rather than in entity
  // replacement text.
  const bool inDocument = Expansions.empty();
  // Scanning the same doctype again reuses the end found the first time instead of walking its
  // subset again.
  if (inDocument && p == DoctypeStart_) {
    EndPartAt(DoctypeEnd_);
    return;
  }
  // Only the first doctype met in the document records declarations; later ones, and those inside
  // expansions, are only skipped.
  const bool record = inDocument && DoctypeStart_ == nullptr;
  // Skips the nine characters of "<!DOCTYPE".
  DeclCursor cursor(p + 9, nullptr);
  const std::string root = cursor.Word();
  const ExternalId id = ReadExternalId(cursor);
  cursor.SkipSpaces();
  const char* q = cursor.Position();
  TActiveEntities active;
  if (*q == '[') {
    q = WalkDtd(q + 1, record, active);
    if (*q == ']') ++q;
  }
  const char* close = FindChar(q, '>');
  EndPartAt(*close ? close + 1 : close);
  if (!record) return;
  DoctypeRoot_ = root;
  // The external subset is read after the internal one; because the first declaration of an
  // entity, notation or attribute binds, internal declarations take precedence.
  if (id.present) ReadExternalSubset(id.systemId, id.publicId, active);
  DoctypeStart_ = p;
  DoctypeEnd_ = Resume_;
}

// Reads declarations from `p` up to "]" or the end of the text; returns where it stopped.
// Declarations are recorded (and reported through OnDtdItem) only when `record` is set.
const char* TXmlParser::WalkDtd(const char* p, bool record, TActiveEntities& active) {
  for (;;) {
    p = SkipSpaces(p);
    if (*p == '\0' || *p == ']') return p;
    // A parameter-entity reference "%name;" has its replacement text walked in place; with no
    // later ";" only the "%" is skipped, and when not recording the reference is passed over.
    if (*p == '%') {
      const char* semicolon = NextSemicolon(p + 1);
      if (semicolon == nullptr) {
        ++p;
        continue;
      }
      const TNvpNode* entity =
          record ? ParameterEntities_.Find(std::string(p + 1, semicolon)) : nullptr;
      p = semicolon + 1;
      if (entity) ExpandParameterEntity(static_cast<const TEntityDef*>(entity), active);
      continue;
    }
    const char* end;
    if (StartsWith(p, "<!--")) {
      end = FindSequence(p + 4, "-->");
      end = *end ? end + 3 : end;
    } else if (StartsWith(p, "<?")) {
      end = FindSequence(p + 2, "?>");
      end = *end ? end + 2 : end;
    } else if (StartsWith(p, "<!")) {
      const char* close = DeclarationEnd(p + 2);
      if (record) RecordDeclaration(p + 2, close);
      end = *close ? close + 1 : close;
    } else {
      // Any other character, such as stray text, is skipped one at a time.
      ++p;
      continue;
    }
    // OnDtdItem receives the raw text of each comment, processing instruction and declaration; an
    // unterminated one runs to the NUL.
    if (record) OnDtdItem(std::string(p, end));
    p = end;
  }
}

void TXmlParser::ExpandParameterEntity(const TEntityDef* entity, TActiveEntities& active) {
  std::unique_ptr<TXmlParser> external;
  const std::string* value = nullptr;
  if (PrepareExpansion(entity, IsActive(active, entity), active.size(), external, value) !=
      TExpansion::Ready)
    return;
  // active holds the chain of entities being walked, so a reference to one of them from within its
  // own text is refused.
  active.push_back(entity);
  WalkDtd(value->c_str(), true, active);
  active.pop_back();
  // The semicolon cache may point into the replacement text just walked, not into the buffer the
  // caller resumes in.
  ForgetSemicolon();
}

void TXmlParser::ReadExternalSubset(const std::string& systemId, const std::string& publicId,
                                    TActiveEntities& active) {
  if (BudgetSpent_) return;
  const std::unique_ptr<TXmlParser> external = OpenExternal(systemId, publicId, "");
  // The external subset is charged like an expansion, by its byte size, and is skipped when the
  // budget is already spent.
  if (!external || !Charge(external->Document().size())) return;
  WalkDtd(external->Document().c_str(), true, active);
  ForgetSemicolon();
}

void TXmlParser::RecordDeclaration(const char* start, const char* end) {
  DeclCursor cursor(start, end);
  // The recorder is made per declaration but binds to ElementDecls_ and DeclarationCount_, so
  // their state persists across calls.
  DeclarationRecorder recorder{ElementDecls_, DeclarationCount_};
  const std::string keyword = cursor.Word();
  if (keyword == "ELEMENT") {
    recorder.Element(cursor);
  } else if (keyword == "ATTLIST") {
    recorder.AttributeList(cursor);
  } else if (keyword == "ENTITY") {
    cursor.SkipSpaces();
    // "<!ENTITY % name" declares a parameter entity, kept in ParameterEntities_ apart from the
    // general entities.
    const bool parameter = cursor.Peek() == '%';
    if (parameter) cursor.Skip();
    recorder.Entity(cursor, parameter ? ParameterEntities_ : GeneralEntities_);
  } else if (keyword == "NOTATION") {
    recorder.Notation(cursor, NotationDecls_);
  }
}
