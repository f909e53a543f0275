// The CPUs each thread of the process may run on, confined and exempt
// (thread_cpus.h; the layer's notes: platform/README.md).
#include "platform/posix/thread_cpus.h"

#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>

namespace {

struct ThreadCpus {
  std::once_flag Read;
  bool Known = false;  // whether the process's set could be read at all

  std::mutex Lock;         // guards what follows
  cpu_set_t Process{};     // the process's CPUs, as last read
  cpu_set_t Given{};       // what the threads but the exempt were last given
  int Confined = INT_MAX;  // how many CPUs those may use
  static constexpr int MaxExempt = 8;
  pid_t Exempt[MaxExempt] = {};
  int ExemptCount = 0;
};
ThreadCpus g_Cpus;

void ReadProcessCpus() {
  std::call_once(g_Cpus.Read, [] {
    std::lock_guard<std::mutex> lock(g_Cpus.Lock);
    CPU_ZERO(&g_Cpus.Process);
    g_Cpus.Known = sched_getaffinity(0, sizeof g_Cpus.Process, &g_Cpus.Process) == 0 && CPU_COUNT(&g_Cpus.Process) > 0;
    if (!g_Cpus.Known) {
      // Nothing is confined then (one CPU is all the process seems to have).
      CPU_ZERO(&g_Cpus.Process);
      CPU_SET(0, &g_Cpus.Process);
    }
    g_Cpus.Given = g_Cpus.Process;
  });
}

bool IsExempt(pid_t tid) {
  return std::find(g_Cpus.Exempt, g_Cpus.Exempt + g_Cpus.ExemptCount, tid) != g_Cpus.Exempt + g_Cpus.ExemptCount;
}

// Reads the process's set again. Our own confinement narrows most threads,
// so no thread's set, nor all of them together, shows it; and a library's
// thread may choose its own (Mesa's disk-cache thread takes every CPU of the
// machine). The main thread's does: taskset changes it, with -a or without,
// and the threads started later inherit it. Where it is not the set we gave
// it, it was changed from outside and is the process's set from then on,
// narrower or wider; otherwise the set stands (a change to the very set we
// gave cannot be told from none). `joining`, a thread just made exempt,
// still has the set it inherited. Under the lock.
void ReadProcessCpusAgain(pid_t joining) {
  const pid_t main = getpid();
  cpu_set_t mainCpus;
  if (sched_getaffinity(main, sizeof mainCpus, &mainCpus) != 0) return;
  const cpu_set_t& given = main != joining && IsExempt(main) ? g_Cpus.Process : g_Cpus.Given;
  if (!CPU_EQUAL(&mainCpus, &given)) g_Cpus.Process = mainCpus;
}

// Reads the process's set again, then gives each thread the CPUs it should
// have now: the exempt the whole set, the others its first `Confined`. Only
// sets that differ are written. Under the lock.
void ApplyConfinement(pid_t joining = 0) {
  if (!g_Cpus.Known) return;
  ReadProcessCpusAgain(joining);
  g_Cpus.Given = FirstCpusOf(g_Cpus.Process, g_Cpus.Confined);
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return;
  while (const dirent* entry = readdir(tasks)) {
    const pid_t tid = static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10));
    const cpu_set_t& wanted = IsExempt(tid) ? g_Cpus.Process : g_Cpus.Given;
    cpu_set_t cpus;
    // A thread that ended meanwhile fails, and is passed over.
    if (tid <= 0 || sched_getaffinity(tid, sizeof cpus, &cpus) != 0 || CPU_EQUAL(&cpus, &wanted)) continue;
    sched_setaffinity(tid, sizeof wanted, &wanted);
  }
  closedir(tasks);
}

}  // namespace

int ProcessCpuCount() {
  ReadProcessCpus();
  std::lock_guard<std::mutex> lock(g_Cpus.Lock);
  return CPU_COUNT(&g_Cpus.Process);
}

int ConfineThreadsToCpus(int count) {
  ReadProcessCpus();
  std::lock_guard<std::mutex> lock(g_Cpus.Lock);
  g_Cpus.Confined = std::max(1, count);
  ApplyConfinement();
  return CPU_COUNT(&g_Cpus.Process);
}

CpuConfinementExemption::CpuConfinementExemption() : m_Tid(static_cast<int>(gettid())) {
  ReadProcessCpus();
  std::lock_guard<std::mutex> lock(g_Cpus.Lock);
  // The program exempts one thread, the long-frame watch; one beyond the
  // table's room stays confined, which costs it speed only.
  if (g_Cpus.ExemptCount < ThreadCpus::MaxExempt) g_Cpus.Exempt[g_Cpus.ExemptCount++] = m_Tid;
  // A thread started by a confined one inherited the narrow set; the whole
  // set it gets back is the one the process has now.
  if (!CPU_EQUAL(&g_Cpus.Given, &g_Cpus.Process)) ApplyConfinement(m_Tid);
}

CpuConfinementExemption::~CpuConfinementExemption() {
  std::lock_guard<std::mutex> lock(g_Cpus.Lock);
  pid_t* end = g_Cpus.Exempt + g_Cpus.ExemptCount;
  pid_t* found = std::find(g_Cpus.Exempt, end, static_cast<pid_t>(m_Tid));
  if (found == end) return;
  std::copy(found + 1, end, found);
  --g_Cpus.ExemptCount;
}

cpu_set_t FirstCpusOf(const cpu_set_t& set, int count) {
  cpu_set_t first;
  CPU_ZERO(&first);
  int taken = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && taken < std::max(1, count); ++cpu) {
    if (!CPU_ISSET(cpu, &set)) continue;
    CPU_SET(cpu, &first);
    ++taken;
  }
  return first;
}
