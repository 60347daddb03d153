#include "cadhost/TypedTextNotice.h"

namespace cadhost {

namespace {
std::function<void()>& Listener() {
  static std::function<void()> listener;
  return listener;
}
}  // namespace

void SetTypedTextNotice(std::function<void()> notice) { Listener() = std::move(notice); }

void NoticeTypedText() {
  // A copy: the listener may replace itself while it runs.
  if (std::function<void()> l = Listener()) l();
}

}  // namespace cadhost
