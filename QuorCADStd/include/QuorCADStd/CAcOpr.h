#pragma once
// Small services of the drawing operations that the other operation classes share.
#include <string>
#include <vector>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbObject.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/adsdef.h"

class AcApDocument;
class CWnd;

class QUORCADSTD_EXPORT CAcOpr {
 public:
  CAcOpr() = default;
  virtual ~CAcOpr();

  // The owner all the objects share; null for an empty list, an object that does not
  // open, or owners that differ.
  static AcDbObjectId GetObjectOwnerId(AcArray<AcDbObjectId> ids);
  // The database open mode of a share flag (0x10, 0x20, 0x40).
  static AcDbDatabase::OpenMode DbOpenMode(int share);
  // "*Paper_Space" while a layout's paper space is the current viewport, else "*Model_Space".
  static std::string GetCurSpace(AcDbDatabase* db);
  // Copies the source's extended data (all applications) onto the target, registering the
  // applications in the target's drawing first. 0 for a null object, else 1.
  static int CopyXData(AcDbObject* source, AcDbObject* target);
  // The drawing file's database: the open document's own when the host has the file open
  // (fromDocument 1, made current when activate is non-zero), else a side database the
  // caller deletes (fromDocument 0). 0 with a null database when it cannot be read.
  static int ReadFileDwg(AcDbDatabase*& db, int& fromDocument, std::string file, int activate);

  // ---- documents and selection sets ----
  // The file of the drawing document that holds the database; "" for a side database.
  static std::string GetDocFilename(AcDbDatabase* db);
  // The members' ids in set order; 1 when there is any.
  static int GetIdArray(ads_name set, AcArray<AcDbObjectId>& ids);

  // ---- open drawings, side databases and drawing files ----
  // File names are matched as canonical paths ("\\" read as "/", "." and ".." and links
  // resolved), with case, as the file system tells files apart.
  static bool SamePath(const std::string& a, const std::string& b);
  // The document of the database (null: the working one); null for a side database.
  static AcApDocument* GetDoc(AcDbDatabase* db);
  // "" : the current document; else the first whose file is that path or, with
  // shortName non-zero, whose file name with extension is the name.
  static AcApDocument* GetDoc(const char* name, int shortName);
  static int ActiveDoc(AcDbDatabase* db);
  static int ActiveDoc(std::string name);
  static int IsValidDoc(AcApDocument* doc);
  // 1 when the path is open as a document: db is its database, made current and
  // activated when asked; 0 leaves db untouched.
  static int IsOpenFile(AcDbDatabase*& db, std::string path, int activate);
  static int IsOpenFile(std::string path, int activate);
  static int IsCurDoc(std::string path);
  // The frame around the document's first view; null without one.
  static CWnd* GetDocumentFirstView(AcApDocument* doc);
  static std::string GetCurDwgName();
  static std::string GetDwgName(AcDbDatabase* db);
  static int GetDocFilename(std::vector<std::string>& names);
  static std::string GetAutoCADVersion();
  // A new default drawing without document in db (the old one deleted), when a drawing
  // is current; 0 leaves db untouched.
  static int CreateDatabase(AcDbDatabase*& db);
  static void DeleteDatabase(AcDbDatabase*& db);
  // Writes a new default drawing to the path; 0 when the file exists, no drawing is
  // current or the host could not write it (the host's reason on the command line).
  static int CreateDwg(std::string path);
  // 1 when every path was written.
  static int CreateDwg(std::vector<std::string>& paths);
  // Opens the drawing in the editor (or makes the open one current); 0 with a message
  // when the host could not.
  static int OpenDwg(std::string path);
  static int OpenDwg(std::vector<std::string>& paths, int backwards);
  // Runs in the application context; data points at an OpenRequest.
  struct OpenRequest {
    const char* path = nullptr;  // first, so the data also points at the path's text
    int result = 0;
  };
  static void openDocHelper(void* data);
  static AcApDocument* OpenOrCreateDwg(std::string path);
  // Through the automation model; 0 when the host could not open or make the drawing.
  static int OpenDoc(std::string path, int activate, const std::string& password);
  static int NewDoc(int activate, std::string templateFile);
  // Writes the database to the path: flag 1 the 2000 format, else the format of the
  // host setting "DefaultFormatForSave"; 1 written, 0 (with the host's reason) not.
  static int SaveDatabase(AcDbDatabase* db, std::string path, int flag);
  static int SaveDatabase(int flag);
  // Saves the open drawings of the list (an untitled one under the listed path); 1 when
  // every one that is open was saved.
  static int SaveDatabase(std::vector<std::string>& paths);
  static int SaveDoc(AcApDocument* doc, std::string path);
  static int CloseDoc(AcApDocument* doc, int save);
  static int CloseDoc(std::string name, int save);
  // Sends the close message to the frame of the drawing's first view.
  static int CloseDwg(std::string name);
  static int CloseAllDoc();
  static Acad::ErrorStatus MakeThumbnail(AcDbDatabase* db);
  static void* GetArxModuleHandle(const char* name);
  static int findStandardAcadFile(const char* name, std::string& path);
};
