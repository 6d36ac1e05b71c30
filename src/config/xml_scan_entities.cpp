// Entity expansions of the XML scanner and their budget.
#include <algorithm>
#include <functional>

#include "config/LibXmlParser.h"
#include "config/xml_scan_chars.h"

// The replacement text of `entity` for one more expansion, charged to the budget: its value,
// or the content of its file (held by `external`). Refused when the entity is `nested` in its
// own expansion, `depth` is at the limit or the budget is spent; unavailable when its file
// cannot be opened.
TXmlParser::TExpansion TXmlParser::PrepareExpansion(const TEntityDef* entity, bool nested,
                                                    size_t depth,
                                                    std::unique_ptr<TXmlParser>& external,
                                                    const std::string*& value) {
  // nested means the entity is already being expanded further up the chain, which would recurse
  // without end.
  if (nested || depth >= static_cast<size_t>(kMaxExpansionDepth) || BudgetSpent_)
    return TExpansion::Refused;
  value = &entity->Value;
  // For an external entity the file's content replaces the declared value; external owns that
  // content, so value stays valid only while the caller holds it.
  if (entity->IsExternal()) {
    external = OpenEntityFile(entity);
    if (!external) return TExpansion::Unavailable;
    value = &external->Document();
  }
  return Charge(value->size()) ? TExpansion::Ready : TExpansion::Refused;
}

const char* TXmlParser::BeginExpansion(const TEntityDef* entity, const char* returnTo) {
  std::unique_ptr<TXmlParser> external;
  const std::string* value = nullptr;
  // Document-level expansions check recursion against the Expansions stack rather than a local
  // active list.
  switch (PrepareExpansion(entity, IsExpanding(entity), Expansions.size(), external, value)) {
    // A refusal unwinds every open expansion; an unopenable file only skips the reference, and
    // scanning resumes right after it.
    case TExpansion::Refused: return AbandonExpansions(returnTo);
    case TExpansion::Unavailable: return returnTo;
    case TExpansion::Ready: break;
  }
  auto node = std::make_unique<TEntityStackNode>();
  node->Entity = entity;
  node->ReturnTo = returnTo;
  // The node keeps where to resume in the enclosing text and the encoding to restore when the
  // expansion ends, and owns any external content the returned pointer reads.
  node->RestoreEncoding = ActiveEncoding_;
  node->External = std::move(external);
  Expansions.push_back(std::move(node));
  return value->c_str();
}

const char* TXmlParser::AbandonExpansions(const char* returnTo) {
  // Scanning resumes after the outermost reference, in the document, so all pending replacement
  // text is discarded.
  if (!Expansions.empty()) returnTo = Expansions.front()->ReturnTo;
  while (!Expansions.empty()) PopExpansion();
  return returnTo;
}

void TXmlParser::PopExpansion() {
  // Popping innermost first restores each level's saved encoding, ending with the one active
  // before the first expansion.
  ActiveEncoding_ = Expansions.back()->RestoreEncoding;
  Expansions.pop_back();
  ForgetSemicolon();
}

bool TXmlParser::IsExpanding(const TNvpNode* entity) const {
  return std::any_of(Expansions.begin(), Expansions.end(),
                     [entity](const auto& node) { return node->Entity == entity; });
}

bool TXmlParser::IsActive(const TActiveEntities& active, const TNvpNode* entity) {
  return std::find(active.begin(), active.end(), entity) != active.end();
}

bool TXmlParser::Charge(size_t bytes) {
  if (BudgetSpent_) return false;
  // Tripping either limit spends the budget for good: every later Charge fails, even one of zero
  // bytes.
  if (ExpansionsSpent_ + 1 > kMaxExpansions || BytesSpent_ + bytes > kMaxExpandedBytes) {
    BudgetSpent_ = true;
    return false;
  }
  ++ExpansionsSpent_;
  BytesSpent_ += bytes;
  return true;
}

std::unique_ptr<TXmlParser> TXmlParser::OpenEntityFile(const TEntityDef* entity) {
  return OpenExternal(entity->SystemId, entity->PublicId, entity->NotationName);
}

const char* TXmlParser::NextSemicolon(const char* from) {
  const std::less<const char*> before;
  // std::less orders pointers from different buffers. The cached ";" stays valid for any from
  // between the last search start and its result, since no ";" lies in that span; a result on the
  // NUL caches "none" as well.
  const bool known = SemicolonFrom_ != nullptr && !before(from, SemicolonFrom_) &&
                     !before(SemicolonFound_, from);
  if (!known) {
    SemicolonFrom_ = from;
    SemicolonFound_ = xml_scan::FindChar(from, ';');
  }
  return *SemicolonFound_ ? SemicolonFound_ : nullptr;
}

// Called whenever scanning leaves a buffer, so cached pointers are never compared against
// positions in another buffer.
void TXmlParser::ForgetSemicolon() { SemicolonFrom_ = SemicolonFound_ = nullptr; }
