// Text parts of the XML scanner: runs of characters, references, whitespace collapsing.
#include "config/LibXmlParser.h"
#include "config/xml_scan_chars.h"

using namespace xml_scan;

// Returns false when the text, after any collapsing, is empty; then only Resume_ moves and no part
// is reported.
bool TXmlParser::ScanText(const char* p) {
  const char* start = p;
  std::string text;
  while (*p != '<' && *p != '\0') {
    const char* run = p;
    while (*p != '<' && *p != '&' && *p != '\0') ++p;
    if (p > run) text += TranslateEncoding(std::string(run, p));
    if (*p != '&') break;
    const char* semicolon = NextSemicolon(p + 1);
    if (semicolon == nullptr) {
      ++p;  // a "&" that no ";" follows is dropped
      continue;
    }
    const std::string name(p + 1, semicolon);
    p = semicolon + 1;
    if (!name.empty() && name[0] == '#') {
      AppendCharacterReference(name, text);
    } else if (const char predefined = PredefinedEntity(name)) {
      text += predefined;
    } else if (const TNvpNode* entity = GeneralEntities_.Find(name)) {
      // Scanning continues inside the replacement text; when the entity cannot be expanded, the
      // returned position lies back in the enclosing text.
      p = BeginExpansion(static_cast<const TEntityDef*>(entity), p);
    } else {
      // An undeclared name is kept as text without its "&" and ";".
      text += TranslateEncoding(name);
    }
  }
  if (CollapseWhitespace_) text = CollapseSpaces(text);
  if (text.empty()) {
    Resume_ = p;
    return false;
  }
  PartKind_ = xkText;
  PartStart_ = start;
  EndPartAt(p);
  PartText_ = std::move(text);
  return true;
}

void TXmlParser::AppendCharacterReference(const std::string& name, std::string& out) {
  const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
  uint32_t code;
  if (ParseCharCode(name.substr(hex ? 2 : 1), hex, code)) {
    out += TranslateCharacter(code);
  } else {
    // An unparsable reference becomes one space.
    out += ' ';
  }
}
