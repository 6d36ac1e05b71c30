// Turns the text of a wildcard mask into its elements.
#include <string>
#include <vector>

#include "engine/Masks.h"
#include "engine/mask_element.h"
#include "engine/utf8_char.h"
#include "i18n/fill_format.h"
#include "i18n/gnugettext.h"

namespace {

std::string InvalidMaskText(const std::string& mask, size_t position) {
  return FillFormat(TranslateText("'%s' is an invalid mask at (%d)"),
                    {mask, std::to_string(position)});
}

class TMaskCompiler {
 public:
  explicit TMaskCompiler(const std::string& mask)
      : mask_(mask),
        text_(reinterpret_cast<const uint8_t*>(mask.data())),
        size_(mask.size()) {}

  std::vector<TMaskElement> Compile() {
    size_t i = 0;
    while (i < size_) i = CompileAt(i);
    TMaskElement end;  // the end-of-name mark: a literal 0
    Write(end, size_ + 1);
    return std::move(elements_);
  }

 private:
  // Compiles what begins at index `i`; returns the index after it.
  size_t CompileAt(size_t i) {
    const uint8_t c = text_[i];
    if (c == '*') {
      starPending_ = true;
      return i + 1;
    }
    if (c == '?') {
      if (!starPending_) Write(AnyElement(), i + 1);
      return i + 1;
    }
    if (c == '[') return CompileSet(i);
    const size_t length = Utf8CharLength(text_ + i, text_ + size_);
    TMaskElement element;
    if (length == 1) {
      element.Literal = kAsciiUpper[c];
    } else {
      element.Kind = mkMultiByte;
      element.Length = static_cast<uint8_t>(length);
      for (size_t k = 0; k < length; ++k) element.Bytes[k] = text_[i + k];
    }
    Write(element, i + length);
    return i + length;
  }

  static TMaskElement AnyElement() {
    TMaskElement any;
    any.Kind = mkAny;
    return any;
  }

  // Compiles the set whose "[" is at index `open`; returns the index after its "]".
  size_t CompileSet(size_t open) {
    TMaskElement set;
    set.Kind = mkSet;
    size_t i = open + 1;
    if (i < size_ && text_[i] == '!') {
      set.Negate = true;
      ++i;
    }
    int lastMember = -1;
    while (i < size_ && text_[i] != ']') {
      const size_t length = Utf8CharLength(text_ + i, text_ + size_);
      if (length > 1) {  // multi-byte characters are never members
        i += length;
      } else if (text_[i] == '-') {
        i = AddRange(set, lastMember, i);
      } else {
        lastMember = kAsciiUpper[text_[i]];
        set.Members.set(lastMember);
        ++i;
      }
    }
    if (i >= size_) Fail(size_ + 1);
    if (set.Members.none()) Fail(i + 1);
    Write(set, i + 1);
    return i + 1;
  }

  // Adds the range of the "-" at index `dash`; returns the index after its upper bound.
  size_t AddRange(TMaskElement& set, int lastMember, size_t dash) {
    if (lastMember < 0) Fail(dash + 1);
    const size_t bound = dash + 1;
    if (bound >= size_) Fail(size_ + 1);
    for (int b = lastMember; b <= kAsciiUpper[text_[bound]]; ++b) set.Members.set(b);
    return bound + Utf8CharLength(text_ + bound, text_ + size_);
  }

  // Appends `element`, marked when a "*" is pending; `position` (1-based) is where the error
  // lies should it be one element after a "*" too many.
  void Write(TMaskElement element, size_t position) {
    element.AfterStar = starPending_;
    starPending_ = false;
    if (element.AfterStar && ++stars_ > TMask::kMaxStars) Fail(position);
    elements_.push_back(element);
  }

  [[noreturn]] void Fail(size_t position) const {
    throw EMaskException(InvalidMaskText(mask_, position));
  }

  const std::string& mask_;
  const uint8_t* text_;
  size_t size_;
  bool starPending_ = false;
  int stars_ = 0;
  std::vector<TMaskElement> elements_;
};

}  // namespace

std::vector<TMaskElement> CompileMask(const std::string& mask) {
  return TMaskCompiler(mask).Compile();
}
