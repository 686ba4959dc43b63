#include "platform/host/HostProcesses.h"
#include "platform/host/ProcessExitWatch.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace wrenfold::platform;

namespace {

// A forked child that renames itself and blocks on a pipe until the test lets it go, so its state is
// decided by the test and never by timing.
class BlockedChild {
public:
    explicit BlockedChild(const char* name) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[1]);
            ::prctl(PR_SET_NAME, name);
            char byte;
            [[maybe_unused]] auto got = ::read(fds[0], &byte, 1);
            ::_exit(0);
        }
        ::close(fds[0]);
        release_ = fds[1];
    }
    ~BlockedChild() {
        letExit();
        reap();
    }

    Pid pid() const { return pid_; }
    void letExit() {
        if (release_ >= 0)
            ::close(release_);
        release_ = -1;
    }
    // Waits until the child has exited but leaves it unreaped.
    void waitUntilExited() {
        siginfo_t info{};
        ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT);
    }
    void reap() {
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    Pid pid_ = -1;
    int release_ = -1;
};

TEST(HostProcesses, PidsBelowOneAreNeverProcesses) {
    HostProcesses processes;
    for (Pid pid : {0, -1}) {
        EXPECT_FALSE(processes.startTime(pid)) << pid;
        EXPECT_FALSE(processes.isAlive(pid)) << pid;
    }
}

TEST(HostProcesses, ProcessWeMayNotSignalCountsAsAlive) {
    // pid 1 always exists; unprivileged, kill(1, 0) fails with EPERM.
    EXPECT_TRUE(HostProcesses().isAlive(1));
}

TEST(HostProcesses, ChildIsTrackedThroughExitAndReaping) {
    HostProcesses processes;
    BlockedChild child("a) b (c");
    ASSERT_GT(child.pid(), 0);

    const auto identity = processes.identity(child.pid());
    ASSERT_TRUE(identity.startTime);
    const auto own = processes.startTime(processes.currentPid());
    ASSERT_TRUE(own);
    EXPECT_GE(*identity.startTime, *own);
    const std::vector<Pid> asked = {child.pid()};
    EXPECT_TRUE(processes.isAlive(child.pid()));
    EXPECT_EQ(processes.notAlive(asked), std::vector<Pid>{});
    EXPECT_TRUE(processes.isStillRunning(identity));

    // Exited but not reaped: the pid is still taken, as signal 0 reports it.
    child.letExit();
    child.waitUntilExited();
    EXPECT_TRUE(processes.isAlive(child.pid()));
    EXPECT_EQ(processes.notAlive(asked), std::vector<Pid>{});
    EXPECT_EQ(processes.startTime(child.pid()), identity.startTime);

    const Pid pid = child.pid();
    child.reap();
    EXPECT_FALSE(processes.isAlive(pid));
    EXPECT_EQ(processes.notAlive(asked), asked);
    EXPECT_FALSE(processes.startTime(pid));
    EXPECT_FALSE(processes.isStillRunning(identity));
}

// The pass's liveness question over one child, through each way of answering it: the pidfd watch, and
// signal 0 alone (no room to watch). The child is asked about before and after the step (so an exit is told
// by the watch, not by a first look), twice after it, and once more after it is reaped. Pid 1 is asked with
// it throughout: it always exists, and is another user's process when the tests run unprivileged.
TEST(ProcessExitWatch, AnswersAsSignalZeroThroughEveryEnd) {
    struct Case {
        const char* name;
        std::function<void(BlockedChild&)> step;
        bool goneAfterStep;
    };
    const std::vector<Case> cases = {
        {"running", [](BlockedChild&) {}, false},
        {"exited and reaped",
         [](BlockedChild& child) {
             child.letExit();
             child.reap();
         },
         true},
        {"killed and reaped",
         [](BlockedChild& child) {
             ::kill(child.pid(), SIGKILL);
             child.reap();
         },
         true},
        // Signal 0 still finds a zombie, so it is not gone until its parent reaps it.
        {"exited, not reaped",
         [](BlockedChild& child) {
             child.letExit();
             child.waitUntilExited();
         },
         false},
    };
    for (const std::size_t room : {std::size_t{64}, std::size_t{0}}) {
        for (const auto& c : cases) {
            const auto label = std::string(c.name) + (room ? ", watched" : ", by signal 0");
            ProcessExitWatch watch(room);
            BlockedChild child("watched");
            const Pid pid = child.pid();
            ASSERT_GT(pid, 0) << label;
            const std::vector<Pid> asked = {1, pid};
            EXPECT_EQ(watch.notAlive(asked), std::vector<Pid>{}) << label;

            c.step(child);
            const auto expected = c.goneAfterStep ? std::vector<Pid>{pid} : std::vector<Pid>{};
            EXPECT_EQ(watch.notAlive(asked), expected) << label;
            EXPECT_EQ(watch.notAlive(asked), expected) << label << ", asked again";
            EXPECT_EQ(HostProcesses().isAlive(pid), !c.goneAfterStep) << label;

            child.letExit();
            child.reap();
            EXPECT_EQ(watch.notAlive(asked), std::vector<Pid>{pid}) << label << ", reaped at last";
        }
    }
}

TEST(ProcessExitWatch, PidsNoProcessHasAreGoneInTheOrderAsked) {
    BlockedChild older("older");
    BlockedChild younger("younger");
    const Pid a = older.pid();
    const Pid b = younger.pid();
    // The younger first: it holds the older one's end of its pipe.
    younger.letExit();
    younger.reap();
    ProcessExitWatch watch(64);
    EXPECT_EQ(watch.notAlive(std::vector<Pid>{a, b, 0, 1, -3}), (std::vector<Pid>{b, 0, -3}));
    older.letExit();
    older.reap();
    EXPECT_EQ(watch.notAlive(std::vector<Pid>{-3, a, b}), (std::vector<Pid>{-3, a, b}));
}

// A pid watched for a process that exited and whose pid a new process took is alive, as signal 0 says, and
// the new process's own exit is then told. The kernel hands out the pid again only to a privileged test.
TEST(ProcessExitWatch, APidTakenByANewProcessIsThatProcess) {
    ProcessExitWatch watch(64);
    auto old = std::make_unique<BlockedChild>("old");
    const Pid pid = old->pid();
    ASSERT_EQ(watch.notAlive(std::vector<Pid>{pid}), std::vector<Pid>{});
    old.reset();

    std::unique_ptr<BlockedChild> successor;
    for (int attempt = 0; attempt < 20 && !successor; ++attempt) {
        if (!(std::ofstream("/proc/sys/kernel/ns_last_pid") << pid - 1))
            GTEST_SKIP() << "pids cannot be handed out again here";
        successor = std::make_unique<BlockedChild>("successor");
        // Another process on the machine may take the pid first.
        if (successor->pid() != pid)
            successor.reset();
    }
    if (!successor)
        GTEST_SKIP() << "the pid was taken by another process each time";
    EXPECT_EQ(watch.notAlive(std::vector<Pid>{pid}), std::vector<Pid>{});
    EXPECT_EQ(watch.notAlive(std::vector<Pid>{pid}), std::vector<Pid>{});
    successor.reset();
    EXPECT_EQ(watch.notAlive(std::vector<Pid>{pid}), std::vector<Pid>{pid});
}

std::size_t openDescriptors() {
    const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<std::size_t>(
        std::distance(std::filesystem::begin(entries), std::filesystem::end(entries)));
}

// A watched pid holds a descriptor until a call leaves it out, and no more than the room allows are held.
TEST(ProcessExitWatch, WatchesOnlyThePidsLastAskedWithinItsRoom) {
    BlockedChild a("a");
    BlockedChild b("b");
    BlockedChild c("c");
    ProcessExitWatch watch(2);
    const auto baseline = openDescriptors();
    EXPECT_EQ(watch.notAlive(std::vector<Pid>{a.pid(), b.pid(), c.pid()}), std::vector<Pid>{});
    EXPECT_EQ(openDescriptors(), baseline + 2);
    EXPECT_EQ(watch.notAlive(std::vector<Pid>{c.pid()}), std::vector<Pid>{});
    EXPECT_EQ(openDescriptors(), baseline + 1);
    EXPECT_EQ(watch.notAlive({}), std::vector<Pid>{});
    EXPECT_EQ(openDescriptors(), baseline);

    // The one asked with signal 0 for want of room is still told gone.
    EXPECT_EQ(watch.notAlive(std::vector<Pid>{a.pid(), b.pid(), c.pid()}), std::vector<Pid>{});
    const Pid pid = c.pid();
    c.letExit();
    c.reap();
    EXPECT_EQ(watch.notAlive(std::vector<Pid>{a.pid(), b.pid(), pid}), std::vector<Pid>{pid});
}

// A fixture process table: the start time is exact arithmetic on the boot time and the tick count, and a
// pid taken by a new process is told apart from the old one.
class FixtureProcessTable : public ::testing::Test {
protected:
    wrenfold::testing::TempDir root;
    const long hz = ::sysconf(_SC_CLK_TCK);

    void write(const std::filesystem::path& relative, const std::string& text) {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    // A stat line whose command name holds the characters that break naive parsing.
    static std::string statLine(unsigned long long ticks) {
        return "4242 (x) (y z) S 1 4242 4242 0 -1 4194560 100 0 0 0 1 2 0 0 20 0 1 0 " +
               std::to_string(ticks) +
               " 1000 100 18446744073709551615 0 0 0 0 0 0 0 0 0 0 0 0 17 0 0 0 0 0 0\n";
    }
};

TEST_F(FixtureProcessTable, StartTimeIsBootTimePlusTicks) {
    write("stat", "cpu  1 2 3\nintr 5\nbtime 1700000000\nprocesses 9\n");
    write("4242/stat",
          statLine(12345ULL * static_cast<unsigned long long>(hz) + static_cast<unsigned long long>(hz) / 4));
    HostProcesses processes(root.path());
    EXPECT_EQ(processes.bootTime(), 1700000000);
    EXPECT_EQ(processes.startTime(4242), (ProcessStartTime{1700012345, 250000}));

    const auto before = processes.identity(4242);
    write("4242/stat", statLine(99ULL * static_cast<unsigned long long>(hz)));
    EXPECT_FALSE(processes.isStillRunning(before));
    EXPECT_EQ(processes.startTime(4242), (ProcessStartTime{1700000099, 0}));
}

// A live child's pid in the fixture table: its start time is read once while it lives (a rewritten entry
// is not read again), and read afresh once it has exited, so a pid taken over is never answered from the
// old process.
TEST_F(FixtureProcessTable, StartTimeOfALivingProcessIsReadOnce) {
    BlockedChild child("kept");
    ASSERT_GT(child.pid(), 0);
    const auto entry = std::to_string(child.pid()) + "/stat";
    write("stat", "btime 1700000000\n");
    write(entry, statLine(10ULL * static_cast<unsigned long long>(hz)));
    HostProcesses processes(root.path(), HostProcesses::StartTimes::kept);
    EXPECT_EQ(processes.startTime(child.pid()), (ProcessStartTime{1700000010, 0}));

    write(entry, statLine(20ULL * static_cast<unsigned long long>(hz)));
    EXPECT_EQ(processes.startTime(child.pid()), (ProcessStartTime{1700000010, 0}));

    child.letExit();
    child.waitUntilExited();
    EXPECT_EQ(processes.startTime(child.pid()), (ProcessStartTime{1700000020, 0}));
    write(entry, statLine(30ULL * static_cast<unsigned long long>(hz)));
    EXPECT_EQ(processes.startTime(child.pid()), (ProcessStartTime{1700000030, 0}));
}

// The process asked for last is answered from its kept entry without a look-up, and told apart through an
// exit all the same: whether it exits while it is the last one asked or while another one is.
TEST_F(FixtureProcessTable, TheProcessAskedLastIsReadAfreshOnceItHasExited) {
    BlockedChild a("a");
    BlockedChild b("b");
    ASSERT_GT(a.pid(), 0);
    ASSERT_GT(b.pid(), 0);
    const auto ticks = [this](unsigned long long seconds) {
        return statLine(seconds * static_cast<unsigned long long>(hz));
    };
    const auto entry = [](const BlockedChild& child) { return std::to_string(child.pid()) + "/stat"; };
    write("stat", "btime 1700000000\n");
    write(entry(a), ticks(10));
    write(entry(b), ticks(20));
    HostProcesses processes(root.path(), HostProcesses::StartTimes::kept);
    EXPECT_EQ(processes.startTime(a.pid()), (ProcessStartTime{1700000010, 0}));
    EXPECT_EQ(processes.startTime(b.pid()), (ProcessStartTime{1700000020, 0}));
    write(entry(a), ticks(11));
    write(entry(b), ticks(21));
    EXPECT_EQ(processes.startTime(a.pid()), (ProcessStartTime{1700000010, 0}));

    // Another one exits while the first is the one asked last.
    b.letExit();
    b.waitUntilExited();
    EXPECT_EQ(processes.startTime(b.pid()), (ProcessStartTime{1700000021, 0}));
    EXPECT_EQ(processes.startTime(a.pid()), (ProcessStartTime{1700000010, 0}));
    EXPECT_EQ(processes.startTime(a.pid()), (ProcessStartTime{1700000010, 0}));

    // The one asked last exits.
    a.letExit();
    a.waitUntilExited();
    EXPECT_EQ(processes.startTime(a.pid()), (ProcessStartTime{1700000011, 0}));
    write(entry(a), ticks(12));
    EXPECT_EQ(processes.startTime(a.pid()), (ProcessStartTime{1700000012, 0}));
}

TEST_F(FixtureProcessTable, UnreadableTablesGiveNoStartTime) {
    struct Case {
        const char* name;
        std::string procStat;
        std::string pidStat;
    };
    const std::vector<Case> cases = {
        {"no boot time", "cpu 1\n", statLine(100)},
        {"no pid entry", "btime 1700000000\n", ""},
        {"truncated stat", "btime 1700000000\n", "4242 (x) S 1 4242\n"},
        {"no command name", "btime 1700000000\n",
         "4242 x S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21\n"},
        {"garbage start time", "btime 1700000000\n",
         "4242 (x) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 -9\n"},
    };
    for (const auto& c : cases) {
        wrenfold::testing::TempDir table;
        std::filesystem::create_directories(table / "4242");
        std::ofstream(table / "stat") << c.procStat;
        if (!c.pidStat.empty())
            std::ofstream(table / "4242" / "stat") << c.pidStat;
        const HostProcesses processes(table.path());
        EXPECT_FALSE(processes.startTime(4242)) << c.name;
        EXPECT_EQ(processes.bootTime().has_value(), c.procStat.starts_with("btime")) << c.name;
    }
}

} // namespace
