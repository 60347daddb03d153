// Key states and hotkey texts, in virtual-key codes.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include <set>
#include <sstream>

#include "QuorCtrl/window/CWndOpr.h"
#include "window/WindowText.h"

namespace {

enum : int {
  VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
  VK_LSHIFT = 160, VK_RSHIFT = 161, VK_LCONTROL = 162, VK_RCONTROL = 163, VK_LMENU = 164, VK_RMENU = 165,
};

// The virtual key of a Qt key event; 0 when it has none here.
int VirtualKeyOf(const QKeyEvent* e) {
  const int k = e->key();
  if (k >= Qt::Key_0 && k <= Qt::Key_9)
    return (e->modifiers() & Qt::KeypadModifier) ? 96 + (k - Qt::Key_0) : k;
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Space: return 32;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Backspace: return 8;
    default: return 0;
  }
}

// Keys seen pressed by the application, since Qt keeps no key-state table.
class KeyTracker : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* ev) override {
    if (ev->type() == QEvent::KeyPress || ev->type() == QEvent::KeyRelease) {
      auto* ke = static_cast<QKeyEvent*>(ev);
      if (!ke->isAutoRepeat()) {
        const int vk = VirtualKeyOf(ke);
        if (vk) {
          if (ev->type() == QEvent::KeyPress) down.insert(vk);
          else down.erase(vk);
        }
      }
    } else if (ev->type() == QEvent::ApplicationDeactivate) {
      down.clear();
    }
    return QObject::eventFilter(o, ev);
  }
  std::set<int> down;
};

bool DefaultKeyState(int vk) {
  static KeyTracker* tracker = nullptr;
  if (!tracker && QCoreApplication::instance()) {
    tracker = new KeyTracker;
    tracker->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(tracker);
  }
  Qt::KeyboardModifiers mods;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    mods = QGuiApplication::queryKeyboardModifiers();
  switch (vk) {
    case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: return mods & Qt::ShiftModifier;
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: return mods & Qt::ControlModifier;
    case VK_MENU: case VK_LMENU: case VK_RMENU: return mods & Qt::AltModifier;
    default: return tracker && tracker->down.count(vk);
  }
}

CWndOpr::KeyStateSource& Source() {
  static CWndOpr::KeyStateSource s;
  return s;
}

bool Down(int vk) { return Source() ? Source()(vk) : DefaultKeyState(vk); }

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  const size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

using wndtext::Lower;

}  // namespace

void CWndOpr::SetKeyStateSource(KeyStateSource source) { Source() = std::move(source); }

int CWndOpr::KeyIsPressed(int vk) { return Down(vk) ? 0x8000 : 0; }

bool CWndOpr::ModKeysArePressed(int flags) {
  if (Down(VK_CONTROL) != ((flags & 2) != 0)) return false;
  if (Down(VK_SHIFT) != ((flags & 1) != 0)) return false;
  if (Down(VK_MENU) != ((flags & 4) != 0)) return false;
  return true;
}

bool CWndOpr::IsCursorKey(int vk, int classes) {
  if ((classes & 1) && (vk == 35 || vk == 36 || vk == 37 || vk == 39)) return true;
  if ((classes & 2) && (vk == 33 || vk == 34 || vk == 38 || vk == 40)) return true;
  return false;
}

bool CWndOpr::IsCursorKeyPressed(int classes) {
  for (int vk : {33, 34, 35, 36, 37, 38, 39, 40})
    if (IsCursorKey(vk, classes) && Down(vk)) return true;
  return false;
}

std::string CWndOpr::GetKeysCString(int mods, int vk) {
  std::string s;
  const std::pair<int, const char*> words[] = {{2, "Ctrl"}, {1, "Shift"}, {4, "Alt"}};
  for (const auto& w : words) {
    if (!(mods & w.first)) continue;
    if (!s.empty()) s += " + ";
    s += w.second;
  }
  if (!s.empty()) s += " + ";
  s += static_cast<char>(vk);
  return s;
}

bool CWndOpr::IsHotkeyCString(int vk, const std::string& text) {
  struct Held {
    int key;
    const char* words[2];
    bool ok;
  };
  Held held[] = {
      {VK_CONTROL, {"ctrl", nullptr}, false},   {VK_LCONTROL, {"ctrl", "lctrl"}, false},
      {VK_RCONTROL, {"ctrl", "rctrl"}, false},  {VK_MENU, {"alt", nullptr}, false},
      {VK_LMENU, {"alt", "lalt"}, false},       {VK_RMENU, {"alt", "ralt"}, false},
      {VK_SHIFT, {"shift", nullptr}, false},    {VK_LSHIFT, {"shift", "lshift"}, false},
      {VK_RSHIFT, {"shift", "rshift"}, false},
  };
  bool ctrlOk = true, altOk = true, shiftOk = true, keyMatched = false;
  const bool ctrl = Down(VK_CONTROL), alt = Down(VK_MENU), shift = Down(VK_SHIFT);
  std::stringstream ss(text);
  std::string token;
  while (std::getline(ss, token, '+')) {
    token = Lower(Trim(token));
    if (token.empty()) continue;
    for (Held& h : held) {
      if (!Down(h.key)) h.ok = true;
      else if (token == h.words[0] || (h.words[1] && token == h.words[1])) h.ok = true;
    }
    if ((token == "ctrl" || token == "lctrl" || token == "rctrl") && !ctrl) ctrlOk = false;
    if ((token == "alt" || token == "lalt" || token == "ralt") && !alt) altOk = false;
    if ((token == "shift" || token == "lshift" || token == "rshift") && !shift) shiftOk = false;
    if (token.size() < 3) {
      const unsigned char c = static_cast<unsigned char>(token[0]);
      // Letter keys carry upper-case codes; digits also match their keypad key.
      if (std::toupper(c) == vk) keyMatched = true;
      else if (c >= '0' && c <= '9' && vk == 96 + (c - '0')) keyMatched = true;
    }
  }
  if (!keyMatched || !ctrlOk || !altOk || !shiftOk) return false;
  for (const Held& h : held)
    if (!h.ok) return false;
  return true;
}
