// Keys that act at their release (key_release.h; the layer's notes: platform/README.md).
#include "platform/dialogs/key_release.h"

#include <FL/Enumerations.H>

KeyReleaseAction::Step KeyReleaseAction::Take(int event, int key, bool acts) {
  if (!acts) return NotTaken;
  if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
    m_PendingKey = key;
    return Held;
  }
  if (event == FL_KEYUP && key == m_PendingKey) {
    m_PendingKey = 0;
    return Released;
  }
  return NotTaken;
}
