// Scans a document written to a fixture file and renders its parts as one line, so that
// tables of documents can state the parts they expect.
#pragma once

#include <string>

#include "config/LibXmlParser.h"
#include "support/sandbox.h"

namespace sweepline::test {

inline std::string WriteDocument(const std::string& text, const std::string& name = "doc.xml") {
  const std::string path = MakeFixtureDir("xml") + "/" + name;
  WriteFile(path, text);
  return path;
}

// "start:a{x=1}", "text:t", "end:a", "empty:e", "decl{...}", "pi:name|text{...}",
// "comment", "doctype", "cdata:t".
inline std::string RenderPart(const TXmlParser& scanner) {
  static const char* const kKinds[] = {"none", "decl", "comment", "pi", "doctype",
                                       "start", "empty", "end", "text", "cdata"};
  std::string out = kKinds[scanner.PartKind()];
  switch (scanner.PartKind()) {
    case xkStartTag:
    case xkEmptyTag:
    case xkEndTag: out += ":" + scanner.PartName(); break;
    case xkInstruction: out += ":" + scanner.PartName() + "|" + scanner.PartText(); break;
    case xkText:
    case xkCData: out += ":" + scanner.PartText(); break;
    default: break;
  }
  const TAttrList& attrs = scanner.PartAttributes();
  const bool hasAttributes = scanner.PartKind() == xkStartTag || scanner.PartKind() == xkEmptyTag ||
                             scanner.PartKind() == xkDeclaration ||
                             scanner.PartKind() == xkInstruction;
  if (hasAttributes && attrs.Count() > 0) {
    out += "{";
    for (int i = 0; i < attrs.Count(); ++i)
      out += (i ? "," : "") + attrs.NameAt(i) + "=" + attrs.ValueAt(i);
    out += "}";
  }
  return out;
}

// Every part of the scan, joined by " | "; at most `limit` parts.
inline std::string RenderParts(TXmlParser& scanner, int limit = 1000) {
  std::string out;
  for (int n = 0; n < limit && scanner.Next(); ++n) out += (out.empty() ? "" : " | ") + RenderPart(scanner);
  return out;
}

inline std::string ScanDocument(const std::string& text) {
  TXmlParser scanner;
  if (!scanner.OpenFile(WriteDocument(text))) return "(not opened)";
  return RenderParts(scanner);
}

}  // namespace sweepline::test
