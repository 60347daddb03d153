// Script variable tables to and from JSON values and files.
#include <json/reader.h>
#include <json/value.h>

#include <cmath>
#include <memory>
#include <string>

#include "QuorView/J3DFile.h"
#include "QuorView/JsonVar.h"
#include "QuorView/JsonWriter.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {

// Keys and texts inside the program are UTF-8; a file from an older installation may
// still hold code page 936 bytes.
std::string InsideText(const std::string& bytes) { return plat::MultibyteToUtf8(bytes); }

// A whole number within the exact range of a double is written as an integer ("3"), any
// other as the shortest text that reads back to it.
Json::Value NumberValue(double v) {
  constexpr double kExact = 9007199254740992.0;  // 2^53
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) <= kExact && !(v == 0 && std::signbit(v)))
    return Json::Value(static_cast<Json::Int64>(v));
  return Json::Value(v);
}

// A level is a JSON array only when it is a list without gaps: every entry a sequence
// index, numbered 1, 2, 3... (or unnumbered, as read from a JSON array). A level that
// mixes indexes and names, or a list with gaps, becomes an object whose keys are the
// indexes' and names' texts, so no member is lost.
bool IsDenseList(const JsonVarArray& list) {
  int n = 0;
  for (int i = 0; i < list.GetSize(); ++i) {
    const JsonVar& v = list[i];
    if (v.m_nKeyKind == JsonVar::kUnset) continue;
    if (v.m_nKeyKind != JsonVar::kArrayElement) return false;
    ++n;
    if (!v.m_sName.empty() && v.m_sName != std::to_string(n)) return false;
  }
  return true;
}

}  // namespace

int J3DFile::table2JsonValue(JsonVarArray* list, Json::Value& out) {
  if (!list) return 0;
  if (list->GetSize() == 0) return 1;
  const bool array = IsDenseList(*list);
  for (int i = 0; i < list->GetSize(); ++i) {
    JsonVar& var = (*list)[i];
    if (var.m_nKeyKind == JsonVar::kUnset) continue;
    Json::Value v;
    switch (var.m_nType) {
      case JsonVar::kNumber:
        v = NumberValue(var.m_dValue);
        break;
      case JsonVar::kText:
        v = Json::Value(var.m_sValue);
        break;
      case JsonVar::kTable:
        if (var.m_pChildren && var.m_pChildren->GetSize() > 0)
          table2JsonValue(var.m_pChildren.get(), v);
        else
          v = Json::Value(Json::arrayValue);
        break;
      default:
        continue;
    }
    if (array)
      out.append(std::move(v));
    else
      out[var.m_sName == "null" ? std::string() : var.m_sName] = std::move(v);
  }
  return 1;
}

std::string J3DFile::table2JsonValue(JsonVar& var, const std::string& path) {
  Json::Value root;
  if (var.m_pChildren) table2JsonValue(var.m_pChildren.get(), root);
  JsonWriter writer;
  std::string text = writer.write(root);
  if (!plat::WriteFileAtomic(path, text)) {
    plat::Ui().Diagnostic("JSON file not written: " + path);
    return std::string();
  }
  return text;
}

int J3DFile::JsonValue2table(JsonVar& var, const Json::Value& value) {
  switch (value.type()) {
    case Json::nullValue:
      var.m_nType = JsonVar::kText;
      var.m_sValue = "null";
      break;
    case Json::intValue:
      var.m_nType = JsonVar::kNumber;
      var.m_dValue = static_cast<double>(value.asLargestInt());
      break;
    case Json::uintValue:
      var.m_nType = JsonVar::kNumber;
      var.m_dValue = static_cast<double>(value.asLargestUInt());
      break;
    case Json::realValue:
      var.m_nType = JsonVar::kNumber;
      var.m_dValue = value.asDouble();
      break;
    case Json::stringValue: {
      const char* begin = nullptr;
      const char* end = nullptr;
      var.m_nType = JsonVar::kText;
      var.m_sValue = value.getString(&begin, &end) ? InsideText(std::string(begin, end))
                                                   : std::string();
      break;
    }
    case Json::booleanValue:
      var.m_nType = JsonVar::kNumber;
      var.m_dValue = value.asBool() ? 1.0 : 0.0;
      break;
    case Json::arrayValue:
    case Json::objectValue: {
      var.m_nType = JsonVar::kTable;
      const bool isArray = value.type() == Json::arrayValue;
      for (auto it = value.begin(); it != value.end(); ++it) {
        JsonVar child;
        if (isArray) {
          child.m_nKeyKind = JsonVar::kArrayElement;
        } else {
          child.m_nKeyKind = JsonVar::kObjectMember;
          child.m_sName = it.name().empty() ? std::string("null") : InsideText(it.name());
        }
        JsonValue2table(child, *it);
        if (!var.m_pChildren) var.m_pChildren = std::make_unique<JsonVarArray>();
        var.m_pChildren->Add(child);
      }
      break;
    }
  }
  return 1;
}

int J3DFile::JsonValue2table(JsonVar& var, const std::string& path) {
  std::string text;
  if (!plat::ReadWholeFile(path, text)) {
    plat::Ui().Diagnostic("JSON file not read: " + path);
    return 0;
  }
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
    text.erase(0, 3);
  Json::Value root;
  // An empty file stands for the null document, as it always has.
  if (text.find_first_not_of(" \t\r\n") != std::string::npos) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    bool parsed = false;
    try {
      parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception& e) {  // nesting beyond the reader's stack limit
      errors = e.what();
    }
    if (!parsed) {
      plat::Ui().Diagnostic("JSON file not read: " + path + ": " + errors);
      return 0;
    }
  }
  // Converted into a copy so that var changes only as a whole.
  JsonVar result = var;
  JsonValue2table(result, root);
  var = result;
  return 1;
}
