// Which of the process's CPUs its threads may run on. The drawing of a frame
// on a software rasteriser is spread over many threads; when frames are
// light, running them all on a few CPUs costs less CPU in all (fewer
// hand-offs between CPUs, caches shared) for the same frames. Linux only
// (sched_setaffinity on each thread of /proc/self/task); no X headers.
#pragma once

#include <sched.h>

// How many CPUs the process has: its set as last read (at the first call
// the affinity of the calling thread, any thread of ours before the first
// confinement).
int ProcessCpuCount();

// Lets every thread of the process, but those exempt, run on the first
// `count` of the process's CPUs only (all of them for `count` of their
// number or more). The process's set is read again first, so that a set
// narrowed or widened from outside (taskset) is the one confined; the
// exempt get that whole set. Threads started later inherit the set of the
// thread that starts them. Threads that end meanwhile are passed over.
// Returns how many CPUs the process has now.
int ConfineThreadsToCpus(int count);

// While one lives, the thread that made it keeps the process's whole set of
// CPUs, through every confinement: for a thread that must answer at once
// however busy the others are.
class CpuConfinementExemption {
 public:
  CpuConfinementExemption();
  ~CpuConfinementExemption();
  CpuConfinementExemption(const CpuConfinementExemption&) = delete;
  CpuConfinementExemption& operator=(const CpuConfinementExemption&) = delete;

 private:
  int m_Tid;
};

// The first `count` CPUs of `set` (at least one; all of them for `count` of
// their number or more).
cpu_set_t FirstCpusOf(const cpu_set_t& set, int count);
