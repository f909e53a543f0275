// Which of the process's CPUs its threads may run on. The drawing of a frame
// on a software rasteriser is spread over many threads; when frames are
// light, running them all on a few CPUs costs less CPU in all (fewer
// hand-offs between CPUs, caches shared) for the same frames. Linux only
// (sched_setaffinity on each thread of /proc/self/task); no X headers.
#pragma once

// How many CPUs the process was started with: the affinity of the thread
// that first asks (any thread of ours, before the first confinement).
int ProcessCpuCount();

// Lets every thread of the process, but those exempt, run on the first
// `count` of the process's CPUs only (all of them for `count` of
// ProcessCpuCount() or more). Threads started later inherit the set of the
// thread that starts them. Threads that end meanwhile are passed over.
void ConfineThreadsToCpus(int count);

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
