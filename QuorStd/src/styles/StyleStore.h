#pragma once
// Storage helpers shared by the text-style and layer records: the "|" line form, one
// read of a settings-file section for a whole list, and an index over the elements
// that hold an XML list, so that lists of many records load in linear time.
#include <pugixml.hpp>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "QuorStd/CXMLFile.h"

namespace quorstd::styles {

// Joins fields with "|"; false when a field holds "|" or a line break, which would
// shift every later field on reading.
bool JoinFields(const std::vector<std::string>& fields, std::string& line);
// Splits at "|", empty fields keeping their places; an empty line gives no fields.
std::vector<std::string> SplitFields(const std::string& line);

std::string IntText(int value);
std::string DoubleText(double value);
int TextToInt(const std::string& text);
double TextToDouble(const std::string& text);

// Where a record's keys are read from or written to.
class KeySource {
 public:
  virtual ~KeySource() = default;
  virtual bool Get(const std::string& key, std::string& text) const = 0;
};
class KeySink {
 public:
  virtual ~KeySink() = default;
  virtual bool Set(const std::string& key, const std::string& text) = 0;
};

// Typed reads that leave the field alone when the key is absent.
void ReadText(const KeySource& src, const std::string& key, std::string& field);
void ReadInt(const KeySource& src, const std::string& key, int& field);
void ReadDouble(const KeySource& src, const std::string& key, double& field);

// Every entry of one section of a settings file, read at once (names without regard
// to letter case, the first of equal names wins, as single reads see them).
class ProfileSection : public KeySource {
 public:
  ProfileSection(const std::string& file, const std::string& section);
  bool Get(const std::string& key, std::string& text) const override;
  std::size_t Size() const { return values_.size(); }

 private:
  std::unordered_map<std::string, std::string> values_;
};

// Keys of one XML document section, each going through CXMLFile.
class XmlKeys : public KeySource, public KeySink {
 public:
  XmlKeys(CXMLFile& xml, const std::string& section) : xml_(xml), section_(section) {}
  bool Get(const std::string& key, std::string& text) const override;
  bool Set(const std::string& key, const std::string& text) override;

 private:
  CXMLFile& xml_;
  std::string section_;
};

// The element that holds the keys section/keyPrefix + "Item<i><field>" of an XML list.
// One pass over its children finds every record's elements (names are parsed, not
// looked up one by one), so a list loads and saves in linear time.
class XmlListIndex {
 public:
  XmlListIndex(CXMLFile& xml, const std::string& section, const std::string& keyPrefix,
               std::vector<std::string> fields, bool create);
  bool Valid() const { return static_cast<bool>(parent_); }
  // Finds the elements of records 0 .. count - 1 (the first of equal names).
  void Index(std::size_t count);

  // The keys of one record, by field name.
  class Record : public KeySource, public KeySink {
   public:
    Record(XmlListIndex& index, std::size_t i) : index_(index), i_(i) {}
    bool Get(const std::string& field, std::string& text) const override;
    bool Set(const std::string& field, const std::string& text) override;

   private:
    XmlListIndex& index_;
    std::size_t i_;
  };

 private:
  pugi::xml_node* Slot(std::size_t i, const std::string& field);

  pugi::xml_node parent_;
  std::string namePrefix_;  // the prefix's part inside the element names, with "Item"
  std::vector<std::string> fields_;
  std::vector<pugi::xml_node> slots_;  // record i, field f at i * fields + f
};

// A source or sink that puts a fixed prefix before every key.
class PrefixedSource : public KeySource {
 public:
  PrefixedSource(const KeySource& src, std::string prefix)
      : src_(src), prefix_(std::move(prefix)) {}
  bool Get(const std::string& key, std::string& text) const override {
    return src_.Get(prefix_ + key, text);
  }

 private:
  const KeySource& src_;
  std::string prefix_;
};
class PrefixedSink : public KeySink {
 public:
  PrefixedSink(KeySink& sink, std::string prefix) : sink_(sink), prefix_(std::move(prefix)) {}
  bool Set(const std::string& key, const std::string& text) override {
    return sink_.Set(prefix_ + key, text);
  }

 private:
  KeySink& sink_;
  std::string prefix_;
};

// Case-insensitive membership in the installation's shape-font or big-font list.
bool HasShapeFont(const std::string& name);
bool HasBigFont(const std::string& name);

}  // namespace quorstd::styles
