#pragma once
// Settings kept in an XML document instead of a section/key file. Values live in
// elements below the root element, addressed by a section path ("a/b", blanks in a
// step stored as "_") and a key; reads and writes walk exactly the same path. The
// document stays in memory until save(); copies of an object share one document.
//
// Doubles are written in the shortest text that reads back to the same value; older
// fixed-decimal texts read as before.
//
// A saved file is well-formed XML 1.0 in UTF-8 that any reader accepts: texts that are
// no valid UTF-8 are taken as code page 936, and characters XML cannot hold (control
// characters, a CR that would read back as LF) are written in an escaped form that
// load takes back.
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT CXMLFile {
 public:
  CXMLFile();
  // Loads path with the root name "xmlRoot"; a missing file gives a new document.
  explicit CXMLFile(const std::string& path);
  CXMLFile(const CXMLFile&) = default;
  CXMLFile& operator=(const CXMLFile&) = default;
  virtual ~CXMLFile();

  // 0 when a document is already held, 2 when the file was parsed or a new document
  // made, 1 when the file did not parse (the object then holds an empty document).
  int load(const std::string& path, const std::string& root);
  // Writes the document to path (or the stored path when empty) through a temporary
  // file. False without a document, without a root element (a document that failed to
  // parse never overwrites its file) or when the file cannot be written.
  bool save(const std::string& path = std::string());
  // Starts a new, empty document; the file on disk is replaced only by save().
  void clear();
  void DiscardChanges();
  int IsValid() const;
  std::string GetSaveFilePath() const;
  // 0 and the root element, or -1 when there is none.
  int GetRootElem(pugi::xml_node& element) const;

  // 0 found, -1 not found (value and attribute value keep their defaults; when only
  // the attribute is missing, value holds the element's text).
  int GetNodeValue(const std::string& section, const std::string& key, const std::string& def,
                   std::string& value, const std::string& attribute,
                   const std::string& attributeDef, std::string& attributeValue) const;
  // 0 done; -2 no document, no root element or a step that is no element name; -3 the
  // text could not be set. An empty value sets empty text.
  int SetNodeValue(const std::string& section, const std::string& key, const std::string& value,
                   const std::string& attribute = std::string(),
                   const std::string& attributeValue = std::string());

  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& def) const;
  int SetString(const std::string& section, const std::string& key, const std::string& value);
  int GetLong(const std::string& section, const std::string& key, int def) const;
  int SetLong(const std::string& section, const std::string& key, int value);
  std::string GetAttribute(const std::string& section, const std::string& key,
                           const std::string& attribute, const std::string& def) const;
  // Creates the element path when needed; the element's text is left alone.
  int SetAttribute(const std::string& section, const std::string& key, const std::string& attribute,
                   const std::string& value);
  // Removes section/key (or section when key is empty) with everything inside it.
  // 0 removed, -1 not found, -2 no document.
  int DeleteSetting(const std::string& section, const std::string& key);

  // Append the name (text nodes "#text") or the text of every child node of the element
  // at path; 0, or -1 without a document.
  int GetKeys(const std::string& path, std::vector<std::string>& names) const;
  int GetKeysValue(const std::string& path, std::vector<std::string>& texts) const;
  // The first element in document order reached by the path's steps as a chain of
  // parent and child elements, anywhere in the document. 0 found, -1 not found.
  int GetNode(const std::string& path, pugi::xml_node& node) const;
  // Walks steps from start by element names, creating missing elements when asked;
  // an empty handle when a step is missing (and not created) or is no element name.
  static pugi::xml_node FindNode(pugi::xml_node start, const std::vector<std::string>& steps,
                                 bool create);
  // Splits a path at "/" after turning blanks into "_" and dropping one trailing "/".
  static std::vector<std::string> ParseKeys(const std::string& path);
  static std::string GetAttributes(const pugi::xml_node& node, const std::string& attribute);
  // The text of the node and everything inside it.
  static std::string GetNodeValue(const pugi::xml_node& node);

  int GetData(const std::string& section, const std::string& key, const std::string& def,
              std::string& value) const;
  std::string GetData(const std::string& section, const std::string& key,
                      const std::string& def) const;
  int GetData(const std::string& section, const std::string& key, int def, int& value) const;
  int GetData(const std::string& section, const std::string& key, int def) const;
  int GetData(const std::string& section, const std::string& key, double def, double& value) const;
  double GetData(const std::string& section, const std::string& key, double def) const;
  // 1 written, 0 not.
  int SetData(const std::string& section, const std::string& key, const std::string& value);
  int SetData(const std::string& section, const std::string& key, const char* value);
  int SetData(const std::string& section, const std::string& key, int value);
  int SetData(const std::string& section, const std::string& key, double value);

  // A list under key: <key>nCount and <key>Item0 ... Save returns 1 written, 0 not.
  int SaveAllDataToXML(const std::vector<std::string>& list, const std::string& section,
                       const std::string& key);
  void LoadAllDataToXML(std::vector<std::string>& list, const std::string& section,
                        const std::string& key) const;

  std::shared_ptr<pugi::xml_document> m_pDoc;
  std::string m_sFilePath;
  std::string m_sRootName;

 private:
  pugi::xml_node Reach(const std::string& section, const std::string& key, bool create) const;
  int Write(const std::string& section, const std::string& key, const std::string* value,
            const std::string& attribute, const std::string& attributeValue);
};
