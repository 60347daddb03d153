// Qt keeps its input devices in a list made on first use. Made here, before the test
// program's one application object, the list outlives it: the application deletes its
// devices at exit while the list they unregister from still exists.
#include <QInputDevice>

namespace {
const bool kDeviceListFirst = (QInputDevice::devices(), true);
}  // namespace
