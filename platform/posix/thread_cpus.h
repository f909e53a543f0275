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
// number or more). The process's set is read again first, from its threads
// (see ProcessCpusFromThreads), so a set narrowed or widened from outside
// (taskset) is the one confined; the exempt get that whole set. Threads
// started later inherit the set of the thread that starts them. Threads that
// end meanwhile are passed over. Returns how many CPUs the process has now.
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

// The process's CPU set now, read from the CPUs its threads may use. Our own
// confinement narrows most threads, so neither one thread's set nor all of
// them together show the process's set; but we know every set we gave: the
// confined one, or the whole one to the exempt. A thread with any other set
// was changed from outside (taskset on every thread, or on the main one
// only, whose set the threads it starts inherit), and the CPUs that such
// changes allowed are the process's set from then on, narrower or wider.
// Where no thread was changed, the set stands.
class ProcessCpusFromThreads {
 public:
  // `process`: the set as last read; `given`: the set the threads but the
  // exempt were last given (the whole set before any confinement).
  ProcessCpusFromThreads(const cpu_set_t& process, const cpu_set_t& given);
  // Takes the set of one thread, exempt or not.
  void Take(const cpu_set_t& threadCpus, bool exempt);
  cpu_set_t Now() const;

 private:
  cpu_set_t m_Process;
  cpu_set_t m_Given;
  cpu_set_t m_ChangedFromOutside;
  bool m_AnyChanged = false;
};
