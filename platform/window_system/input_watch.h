// What the back end's watch over long frames and the core's judge of it say
// to each other: the back end's thread reads the inputs, the core judges
// them (long_frame_judge.cpp) and the back end carries out the verdict.
// platform/README.md, "The watch over long frames".
#pragma once

#include "platform/win32/win32.h"

#include <array>
#include <cstddef>
#include <cstdint>

// What the watch may close on, each judged as the message the window's
// thread would have seen. NoCause follows the causes and is none of them.
enum class InputCause { Key, LeftButton, MiddleButton, RightButton, Motion, FocusLost, Signal, NoCause };
constexpr std::size_t InputCauseCount = static_cast<std::size_t>(InputCause::NoCause);

// A cause's place in the arrays indexed by cause.
constexpr std::size_t CauseIndex(InputCause cause) { return static_cast<std::size_t>(cause); }

// Which causes came in one reading of the display.
using InputSet = std::array<bool, InputCauseCount>;

// What the watch's thread does next, as the judge says.
struct WatchStep {
  bool Stop = false;                 // the watch is ending: the thread returns
  bool JudgeNow = false;             // the judge is to judge what waits (Judge), then the thread reads again
  std::int64_t PaintingSinceNs = 0;  // the paint it judges during
  bool NeedsPointer = false;         // a movement waits: the judge wants the pointer's position
  bool NeedsFocus = false;           // the focus left: the judge wants to know whether it came back
  int TimeoutMs = -1;                // else the thread waits this long at most (-1: with no limit)
  bool WatchSignal = false;          // and looks at the termination signals meanwhile
};

// What the display says now, for a judgement: only what the step asked for.
struct InputScene {
  bool PointerOnScreen = false;  // the pointer is on the window's screen, at Cursor
  POINT Cursor{};                // in screen coordinates
  bool FocusCameBack = false;    // the window has the focus again
};

// The judge's side, which the back end's watch thread calls (and no other
// thread), between StartInputWatch and StopInputWatch (back_end.h).
struct InputWatchSink {
  // The causes of what the thread read just now; each is stamped on this
  // call, after the reading, so a stamp may be late, never early.
  void (*InputsCame)(const InputSet& came);
  // A termination signal is waiting to be read by the loop.
  void (*SignalCame)();
  // The watched window has gone from the display, or the watch's own
  // connection has: nothing more is judged.
  void (*WindowGone)();
  // What to do next, once what came has been reported.
  WatchStep (*NextStep)();
  // Judges what waits, during the paint that began at paintingSinceNs, and
  // takes the window off the screen through the back end when the close
  // test accepts any of it.
  void (*Judge)(std::int64_t paintingSinceNs, const InputScene& now);
};
