/*
 * Reads a catalog's plural rule into a tree of Node objects and evaluates that tree for a count.
 * FromHeader finds the Plural-Forms line (PluralFormsField), cuts out the nplurals and plural
 * values (FieldValue) and parses each with its own RuleReader. Any failure leaves the
 * default-constructed English rule. IndexOf evaluates the tree with n and clamps the result into
 * 0..count_ - 1; the tree is not changed after parsing.
 */
#include "i18n/plural_forms.h"

#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

// One node of the parsed rule: kCount is n, kNumber a literal, kNot negates a, kBinary applies op
// to a and b, and kChoice picks b or c by the value of a.
struct TPluralForms::Node {
  enum Kind { kCount, kNumber, kNot, kBinary, kChoice } kind = kNumber;
  uint64_t number = 0;
  std::string op;  // of a binary node: "||", "+", ...
  std::unique_ptr<Node> a, b, c;

  // Evaluates in uint64_t: comparisons and logic give 0 or 1, + - * wrap modulo 2^64 (n - 1 at n =
  // 0 is 2^64 - 1), and a zero divisor yields 0 for / and % alike.
  uint64_t Value(uint64_t n) const {
    switch (kind) {
      case kCount: return n;
      case kNumber: return number;
      case kNot: return !a->Value(n);
      case kChoice: return a->Value(n) ? b->Value(n) : c->Value(n);
      case kBinary: return Binary(a->Value(n), b->Value(n));
    }
    return 0;
  }

  uint64_t Binary(uint64_t x, uint64_t y) const {
    if (op == "||") return x || y;
    if (op == "&&") return x && y;
    if (op == "==") return x == y;
    if (op == "!=") return x != y;
    if (op == "<") return x < y;
    if (op == ">") return x > y;
    if (op == "<=") return x <= y;
    if (op == ">=") return x >= y;
    if (op == "+") return x + y;
    if (op == "-") return x - y;
    if (op == "*") return x * y;
    if (op == "/") return y == 0 ? 0 : x / y;
    return y == 0 ? 0 : x % y;  // "%"
  }
};

namespace {

using Node = TPluralForms::Node;
using NodePtr = std::unique_ptr<Node>;

// kMaxDepth bounds the nesting of ?: and unary or parenthesized terms, kMaxForms caps nplurals,
// and kMaxNumber keeps number * 10 + digit far inside uint64_t.
constexpr int kMaxDepth = 64;     // far beyond any language's rule
constexpr int kMaxForms = 16;
constexpr uint64_t kMaxNumber = 1000000000;

// A recursive-descent reader of the expression with C's precedence. Every method returns
// null once the text can't be read; the depth bounds the recursion on hostile input.
class RuleReader {
 public:
  explicit RuleReader(std::string_view text) : text_(text) {}

  NodePtr ReadWhole() {
    NodePtr rule = Choice();
    SkipBlanks();
    // The rule must use up the whole text: "n != 1)" leaves ")" unread and fails.
    return rule && at_ == text_.size() ? std::move(rule) : nullptr;
  }

 private:
  NodePtr Choice() {
    if (++depth_ > kMaxDepth) return nullptr;
    NodePtr test = Binary(0);
    if (test && Take("?")) {
      auto node = std::make_unique<Node>();
      node->kind = Node::kChoice;
      node->a = std::move(test);
      // Both branches are full Choice calls, so a ? b : c ? d : e groups as a ? b : (c ? d : e).
      node->b = Choice();
      if (!node->b || !Take(":")) return nullptr;
      node->c = Choice();
      test = node->c ? std::move(node) : nullptr;
    }
    --depth_;
    return test;
  }

  // The binary operators by level, loosest first; on one level they group to the left.
  NodePtr Binary(size_t level) {
    static const std::vector<std::vector<const char*>> kLevels = {
        {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};
    if (level == kLevels.size()) return Unary();
    // Each level reads its operands at the next tighter level, and the loop folds further
    // operators into left, so 10 - 3 - 2 is (10 - 3) - 2 = 5.
    NodePtr left = Binary(level + 1);
    while (left) {
      const char* op = TakeOneOf(kLevels[level]);
      if (!op) break;
      auto node = std::make_unique<Node>();
      node->kind = Node::kBinary;
      node->op = op;
      node->a = std::move(left);
      node->b = Binary(level + 1);
      left = node->b ? std::move(node) : nullptr;
    }
    return left;
  }

  NodePtr Unary() {
    if (++depth_ > kMaxDepth) return nullptr;
    NodePtr node;
    // Each "!" or "(" re-enters Unary or Choice and raises depth_, so a long enough run of them
    // ends in null instead of deep recursion.
    if (Take("!")) {
      node = std::make_unique<Node>();
      node->kind = Node::kNot;
      node->a = Unary();
      if (!node->a) node.reset();
    } else if (Take("(")) {
      node = Choice();
      if (!Take(")")) node.reset();
    } else if (Take("n")) {
      node = std::make_unique<Node>();
      node->kind = Node::kCount;
    } else {
      node = Number();
    }
    --depth_;
    return node;
  }

  NodePtr Number() {
    SkipBlanks();
    if (at_ == text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at_])))
      return nullptr;
    auto node = std::make_unique<Node>();
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
      node->number = node->number * 10 + static_cast<uint64_t>(text_[at_++] - '0');
      // Checked after every digit, so number is at most kMaxNumber before it is multiplied;
      // 1000000001 fails at its last digit.
      if (node->number > kMaxNumber) return nullptr;
    }
    return node;
  }

  const char* TakeOneOf(const std::vector<const char*>& ops) {
    for (const char* op : ops)  // "<=" stands before "<", so "<" never takes its start
      if (Take(op)) return op;
    return nullptr;
  }

  bool Take(const char* token) {
    SkipBlanks();
    const size_t length = std::strlen(token);
    if (text_.substr(at_, length) != token) return false;
    at_ += length;
    return true;
  }

  void SkipBlanks() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }

  std::string_view text_;
  size_t at_ = 0;
  int depth_ = 0;
};

// The value of `name`=... in the field, up to the next ";" (or the field's end).
bool FieldValue(std::string_view field, std::string_view name, std::string_view& value) {
  size_t at = 0;
  // A match counts only at a word start and when optional spaces and "=" follow it. In "
  // nplurals=2; plural=(n != 1);" the search for "plural" first finds it inside "nplurals" after
  // "n", skips it, and then takes the one at index 13.
  while ((at = field.find(name, at)) != std::string_view::npos) {
    const bool wordStart = at == 0 || field[at - 1] == ';' ||
                           std::isspace(static_cast<unsigned char>(field[at - 1]));
    size_t equals = at + name.size();
    while (equals < field.size() && field[equals] == ' ') ++equals;
    if (wordStart && equals < field.size() && field[equals] == '=') {
      const size_t end = field.find(';', equals);
      // For " nplurals=2;" with "=" at 9 and ";" at 11 this yields the single character "2"; with
      // no ";" the value runs to the field's end.
      value = field.substr(equals + 1, end == std::string_view::npos ? end : end - equals - 1);
      return true;
    }
    at += name.size();
  }
  return false;
}

// The header's "Plural-Forms:" field without its name; false when there is none.
bool PluralFormsField(const std::string& header, std::string_view& field) {
  constexpr std::string_view kName = "plural-forms:";
  size_t start = 0;
  while (start < header.size()) {
    size_t end = header.find('\n', start);
    if (end == std::string::npos) end = header.size();
    const std::string_view line(header.data() + start, end - start);
    bool named = line.size() >= kName.size();
    for (size_t i = 0; named && i < kName.size(); ++i)
      named = std::tolower(static_cast<unsigned char>(line[i])) == kName[i];
    if (named) {
      field = line.substr(kName.size());
      return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

TPluralForms::TPluralForms() = default;
TPluralForms::~TPluralForms() = default;
TPluralForms::TPluralForms(TPluralForms&&) noexcept = default;
TPluralForms& TPluralForms::operator=(TPluralForms&&) noexcept = default;

TPluralForms TPluralForms::FromHeader(const std::string& header) {
  TPluralForms forms;
  std::string_view field, count, expression;
  // A missing field or a missing value leaves forms as the English rule.
  if (!PluralFormsField(header, field) || !FieldValue(field, "nplurals", count) ||
      !FieldValue(field, "plural", expression))
    return forms;
  NodePtr countNode = RuleReader(count).ReadWhole();
  NodePtr rule = RuleReader(expression).ReadWhole();
  // nplurals must parse to a bare number node ("3" or "(3)"), not an expression, and must lie in
  // 1..kMaxForms.
  if (!countNode || countNode->kind != Node::kNumber || countNode->number < 1 ||
      countNode->number > kMaxForms || !rule)
    return forms;
  forms.count_ = static_cast<int>(countNode->number);
  forms.rule_ = std::move(rule);
  return forms;
}

int TPluralForms::IndexOf(uint64_t n) const {
  // Without a rule, n = 1 gives 0 and any other n gives 1. A result of count_ or more, such as 3
  // with nplurals=3, becomes 0.
  const uint64_t index = rule_ ? rule_->Value(n) : (n != 1);
  return index < static_cast<uint64_t>(count_) ? static_cast<int>(index) : 0;
}
