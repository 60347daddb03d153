#include "runstate/MessagePump.h"

#include "runstate/FrameApplication.h"

namespace quorframe {

bool PumpQtMessages() {
  FrameApplication* app = FrameApplication::Get();
  return app && app->PumpEvents();
}

}  // namespace quorframe
