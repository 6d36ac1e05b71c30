// Entity expansions of the XML scanner and their budget.
#include <algorithm>
#include <functional>

#include "config/LibXmlParser.h"
#include "config/xml_scan_chars.h"

const char* TXmlParser::BeginExpansion(const TEntityDef* entity, const char* returnTo) {
  if (IsExpanding(entity) || ExpansionDepth() >= kMaxExpansionDepth || BudgetSpent_)
    return AbandonExpansions(returnTo);
  std::unique_ptr<TXmlParser> external;
  const std::string* value = &entity->Value;
  if (entity->IsExternal()) {
    external = OpenEntityFile(entity);
    if (!external) return returnTo;
    value = &external->Document();
  }
  if (!Charge(value->size())) return AbandonExpansions(returnTo);
  auto node = std::make_unique<TEntityStackNode>();
  node->Entity = entity;
  node->ReturnTo = returnTo;
  node->RestoreEncoding = ActiveEncoding_;
  node->External = std::move(external);
  Expansions.push_back(std::move(node));
  return value->c_str();
}

const char* TXmlParser::AbandonExpansions(const char* returnTo) {
  if (!Expansions.empty()) returnTo = Expansions.front()->ReturnTo;
  while (!Expansions.empty()) PopExpansion();
  return returnTo;
}

void TXmlParser::PopExpansion() {
  ActiveEncoding_ = Expansions.back()->RestoreEncoding;
  Expansions.pop_back();
  ForgetSemicolon();
}

bool TXmlParser::IsExpanding(const TNvpNode* entity) const {
  return std::any_of(Expansions.begin(), Expansions.end(),
                     [entity](const auto& node) { return node->Entity == entity; });
}

bool TXmlParser::Charge(size_t bytes) {
  if (BudgetSpent_) return false;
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
  const bool known = SemicolonFrom_ != nullptr && !before(from, SemicolonFrom_) &&
                     !before(SemicolonFound_, from);
  if (!known) {
    SemicolonFrom_ = from;
    SemicolonFound_ = xml_scan::FindChar(from, ';');
  }
  return *SemicolonFound_ ? SemicolonFound_ : nullptr;
}

void TXmlParser::ForgetSemicolon() { SemicolonFrom_ = SemicolonFound_ = nullptr; }
