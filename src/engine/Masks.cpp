#include "engine/Masks.h"

#include <cstring>

#include "engine/mask_element.h"
#include "engine/utf8_char.h"
#include "platform/contract_checks.h"

namespace {

// The bytes that `element` takes at `p` (before `end`), or 0 when it does not match there.
// Not for the end mark.
inline size_t MatchLength(const TMaskElement& element, const uint8_t* p, const uint8_t* end) {
  switch (element.Kind) {
    case mkLiteral:
      if (kAsciiUpper[*p] != element.Literal) return 0;
      // An ASCII byte is always a character of its own; any other must not begin a longer one.
      return element.Literal < 0x80 || Utf8CharLength(p, end) == 1 ? 1 : 0;
    case mkAny:
      return Utf8CharLength(p, end);
    case mkSet: {
      const size_t length = Utf8CharLength(p, end);
      const bool member = length == 1 && element.Members[kAsciiUpper[*p]];
      return member != element.Negate ? length : 0;
    }
    case mkMultiByte:
      return static_cast<size_t>(end - p) >= element.Length &&
                     std::memcmp(p, element.Bytes.data(), element.Length) == 0
                 ? element.Length
                 : 0;
  }
  return 0;
}

// The first character at or after `p` where `element` matches, with the bytes it takes in
// `length`; `end` (length 0) when there is none.
const uint8_t* FindFirst(const TMaskElement& element, const uint8_t* p, const uint8_t* end,
                         size_t& length) {
  if (element.Kind == mkLiteral && element.Literal < 0x80) {
    // An ASCII byte never lies inside a multi-byte character, so a byte scan finds the same.
    const bool letter = element.Literal >= 'A' && element.Literal <= 'Z';
    if (letter) {
      while (p < end && kAsciiUpper[*p] != element.Literal) ++p;
    } else {
      const void* found = std::memchr(p, element.Literal, static_cast<size_t>(end - p));
      p = found ? static_cast<const uint8_t*>(found) : end;
    }
    length = p < end ? 1 : 0;
    return p;
  }
  for (; p < end; p += Utf8CharLength(p, end)) {
    length = MatchLength(element, p, end);
    if (length > 0) return p;
  }
  length = 0;
  return end;
}

// The fewest bytes a name that `elements` match can have.
size_t MinimumLength(const std::vector<TMaskElement>& elements) {
  size_t length = 0;
  for (size_t i = 0; i + 1 < elements.size(); ++i)  // the end mark takes nothing
    length += elements[i].Kind == mkMultiByte ? elements[i].Length : 1;
  return length;
}

// The ASCII byte (upper-cased) every name that `elements` match begins with, or -1.
int FixedBeginning(const std::vector<TMaskElement>& elements) {
  const TMaskElement& first = elements.front();
  const bool literal = elements.size() > 1 && !first.AfterStar && first.Kind == mkLiteral;
  return literal && first.Literal < 0x80 ? first.Literal : -1;
}

// The bytes every name that `elements` match ends with: those of the fixed-width elements
// after the last "*", which sit at fixed places before the end.
std::string FixedEnding(const std::vector<TMaskElement>& elements) {
  std::string ending;
  if (elements.back().AfterStar) return ending;
  for (size_t i = elements.size() - 1; i-- > 0;) {
    const TMaskElement& element = elements[i];
    if (element.Kind == mkLiteral)
      ending.insert(ending.begin(), static_cast<char>(element.Literal));
    else if (element.Kind == mkMultiByte)
      ending.insert(0, reinterpret_cast<const char*>(element.Bytes.data()), element.Length);
    else
      break;
    if (element.AfterStar) break;
  }
  return ending;
}

// The ASCII bytes of the literal elements of `elements`, which every name they match holds.
TMask::AsciiBits RequiredAscii(const std::vector<TMaskElement>& elements) {
  TMask::AsciiBits bits{};
  for (size_t i = 0; i + 1 < elements.size(); ++i)  // not the end mark
    if (elements[i].Kind == mkLiteral && elements[i].Literal < 0x80)
      bits[elements[i].Literal / 64] |= uint64_t{1} << (elements[i].Literal % 64);
  return bits;
}

}  // namespace

TMask::TMask(const std::string& mask)
    : elements_(CompileMask(mask)),
      head_(FixedBeginning(elements_)),
      tail_(FixedEnding(elements_)),
      minLength_(MinimumLength(elements_)),
      required_(RequiredAscii(elements_)) {}

TMask::~TMask() = default;

bool TMask::EndsWithTail(const uint8_t* begin, const uint8_t* end) const {
  if (static_cast<size_t>(end - begin) < tail_.size()) return false;
  const auto* tail = reinterpret_cast<const uint8_t*>(tail_.data());
  for (size_t i = tail_.size(); i-- > 0;)
    if (kAsciiUpper[*--end] != tail[i]) return false;
  return true;
}

bool TMask::IsMatch(std::string_view name) const {
  const auto* begin = reinterpret_cast<const uint8_t*>(name.data());
  const uint8_t* const end = begin + name.size();
  return name.size() >= minLength_ && (head_ < 0 || kAsciiUpper[*begin] == head_) &&
         EndsWithTail(begin, end) && MatchElements(begin, end);
}

// Keeps one resume point only: that of the latest element after a "*". Should the rest fail
// from there, moving an earlier "*" further right cannot help, because the latest "*" could
// already take any longer run; so this answers as full backtracking would, in at most
// name length x mask length steps.
bool TMask::MatchElements(const uint8_t* p, const uint8_t* const end) const {
  const TMaskElement* element = elements_.data();
  const TMaskElement* const endMark = element + elements_.size() - 1;
  const TMaskElement* resumeElement = nullptr;
  const uint8_t* resumeAt = nullptr;
  for (;;) {
    if (element == endMark) {
      if (element->AfterStar || p == end) return true;
    } else {
      size_t length = 0;
      if (element->AfterStar) {
        p = FindFirst(*element, p, end, length);
        if (length == 0) return false;  // nor further right, whatever came before
        resumeElement = element;
        resumeAt = p + length;
      } else if (p < end) {
        length = MatchLength(*element, p, end);
      }
      if (length > 0) {
        p += length;
        ++element;
        continue;
      }
    }
    if (resumeElement == nullptr) return false;
    element = resumeElement;
    p = resumeAt;
  }
}

void BuildMasks(TQKArrayMasks& masks, const TStringList& strings) {
  QK_ASSERT(masks.empty());
  masks.resize(strings.size());
  for (size_t i = 0; i < strings.size(); ++i) masks[i] = std::make_unique<TMask>(strings[i]);
}

void FreeMasks(TQKArrayMasks& masks) {
  for (auto& mask : masks) mask.reset();
  masks.clear();
}

bool MatchesAny(const TQKArrayMasks& masks, std::string_view name) {
  for (const auto& mask : masks) {
    QK_ASSERT(mask != nullptr);
    if (mask->IsMatch(name)) return true;
  }
  return false;
}
