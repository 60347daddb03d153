/*
 * Turns sheets described in C++ into an .xlsx file. MakeWorkbook spells them out as JSON with the
 * help of JsonText, then RunPython runs the embedded script, which takes the target path as its
 * first argument and the JSON as its second and writes the zip parts itself with Python's standard
 * library. The keys written here and the keys the script reads must stay the same, so a new field
 * of a cell has to be added on both sides.
 */
#pragma once
// Small .xlsx fixtures written as another program saves them: each formula with the
// result it had when saved (its cached value), or none, as openpyxl leaves formulas.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "QuorPython.h"

namespace quortest {

// The three fields after ref together choose how the cell is stored. ("B2", "5", "A1+1") becomes
// the formula A1+1 with the cached result 5; with an empty value the result element is left out
// altogether.
struct FixtureCell {
  FixtureCell(std::string r, std::string v, std::string f = std::string(), bool t = false)
      : ref(std::move(r)), value(std::move(v)), formula(std::move(f)), text(t) {}
  std::string ref;      // "B2"
  // A number goes into the XML unescaped, while texts and formulas are escaped by the script.
  std::string value;    // a number's text; empty: no value (a formula without a cached result)
  std::string formula;  // without "="; empty for a plain value
  // With a formula the text is stored as the formula's cached string result instead of an inline
  // string.
  bool text = false;    // value is a text (an inline string)
};
struct FixtureSheet {
  std::string name;
  // The script sorts the rows by number but writes the cells of one row in list order, so B2
  // belongs before C2. It finds the row by removing capital letters from ref: "B2" gives 2, while
  // "b2" makes int() raise.
  std::vector<FixtureCell> cells;  // in row order
};

inline std::string JsonText(const std::string& s) {
  std::string out = "\"";
  // Read as unsigned char so that bytes from 0x80 up are not negative: they would pass the test
  // for control characters below, and UTF-8 text would be broken up.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
      continue;
    }
    out += static_cast<char>(c);
  }
  return out + "\"";
}

// Writes the workbook; false with Python's output in out when it could not.
inline bool MakeWorkbook(const std::string& path, const std::vector<FixtureSheet>& sheets, std::string& out) {
  // A raw string with its own delimiter, because the script itself is full of quotes and closing
  // brackets.
  static const char* const kMake = R"PY(
import sys, json, re, zipfile
from xml.sax.saxutils import escape, quoteattr
spec = json.loads(sys.argv[2])
ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
ws = 'application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml'
z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)
n = len(spec)
z.writestr('[Content_Types].xml', '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
  '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
  '<Default Extension="xml" ContentType="application/xml"/>'
  '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
  + ''.join('<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="%s"/>' % (i + 1, ws) for i in range(n)) + '</Types>')
z.writestr('_rels/.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
  '<Relationship Id="rId1" Type="' + rel + 'officeDocument" Target="xl/workbook.xml"/></Relationships>')
z.writestr('xl/workbook.xml', '<workbook ' + ns + '><sheets>' + ''.join(
  '<sheet name=%s sheetId="%d" r:id="rId%d"/>' % (quoteattr(s['name']), i + 1, i + 1) for i, s in enumerate(spec))
  + '</sheets></workbook>')
z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
  + ''.join('<Relationship Id="rId%d" Type="%sworksheet" Target="worksheets/sheet%d.xml"/>' % (i + 1, rel, i + 1)
            for i in range(n)) + '</Relationships>')
for i, sheet in enumerate(spec):
    rows = {}
    for c in sheet['cells']:
        rows.setdefault(int(re.sub('[A-Z]+', '', c['ref'])), []).append(c)
    x = ''
    for r in sorted(rows):
        x += '<row r="%d">' % r
        for c in rows[r]:
            f = '<f>%s</f>' % escape(c['formula']) if c['formula'] else ''
            if c['text'] and c['formula']:
                x += '<c r="%s" t="str">%s<v>%s</v></c>' % (c['ref'], f, escape(c['value']))
            elif c['text']:
                x += '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (c['ref'], escape(c['value']))
            else:
                x += '<c r="%s">%s%s</c>' % (c['ref'], f, '<v>%s</v>' % c['value'] if c['value'] != '' else '')
        x += '</row>'
    z.writestr('xl/worksheets/sheet%d.xml' % (i + 1), '<worksheet ' + ns + '><sheetData>' + x + '</sheetData></worksheet>')
z.close()
)PY";
  std::string spec = "[";
  for (const FixtureSheet& s : sheets) {
    // Only the opening bracket is there before the first sheet, so a size above 1 means a sheet
    // came before and needs a comma.
    if (spec.size() > 1) spec += ",";
    spec += "{\"name\":" + JsonText(s.name) + ",\"cells\":[";
    for (size_t i = 0; i < s.cells.size(); ++i) {
      const FixtureCell& c = s.cells[i];
      // The std::string in the middle makes this a concatenation; two plain literals cannot be
      // added.
      spec += (i ? "," : "") + std::string("{\"ref\":") + JsonText(c.ref) + ",\"value\":" + JsonText(c.value) +
              ",\"formula\":" + JsonText(c.formula) + ",\"text\":" + (c.text ? "true" : "false") + "}";
    }
    spec += "]}";
  }
  spec += "]";
  return RunPython(kMake, {path, spec}, out) == 0;
}

}  // namespace quortest
