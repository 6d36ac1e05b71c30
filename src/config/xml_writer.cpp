/*
 * Builds an XML document as UTF-16 text in a memory buffer. The constructor writes the
 * declaration; callers then open tags, add attributes, write text and close tags in nesting order.
 * OpenTags holds the names of the open elements, and StartTagClosed records whether the latest
 * start tag still lacks its ">", so attributes can be added until text or a child follows.
 * AtLineStart drives the layout: each start tag begins on its own line, indented two spaces per
 * level, and each end tag is followed by CRLF. Names are checked against a small name grammar,
 * text and attribute values are escaped, and GetText returns the buffer once every tag is closed.
 */
#include "config/xml_writer.h"

#include <cstdio>
#include <vector>

#include "config/text_encoding.h"
#include "platform/contract_checks.h"

namespace {

const char16_t* EncodingName(TXmlEncoding encoding) {
  switch (encoding) {
    case xeISO88591: return u"ISO-8859-1";
    case xeUTF16: return u"UTF-16";
    case xeUTF8: return u"UTF-8";
    // xeNone has no name, so the declaration then omits the encoding attribute.
    case xeNone: break;
  }
  return nullptr;
}

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Characters above 0xFF are accepted, while Latin-1 letters from 0x80 to 0xFF are not.
bool IsNameStart(char16_t c) { return c == u':' || c == u'_' || IsAsciiLetter(c) || c > 0xFF; }

bool IsNameChar(char16_t c) {
  return IsNameStart(c) || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') || c == 0xB7;
}

// `text` with "&" and "<" (and in attribute values the double quote) replaced by entities.
std::u16string Escape(const std::u16string& text, bool inAttribute) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    // Values are always written in double quotes, so a single quote needs no escaping.
    if (c == u'&') {
      out += u"&amp;";
    } else if (c == u'<') {
      out += u"&lt;";
    } else if (c == u'"' && inAttribute) {
      out += u"&quot;";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Describe(const char* format, const std::string& name) {
  // Sized for the format, the name and the NUL; replacing "%s" with the name only shrinks that
  // total, so the text fits.
  std::vector<char> text(std::char_traits<char>::length(format) + name.size() + 1);
  std::snprintf(text.data(), text.size(), format, name.c_str());
  return text.data();
}

}  // namespace

TXMLWriter::TXMLWriter(int32_t capacity, TXmlEncoding encoding)
    : Encoding(encoding), Capacity(capacity) {
  QK_CHECK(capacity >= 0, "require: positive capacity.");
  OpenTags = std::make_unique<TStringStack>();
  Buffer = std::make_unique<TSmartMemoryStream>();
  Buffer->SetCapacity(capacity);
  std::u16string declaration = u"<?xml version=\"1.0\"";
  if (const char16_t* name = EncodingName(encoding))
    declaration += std::u16string(u" encoding=\"") + name + u"\"";
  Write(declaration + u"?>");
  NewLine();
}

void TXMLWriter::StartTag(const std::string& name) {
  const std::u16string wide = Utf8ToUtf16(name);
  QK_CHECK(IsValidName(wide), Describe("require: valid tag name (wrong: %s).", name));
  OpenTags->Push(wide);
  // A parent's pending ">" is written first, since a child gives the parent content.
  CloseStartTag();
  if (!AtLineStart) NewLine();
  // Two spaces per enclosing level: the third nested tag starts after four spaces.
  Indent(OpenTags->Count() - 1);
  Write(u"<" + wide);
  StartTagClosed = false;
}

void TXMLWriter::AddAttribute(const std::string& name, const std::string& value) {
  const std::u16string wide = Utf8ToUtf16(name);
  QK_CHECK(IsValidName(wide), Describe("require: valid attribute name (wrong: %s).", name));
  QK_CHECK(HasOpenTag(), "require: there should be a tag to set attributes.");
  // Attributes fit only while the start tag still lacks its ">", that is before any text or child.
  QK_CHECK(!StartTagClosed, "require: start tag's closing > not already written.");
  Write(u" " + wide + u"=\"" + Escape(Utf8ToUtf16(value), true) + u"\"");
}

void TXMLWriter::WriteText(const std::string& text) { WriteRaw(Escape(Utf8ToUtf16(text), false)); }

void TXMLWriter::EndTag() {
  QK_CHECK(HasOpenTag(), "require: tag_is_started.");
  const std::u16string name = OpenTags->Top();
  OpenTags->Pop();
  // An element with content gets a full end tag, indented only when the content ended a line, as
  // after child elements, so <a>text</a> stays on one line; an empty element is closed as <a/>.
  if (StartTagClosed) {
    if (AtLineStart) Indent(OpenTags->Count());
    Write(u"</" + name + u">");
  } else {
    Write(u"/>");
    StartTagClosed = true;
  }
  QK_CHECK(StartTagClosed, "ensure: start tag ends with >.");
  NewLine();
}

std::string TXMLWriter::CurrentTag() const {
  QK_CHECK(HasOpenTag(), "require: tag_is_started.");
  return Utf16ToUtf8(OpenTags->Top());
}

bool TXMLWriter::IsValidName(const std::u16string& name) {
  if (name.empty() || !IsNameStart(name[0])) return false;
  for (size_t i = 1; i < name.size(); ++i)
    if (!IsNameChar(name[i])) return false;
  return true;
}

std::u16string TXMLWriter::GetText() {
  // Every started tag must be ended; a final CRLF is added when the last line is still open.
  QK_CHECK(!HasOpenTag(), "require: no tag has been started.");
  if (!AtLineStart) NewLine();
  return Buffer->Text();
}

std::string TXMLWriter::GetAnsiText() { return Utf16ToUtf8(GetText()); }

void TXMLWriter::NewLine() {
  Write(u"\r\n");
  AtLineStart = true;
}

void TXMLWriter::Indent(int depth) {
  Write(std::u16string(2 * static_cast<size_t>(depth), u' '));
  AtLineStart = false;
}

void TXMLWriter::CloseStartTag() {
  if (!StartTagClosed) Write(u">");
  StartTagClosed = true;
  QK_CHECK(StartTagClosed, "ensure: start tag ends with >.");
}

void TXMLWriter::WriteRaw(const std::u16string& text) {
  CloseStartTag();
  Write(text);
  // Empty text still closes the start tag but leaves AtLineStart as it was.
  if (!text.empty()) AtLineStart = false;
}

void TXMLWriter::Write(const std::u16string& text) { Buffer->WriteWideString(text); }
