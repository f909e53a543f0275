// The X connection's two ends: no server at all (one line on standard error
// and a failed mode), and a server that dies under a running window (the
// program ends through exit, so static objects still run their destructors).
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string Probe() { return std::string(std::getenv("ZORVANE_BINARY_DIR")) + "/platform_probe"; }
std::string Scratch() { return std::getenv("ZORVANE_SCRATCH"); }

// Starts a program with the given DISPLAY; its standard error goes to a file.
pid_t Spawn(const std::vector<std::string>& args, const std::string& display, const std::string& errFile) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.push_back(*e);
  }
  env.push_back("DISPLAY=" + display);
  std::vector<char*> envp, argv;
  for (auto& item : env) envp.push_back(item.data());
  envp.push_back(nullptr);
  std::vector<std::string> copy = args;
  for (auto& item : copy) argv.push_back(item.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Waits for a process to end; its wait status, or -1 after the time is up.
int WaitFor(pid_t pid, int timeoutMs) {
  int status = 0;
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Connection, NoServerSaysSoInOneLineAndTheModeFails) {
  std::string err = Scratch() + "/no-server.err";
  pid_t pid = Spawn({Probe(), "full-screen"}, ":987", err);
  ASSERT_GT(pid, 0);
  int status = WaitFor(pid, 10000);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  std::string text = ReadFile(err);
  EXPECT_EQ(text, "platform_probe: cannot open display \":987\"\n");
}

TEST(Connection, LostServerEndsTheProgramThroughExit) {
  // A server of this test's own, so that it can be killed.
  std::string fifo = Scratch() + "/displayfd";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  pid_t server = fork();
  ASSERT_GE(server, 0);
  if (server == 0) {
    int fd = open(fifo.c_str(), O_WRONLY);
    dup2(fd, 9);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    // -noreset: otherwise the server resets each time its last client goes,
    // and a probe connecting while an xwininfo below disconnects is refused.
    execlp("Xvfb", "Xvfb", "-displayfd", "9", "-screen", "0", "320x240x24", "-nolisten", "tcp", "-noreset", nullptr);
    _exit(127);
  }
  std::string number;
  {
    std::ifstream in(fifo);
    std::getline(in, number);
  }
  ASSERT_FALSE(number.empty()) << "Xvfb did not start";
  std::string marker = Scratch() + "/marker";
  std::string err = Scratch() + "/lost.err";
  pid_t probe = Spawn({Probe(), "hold-window", marker}, ":" + number, err);
  ASSERT_GT(probe, 0);
  // Wait until its window is up (it runs its loop then), then kill the server.
  for (int i = 0; i < 300; ++i) {
    std::string shown = "DISPLAY=:" + number + " xwininfo -name 'Screen Saver' >/dev/null 2>&1";
    if (std::system(shown.c_str()) == 0) break;
    usleep(20000);
  }
  kill(server, SIGKILL);
  waitpid(server, nullptr, 0);
  int status = WaitFor(probe, 10000);
  ASSERT_NE(status, -1) << "the program went on without its server";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal, not by exit";
  EXPECT_EQ(WEXITSTATUS(status), 255) << "-1, the code of a mode that failed; its standard error: " << ReadFile(err);
  EXPECT_EQ(ReadFile(marker), "destroyed\n") << "static destructors did not run";
}

}  // namespace
