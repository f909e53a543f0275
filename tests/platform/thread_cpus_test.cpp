// Confining the process's threads to a few of its CPUs: every thread that
// is not exempt (the calling one, others already running, and those started
// later from a confined one) runs on the first CPUs of the process's set; an
// exempt thread keeps the whole set, even when it starts from a confined
// thread; and the whole set comes back to all. A set narrowed or widened
// from outside (as taskset does, on every thread or on the main one) is the
// one confined from then on, and the one the exempt keep.
#include <gtest/gtest.h>

#include "platform/posix/thread_cpus.h"

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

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

TEST(ThreadCpus, TheProcesssSetIsReadAgainFromItsThreads) {
  struct Thread {
    const char* Cpus;
    bool Exempt;
  };
  const struct {
    const char* What;
    const char* Process;
    const char* Given;
    std::initializer_list<Thread> Threads;
    const char* Now;
  } cases[] = {
      {"our own confinement alone changes nothing",
       "0-14",
       "0-1",
       {{"0-1", false}, {"0-1", false}, {"0-14", true}},
       "0-14"},
      {"nor does a thread started by an exempt one", "0-14", "0-1", {{"0-1", false}, {"0-14", false}}, "0-14"},
      {"every thread narrowed to a CPU we did not give",
       "0-14",
       "0-1",
       {{"14", false}, {"14", false}, {"14", true}},
       "14"},
      {"every thread narrowed to CPUs some of which we gave",
       "0-14",
       "0-7",
       {{"6-9", false}, {"6-9", false}, {"6-9", true}},
       "6-9"},
      {"the main thread only narrowed: the threads it starts have its set",
       "0-14",
       "0-1",
       {{"14", false}, {"0-1", false}, {"0-14", true}},
       "14"},
      {"threads narrowed one by one to different CPUs: the CPUs of all those changes",
       "0-14",
       "0-1",
       {{"3", false}, {"9", false}, {"0-1", false}},
       "3,9"},
      {"every thread widened again", "14", "14", {{"0-14", false}, {"0-14", false}, {"0-14", true}}, "0-14"},
      {"widened again while confined in the narrowed set", "8-11", "8", {{"0-14", false}, {"0-14", true}}, "0-14"},
      {"no thread to read", "0-14", "0-1", {}, "0-14"},
  };
  for (const auto& c : cases) {
    ProcessCpusFromThreads reading(Cpus(c.Process), Cpus(c.Given));
    for (const Thread& thread : c.Threads) reading.Take(Cpus(thread.Cpus), thread.Exempt);
    EXPECT_EQ(ListOf(reading.Now()), ListOf(Cpus(c.Now))) << c.What;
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

// What taskset does: the threads given get the set, from outside our
// confinement.
void SetFromOutside(std::initializer_list<pid_t> tids, const cpu_set_t& set) {
  for (const pid_t tid : tids) ASSERT_EQ(sched_setaffinity(tid, sizeof set, &set), 0);
}

TEST(ThreadCpus, ASetChangedFromOutsideIsTheOneConfined) {
  const cpu_set_t process = CpusOf(0);
  const int count = CPU_COUNT(&process);
  if (count < 3) GTEST_SKIP() << "the process has " << count << " CPUs: none is left out of its first two";
  const cpu_set_t firstTwo = FirstCpusOf(process, 2), firstOnly = FirstCpusOf(process, 1);
  int lastCpu = CPU_SETSIZE - 1;
  while (!CPU_ISSET(lastCpu, &process)) --lastCpu;
  cpu_set_t last;
  CPU_ZERO(&last);
  CPU_SET(lastCpu, &last);
  const pid_t self = gettid();
  auto expectEveryThreadOn = [&](const cpu_set_t& set, const ParkedThread& running, const ParkedThread& exempt,
                                 const char* what) {
    const cpu_set_t mine = CpusOf(0), other = CpusOf(running.Tid()), kept = CpusOf(exempt.Tid());
    EXPECT_EQ(ListOf(mine), ListOf(set)) << what << ": the calling thread";
    EXPECT_EQ(ListOf(other), ListOf(set)) << what << ": another thread";
    EXPECT_EQ(ListOf(kept), ListOf(set)) << what << ": the exempt thread";
  };

  ParkedThread running(false);
  ParkedThread exempt(true);
  EXPECT_EQ(ConfineThreadsToCpus(2), count);
  ASSERT_EQ(ListOf(CpusOf(0)), ListOf(firstTwo));

  // Every thread narrowed to a CPU the confinement left out: halving keeps
  // them there.
  SetFromOutside({self, running.Tid(), exempt.Tid()}, last);
  EXPECT_EQ(ConfineThreadsToCpus(1), 1);
  expectEveryThreadOn(last, running, exempt, "narrowed on every thread, then halved");
  EXPECT_EQ(ProcessCpuCount(), 1);
  EXPECT_EQ(ConfineThreadsToCpus(2), 1);
  expectEveryThreadOn(last, running, exempt, "narrowed on every thread, then given one back");
  {
    ParkedThread laterExempt(true);
    const cpu_set_t kept = CpusOf(laterExempt.Tid());
    EXPECT_EQ(ListOf(kept), ListOf(last)) << "an exemption made now keeps the narrowed set, not the first one";
  }

  // Widened again on every thread: the next change confines within it.
  SetFromOutside({self, running.Tid(), exempt.Tid()}, process);
  EXPECT_EQ(ConfineThreadsToCpus(1), count);
  {
    const cpu_set_t mine = CpusOf(0), other = CpusOf(running.Tid()), kept = CpusOf(exempt.Tid());
    EXPECT_EQ(ListOf(mine), ListOf(firstOnly)) << "widened again, then halved";
    EXPECT_EQ(ListOf(other), ListOf(firstOnly)) << "widened again, then halved";
    EXPECT_EQ(ListOf(kept), ListOf(process)) << "widened again, then halved: the exempt thread";
  }

  // The main thread only narrowed (taskset -p without -a): every thread
  // follows it.
  SetFromOutside({self}, last);
  EXPECT_EQ(ConfineThreadsToCpus(2), 1);
  expectEveryThreadOn(last, running, exempt, "narrowed on the calling thread only");

  SetFromOutside({self, running.Tid(), exempt.Tid()}, process);
  EXPECT_EQ(ConfineThreadsToCpus(count), count);
  expectEveryThreadOn(process, running, exempt, "widened again, with every CPU");
}

}  // namespace
