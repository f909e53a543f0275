#include "platform/posix/thread_cpus.h"

#include <dirent.h>
#include <sched.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace {

struct ThreadCpus {
  std::once_flag Read;
  cpu_set_t Process{};  // the CPUs the process was started with
  int Count = 1;

  std::mutex Lock;        // guards what follows
  int Confined = 0;       // the CPUs the others may use now; 0: all
  static constexpr int kMaxExempt = 8;
  pid_t Exempt[kMaxExempt] = {};
  int ExemptCount = 0;
};
ThreadCpus g_Cpus;

void ReadProcessCpus() {
  std::call_once(g_Cpus.Read, [] {
    CPU_ZERO(&g_Cpus.Process);
    if (sched_getaffinity(0, sizeof g_Cpus.Process, &g_Cpus.Process) != 0) {
      const int current = sched_getcpu();
      CPU_ZERO(&g_Cpus.Process);
      CPU_SET(current >= 0 ? current : 0, &g_Cpus.Process);
    }
    g_Cpus.Count = std::max(1, CPU_COUNT(&g_Cpus.Process));
  });
}

// The first `count` CPUs of the process's set.
cpu_set_t FirstCpus(int count) {
  cpu_set_t set;
  CPU_ZERO(&set);
  int taken = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
    if (!CPU_ISSET(cpu, &g_Cpus.Process)) continue;
    CPU_SET(cpu, &set);
    ++taken;
  }
  return set;
}

bool IsExempt(pid_t tid) {
  return std::find(g_Cpus.Exempt, g_Cpus.Exempt + g_Cpus.ExemptCount, tid) != g_Cpus.Exempt + g_Cpus.ExemptCount;
}

}  // namespace

int ProcessCpuCount() {
  ReadProcessCpus();
  return g_Cpus.Count;
}

void ConfineThreadsToCpus(int count) {
  ReadProcessCpus();
  count = std::clamp(count, 1, g_Cpus.Count);
  std::lock_guard<std::mutex> lock(g_Cpus.Lock);
  const int confined = count == g_Cpus.Count ? 0 : count;
  if (confined == g_Cpus.Confined) return;
  const cpu_set_t set = confined == 0 ? g_Cpus.Process : FirstCpus(confined);
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return;
  while (const dirent* entry = readdir(tasks)) {
    const pid_t tid = static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10));
    if (tid <= 0 || IsExempt(tid)) continue;
    sched_setaffinity(tid, sizeof set, &set);  // a thread that ended meanwhile fails, and is passed over
  }
  closedir(tasks);
  g_Cpus.Confined = confined;
}

CpuConfinementExemption::CpuConfinementExemption() : m_Tid(static_cast<int>(gettid())) {
  ReadProcessCpus();
  std::lock_guard<std::mutex> lock(g_Cpus.Lock);
  if (g_Cpus.ExemptCount < ThreadCpus::kMaxExempt) g_Cpus.Exempt[g_Cpus.ExemptCount++] = m_Tid;
  // A thread started by a confined one inherited the narrow set. (Only
  // then: where the process's set could not be read, it is the one CPU the
  // first caller was on, and nothing is confined.)
  if (g_Cpus.Confined != 0) sched_setaffinity(0, sizeof g_Cpus.Process, &g_Cpus.Process);
}

CpuConfinementExemption::~CpuConfinementExemption() {
  std::lock_guard<std::mutex> lock(g_Cpus.Lock);
  pid_t* end = g_Cpus.Exempt + g_Cpus.ExemptCount;
  pid_t* found = std::find(g_Cpus.Exempt, end, static_cast<pid_t>(m_Tid));
  if (found == end) return;
  std::copy(found + 1, end, found);
  --g_Cpus.ExemptCount;
}
