#include "cadhost/InputQueue.h"

namespace cadhost {

void InputQueue::Type(const std::string& chars) {
  if (chars.empty()) return;
  if (!typed_.empty() && typed_.back().kind == Kind::Token)
    typed_.back().chars += chars;
  else
    typed_.push_back({Kind::Token, chars, {0, 0, 0}});
}

void InputQueue::AddScriptLines(const std::vector<std::string>& lines) {
  // A line that ends in Esc is ended by it: no Enter follows, which at the command
  // prompt would repeat the command just cancelled.
  for (const std::string& l : lines)
    script_.push_back({Kind::Token, !l.empty() && l.back() == '\x1b' ? l : l + "\n", {0, 0, 0}});
}

void InputQueue::AddScriptText(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  AddScriptLines(lines);
}

void InputQueue::Move(double x, double y, double z) { typed_.push_back({Kind::Move, "", {x, y, z}}); }
void InputQueue::Pick(double x, double y, double z) { typed_.push_back({Kind::Pick, "", {x, y, z}}); }

void InputQueue::PushList(std::vector<Item> items) { lists_.emplace_back(items.begin(), items.end()); }
void InputQueue::PopList() {
  if (!lists_.empty()) lists_.pop_back();
}

bool InputQueue::Empty() const {
  if (!unread_.empty()) return false;
  if (!lists_.empty()) return lists_.back().empty();
  for (const Event& e : typed_)
    if (e.kind != Kind::Token || !e.chars.empty()) return false;
  for (const Event& e : script_)
    if (!e.chars.empty()) return false;
  return true;
}

void InputQueue::Clear() {
  typed_.clear();
  script_.clear();
  lists_.clear();
  unread_.clear();
}

void InputQueue::Unread(Item item) { unread_.push_front(std::move(item)); }

// Takes one answer from the front of q: characters up to a separator (which is used up),
// a quoted text, or a pointer event. Typed text with no separator yet is taken as it is.
bool InputQueue::TakeToken(std::deque<Event>& q, bool spacesAllowed, Item& out) {
  while (!q.empty()) {
    Event& e = q.front();
    if (e.kind != Kind::Token) {
      out.kind = e.kind;
      for (int i = 0; i < 3; ++i) out.point[i] = e.point[i];
      q.pop_front();
      return true;
    }
    if (e.chars.empty()) {
      q.pop_front();
      continue;
    }
    std::string& s = e.chars;
    std::size_t i = 0;
    std::string tok;
    if (s[0] == '\x1b') {
      s.erase(0, 1);
      out.kind = Kind::Cancel;
      return true;
    }
    if (s[0] == '"' && !spacesAllowed) {
      const std::size_t close = s.find('"', 1);
      if (close != std::string::npos) {
        tok = s.substr(1, close - 1);
        i = close + 1;
        // The separator after the closing quote belongs to this answer.
        if (i < s.size() && (s[i] == ' ' || s[i] == '\n')) ++i;
        s.erase(0, i);
        out.kind = Kind::Token;
        out.text = tok;
        return true;
      }
    }
    for (; i < s.size(); ++i) {
      const char c = s[i];
      if (c == '\n' || (c == ' ' && !spacesAllowed)) break;
      if (c == '\x1b') {
        // Esc discards what was typed before it.
        s.erase(0, i + 1);
        out.kind = Kind::Cancel;
        return true;
      }
      tok += c;
    }
    if (i < s.size()) ++i;  // the separator
    s.erase(0, i);
    out.kind = Kind::Token;
    out.text = tok;
    return true;
  }
  return false;
}

InputQueue::Item InputQueue::Next(bool spacesAllowed) {
  Item out;
  if (!unread_.empty()) {
    out = std::move(unread_.front());
    unread_.pop_front();
    return out;
  }
  if (!lists_.empty()) {
    auto& l = lists_.back();
    if (l.empty()) return out;  // End: a command list never reads past itself
    out = std::move(l.front());
    l.pop_front();
    return out;
  }
  if (TakeToken(typed_, spacesAllowed, out)) return out;
  if (TakeToken(script_, spacesAllowed, out)) {
    out.scripted = true;
    return out;
  }
  out.kind = Kind::End;
  return out;
}

}  // namespace cadhost
