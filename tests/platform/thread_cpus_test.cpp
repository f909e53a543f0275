// Confining the process's threads to a few of its CPUs: every thread that
// is not exempt (the calling one, others already running, and those started
// later from a confined one) runs on the first CPUs of the process's set; an
// exempt thread keeps the whole set, even when it starts from a confined
// thread; and the whole set comes back to all.
#include <gtest/gtest.h>

#include "platform/posix/thread_cpus.h"

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

cpu_set_t CpusOf(pid_t tid) {
  cpu_set_t set;
  CPU_ZERO(&set);
  EXPECT_EQ(sched_getaffinity(tid, sizeof set, &set), 0);
  return set;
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

}  // namespace
