// The host calls of the script, table and loader plug-ins and of the plug-in shell,
// written as those plug-ins write them: the module entry, commands, the document
// manager's reactor, the double-click protocol extension, the placement and table jigs,
// selections moved by matrix, the loaded-application list, queued LISP and the view
// reactor. A call the host lacks fails the build; each group runs and checks answers.
#include <gtest/gtest.h>

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../CadHostTestUtil.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDoubleClickEdit.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcEdJig.h"
#include "cadhost/AcEditorReactor.h"
#include "cadhost/AcGiWorldDraw.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/AcadApplication.h"
#include "cadhost/CadHost.h"
#include "cadhost/HostViews.h"
#include "cadhost/acedads.h"
#include "cadhost/acedhost.h"
#include "platform/Registry.h"

namespace plugincalls {
namespace {

const AcGePoint3d kSite(512345.5, 4012345.25, 0);

AcDbObjectId Append(AcDbEntity* e) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(space->appendAcDbEntity(id, e), Acad::eOk);
  space->close();
  e->close();
  return id;
}

class PluginHost : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk); }
  cadhost::Host host;
};

// The entry of a plug-in module as the plug-ins write it (compiled, not exported: the
// test modules of the host's own tests export theirs).
std::vector<std::string>* g_ran = nullptr;
void QcRunLast() {
  if (g_ran) g_ran->push_back("QC_RUN_LAST");
}
AcRx::AppRetCode PluginEntry(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      acedRegCmds->addCommand("QR_QUORCODE", "QC_RUN_LAST", "QC_RUN_LAST", ACRX_CMD_MODAL, QcRunLast);
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup("QR_QUORCODE");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

using EntryCalls = PluginHost;

TEST_F(EntryCalls, TheEntryRegistersCommandsThatRunAndGoAtUnload) {
  std::vector<std::string> ran;
  g_ran = &ran;
  EXPECT_EQ(PluginEntry(AcRx::kInitAppMsg, nullptr), AcRx::kRetOK);
  host.Input().AddScriptLines({"QC_RUN_LAST"});
  host.RunUntilIdle();
  EXPECT_EQ(ran, std::vector<std::string>{"QC_RUN_LAST"});
  EXPECT_EQ(PluginEntry(AcRx::kUnloadAppMsg, nullptr), AcRx::kRetOK);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd("QC_RUN_LAST"), nullptr);
  g_ran = nullptr;
}

TEST_F(EntryCalls, TheLoaderListsLoadedAppsLoadsAndUnloadsModulesAndQueuesLisp) {
  const std::string module = cadhosttest::kModules + "/HostTestPlugin.arx";
  ASSERT_TRUE(acrxDynamicLinker->loadModule(module.c_str(), false, false));
  AcArray<void*>* apps = acrxLoadedApps();
  ASSERT_NE(apps, nullptr);
  bool listed = false;
  for (void* name : *apps) {
    ACHAR* text = static_cast<ACHAR*>(name);
    listed = listed || strcasecmp(text, "HostTestPlugin.arx") == 0;
    acutDelString(text);
  }
  delete apps;
  EXPECT_TRUE(listed);
  EXPECT_TRUE(acrxDynamicLinker->unloadModule("HostTestPlugin.arx", false));
  apps = acrxLoadedApps();
  for (void* name : *apps) {
    ACHAR* text = static_cast<ACHAR*>(name);
    EXPECT_STRCASENE(text, "HostTestPlugin.arx");
    acutDelString(text);
  }
  delete apps;

  // LISP and .NET loads are queued and refused by name when the host reads them.
  std::string lisp = "(load \"C:\\\\Quorvid\\\\QuorCAD.lsp\")\n";
  ASSERT_EQ(ads_queueexpr(lisp.c_str()), RTNORM);
  EXPECT_EQ(ads_queueexpr(""), RTERROR);
  host.RunUntilIdle();
  ASSERT_EQ(ads_queueexpr("(command \"netload\" \"C:\\\\Quorvid\\\\QuorNet.dll\")"), RTNORM);
  host.RunUntilIdle();
  // A VBA project through the automation object: unloaded first, then loaded.
  IAcadApplication* acad = acedGetAcadApplication();
  EXPECT_TRUE(plat::FAILED(acad->UnloadDVB("C:\\Quorvid\\QuorVba.dvb")));
  EXPECT_TRUE(plat::FAILED(acad->LoadDVB("C:\\Quorvid\\QuorVba.dvb")));
  ASSERT_EQ(host.RefusedLoads().size(), 3u);
  EXPECT_EQ(host.RefusedLoads()[0].rfind("LISP", 0), 0u) << host.RefusedLoads()[0];
  EXPECT_EQ(host.RefusedLoads()[1].rfind(".NET", 0), 0u) << host.RefusedLoads()[1];
  EXPECT_EQ(host.RefusedLoads()[2].rfind("VBA", 0), 0u) << host.RefusedLoads()[2];
  resbuf version;
  ASSERT_EQ(acedGetVar("ACADVER", &version), RTNORM);
  EXPECT_EQ(version.restype, RTSTR);
  acutDelString(version.resval.rstring);
}

// The loader's pass: its commands, its profile switch under the product key, and the
// support path it changes and puts back through the application object.
void LoaderCommand() {}

TEST_F(EntryCalls, TheLoaderReadsItsProfileSwitchAndSwapsTheSupportPathForAPass) {
  acedRegCmds->addCommand("QUORVID", "EA", "EA", ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET, LoaderCommand);
  acedRegCmds->addCommand("QUORVID", "QEA", "QEA", ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET, LoaderCommand);
  ASSERT_NE(acedRegCmds->lookupGlobalCmd("EA"), nullptr);
  EXPECT_TRUE(acedRegCmds->lookupGlobalCmd("EA")->commandFlags() & ACRX_CMD_TRANSPARENT);

  // The switch value the configuration program writes into the current profile.
  const ACHAR* root = acdbHostApplicationServices()->getUserRegistryProductRootKey();
  ASSERT_NE(root, nullptr);
  char key[512];
  std::snprintf(key, sizeof key, "%s\\Profiles", root);
  plat::HKEY hKey = nullptr;
  ASSERT_EQ(plat::RegOpenKeyEx(plat::HKEY_CURRENT_USER, key, 0, plat::KEY_READ, &hKey), plat::ERROR_SUCCESS);
  char profile[256] = {};
  std::uint32_t size = sizeof profile, type = 0;
  ASSERT_EQ(plat::RegQueryValueEx(hKey, nullptr, &type, profile, &size), plat::ERROR_SUCCESS);
  plat::RegCloseKey(hKey);
  EXPECT_EQ(type, plat::REG_SZ);
  char profileKey[1024];
  std::snprintf(profileKey, sizeof profileKey, "%s\\%s", key, profile);
  ASSERT_EQ(plat::RegOpenKeyEx(plat::HKEY_CURRENT_USER, profileKey, 0, plat::KEY_ALL_ACCESS, &hKey),
            plat::ERROR_SUCCESS);
  ASSERT_EQ(plat::RegSetValueEx(hKey, "LoadQuorCAD", plat::REG_SZ, "True", 5), plat::ERROR_SUCCESS);
  char value[64] = {};
  size = sizeof value;
  ASSERT_EQ(plat::RegQueryValueEx(hKey, "LoadQuorCAD", &type, value, &size), plat::ERROR_SUCCESS);
  EXPECT_EQ(strcasecmp(value, "TRUE"), 0);
  plat::RegDeleteValue(hKey, "LoadQuorCAD");
  plat::RegCloseKey(hKey);

  // The support path through the host's automation object, set for the pass and put back.
  plat::IDispatch* disp = acedGetAcadWinApp()->GetIDispatch(true);
  ASSERT_NE(disp, nullptr);
  IAcadApplication* app = nullptr;
  ASSERT_EQ(disp->QueryInterface(IAcadApplication::kIid, reinterpret_cast<void**>(&app)), plat::S_OK);
  IAcadPreferencesFiles* files = app->Preferences()->Files();
  const std::string saved = files->SupportPath();
  files->SetSupportPath("/opt/quorvid/Sys20x64;" + saved);
  EXPECT_EQ(files->SupportPath().rfind("/opt/quorvid/Sys20x64", 0), 0u);
  files->SetSupportPath(saved);
  EXPECT_EQ(files->SupportPath(), saved);
  app->Release();
  disp->Release();

  resbuf filedia;
  ASSERT_EQ(acedGetVar("FILEDIA", &filedia), RTNORM);
  resbuf off;
  off.restype = RTSHORT;
  off.resval.rint = 0;
  EXPECT_EQ(acedSetVar("FILEDIA", &off), RTNORM);
  EXPECT_EQ(acedSetVar("FILEDIA", &filedia), RTNORM);
  acedRegCmds->removeGroup("QUORVID");
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd("QEA"), nullptr);
}

// The loader's document reactor: every drawing made after a load pass hears it.
class LoadDocReactor : public AcApDocManagerReactor {
 public:
  std::vector<AcApDocument*> created;
  void documentCreated(AcApDocument* doc) override { created.push_back(doc); }
};

TEST_F(EntryCalls, TheDocumentManagersReactorHearsEachNewDrawing) {
  LoadDocReactor* reactor = new LoadDocReactor;
  acDocManager->addReactor(reactor);
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  acDocManager->removeReactor(reactor);
  ASSERT_EQ(reactor->created.size(), 1u);
  EXPECT_EQ(reactor->created[0], acDocManager->curDocument());
  delete reactor;
}

// The script plug-in's double-click handler, found by the class's name.
class ScriptDoubleClick : public AcDbDoubleClickEdit {
 public:
  std::vector<std::string> edits;
  void startEdit(AcDbEntity* entity, AcGePoint3d clickPoint) override {
    if (!entity || !entity->isKindOf(AcDbText::desc())) return;
    edits.push_back(AcDbText::cast(entity)->textStringConst());
    (void)clickPoint;
  }
  void finishEdit() override { edits.push_back("finished"); }
};

using EditingCalls = PluginHost;

TEST_F(EditingCalls, ADoubleClickHandlerAttachedByClassNameEditsItsEntities) {
  AcRxClass* handlerClass = AcRxClass::cast(acrxClassDictionary->at("AcDbDoubleClickEdit"));
  ASSERT_NE(handlerClass, nullptr);
  ScriptDoubleClick* handler = new ScriptDoubleClick;
  AcDbText::desc()->addX(handlerClass, handler);
  const AcDbObjectId text = Append(new AcDbText(kSite, "QC", AcDbObjectId::kNull, 2.5));
  const AcDbObjectId line = Append(new AcDbLine(kSite, kSite + AcGeVector3d(1, 0, 0)));
  EXPECT_TRUE(cadhostDoubleClickEdit(text, kSite));
  EXPECT_FALSE(cadhostDoubleClickEdit(line, kSite)) << "lines offer no double-click edit";
  EXPECT_EQ(AcDbText::desc()->queryX(handlerClass), handler);
  AcDbText::desc()->delX(handlerClass);
  EXPECT_EQ(handler->edits, (std::vector<std::string>{"QC", "finished"}));
  delete handler;
  EXPECT_FALSE(cadhostDoubleClickEdit(text, kSite));
}

// The placement jig of a script's point variables: one point per variable, the preview
// drawn through the entity's world draw.
class PointJig : public AcEdJig {
 public:
  explicit PointJig(int count) : m_nLeft(count) { m_pEnt = new AcDbPolyline; }
  ~PointJig() override { delete m_pEnt; }
  int doIt() {
    setDispPrompt("\n指定插入点:");
    while (m_nLeft > 0) {
      const AcEdJig::DragStatus st = drag();
      if (st != AcEdJig::kNormal) return -4;
      m_aPoints.push_back(m_ptCur);
      --m_nLeft;
    }
    return 1;
  }
  AcEdJig::DragStatus sampler() override {
    AcGePoint3d p;
    const AcEdJig::DragStatus st = acquirePoint(p);
    if (st == AcEdJig::kNormal && p.isEqualTo(m_ptCur)) return AcEdJig::kNoChange;
    m_ptCur = p;
    return st;
  }
  bool update() override {
    m_pEnt->reset(false, 0);
    m_pEnt->addVertexAt(0, AcGePoint2d(m_ptCur.x, m_ptCur.y), 0, -1.0, -1.0, 0);
    m_pEnt->addVertexAt(1, AcGePoint2d(m_ptCur.x + 1, m_ptCur.y), 0, -1.0, -1.0, 0);
    return true;
  }
  AcDbEntity* entity() const override { return m_pEnt; }
  std::vector<AcGePoint3d> m_aPoints;

 private:
  AcDbPolyline* m_pEnt;
  AcGePoint3d m_ptCur;
  int m_nLeft;
};

TEST_F(EditingCalls, APlacementJigTakesOnePointPerVariableAndEscCancels) {
  PointJig jig(2);
  host.Input().Move(kSite.x + 1, kSite.y, 0);
  host.Input().Pick(kSite.x + 2, kSite.y + 3, 0);
  host.Input().Pick(kSite.x + 5, kSite.y + 8, 0);
  ASSERT_EQ(jig.doIt(), 1);
  ASSERT_EQ(jig.m_aPoints.size(), 2u);
  cadhosttest::ExpectPoint(jig.m_aPoints[1], kSite + AcGeVector3d(5, 8, 0), "second point");
  PointJig cancelled(1);
  host.Input().Type("\x1b");
  EXPECT_EQ(cancelled.doIt(), -4);
  EXPECT_TRUE(cancelled.m_aPoints.empty());
}

TEST_F(EditingCalls, TheTableJigAsksAShortIntegerAndSelectionsMoveByMatrix) {
  host.Input().AddScriptLines({"3"});
  short rows = 0;
  ASSERT_EQ(acedGetShort("\n请输入表头行列数:<1>", &rows), RTNORM);
  EXPECT_EQ(rows, 3);

  // The table plug-in moves what it drew: a set of the entities, moved by a matrix.
  const AcDbObjectId a = Append(new AcDbLine(kSite, kSite + AcGeVector3d(10, 0, 0)));
  const AcDbObjectId b = Append(new AcDbLine(kSite, kSite + AcGeVector3d(0, 10, 0)));
  ads_name set;
  ASSERT_EQ(acedSSAdd(nullptr, nullptr, set), RTNORM);
  for (AcDbObjectId id : {a, b}) {
    ads_name name;
    ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
    ASSERT_EQ(acedSSAdd(name, set, set), RTNORM);
  }
  AcGeMatrix3d move;
  move.setToTranslation(AcGeVector3d(100, -50, 0));
  {
    AcAxDocLock lock;
    ASSERT_EQ(acedXformSS(set, move.entry), RTNORM);
  }
  acedSSFree(set);
  AcDbLine* pLine = nullptr;
  ASSERT_EQ(acdbOpenObject(pLine, b, AcDb::kForRead), Acad::eOk);
  cadhosttest::ExpectPoint(pLine->endPoint(), kSite + AcGeVector3d(100, -40, 0), "moved end");
  pLine->close();
  EXPECT_NE(acedGetAcadFrame(), nullptr);
  EXPECT_GT(acutPrintf("\n%s", "acdbOpenAcDbEntity wrong"), 0);
}

// The plug-in shell's view reactor: a registered suite function runs once per view
// change, never while an earlier notification is still running.
class AcadViewChanged : public AcEditorReactor {
 public:
  int busy = 0, runs = 0, nested = 0;
  void viewChanged() override {
    if (busy) {
      ++nested;
      return;
    }
    busy = 1;
    ++runs;
    // What the registered function does may change the view again.
    if (runs == 1) cadhost::SetPlanView(kSite.x, kSite.y, 50);
    busy = 0;
  }
};

TEST_F(EditingCalls, TheShellsViewReactorRunsOncePerChangeAndNotWithinItself) {
  AcadViewChanged reactor;
  acedEditor->addReactor(&reactor);
  cadhost::SetPlanView(kSite.x, kSite.y, 100);
  cadhost::SetPlanView(kSite.x + 10, kSite.y, 100);
  acedEditor->removeReactor(&reactor);
  EXPECT_EQ(reactor.runs, 2);
  EXPECT_EQ(reactor.nested, 1) << "the change made inside the first notice";
}

}  // namespace
}  // namespace plugincalls
