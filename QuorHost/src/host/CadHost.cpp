#include "cadhost/CadHost.h"
#include "cadhost/HostDocumentViews.h"
#include "cadhost/HostTimers.h"
#include "QuorStd/CSTDGlobeInfo.h"

#include <cmath>
#include <exception>
#include <memory>
#include <utility>

#include "cadhost/AcDbEntity.h"
#include "cadhost/AcEditorReactor.h"
#include "cadhost/GraphicsModified.h"
#include "cadhost/HostProfile.h"
#include "cadhost/SessionSettings.h"
#include "cadhost/acedads.h"
#include "cmd/CommandUndo.h"
#include "editor/EditorState.h"
#include "host/HostInternal.h"
#include "sysvar/SetVarCommand.h"

namespace cadhost {

namespace {

Host* g_current = nullptr;

std::string JoinNames(const std::vector<std::string>& names) {
  std::string s;
  for (const auto& n : names) s += (s.empty() ? "" : "'") + n;
  return s;
}

void Normalize(double v[3]) {
  const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (n > 0)
    for (int i = 0; i < 3; ++i) v[i] /= n;
}

}  // namespace

std::string CommandNameOf(const std::string& token) {
  std::size_t i = 0;
  while (i < token.size() && (token[i] == '_' || token[i] == '.' || token[i] == '\'')) ++i;
  std::string name = token.substr(i);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

Host::Host() : editor_(std::make_unique<EditorState>()), app_(std::make_unique<IAcadApplication>()) {
  previous_ = g_current;
  g_current = this;
  docs_ = std::make_unique<AcApDocManager>();
  // The database's command-line text goes where the host's goes.
  cadhostSetPrintHook([](const char* text) { Host::Current().Print(text ? text : ""); });
  vars_.SetComputed("CMDACTIVE", [this] {
    int v = 0;
    if (!active_.empty()) v |= 1;
    if (active_.size() > 1) v |= 2;
    return SysVarValue::Short(v);
  });
  vars_.SetComputed("CPROFILE", [] { return SysVarValue::Text(CurrentProfile()); });
  vars_.SetComputed("CMDNAMES", [this] { return SysVarValue::Text(JoinNames(active_)); });
  enum { kOrg, kX, kY };
  auto ucsPart = [this](int part) {
    double u[3][3];
    GetUcs(u[kOrg], u[kX], u[kY]);
    return SysVarValue::Point3(u[part][0], u[part][1], u[part][2]);
  };
  vars_.SetComputed("UCSORG", [ucsPart] { return ucsPart(kOrg); });
  vars_.SetComputed("UCSXDIR", [ucsPart] { return ucsPart(kX); });
  vars_.SetComputed("UCSYDIR", [ucsPart] { return ucsPart(kY); });
  vars_.SetComputed("WORLDUCS", [this] {
    double o[3], x[3], y[3];
    GetUcs(o, x, y);
    const bool world = o[0] == 0 && o[1] == 0 && o[2] == 0 && x[0] == 1 && x[1] == 0 && x[2] == 0 && y[0] == 0 &&
                       y[1] == 1 && y[2] == 0;
    return SysVarValue::Short(world ? 1 : 0);
  });
  vars_.SetComputed("VIEWDIR", [this] { return SysVarValue::Point3(viewDir_[0], viewDir_[1], viewDir_[2]); });
  vars_.SetComputed("TARGET", [this] { return SysVarValue::Point3(viewTarget_[0], viewTarget_[1], viewTarget_[2]); });
  vars_.SetComputed("VIEWTWIST", [this] { return SysVarValue::Real(viewTwist_); });
  RegisterBuiltins();
  RegisterDrawingCommands(cmds_);
  RegisterViewCommands(cmds_);
  BindDrawingVariables(vars_);
}

Host::~Host() {
  EndSession();
  docs_.reset();
  ForgetSessionSettings(*this);
}

void Host::EndSession(bool processEnds) {
  // Modules get their unload message while this host is still the current one.
  Host* const before = g_current;
  g_current = this;
  if (processEnds) docs_->cadhostLeaveDrawingsToExit();
  // The drawings go first: their plug-in objects' destructors are code of the modules.
  while (docs_->documentCount() > 0) {
    std::unique_ptr<AcApDocumentIterator> it(docs_->newAcApDocumentIterator());
    if (docs_->closeDocument(it->document()) != Acad::eOk) break;
  }
  linker_.unloadAll();
  g_current = before == this ? previous_ : before;
}

Host& Host::Current() {
  if (!g_current) {
    // The settings object and the application services are made first so that they are
    // destroyed last: the host's destructor still closes drawings and unloads modules
    // through them when the process ends.
    STDGlobeInfo();
    acdbHostApplicationServices();
    static std::unique_ptr<Host> fallback;
    fallback = std::make_unique<Host>();
  }
  return *g_current;
}

const void* Host::ActiveModule() const {
  if (const void* m = linker_.current()) return m;
  for (auto it = activeApps_.rbegin(); it != activeApps_.rend(); ++it)
    if (*it) return *it;
  return nullptr;
}

void Host::Print(const std::string& text) {
  out_ += text;
  if (printSink_) printSink_(text);
}

void Host::Message(const std::string& text) {
  messages_.push_back(text);
  if (messageSink_) messageSink_(text);
}

void Host::Fail(const std::string& message) {
  ++failures_;
  Message(message);
}

void Host::RefuseLoad(const std::string& kind, const std::string& what) {
  refused_.push_back(kind + ": " + what);
  Fail(kind + " is not supported by this host; not loaded: " + what);
}

void Host::Prompt(const std::string& text) {
  lastPrompt_ = text;
  Print(text);
}

void Host::RunLisp(const std::string& expr) {
  // The loader queues LISP loads and NETLOAD commands as expressions; this host runs no
  // LISP, so each one is refused by name, the .NET load among them.
  if (expr.find("netload") != std::string::npos || expr.find("NETLOAD") != std::string::npos)
    RefuseLoad(".NET assembly", expr);
  else
    RefuseLoad("LISP", expr);
}

bool Host::Dispatch(const std::string& token, bool transparent) {
  const std::string name = CommandNameOf(token);
  AcEdCommand* cmd = cmds_.lookupGlobalCmd(name.c_str());
  if (!cmd) cmd = cmds_.lookupLocalCmd(name.c_str());
  if (!cmd) return false;
  if (transparent && !(cmd->commandFlags() & ACRX_CMD_TRANSPARENT)) {
    Print("\n** That command may not be invoked transparently **\n");
    return true;
  }
  const CommandUndoStep undoStep(*cmd, active_.empty(), transparent);
  // The command may remove itself (a module unloading its own group): keep what we need.
  const AcRxFunctionPtr fn = cmd->functionAddr();
  active_.push_back(cmd->globalName());
  activeApps_.push_back(cmd->commandApp());
  activeCancelled_.push_back(false);
  const int savedFlags = initFlags;
  const std::string savedKw = initKeywords;
  initFlags = 0;
  initKeywords.clear();
  const std::string global = active_.back();
  acedEditor->cadhostCommandWillStart(global.c_str());
  bool failed = false;
  try {
    fn();
  } catch (const std::exception& e) {
    failed = true;
    Fail(std::string("Command ") + name + " failed: " + e.what());
  } catch (...) {
    failed = true;
    Fail("Command " + name + " failed.");
  }
  const bool cancelled = activeCancelled_.back();
  if (cancelled && !failed)
    acedEditor->cadhostCommandCancelled(global.c_str());
  else
    acedEditor->cadhostCommandEnded(global.c_str(), failed);
  active_.pop_back();
  activeApps_.pop_back();
  activeCancelled_.pop_back();
  if (active_.empty()) {
    cadhostCloseDeferredFrames();
    // Nothing a command undrew stays away after it.
    if (cadhost::ShowHiddenEntities()) cadhost::RedrawDrawing(acdbHostApplicationServices()->workingDatabase());
    if (!deferredKeys_.empty()) input_.Type(std::exchange(deferredKeys_, std::string()));
  }
  if (transparent) {
    initFlags = savedFlags;
    initKeywords = savedKw;
  } else {
    initFlags = 0;
    initKeywords.clear();
  }
  return true;
}

bool Host::RunCommand(const std::string& name) { return Dispatch(name, !active_.empty()); }

void Host::RunUntilIdle() {
  // Failures past this count drop what follows them.
  int before = failures_;
  while (!quit_) {
    if (StopRequested()) {
      input_.Clear();
      break;
    }
    cadhostRunDueTimers();
    InputQueue::Item it = input_.Next(false);
    if (it.kind == InputQueue::Kind::End) break;
    if (it.kind != InputQueue::Kind::Token) continue;  // Esc, pointer: nothing to run
    if (it.text.empty()) {
      // Enter at the command prompt repeats the last command.
      if (lastCommand_.empty()) continue;
      Print(lastCommand_ + "\n");
      Dispatch(lastCommand_, false);
    } else if (it.text[0] == '(') {
      // A LISP expression runs to the end of its line.
      InputQueue::Item rest = input_.Next(true);
      std::string expr = it.text;
      if (rest.kind == InputQueue::Kind::Token && !rest.text.empty()) expr += " " + rest.text;
      RunLisp(expr);
      // A refused load queued by a plug-in (or typed) is said by name and counts for the
      // run; what was queued after it answers no prompt of it, and runs. In a command
      // script it stops the script, as any failure does.
      if (!it.scripted) before = failures_;
    } else {
      Print(it.text + "\n");
      // A system variable's name where a command goes shows it and asks for its value.
      if (Dispatch(it.text, false) || RunVariable(*this, CommandNameOf(it.text)))
        lastCommand_ = it.text;
      else
        Fail("Unknown command \"" + CommandNameOf(it.text) + "\".");
    }
    if (failures_ > before) {
      // What follows a failure would answer the wrong prompts: drop it.
      input_.Clear();
      break;
    }
  }
}

int Host::RunCommandList(std::vector<InputQueue::Item> items) {
  if (items.empty() || items[0].kind != InputQueue::Kind::Token) return RTERROR;
  if (StopRequested()) return RTCAN;
  const std::string name = items[0].text;
  items.erase(items.begin());
  input_.PushList(std::move(items));
  const int before = failures_;
  const bool dryBefore = listRanDry_;
  listRanDry_ = false;
  bool found = false;
  bool cancelled = false;
  // Remaining items after the first command name further commands, as typed input would.
  std::string next = name;
  for (;;) {
    const std::string n = CommandNameOf(next);
    AcEdCommand* cmd = cmds_.lookupGlobalCmd(n.c_str());
    if (!cmd) cmd = cmds_.lookupLocalCmd(n.c_str());
    if (!cmd) {
      if (!found) break;
      cancelled = true;
      break;
    }
    found = true;
    Dispatch(next, false);
    InputQueue::Item it = input_.Next(false);
    if (it.kind == InputQueue::Kind::End) break;
    if (it.kind != InputQueue::Kind::Token || it.text.empty()) break;
    next = it.text;
  }
  input_.PopList();
  if (listRanDry_) cancelled = true;
  listRanDry_ = dryBefore;
  if (!found) {
    Message("Unknown command \"" + CommandNameOf(name) + "\".");
    return RTERROR;
  }
  if (cancelled || failures_ > before) return RTCAN;
  return RTNORM;
}

void Host::SendKeysFromCode(const std::string& text) {
  if (!active_.empty() && waiting_ == 0)
    deferredKeys_ += text;
  else
    input_.Type(text);
}

InputQueue::Item Host::ReadAnswer(bool spacesAllowed) {
  InputQueue::Item it = NextAnswer(spacesAllowed);
  if (it.kind == InputQueue::Kind::Cancel && !activeCancelled_.empty()) activeCancelled_.back() = true;
  return it;
}

InputQueue::Item Host::NextAnswer(bool spacesAllowed) {
  for (;;) {
    if (StopRequested()) {
      InputQueue::Item cancel;
      cancel.kind = InputQueue::Kind::Cancel;
      return cancel;
    }
    InputQueue::Item it = input_.Next(spacesAllowed);
    if (it.kind == InputQueue::Kind::End && !input_.InList() && waiter_) {
      ++waiting_;
      const bool more = waiter_();
      --waiting_;
      if (more) continue;
    }
    if (it.kind == InputQueue::Kind::End) {
      if (input_.InList()) listRanDry_ = true;
      it.kind = InputQueue::Kind::Cancel;
      return it;
    }
    if (it.kind == InputQueue::Kind::Token && it.text.size() > 1 && it.text[0] == '\'' && !input_.InList()) {
      const std::string prompt = lastPrompt_;
      if (Dispatch(it.text, true) || RunVariable(*this, CommandNameOf(it.text))) {
        Prompt(prompt);
        continue;
      }
    }
    if (it.kind == InputQueue::Kind::Token) Print(it.text + "\n");
    // Esc at a prompt ends the line as every command line does, so that the next
    // prompt or command starts a line of its own.
    if (it.kind == InputQueue::Kind::Cancel) Print("*Cancel*\n");
    return it;
  }
}

void Host::SetUcs(const double origin[3], const double xAxis[3], const double yAxis[3]) {
  for (int i = 0; i < 3; ++i) {
    ucsOrg_[i] = origin[i];
    ucsX_[i] = xAxis[i];
    ucsY_[i] = yAxis[i];
  }
  Normalize(ucsX_);
  // Keep the axes orthogonal: y loses its part along x.
  const double d = ucsY_[0] * ucsX_[0] + ucsY_[1] * ucsX_[1] + ucsY_[2] * ucsX_[2];
  for (int i = 0; i < 3; ++i) ucsY_[i] -= d * ucsX_[i];
  Normalize(ucsY_);
  SetDrawingUcs(ucsOrg_, ucsX_, ucsY_);
}

void Host::GetUcs(double origin[3], double xAxis[3], double yAxis[3]) const {
  if (DrawingUcs(origin, xAxis, yAxis)) return;
  for (int i = 0; i < 3; ++i) {
    origin[i] = ucsOrg_[i];
    xAxis[i] = ucsX_[i];
    yAxis[i] = ucsY_[i];
  }
}

void Host::SetView(const double direction[3], const double target[3], double twist) {
  for (int i = 0; i < 3; ++i) {
    viewDir_[i] = direction[i];
    viewTarget_[i] = target[i];
  }
  viewTwist_ = twist;
}

void Host::GetView(double direction[3], double target[3], double& twist) const {
  for (int i = 0; i < 3; ++i) {
    direction[i] = viewDir_[i];
    target[i] = viewTarget_[i];
  }
  twist = viewTwist_;
}

namespace {

void CmdQuit() { Host::Current().RequestQuit(); }

void CmdNetload() {
  ACHAR path[1024];
  if (acedGetString(0, "\nAssembly file name: ", path, sizeof path) != RTNORM) return;
  Host::Current().RefuseLoad(".NET assembly", path);
}

void CmdVbaload() {
  ACHAR path[1024];
  if (acedGetString(0, "\nOpen VBA project: ", path, sizeof path) != RTNORM) return;
  Host::Current().RefuseLoad("VBA project", path);
}

std::string Ext(const std::string& p) {
  const std::size_t dot = p.find_last_of('.');
  const std::size_t slash = p.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  std::string e = p.substr(dot);
  for (char& c : e)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return e;
}

// Loads a file by its kind, as the application loader does.
void LoadByKind(const std::string& path) {
  Host& h = Host::Current();
  const std::string e = Ext(path);
  if (e == ".dll") {
    h.RefuseLoad(".NET assembly", path);
  } else if (e == ".dvb") {
    h.RefuseLoad("VBA project", path);
  } else if (e == ".lsp" || e == ".fas" || e == ".vlx" || e == ".mnl" || e == ".scr") {
    h.RefuseLoad("LISP", path);
  } else if (!h.Linker().loadModule(path.c_str(), false)) {  // the reason is a message: on the command line too
    h.Fail("\"" + path + "\" was not loaded.");
  } else {
    h.Print("\"" + path + "\" loaded.\n");
  }
}

void CmdArx() {
  ACHAR opt[64];
  acedInitGet(0, "? Load Unload");
  const int st = acedGetKword("\nEnter an option [?/Load/Unload]: ", opt, sizeof opt);
  if (st != RTNORM) return;
  Host& h = Host::Current();
  if (std::string(opt) == "?") {
    for (const auto& n : h.Linker().loadedApps()) h.Print(n + "\n");
    return;
  }
  ACHAR path[4096];
  if (acedGetString(0, std::string(opt) == "Load" ? "\nModule file to load: " : "\nModule to unload: ", path,
                    sizeof path) != RTNORM)
    return;
  if (std::string(opt) == "Load") {
    LoadByKind(path);
  } else if (!h.Linker().unloadModule(path)) {
    h.Fail(std::string("\"") + path + "\" was not unloaded.");
  } else {
    h.Print(std::string("\"") + path + "\" unloaded.\n");
  }
}

void CmdAppload() {
  ACHAR path[4096];
  if (acedGetString(0, "\nFile to load: ", path, sizeof path) != RTNORM) return;
  LoadByKind(path);
}

}  // namespace

void Host::RegisterBuiltins() {
  cmds_.addCommand("HOST_BUILTIN", "ARX", "ARX", ACRX_CMD_MODAL, CmdArx);
  cmds_.addCommand("HOST_BUILTIN", "APPLOAD", "APPLOAD", ACRX_CMD_MODAL, CmdAppload);
  cmds_.addCommand("HOST_BUILTIN", "QUIT", "QUIT", ACRX_CMD_MODAL, CmdQuit);
  cmds_.addCommand("HOST_BUILTIN", "EXIT", "EXIT", ACRX_CMD_MODAL, CmdQuit);
  cmds_.addCommand("HOST_BUILTIN", "NETLOAD", "NETLOAD", ACRX_CMD_MODAL, CmdNetload);
  cmds_.addCommand("HOST_BUILTIN", "VBALOAD", "VBALOAD", ACRX_CMD_MODAL, CmdVbaload);
  RegisterVariableCommands(cmds_);
}

}  // namespace cadhost
