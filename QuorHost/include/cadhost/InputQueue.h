#pragma once
// What the user gives the host, in order: typed characters (a script's lines, text sent
// to the command line, the command-line widget), pointer moves and picks from a view,
// and the items of a command list run by a plug-in. Readers take one answer at a time:
// a space or a line end ends an answer (only a line end when the reader accepts spaces),
// a text in double quotes is one answer without its quotes, and Esc cancels.
#include <deque>
#include <string>
#include <vector>

#include "cadhost/CadHostExport.h"
#include "cadhost/adsdef.h"

namespace cadhost {

class CADHOST_EXPORT InputQueue {
 public:
  enum class Kind { Token, Move, Pick, Name, Cancel, End };
  struct Item {
    Kind kind = Kind::End;
    std::string text;  // Token
    double point[3] = {0, 0, 0};  // Move, Pick
    ads_name name = {0, 0};       // Name
    bool scripted = false;        // read from a command script's lines
  };

  // Typed characters; "\x1b" is Esc. Typed input is read before the script's lines.
  void Type(const std::string& chars);
  // The lines of a command script, each ended as if Enter was pressed after it.
  void AddScriptLines(const std::vector<std::string>& lines);
  void AddScriptText(const std::string& text);  // split at line ends ("\r\n" too)
  void Move(double x, double y, double z);
  void Pick(double x, double y, double z);

  // A source that alone feeds the readers until it is popped (a command list run
  // synchronously): its items are answers as they are, never split.
  void PushList(std::vector<Item> items);
  void PopList();
  bool InList() const { return !lists_.empty(); }

  // The next answer; End when nothing is left (in a list: when the list is used up).
  Item Next(bool spacesAllowed);
  // Puts an answer back in front (a reader that only looked at it).
  void Unread(Item item);
  bool Empty() const;
  void Clear();

 private:
  struct Event {
    Kind kind;
    std::string chars;  // typed text, not yet read
    double point[3];
  };
  static bool TakeToken(std::deque<Event>& q, bool spacesAllowed, Item& out);
  std::deque<Event> typed_, script_;
  std::vector<std::deque<Item>> lists_;
  std::deque<Item> unread_;
};

}  // namespace cadhost
