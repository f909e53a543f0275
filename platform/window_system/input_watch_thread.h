// The watch over long frames' thread as every back end runs it: started
// with every signal blocked (the signals stay the window's thread's), kept
// on every CPU, and stepping as the judge says (input_watch.h). What it
// reads and how it waits are the back end's.
#pragma once

#include "platform/window_system/input_watch.h"

#include <pthread.h>

struct WatchReading {
  void (*Begin)();                                 // first, on the thread; may be null
  void (*ReadAndReport)();                         // reads what came and reports it to the sink
  void (*JudgeWhatWaits)(const WatchStep& step);   // finds what the step asks for, then calls the sink's Judge
  void (*WaitForAnything)(const WatchStep& step);  // waits as the step says, for the input or the end
};

// Starts the thread, which runs until the sink's step says stop; false
// when it cannot be started. One watch runs at a time.
bool StartInputWatchThread(pthread_t& thread, const InputWatchSink& sink, const WatchReading& reading);
