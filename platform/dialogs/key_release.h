// Keys that act when they come up rather than when they go down, as the
// dialogs' Enter and Escape and the message box's keys do: a window that
// went away at the press would leave the release to the window that comes
// next, and FLTK would lose track of that key there.
#pragma once

class KeyReleaseAction {
 public:
  enum Step {
    NotTaken,  // the window handles the event as usual
    Held,      // a key that acts went down: nothing happens yet
    Released,  // the key that went down came up: act now
  };

  // The step an FLTK event makes for key, which acts when `acts` is true.
  Step Take(int event, int key, bool acts);

 private:
  int m_PendingKey = 0;  // the key that acts while it is down
};
