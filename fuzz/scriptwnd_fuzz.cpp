// Script-window descriptions as scripts carry them: any bytes as description lines,
// each field through the rectangle, option, variable and command readers, the lines'
// window ownership and the description's own check.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "QuorFrame/ScriptWndDesc.h"

namespace {

// The input is split into description lines, which go as a whole to the description check and then
// one by one to the line splitter. Each resulting field passes through all the field readers,
// whatever its position in the line. Most results are dropped, so crashes are the main finding,
// but traps also guard three rules: rectangles stay finite, a line has at most five fields, and an
// owner is -1 or a valid line index.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

JRect Px(double l, double t, double r, double b) {
  JRect rc;
  rc.left = l;
  rc.top = t;
  rc.right = r;
  rc.bottom = b;
  return rc;
}

// Both rectangles start with ordinary sizes and are passed by reference, so the finite check below
// covers values the readers set as well as those they leave alone.
void Fields(const std::string& f) {
  JRect rc = Px(0, 0, 200, 100);
  uint16_t flags = 0;
  ScriptWndDesc::GetWndRect(rc, flags, f, Px(0, 0, 800, 600));
  JRect win = Px(0, 0, 300, 200);
  int resizable = 0;
  ScriptWndDesc::GetWindowRect(win, resizable, f, Px(0, 0, 1920, 1080), ScriptWndDesc::Frame());
  // One sum tests four edges, since an infinity or NaN in any of them makes the sum non-finite.
  // Finite edges so large that their sum overflows trap too.
  if (!std::isfinite(rc.left + rc.top + rc.right + rc.bottom) ||
      !std::isfinite(win.left + win.top + win.right + win.bottom))
    __builtin_trap();
  for (int n : ScriptWndDesc::RectNumbers(f)) ScriptWndDesc::StretchFlags(n);
  ScriptWndDesc::OptionItems(f);
  ScriptWndDesc::VariableTitle(f);
  ScriptWndDesc::ParseWindowOptions(f);
  std::string commands, options;
  // Must come before the calls below, which work on the two strings it fills.
  ScriptWndDesc::SplitHandler(f, commands, options);
  ScriptWndDesc::BareNameToFun(commands);
  ScriptWndDesc::ParseOptions(options);
  for (const std::string& c : ScriptWndDesc::SplitList(commands)) ScriptWndDesc::ParseCommand(c);
  int pane = 0, button = 0;
  ScriptWndDesc::SplitPaneButton(f, pane, button);
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  quorfuzz::Seed("default.txt", Join(ScriptWndDesc::DefaultDescription()));
  quorfuzz::Seed("tabs.txt", Join({"window", "button=||=1,1=||==||=", "window=||==||=Sub=||==||=-1",
                                   "tab=||==||==||==||=2", "input=||==||==||==||=3",
                                   "tab=||==||==||==||=6", "tab=||==||==||==||=5",
                                   "view=||==||==||==||=5", "input=||==||==||==||=2",
                                   "view=||==||==||==||=1", "view=||==||==||==||=99",
                                   "tab=||==||==||==||=11"}));
  quorfuzz::Seed("rects.txt",
                 Join({"window=||=20,10,400,300,2,2,1=||=a=1|Main|b==||=CLOSE=f()|Title=Levels=||=-1",
                       "input=||=-3,30,297,-60,1,0,2=||==||=save|clear=||=0",
                       "button=||=act::1>>4##2;;ok;=||=fun::print('a::b')?save=||=1-2=||=0"}));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> desc;
  std::size_t start = 0;
  // The <= lets a final newline produce one more, empty line: "a\n" gives "a" and "", and an empty
  // input gives one empty line. The description therefore always has a line, and at most 300.
  while (start <= text.size() && desc.size() < 300) {
    const std::size_t nl = text.find('\n', start);
    desc.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  ScriptWndDesc::Problems(desc);
  const int n = static_cast<int>(desc.size());
  for (int i = 0; i < n; ++i) {
    const std::vector<std::string> fields = ScriptWndDesc::SplitLine(desc[static_cast<size_t>(i)]);
    if (fields.size() > 5) __builtin_trap();
    if (!fields.empty()) ScriptWndDesc::FindKind(fields[0]);
    for (const std::string& f : fields) Fields(f);
    // An owner of -1 stands for none; any other value is used as an index into the lines and so
    // has to lie below n.
    const int owner = ScriptWndDesc::SearchDlgID(desc, i);
    if (owner < -1 || owner >= n) __builtin_trap();
    ScriptWndDesc::LineBelongsTo(desc, i, owner < 0 ? 0 : owner);
  }
  std::vector<std::string> keys;
  // The two numbers come from the input length, so they vary without using up input bytes: a size
  // of 30 gives 6 and 2.
  ScriptWndDesc::HotKeyLetters(keys, size % 12, size % 4);
  return 0;
}
