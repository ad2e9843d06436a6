// Reads and writes through a pipe while a timer's signal keeps interrupting them, and a write
// that outruns its reader on a non-blocking pipe.
#include "platform/retrying_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

using namespace kestryn::platform;

namespace {

std::atomic<int> Alarms{0};
void CountAlarm(int) { ++Alarms; }

// A timer that interrupts the test's thread every 2 ms (no SA_RESTART: a blocked read or write
// fails with EINTR); threads started while it lives do not take the signal.
class Interruptions {
public:
    Interruptions() {
        struct sigaction action {};
        action.sa_handler = CountAlarm;
        sigaction(SIGALRM, &action, &Previous);
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
        itimerval every{{0, 2000}, {0, 2000}};
        setitimer(ITIMER_REAL, &every, nullptr);
    }
    // Lets the signal in on this thread, once the helper threads are started.
    void Arrive() {
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
    }
    ~Interruptions() {
        itimerval off{};
        setitimer(ITIMER_REAL, &off, nullptr);
        sigaction(SIGALRM, &Previous, nullptr);
    }

private:
    struct sigaction Previous {};
};

// Waits (bounded) until n more alarms have come.
void AwaitAlarms(int n) {
    const int until = Alarms + n;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Alarms < until && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
}

TEST(RetryingIo, AReadGoesOnAfterSignalsUntilTheBufferIsFullOrTheFileEnds) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    Interruptions timer;
    std::thread writer([&] {
        AwaitAlarms(5);   // the reader waits in read() meanwhile
        EXPECT_TRUE(WriteFully(fds[1], "hello", 5));
        AwaitAlarms(5);
        EXPECT_TRUE(WriteFully(fds[1], " world", 6));
        close(fds[1]);
    });
    timer.Arrive();
    char buffer[64];
    std::size_t total = 99;
    bool read = ReadFully(fds[0], buffer, sizeof buffer, total);
    int error = errno;
    writer.join();
    ASSERT_TRUE(read) << std::strerror(error);
    EXPECT_EQ(std::string(buffer, total), "hello world");
    EXPECT_TRUE(ReadFully(fds[0], buffer, sizeof buffer, total));   // at the end: nothing more
    EXPECT_EQ(total, 0u);
    char three[3];
    close(fds[0]);
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_TRUE(WriteFully(fds[1], "abcdef", 6));
    EXPECT_TRUE(ReadFully(fds[0], three, sizeof three, total));      // a full buffer ends the read
    EXPECT_EQ(std::string(three, total), "abc");
    EXPECT_EQ(ReadRetrying(fds[0], buffer, sizeof buffer), 3);
    close(fds[0]);
    close(fds[1]);
}

// The terminal's descriptor is non-blocking: a write larger than its buffer waits for the reader.
TEST(RetryingIo, AWriteWaitsWhileANonBlockingPipeIsFull) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(fcntl(fds[1], F_SETFL, O_NONBLOCK), 0);
    std::string data(1 << 20, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 23);
    std::string received;
    std::thread reader([&] {
        char chunk[4096];
        for (ssize_t n; (n = ReadRetrying(fds[0], chunk, sizeof chunk)) > 0;) received.append(chunk, std::size_t(n));
    });
    bool written = WriteFully(fds[1], data.data(), data.size());
    close(fds[1]);
    reader.join();
    close(fds[0]);
    EXPECT_TRUE(written);
    EXPECT_TRUE(received == data) << received.size() << " of " << data.size() << " bytes";
}

}  // namespace
