// Confining the process's threads to a few of its CPUs: every thread that
// is not exempt (the calling one, others already running, and those started
// later from a confined one) runs on the first CPUs of the process's set; an
// exempt thread keeps the whole set, even when it starts from a confined
// thread; and the whole set comes back to all. A set narrowed or widened
// from outside (as taskset does, on every thread or on the main one) is the
// one confined from then on, and the one the exempt keep; another thread's
// own choice is not.
#include <gtest/gtest.h>

#include "platform/posix/thread_cpus.h"

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

cpu_set_t CpusOf(pid_t tid) {
  cpu_set_t set;
  CPU_ZERO(&set);
  EXPECT_EQ(sched_getaffinity(tid, sizeof set, &set), 0);
  return set;
}

// A set of CPUs written as taskset's lists are: "0-3,8".
cpu_set_t Cpus(const char* list) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (const char* at = list; *at != '\0';) {
    char* end = nullptr;
    const long first = std::strtol(at, &end, 10);
    long last = first;
    if (*end == '-') last = std::strtol(end + 1, &end, 10);
    for (long cpu = first; cpu <= last; ++cpu) CPU_SET(static_cast<int>(cpu), &set);
    at = *end == ',' ? end + 1 : end;
  }
  return set;
}

std::string ListOf(const cpu_set_t& set) {
  std::string list;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) list += (list.empty() ? "" : ",") + std::to_string(cpu);
  }
  return list;
}

TEST(ThreadCpus, FirstCpusOfASet) {
  const struct {
    const char* Set;
    int Count;
    const char* First;
  } cases[] = {
      {"0-14", 2, "0-1"},
      {"3,5,9-11", 2, "3,5"},
      {"3,5,9-11", 4, "3,5,9-10"},
      {"3,5,9-11", 5, "3,5,9-11"},
      {"3,5,9-11", 64, "3,5,9-11"},
      {"7", 1, "7"},
      {"2-5", 0, "2"},
      {"2-5", -3, "2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ListOf(FirstCpusOf(Cpus(c.Set), c.Count)), ListOf(Cpus(c.First))) << c.Set << ", first " << c.Count;
  }
}

// A thread that notes its id, exempt from the start or not, and waits to be
// let go.
class ParkedThread {
 public:
  explicit ParkedThread(bool exempt)
      : m_Thread([this, exempt] {
          std::optional<CpuConfinementExemption> exemption;
          if (exempt) exemption.emplace();
          m_Tid = gettid();
          std::unique_lock<std::mutex> lock(m_Lock);
          m_Wake.wait(lock, [this] { return m_Go; });
        }) {
    while (m_Tid.load() == 0) std::this_thread::yield();
  }
  ~ParkedThread() {
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      m_Go = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
  }
  pid_t Tid() const { return m_Tid.load(); }

 private:
  std::atomic<pid_t> m_Tid{0};
  std::mutex m_Lock;
  std::condition_variable m_Wake;
  bool m_Go = false;
  std::thread m_Thread;
};

TEST(ThreadCpus, ConfinesEveryThreadButTheExemptAndGivesTheWholeSetBack) {
  const cpu_set_t process = CpusOf(0);
  const int count = CPU_COUNT(&process);
  ASSERT_EQ(ProcessCpuCount(), count);
  if (count < 2) GTEST_SKIP() << "the process has one CPU: nothing to confine it to";

  int first = 0;
  while (!CPU_ISSET(first, &process)) ++first;
  cpu_set_t firstOnly;
  CPU_ZERO(&firstOnly);
  CPU_SET(first, &firstOnly);

  ParkedThread running(false);
  ParkedThread exempt(true);
  ConfineThreadsToCpus(1);
  cpu_set_t self = CpusOf(0), other = CpusOf(running.Tid()), kept = CpusOf(exempt.Tid());
  EXPECT_TRUE(CPU_EQUAL(&self, &firstOnly)) << "the calling thread runs on the process's first CPU";
  EXPECT_TRUE(CPU_EQUAL(&other, &firstOnly)) << "so does a thread already running";
  EXPECT_TRUE(CPU_EQUAL(&kept, &process)) << "the exempt thread keeps every CPU";
  {
    ParkedThread later(false);
    ParkedThread laterExempt(true);
    cpu_set_t inherited = CpusOf(later.Tid()), restored = CpusOf(laterExempt.Tid());
    EXPECT_TRUE(CPU_EQUAL(&inherited, &firstOnly)) << "a thread started later inherits the confinement";
    EXPECT_TRUE(CPU_EQUAL(&restored, &process)) << "an exemption made on a confined thread gives it every CPU";
  }

  ConfineThreadsToCpus(2);
  self = CpusOf(0);
  EXPECT_EQ(CPU_COUNT(&self), 2);
  EXPECT_TRUE(CPU_ISSET(first, &self));

  ConfineThreadsToCpus(0);  // at least one
  self = CpusOf(0);
  EXPECT_TRUE(CPU_EQUAL(&self, &firstOnly));

  ConfineThreadsToCpus(count + 5);  // all of them
  self = CpusOf(0);
  other = CpusOf(running.Tid());
  EXPECT_TRUE(CPU_EQUAL(&self, &process));
  EXPECT_TRUE(CPU_EQUAL(&other, &process));
}

// Which CPUs, of the process's first set: all, the first, the first two,
// the last.
enum class Of { All, First, FirstTwo, Last };

// Whose set is changed from outside: no thread's, every thread's (taskset
// -a), the main thread's only (taskset without -a), or another thread's
// only (as a library's thread may choose its own).
enum class Whose { None, Every, Main, Other };

TEST(ThreadCpus, ConfinesWithinTheSetTheMainThreadWasGivenFromOutside) {
  const cpu_set_t process = CpusOf(0);
  const int count = CPU_COUNT(&process);
  if (count < 3) GTEST_SKIP() << "the process has " << count << " CPUs: none is left out of its first two";
  int lastCpu = CPU_SETSIZE - 1;
  while (!CPU_ISSET(lastCpu, &process)) --lastCpu;
  auto cpus = [&](Of of) {
    cpu_set_t last;
    CPU_ZERO(&last);
    CPU_SET(lastCpu, &last);
    return of == Of::All ? process : of == Of::Last ? last : FirstCpusOf(process, of == Of::First ? 1 : 2);
  };

  // Steps in turn: a change from outside, then a confinement to a count;
  // what the confinement says the process has, and the CPUs of the main
  // thread, of another and of an exempt one after it.
  const struct {
    const char* What;
    Whose Changed;
    Of To;
    int Confine;
    Of ProcessHas;
    Of Main, Other, Exempt;
  } steps[] = {
      {"no change from outside", Whose::None, Of::All, 2, Of::All, Of::FirstTwo, Of::FirstTwo, Of::All},
      {"every thread narrowed to a CPU the confinement left out, then halved", Whose::Every, Of::Last, 1, Of::Last,
       Of::Last, Of::Last, Of::Last},
      {"then a CPU given back", Whose::None, Of::All, 2, Of::Last, Of::Last, Of::Last, Of::Last},
      {"another thread only chose every CPU", Whose::Other, Of::All, 1, Of::Last, Of::Last, Of::Last, Of::Last},
      {"every thread widened again, then halved", Whose::Every, Of::All, 1, Of::All, Of::First, Of::First, Of::All},
      {"the main thread only narrowed", Whose::Main, Of::Last, 2, Of::Last, Of::Last, Of::Last, Of::Last},
      {"the main thread only widened again", Whose::Main, Of::All, 2, Of::All, Of::FirstTwo, Of::FirstTwo, Of::All},
      {"another thread only narrowed: the main thread's set stands", Whose::Other, Of::Last, 1, Of::All, Of::First,
       Of::First, Of::All},
      {"every CPU again", Whose::None, Of::All, count, Of::All, Of::All, Of::All, Of::All},
  };
  ParkedThread other(false);
  ParkedThread exempt(true);
  const pid_t main = getpid();
  ASSERT_EQ(gettid(), main) << "the test runs on the main thread";
  for (const auto& step : steps) {
    const cpu_set_t to = cpus(step.To);
    std::vector<pid_t> changed;
    if (step.Changed == Whose::Every) changed = {main, other.Tid(), exempt.Tid()};
    if (step.Changed == Whose::Main) changed = {main};
    if (step.Changed == Whose::Other) changed = {other.Tid()};
    for (const pid_t tid : changed) ASSERT_EQ(sched_setaffinity(tid, sizeof to, &to), 0);
    const cpu_set_t has = cpus(step.ProcessHas);
    EXPECT_EQ(ConfineThreadsToCpus(step.Confine), CPU_COUNT(&has)) << step.What;
    EXPECT_EQ(ListOf(CpusOf(main)), ListOf(cpus(step.Main))) << step.What << ": the main thread";
    EXPECT_EQ(ListOf(CpusOf(other.Tid())), ListOf(cpus(step.Other))) << step.What << ": another thread";
    EXPECT_EQ(ListOf(CpusOf(exempt.Tid())), ListOf(cpus(step.Exempt))) << step.What << ": the exempt thread";
    if (step.Changed == Whose::Main && step.To == Of::Last) {
      ParkedThread laterExempt(true);
      EXPECT_EQ(ListOf(CpusOf(laterExempt.Tid())), ListOf(cpus(Of::Last)))
          << step.What << ": an exemption made now gets the narrowed set, not the first one";
    }
  }
}

}  // namespace
