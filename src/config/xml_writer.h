// Builds a small XML document in memory with a fixed layout: the XML declaration, one
// element per line, two spaces of indentation per level, CR LF line breaks, "/>" for
// elements without content, and text on its element's line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/smart_mem.h"
#include "config/string_stack.h"

// The encoding named in the declaration.
enum TXmlEncoding : uint8_t { xeNone = 0, xeISO88591 = 1, xeUTF16 = 2, xeUTF8 = 3 };

// The writer checks its calling protocol: a broken precondition ("require: ...") or
// postcondition ("ensure: ...") raises EAssertionFailed (platform/contract_checks.h) and writes
// nothing further; running out of memory raises EStreamError. The text is kept as UTF-16
// code units; the names, values and texts given to it are the program's UTF-8 strings.
// Not thread-safe: one thread uses a writer at a time.
class TXMLWriter {
 public:
  // Requires capacity >= 0 ("require: positive capacity."). Pre-allocates `capacity` bytes
  // and writes the declaration and a line break.
  TXMLWriter(int32_t capacity, TXmlEncoding encoding);

  // Opens an element named `name` on a new line, indented by its depth. Requires a valid
  // name ("require: valid tag name (wrong: %s).") and fewer than 256 open elements
  // ("require: stack has room for entries.").
  void StartTag(const std::string& name);
  // Adds name="value" (value escaped) to the element just opened. Requires a valid name, an
  // open element and that nothing has been written inside it yet.
  void AddAttribute(const std::string& name, const std::string& value);
  // Writes escaped character data into the innermost element, on the current line.
  void WriteText(const std::string& text);
  // Closes the innermost element ("require: tag_is_started.").
  void EndTag();

  // The name of the innermost open element ("require: tag_is_started.").
  std::string CurrentTag() const;
  bool HasOpenTag() const { return OpenTags->Count() > 0; }
  // Whether `name` may name a tag or an attribute.
  static bool IsValidName(const std::u16string& name);

  // The whole document, ending in a line break. Requires that no element is open
  // ("require: no tag has been started."). May be called again; it gives the same text.
  std::u16string GetText();
  // GetText in 8-bit characters: UTF-8 on Linux and on Windows alike (not the ANSI code page).
  std::string GetAnsiText();

  const TXmlEncoding Encoding;
  const int32_t Capacity;

 private:
  void NewLine();
  void Indent(int depth);
  void CloseStartTag();
  void WriteRaw(const std::u16string& text);
  void Write(const std::u16string& text);

  bool AtLineStart = true;
  std::unique_ptr<TSmartMemoryStream> Buffer;
  std::unique_ptr<TStringStack> OpenTags;
  bool StartTagClosed = true;
};
