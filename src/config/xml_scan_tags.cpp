// Tags of the XML scanner: names, attribute lists, declared defaults and value processing.
#include "config/LibXmlParser.h"
#include "config/xml_scan_chars.h"

using namespace xml_scan;

// Collects a processed attribute value: document text is gathered and passed through
// TranslateEncoding in runs, character references through TranslateCharacter.
class TXmlParser::TAttributeBuilder {
 public:
  // The scanner is held by reference for its translation methods, so the builder must not outlive
  // it.
  explicit TAttributeBuilder(TXmlParser& scanner) : scanner_(scanner) {}

  // Document text; tabs, line feeds and carriage returns become spaces.
  void Literal(const std::string& text, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) Literal(text[i]);
  }
  // Written whitespace becomes a space and is queued, to be translated together with its
  // neighbours.
  void Literal(char c) { pending_ += IsSpace(c) ? ' ' : c; }
  void Character(uint32_t code) {
    // Pending text is flushed first so the translated run and this character keep their document
    // order.
    Flush();
    // A reference to a tab, line feed or carriage return also becomes a single space.
    out_ += code == '\t' || code == '\n' || code == '\r' ? std::string(" ")
                                                        : scanner_.TranslateCharacter(code);
  }
  std::string Finish() {
    Flush();
    // Flushes the last run and moves the result out, so Finish is meant to be called once.
    return std::move(out_);
  }

 private:
  void Flush() {
    if (!pending_.empty()) out_ += scanner_.TranslateEncoding(pending_);
    pending_.clear();
  }

  TXmlParser& scanner_;
  std::string pending_;
  std::string out_;
};

void TXmlParser::ScanTag(const char* p) {
  const bool endTag = p[1] == '/';
  const char* nameStart = p + (endTag ? 2 : 1);
  const char* nameEnd = nameStart;
  while (*nameEnd && !IsSpace(*nameEnd) && *nameEnd != '/' && *nameEnd != '>') ++nameEnd;
  std::vector<std::unique_ptr<TNvpNode>> found;
  const char* stop = ParseAttributes(nameEnd, found);
  const char* close = FindChar(stop, '>');
  // ParseAttributes stops at the first character that cannot start a name; a "/" there marks an
  // empty-element tag such as <br/>, otherwise a leading "</" makes an end tag.
  PartKind_ = *stop == '/' ? xkEmptyTag : endTag ? xkEndTag : xkStartTag;
  PartStart_ = p;
  EndPartAt(*close ? close + 1 : close);
  PartName_.assign(nameStart, nameEnd);
  PartAttributes_.Assign(std::move(found));
  // End tags keep their attributes as written, without declared defaults or value processing.
  if (PartKind_ == xkEndTag) return;
  // Declarations are applied before processing, so added defaults and #FIXED values get their
  // references replaced and the declared type decides whitespace collapsing.
  ApplyDeclaredAttributes();
  for (int i = 0; i < PartAttributes_.Count(); ++i) {
    TAttr* attr = PartAttributes_.AttrAt(i);
    attr->Value = ProcessAttributeValue(attr->Value, attr->AttrType);
  }
}

const char* TXmlParser::ParseAttributes(const char* p,
                                        std::vector<std::unique_ptr<TNvpNode>>& found) {
  for (;;) {
    p = SkipSpaces(p);
    if (!IsNameStart(*p)) return p;
    const char* nameStart = p;
    while (*p && !IsSpace(*p) && *p != '/' && *p != '=' && *p != '>') ++p;
    std::string name(nameStart, p);
    // Moves to "=" and then to the opening quote of either kind; a value missing its closing quote
    // runs to the NUL.
    p = FindChar(p, '=');
    while (*p && *p != '"' && *p != '\'') ++p;
    std::string value;
    if (*p) {
      const char quote = *p++;
      const char* valueStart = p;
      p = FindChar(p, quote);
      value.assign(valueStart, p);
      if (*p) ++p;
    }
    // Values are stored raw; their references are replaced later in ScanTag.
    found.push_back(std::make_unique<TAttr>(std::move(name), std::move(value)));
  }
}

void TXmlParser::ApplyDeclaredAttributes() {
  const TElemDef* element = ElementDecls_.Find(PartName_);
  if (element == nullptr) return;
  std::vector<std::unique_ptr<TNvpNode>> missing;
  for (int d = 0; d < element->Count(); ++d) {
    const TAttr* declared = element->AttrAt(d);
    int i = PartAttributes_.IndexOf(declared->Name);
    // Only defaulted and #FIXED declarations supply a value for an absent attribute; each such
    // value is charged to the expansion budget, and once it is spent no more defaults are added.
    const bool hasDefault = declared->ValueKind == avDefault || declared->ValueKind == avFixed;
    if (i < 0 && hasDefault && Charge(declared->Value.size())) {
      auto added = std::make_unique<TAttr>(declared->Name, declared->Value);
      added->ValueKind = declared->ValueKind;
      added->AttrType = declared->AttrType;
      missing.push_back(std::move(added));
    }
    // Every entry from i on that carries the declared name takes the declared type; a #FIXED
    // declaration also overwrites the written value.
    for (; i >= 0 && PartAttributes_.NameAt(i) == declared->Name; ++i) {
      TAttr* attr = PartAttributes_.AttrAt(i);
      attr->AttrType = declared->AttrType;
      if (declared->ValueKind != avFixed) continue;
      attr->Value = declared->Value;
      attr->ValueKind = avFixed;
    }
  }
  // Added defaults are merged only after the loop, so the lookups inside it see the written
  // attributes alone.
  PartAttributes_.Merge(std::move(missing));
}

std::string TXmlParser::ProcessAttributeValue(const std::string& raw, TAttrType type) {
  TAttributeBuilder builder(*this);
  TActiveEntities active;
  ExpandAttributeText(raw, active, builder);
  const std::string value = builder.Finish();
  // Only CDATA values keep their spaces; for any other type " a  b " becomes "a b".
  return type == atCData ? value : CollapseSpaces(value);
}

// Replaces the references of `text` in one pass: "&#...;" by its character, the predefined
// entities by theirs, a declared entity by its value with its own references replaced in
// turn; any other reference stays as written. False when an expansion was refused: the
// value then ends there.
bool TXmlParser::ExpandAttributeText(const std::string& text, TActiveEntities& active,
                                     TAttributeBuilder& out) {
  size_t semicolon = std::string::npos;
  bool semicolonKnown = false;
  auto nextSemicolon = [&](size_t from) {
    if (!semicolonKnown || (semicolon != std::string::npos && semicolon < from)) {
      semicolon = text.find(';', from);
      semicolonKnown = true;
    }
    return semicolon;
  };
  size_t i = 0;
  while (i < text.size()) {
    const size_t amp = text.find('&', i);
    out.Literal(text, i, amp == std::string::npos ? text.size() : amp);
    if (amp == std::string::npos) break;
    // Searching from amp + 2 keeps the name at least one character long, so name[0] below exists;
    // the cached position is reused while it lies at or after the search start.
    const size_t end = nextSemicolon(amp + 2);
    i = amp + 1;
    if (end == std::string::npos) {
      // An "&" with no later ";" is kept as text.
      out.Literal('&');
      continue;
    }
    const std::string name = text.substr(amp + 1, end - amp - 1);
    const TNvpNode* entity = nullptr;
    if (name[0] == '#') {
      const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
      uint32_t code;
      // An unparsable reference still yields a character: code 0 for a hex form, a space for a
      // decimal one.
      if (!ParseCharCode(name.substr(hex ? 2 : 1), hex, code)) code = hex ? 0 : ' ';
      out.Character(code);
    } else if (const char predefined = PredefinedEntity(name)) {
      out.Literal(predefined);
    } else if ((entity = GeneralEntities_.Find(name)) != nullptr) {
      if (!ExpandAttributeEntity(static_cast<const TEntityDef*>(entity), active, out))
        return false;
    } else {
      // An unknown name keeps its "&", and scanning resumes right after it, so the name passes on
      // as ordinary text.
      out.Literal('&');
      continue;
    }
    i = end + 1;
  }
  return true;
}

bool TXmlParser::ExpandAttributeEntity(const TEntityDef* entity, TActiveEntities& active,
                                       TAttributeBuilder& out) {
  std::unique_ptr<TXmlParser> external;
  const std::string* value = nullptr;
  switch (PrepareExpansion(entity, IsActive(active, entity), active.size(), external, value)) {
    case TExpansion::Refused: return false;
    // A file that cannot be opened contributes nothing and the value goes on; a refusal propagates
    // up and ends the value, keeping what was gathered so far.
    case TExpansion::Unavailable: return true;
    case TExpansion::Ready: break;
  }
  active.push_back(entity);
  const bool complete = ExpandAttributeText(*value, active, out);
  active.pop_back();
  return complete;
}
