/*
 * Carries out the plug-in's commands: a table comes from a pick in the drawing, a workbook or a
 * dialog, goes into an editor window, and is drawn from there. Commands take no arguments, so they
 * meet through shared state: the CQSGlobeInfo object with its editor and picker, and the window
 * registry and parameters of STDGlobeInfo. CmdEdit leaves the picked ids and base point on the
 * editor, and CmdTableEdit uses them later to replace the old entities. Replacements are drawn at
 * the origin, turned to the user system and then moved into place.
 */
#include "shell/SheetCommands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcDragOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorGrid/CTableOffice.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "Quorsheet/CDrawCADTable.h"
#include "Quorsheet/CQSGlobeInfo.h"
#include "Quorsheet/CSheetEditor.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbExtents.h"
#include "platform/Folders.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/acedads.h"
#include "excel/SheetExcel.h"
#include "draw/SheetDb.h"
#include "platform/UiHooks.h"

namespace sheetcmd {

// Passing the text as an argument to "%s" keeps a percent sign in it from being read as a format.
void Print(const std::string& text) { acutPrintf("%s", text.c_str()); }

namespace {

void Box(const char* text) { plat::Ui().MessageBox(text, "Quorsheet", plat::MB_OK | plat::MB_ICONWARNING); }

// Dereferences the object unchecked, so it may be used only between MakeGlobeInfo and
// DropGlobeInfo.
CQSGlobeInfo& G() { return *QSGlobeInfo(); }

// The plug-in's own editor while its window lives.
CSheetEditor* OpenEditor() {
  CSheetEditor* e = G().m_pEditor;
  return e && e->HasWindow() ? e : nullptr;
}

// The editor, made when there is none; null without a window session.
CSheetEditor* EditorForData(bool& fresh) {
  // fresh becomes true only when this call made the editor; an editor that was already open comes
  // back with false and still holds its earlier table and link.
  fresh = false;
  if (CSheetEditor* e = OpenEditor()) return e;
  if (!CSheetEditor::s_factory) return nullptr;
  G().m_pEditor = CSheetEditor::s_factory();
  fresh = G().m_pEditor != nullptr;
  // Registration under the editor's own two keys makes it reachable through WndLookUp, the lookup
  // EditorByKey relies on.
  if (fresh) STDGlobeInfo()->WndSetAt(G().m_pEditor->m_sRegFirst, G().m_pEditor->m_sRegSecond, G().m_pEditor);
  return G().m_pEditor;
}

// Ids still in the drawing.
AcArray<AcDbObjectId> Live(const AcArray<AcDbObjectId>& ids) {
  AcArray<AcDbObjectId> out;
  for (int i = 0; i < ids.length(); ++i)
    if (ids[i].isValid() && !CAcEntOpr::IsErasedEntity(ids[i])) out.append(ids[i]);
  return out;
}

void Move(AcArray<AcDbObjectId> ids, const AcGeVector3d& by) {
  // A move of zero length is skipped, so entities already in place are not transformed.
  if (by.length() > 0) CAcEntOpr::Transform(ids, AcGeMatrix3d::translation(by));
}

// Entities drawn at the origin take the user system's direction before they are dragged
// to a picked point: the drag moves them only.
void TurnWithUcs(AcArray<AcDbObjectId> ids) {
  const AcGeMatrix3d turn = sheetdb::UcsTurn();
  if (!turn.isEqualTo(AcGeMatrix3d::kIdentity)) sheetdb::Carry(ids, turn);
}

// A point the host answered in the user system, in the world: the system's origin counts.
AcGeVector3d UcsPointInWorld(const double (&p)[3]) {
  // The triple is multiplied as a point, not a vector, so the translation takes part: with an
  // unrotated user system at (100, 0, 0), an answer of (5, 5, 0) becomes (105, 5, 0).
  return (sheetdb::UcsToWorld() * AcGePoint3d(p[0], p[1], p[2])).asVector();
}

std::string Lower(std::string s) {
  // The cast matters for path bytes above 127: where char is signed they are negative, and tolower
  // is undefined for such values.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

int PlaceReplacement(const AcArray<AcDbObjectId>& drawn, const AcArray<AcDbObjectId>& old,
                     const AcGePoint3d& oldBase) {
  ads_name set = {0, 0};
  // Two null names make a new empty selection set; the loop then adds to that same set.
  acedSSAdd(nullptr, nullptr, set);
  for (int i = 0; i < drawn.length(); ++i) {
    ads_name e;
    if (acdbGetAdsName(e, drawn[i]) == Acad::eOk) acedSSAdd(e, set, set);
  }
  char prompt[256];
  snprintf(prompt, sizeof prompt, "\n%s<%s>:", kDragAndInput, kDragOldPos);
  double offset[3] = {0, 0, 0}, picked[3] = {0, 0, 0};
  // This must precede the drag, which shows and moves the entities but does not turn them.
  TurnWithUcs(drawn);
  const int rc = CAcDragOpr::SSDraggen(set, prompt, offset, picked, 0);
  // The set is released before the result is examined, so none of the three outcomes leaks it.
  acedSSFree(set);
  if (rc == RTNORM) {
    // The table was drawn at the origin, so the picked point in world coordinates is itself the
    // displacement.
    Move(drawn, UcsPointInWorld(picked));
    return 1;
  }
  if (rc == RTNONE) {
    // Enter takes the old base point as it stands, with no conversion from the user system.
    Move(drawn, oldBase.asVector());
    return 1;
  }
  // Cancelled: the drawing goes back to what it was.
  CAcEntOpr::ClearEntity(drawn);
  // Works only because the caller erased exactly these ids with ClearEntity and has kept the list.
  CAcEntOpr::CancelClearEntity(old);
  return 0;
}

// The link is taken by value, so nothing written to it through the pointer given to ReadSheet
// reaches the caller's link.
int ReadLinked(CLinkExcelInfo link, CTableParam& table) {
  CTableOffice::Application app;
  int created = 0, opened = 0;
  if (!CTableOffice::OpenExcelApp(app, link, &created, &opened)) return 0;
  CTableParam read;
  // The sheet the link names, read by the same rules as an import.
  plat::office::Worksheet sheet;
  plat::office::Workbook linked;
  // Both sides of the path comparison are lowered, so a workbook reported with different letter
  // case still matches.
  const std::string wantPath = Lower(link.m_sPath);
  for (int i = 1; i <= app.GetWorkbooks().Count(); ++i)
    if (Lower(app.GetWorkbooks().Item(i).FullName()) == wantPath) linked = app.GetWorkbooks().Item(i);
  if (linked.IsAttached()) {
    plat::office::Worksheets sheets = linked.GetWorksheets();
    // Sheet numbers start at 1. In a workbook with three sheets, 2 picks the second, while 0 or 4
    // falls back to the active sheet.
    sheet = link.m_nSheet >= 1 && link.m_nSheet <= sheets.Count() ? sheets.Item(link.m_nSheet) : linked.ActiveSheet();
  }
  int rc = 0;
  // An exception is turned into a plain failure here so that the closing of the workbook below
  // still runs.
  try {
    rc = sheet.IsAttached() ? sheetexcel::ReadSheet(sheet, &link, read) : 0;
  } catch (const std::exception&) {
    rc = 0;
  }
  // Only the linked workbook is closed, and the program only when nothing else is open.
  if (opened || created) {
    plat::office::Workbooks books = app.GetWorkbooks();
    const std::string want = Lower(link.m_sPath);
    for (int i = books.Count(); i >= 1; --i) {
      plat::office::Workbook b = books.Item(i);
      if (Lower(b.FullName()) == want) {
        // The argument false closes the workbook without saving changes.
        b.Close(false);
        break;
      }
    }
    if (created && app.GetWorkbooks().Count() == 0) app.Quit();
  }
  // Reading went into a local table, so on failure or an empty range the caller's table is
  // untouched.
  if (rc != 1 || read.m_nRow <= 0 || read.m_nCol <= 0) return 0;
  table = std::move(read);
  return 1;
}

void CmdOpen() {
  // An editor that is already open is only brought up; its table is kept.
  if (CSheetEditor* e = OpenEditor()) {
    e->ShowNormal();
    return;
  }
  bool fresh = false;
  CSheetEditor* e = EditorForData(fresh);
  if (!e) {
    Print(kDialogIsClose);
    return;
  }
  CTableParam t;
  t.m_nRow = 6;
  t.m_nCol = 6;
  // One height and one width stand for all six rows and columns, so ReviseParam has to run after
  // they are set.
  t.m_aRowHeight.push_back(5.0);
  t.m_aColWidth.push_back(15.0);
  t.ReviseParam();
  e->m_TableParam = std::move(t);
  e->m_nOpenMode = 0;
  e->InitDialog();
  e->ShowNormal();
}

void CmdTable() {
  if (!CSheetEditor::s_newTable) {
    Print(kDialogIsClose);
    return;
  }
  CTableParam table;
  int useHeader = 0;
  // Giving up in the dialog returns before an editor is made or an open one is changed.
  if (!CSheetEditor::s_newTable(table, useHeader)) return;
  bool fresh = false;
  CSheetEditor* e = EditorForData(fresh);
  if (!e) return;
  e->m_TableParam = std::move(table);
  e->m_nOpenMode = useHeader;
  // The editor may be a reused one that still holds the link of an earlier table, which must not
  // carry over to a new one.
  e->m_LinkExcelInfo.Reset();
  e->InitDialog();
  e->ShowNormal();
}

void CmdEdit() {
  if (CSheetEditor* e = OpenEditor()) e->Minimize();
  CTableParam table;
  if (!G().m_Picker.PickTable(table)) return;
  bool fresh = false;
  CSheetEditor* e = EditorForData(fresh);
  if (!e) {
    Print(kDialogIsClose);
    return;
  }
  const CPickCADTable& pick = G().m_Picker;
  e->m_LinkExcelInfo = pick.m_linkExcel;
  e->m_bWholeTable = pick.m_bWholeTable;
  e->m_TableParam = std::move(table);
  e->m_nOpenMode = 2;
  // The pick is copied onto the editor because the picker is shared: CmdLink picks with the same
  // object, and its results would otherwise replace these before CmdTableEdit runs.
  e->m_aPickLines = pick.m_aLineIds;
  e->m_aPickTexts = pick.m_aTextIds;
  e->m_aPickImages = pick.m_aImageIds;
  e->m_ptPickBase = pick.m_ptBase;
  e->m_bPickWhole = pick.m_bWholeTable;
  e->InitDialog();
  e->ShowNormal();
}

void CmdTableDraw() {
  // A confirmed table takes precedence over an open editor and is drawn without a workbook link.
  if (G().m_bFunctionTable) {
    // The table a caller's editor confirmed is drawn once.
    G().m_bFunctionTable = 0;
    CLinkExcelInfo none;
    CTableParam table = G().m_FunctionTable;
    CDrawCADTable::DragTable(table, none);
    return;
  }
  if (CSheetEditor* e = OpenEditor()) {
    // Table and link are copied, so drawing cannot alter what the editor holds.
    CTableParam t = e->m_TableParam;
    CLinkExcelInfo link = e->m_LinkExcelInfo;
    CDrawCADTable::DragTable(t, link);
    e->Minimize();
    return;
  }
  Print(kDialogIsClose);
}

void CmdTableEdit() {
  CSheetEditor* e = OpenEditor();
  if (!e) {
    Print(kDialogIsClose);
    return;
  }
  CTableParam table = e->m_TableParam;
  CDrawCADTable drawer;
  drawer.m_link = e->m_LinkExcelInfo;
  drawer.InitLayerAndScale(nullptr);
  // Only the table this editor's table was picked from, and only what of it is still
  // in the drawing, is replaced; without a pick the table is drawn anew.
  const AcArray<AcDbObjectId> lines = Live(e->m_aPickLines), texts = Live(e->m_aPickTexts),
                              images = Live(e->m_aPickImages);
  // The lines decide: if every picked line has since been erased, the table is drawn anew even
  // when some texts or images remain.
  const bool picked = !lines.isEmpty();
  if (picked && e->m_bPickWhole) {
    AcArray<AcDbObjectId> old = lines;
    for (int i = 0; i < texts.length(); ++i) old.append(texts[i]);
    for (int i = 0; i < images.length(); ++i) old.append(images[i]);
    // The old table goes before the new one is drawn, as PlaceReplacement expects; a cancel there
    // restores it from this same list.
    CAcEntOpr::ClearEntity(old);
    AcArray<AcDbObjectId> drawn = drawer.DrawTable(AcGePoint3d(0, 0, 0), table, nullptr, 0, 0);
    if (PlaceReplacement(drawn, old, e->m_ptPickBase)) {
      // The new table is what this editor now stands for.
      e->m_aPickLines = drawn;
      // The returned list covers the whole new table and now sits in m_aPickLines, so the other
      // two lists are emptied to drop ids of erased entities.
      e->m_aPickTexts.removeAll();
      e->m_aPickImages.removeAll();
    }
  } else if (picked && !e->m_bWholeTable) {
    // A partial pick replaces texts and images only. If m_bWholeTable has been set since such a
    // pick, control goes to the last branch and the old entities stay.
    AcArray<AcDbObjectId> old = texts;
    for (int i = 0; i < images.length(); ++i) old.append(images[i]);
    CAcEntOpr::ClearEntity(old);
    AcArray<AcDbObjectId> contents;
    // This overload returns everything drawn and fills contents with the part that is not frame,
    // which lets the loop below erase the new lines.
    AcArray<AcDbObjectId> all = drawer.DrawTable(AcGePoint3d(0, 0, 0), table, contents, nullptr, 0, 0);
    // The lines stay the old ones: only the contents move into the old frame.
    for (int i = 0; i < all.length(); ++i)
      if (!contents.contains(all[i])) CAcEntOpr::ClearEntity(all[i]);
    TurnWithUcs(contents);
    Move(contents, e->m_ptPickBase.asVector());
  } else {
    AcArray<AcDbObjectId> drawn = drawer.DrawTable(AcGePoint3d(0, 0, 0), table, nullptr, 0, 0);
    char prompt[128];
    snprintf(prompt, sizeof prompt, "\n%s:", kDragAndInput);
    AcGePoint3d base(0, 0, 0);
    TurnWithUcs(drawn);
    // Nothing old was erased in this branch, so a drag without a point only has to remove the new
    // drawing.
    if (CAcDragOpr::Draggen(prompt, drawn, base) != RTNORM) CAcEntOpr::ClearEntity(drawn);
  }
  e->Minimize();
}

void CmdExcelExport() {
  CSheetEditor* e = OpenEditor();
  if (!e) {
    Print(kDialogIsClose);
    return;
  }
  // The table is taken from the editor's view, not from m_TableParam.
  CTableParam t = e->TableFromView();
  t.ReviseParam();
  CPickCADTable::WriteExcelFile(t);
}

void CmdExcelImport() {
  // At most one import window; the first import finds none to take down.
  if (STDGlobeInfo()->WndLookUp(CQSGlobeInfo::kImportWindow, "")) {
    // The window is destroyed before its key is removed, since the key is what finds it.
    STDGlobeInfo()->WndDestroy(CQSGlobeInfo::kImportWindow, "");
    STDGlobeInfo()->WndRemoveKey(CQSGlobeInfo::kImportWindow, "");
  }
  if (!CSheetEditor::s_importFactory) {
    Print(kDialogIsClose);
    return;
  }
  CSheetEditor* w = CSheetEditor::s_importFactory();
  if (!w) return;
  // The empty second key is the one CmdExcelImporting looks up to fetch the result.
  STDGlobeInfo()->WndSetAt(CQSGlobeInfo::kImportWindow, "", w);
  w->InitDialog();
  w->ShowNormal();
}

void CmdExcelImporting() {
  auto* importer = dynamic_cast<CSheetEditor*>(STDGlobeInfo()->WndLookUp(CQSGlobeInfo::kImportWindow, ""));
  if (!importer || !importer->HasWindow()) return;
  bool fresh = false;
  CSheetEditor* e = EditorForData(fresh);
  if (!e) return;
  // Table and link are copied out first; the importer is destroyed only at the end, once the
  // editor is showing them.
  e->m_TableParam = importer->m_TableParam;
  e->m_LinkExcelInfo = importer->m_LinkExcelInfo;
  e->m_nOpenMode = 1;
  e->InitDialog();
  e->ShowNormal();
  importer->DestroyWindow();
}

// The picture commands name the editor by its registry key in parameter 0, so a closed
// or foreign editor is found missing instead of being used.
CSheetEditor* EditorByKey() {
  const std::string key = STDGlobeInfo()->GetParameter(0);
  // A key has the form first=|=second. For "CSheet=|=main" the separator is found at 6, giving
  // "CSheet" and, from 9 on, "main". A key without it counts as no editor.
  const size_t sep = key.find("=|=");
  CRegWnd* w = sep == std::string::npos ? nullptr
                                        : STDGlobeInfo()->WndLookUp(key.substr(0, sep), key.substr(sep + 3));
  auto* e = dynamic_cast<CSheetEditor*>(w);
  return e && e->HasWindow() ? e : nullptr;
}

namespace {

// Lower-left corner of the entities' extents; false when none has extents.
bool LowerLeft(const AcArray<AcDbObjectId>& ids, AcGePoint3d& low) {
  bool any = false;
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, ids[i], AcDb::kForRead) != Acad::eOk || !e) continue;
    AcDbExtents ext;
    if (e->getGeomExtents(ext) == Acad::eOk) {
      // The first box sets the start value, later ones lower x and y separately: corners (5, 2)
      // and (3, 4) give (3, 2), which need not belong to either entity.
      if (!any) low = ext.minPoint();
      low.x = std::min(low.x, ext.minPoint().x);
      low.y = std::min(low.y, ext.minPoint().y);
      any = true;
    }
    // An object left open for reading would refuse a later open for writing, such as a move or an
    // erase.
    e->close();
  }
  return any;
}

// Drags copies of what make() draws at the origin until a drag ends without a point; the
// copy made for the placement that did not come is erased.
void PlaceCopies(const std::function<AcArray<AcDbObjectId>()>& make) {
  char prompt[128];
  snprintf(prompt, sizeof prompt, "\n%s:", kDragAndInput);
  for (;;) {
    AcArray<AcDbObjectId> ids = make();
    // An empty result ends the loop; without this a source that cannot be drawn would be tried
    // forever.
    if (ids.isEmpty()) return;
    AcGePoint3d base(0, 0, 0);
    TurnWithUcs(ids);
    if (CAcDragOpr::Draggen(prompt, ids, base) != RTNORM) {
      CAcEntOpr::ClearEntity(ids);
      return;
    }
  }
}

}  // namespace

void CmdImageSelect() {
  CSheetEditor* e = EditorByKey();
  if (!e) {
    Print(kDialogIsClose);
    return;
  }
  // The editor is hidden while the user selects, so each later exit shows it again unless it has
  // gone.
  e->Hide();
  ads_name set = {0, 0};
  if (acedSSGet(nullptr, nullptr, nullptr, nullptr, set) != RTNORM) {
    e->ShowNormal();
    return;
  }
  AcArray<AcDbObjectId> ids;
  CAcOpr::GetIdArray(set, ids);
  acedSSFree(set);
  // The window may have been closed during the selection, so the pointer is used again only after
  // a new lookup.
  if (!EditorByKey()) {
    Print(kDialogIsClose);
    return;
  }
  // The picture is a drawing of its own with the selection's lower-left corner at its
  // origin, kept as the file's bytes; the side drawing and the file go either way.
  AcGePoint3d low;
  AcDbDatabase* side = nullptr;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  std::vector<uint8_t> bytes;
  // The order of the conditions counts: LowerLeft fills low before wblock takes it as the base
  // point, which puts the corner at the new drawing's origin.
  if (!ids.isEmpty() && LowerLeft(ids, low) && db && db->wblock(side, ids, AcGePoint3d(low.x, low.y, 0)) == Acad::eOk &&
      side) {
    // wblock hands over a new database that the caller owns; this frees it on leaving the block.
    std::unique_ptr<AcDbDatabase> owned(side);
    const std::string file = plat::UniqueTempPath("quorsheet-select", ".dxf");
    if (side->saveAs(file.c_str()) == Acad::eOk) {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::remove(file.c_str());
  }
  // A failed export or empty selection leaves the bytes empty, and the cell keeps its present
  // content.
  if (!bytes.empty()) {
    sCellText picture;
    picture.m_nType = 1;
    picture.m_arFile = std::move(bytes);
    picture.m_sImgName = "Quorsheet";
    e->UpdateCellPreviewImage(picture);
  }
  e->ShowNormal();
}

void CmdImageDraw() {
  CSheetEditor* e = EditorByKey();
  if (!e) {
    Print(kDialogIsClose);
    return;
  }
  e->Hide();
  // The cells are held in a local copy, so they outlast an editor closed between two placements.
  const std::vector<sCellText> cells = e->SelectedCells();
  CDrawCADTable drawer;
  drawer.InitLayerAndScale(nullptr);
  for (const sCellText& cell : cells) {
    if (!EditorByKey()) {
      Print(kDialogIsClose);
      return;
    }
    // Type 1 is inserted from its stored file, type 0 is drawn as a table of one cell, and other
    // types are skipped.
    if (cell.m_nType == 1) {
      PlaceCopies([&]() {
        AcArray<AcDbObjectId> ids;
        if (cell.m_arFile.empty()) return ids;
        const std::string file = plat::UniqueTempPath("quorsheet-draw", ".dxf");
        {
          // The inner scope closes the stream, so the bytes are on disk before the block is read
          // from the file.
          std::ofstream out(file, std::ios::binary);
          out.write(reinterpret_cast<const char*>(cell.m_arFile.data()), static_cast<std::streamsize>(cell.m_arFile.size()));
        }
        const AcDbObjectId block = CAcBlockOpr::InsertBlockByDwgFile(
            file, cell.m_sImgName.empty() ? std::string("Quorsheet") : cell.m_sImgName, nullptr, 0);
        std::remove(file.c_str());
        if (block.isNull()) return ids;
        const AcDbObjectId ref = CAcBlockOpr::InsertBlockReference(block, AcGePoint3d::kOrigin, 0, 1, 1, 1);
        if (ref.isNull()) return ids;
        ids.append(ref);
        AcGePoint3d low;
        // Brings the picture's corner to the origin, the base of the drag: a corner at (2, 3) is
        // moved by (-2, -3).
        if (LowerLeft(ids, low)) Move(ids, AcGeVector3d(-low.x, -low.y, 0));
        return ids;
      });
    } else if (cell.m_nType == 0) {
      PlaceCopies([&]() {
        // A text cell needs a table around it to be drawn, here one row of 10 by one column of 30.
        CTableParam one;
        one.m_nRow = 1;
        one.m_nCol = 1;
        one.m_aRowHeight.push_back(10.0);
        one.m_aColWidth.push_back(30.0);
        one.ReviseParam();
        *one.GetItemPtr(0, 0) = cell;
        return drawer.DrawTable(AcGePoint3d(0, 0, 0), one, nullptr, 2, 2);
      });
    }
  }
  if (CSheetEditor* again = EditorByKey()) again->ShowNormal();
  else Print(kDialogIsClose);
}

void CmdLink() {
  CPickCADTable& pick = G().m_Picker;
  CTableParam table;
  if (!pick.PickTable(table)) {
    Box(kNoTable);
    return;
  }
  if (!pick.m_bWholeTable) {
    Box(kPartTable);
    return;
  }
  if (!pick.m_linkExcel.IsLinkExcel()) {
    Box(kNoLink);
    return;
  }
  CTableParam fresh;
  // The workbook is read before anything is erased, so a failed read costs nothing.
  if (!ReadLinked(pick.m_linkExcel, fresh)) return;  // the drawing stays as it was
  AcArray<AcDbObjectId> old = pick.m_aLineIds;
  for (int i = 0; i < pick.m_aTextIds.length(); ++i) old.append(pick.m_aTextIds[i]);
  for (int i = 0; i < pick.m_aImageIds.length(); ++i) old.append(pick.m_aImageIds[i]);
  CAcEntOpr::ClearEntity(old);
  CDrawCADTable drawer;
  drawer.m_link = pick.m_linkExcel;
  drawer.InitLayerAndScale(nullptr);
  AcArray<AcDbObjectId> drawn = drawer.DrawTable(AcGePoint3d(0, 0, 0), fresh, nullptr, 0, 0);
  PlaceReplacement(drawn, old, pick.m_ptBase);
}

void OpenOKTABLEDlgFunction() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  // The cast is unchecked: a caller must put a CTableParam in item 0. Parameter 0 is the command
  // to follow and parameter 1 the window name.
  auto* table = static_cast<CTableParam*>(g->GetFunctionItem(0));
  if (table && QSGlobeInfo()) QSGlobeInfo()->OpenOKTABLEDlg(*table, g->GetParameter(0), g->GetParameter(1), 0);
  // The item is removed whether or not an editor was opened, so it does not stay behind for the
  // next call.
  g->RemoveFunctionItem();
}

namespace {
struct Cmd {
  const char* name;
  void (*fn)();
};
// QS_EXCEL and QS_EXCEL_IMPORT run the same function. A command added here needs no other step to
// be registered and removed.
const Cmd kCommands[] = {
    {"QS_OPEN", CmdOpen},
    {"QS_TABLE", CmdTable},
    {"QS_EDIT", CmdEdit},
    {"QS_EXCEL", CmdExcelImport},
    {"QS_TABLE_DRAW", CmdTableDraw},
    {"QS_TABLE_EDIT", CmdTableEdit},
    {"QS_EXCEL_EXPORT", CmdExcelExport},
    {"QS_EXCEL_IMPORT", CmdExcelImport},
    {"QS_IMAGE_SELECT", CmdImageSelect},
    {"QS_IMAGE_DRAW", CmdImageDraw},
    {"QS_LINK", CmdLink},
    {"QS_EXCEL_IMPORTING", CmdExcelImporting},
};
}  // namespace

void RegisterCommands() {
  for (const Cmd& c : kCommands)
    acedRegCmds->addCommand(CQSGlobeInfo::kCommandGroup, c.name, c.name, 3, c.fn);
}

// Removing by group takes out every command added under kCommandGroup, so the table is not walked
// again.
void RemoveCommands() { acedRegCmds->removeGroup(CQSGlobeInfo::kCommandGroup); }

}  // namespace sheetcmd
