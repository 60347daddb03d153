#include "cadhost/starter/HostStarter.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/Folders.h"

extern char** environ;

namespace cadhost {

HostStarter::HostStarter(std::string program) : program_(std::move(program)) {
  if (program_.empty()) {
    const std::string self = plat::ProgramFile();
    program_ = self.substr(0, self.find_last_of('/') + 1) + "QuorHost";
  }
}

HostStarter::~HostStarter() {
  // A started host keeps running (the user works in it); only its zombie is reaped.
  ProcessRunning();
}

bool HostStarter::IsRegistered() { return ::access(program_.c_str(), X_OK) == 0; }

bool HostStarter::Attach() { return client_.Attach(); }

std::vector<std::string> HostStarter::HostArguments(const std::vector<std::string>& argv) const {
  std::vector<std::string> args{program_};
  for (std::size_t i = 1; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    if (a == "/p" || a == "/P") {
      // The profile whose settings (and plug-in switches) the session uses.
      if (i + 1 < argv.size()) {
        args.push_back("--profile");
        args.push_back(argv[++i]);
      }
      continue;
    }
    if (a.size() > 1 && (a[0] == '/' || a[0] == '-') && a.find('/', 1) == std::string::npos) continue;
    args.push_back(a);
  }
  return args;
}

bool HostStarter::StartProcess(const std::vector<std::string>& argv) {
  if (!IsRegistered()) return false;
  const std::vector<std::string> args = HostArguments(argv);
  std::vector<char*> cargs;
  for (const std::string& a : args) cargs.push_back(const_cast<char*>(a.c_str()));
  cargs.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, program_.c_str(), nullptr, nullptr, cargs.data(), environ) != 0) return false;
  pid_ = pid;
  return true;
}

bool HostStarter::ProcessRunning() {
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == 0) return true;
  pid_ = -1;
  return false;
}

void HostStarter::SetVisible(bool visible) { client_.SetVisible(visible); }

void HostStarter::SetWindowState(int state) { client_.SetWindowState(state); }

int HostStarter::DocumentCount() { return std::max(0, client_.DocumentCount()); }

bool HostStarter::AddDocument(const std::string& templateName) {
  // The starter names the other platform's template file; a new drawing of this host
  // starts from its own defaults unless the template is a drawing it can read.
  if (client_.AddDocument(templateName)) return true;
  return client_.AddDocument();
}

bool HostStarter::MainWindowRect(QRect& rect) {
  int x = 0, y = 0, w = 0, h = 0;
  if (!client_.MainWindowRect(x, y, w, h)) return false;
  rect = QRect(x, y, w, h);
  return true;
}

void HostStarter::BringToFront() { client_.BringToFront(); }

void HostStarter::SendCommand(const std::string& line) {
  std::string why;
  if (!client_.SendCommand(line, &why)) throw std::runtime_error(why);
}

void HostStarter::Detach() { client_.Detach(); }

}  // namespace cadhost
