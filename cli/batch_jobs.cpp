#include "cli/batch_jobs.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/calc_output.h"

namespace kestryn::cli {

namespace {

constexpr size_t ReadSize = 65536;
// Lines in flight per worker, answered or not, before more input is read: enough to keep every
// worker busy while an earlier slow line holds the answers back, little enough to keep memory flat.
constexpr size_t MostOutstanding = 2048;
// Deep pipes keep a worker from running dry and giving up its core on a loaded machine.
constexpr int PipeSize = 1 << 20;

// One worker process: the lines sent to it and not yet answered, and its answers not yet passed on.
struct Worker {
    pid_t Pid = -1;
    int In = -1, Out = -1;
    std::string ToSend;
    std::string Received;
    size_t ReceivedFrom = 0;  // where the first answer not yet passed on starts
    size_t Outstanding = 0;   // lines sent whose answers are not yet passed on
    size_t Unanswered = 0;    // lines sent whose answers have not come back
    bool Ended = false;
};

// A line of the input: answered by a worker, or here (a line too long to pass on).
struct Pending {
    int Worker = -1;
    std::string Answer;
};

struct Dispatcher {
    Dispatcher(int in, int out) : In(in), Out(out) {}
    int In, Out;
    std::vector<Worker> Workers;
    std::deque<Pending> Order;
    std::string Partial;  // the start of a line not yet ended
    bool PartialTooLong = false;
    bool InputEnded = false;
    std::string Answers;  // answers in order, to be written

    bool Start(int jobs) {
        Workers.resize(size_t(jobs));
        for (size_t w = 0; w < Workers.size(); ++w) {
            int toWorker[2], fromWorker[2];
            if (pipe(toWorker) != 0 || pipe(fromWorker) != 0) return false;
            pid_t pid = fork();
            if (pid < 0) return false;
            if (pid == 0) {
                close(toWorker[1]);
                close(fromWorker[0]);
                for (size_t other = 0; other < w; ++other) {
                    close(Workers[other].In);
                    close(Workers[other].Out);
                }
                _exit(RunBatch(toWorker[0], fromWorker[1]).empty() ? 0 : 2);
            }
            close(toWorker[0]);
            close(fromWorker[1]);
            fcntl(toWorker[1], F_SETPIPE_SZ, PipeSize);  // a smaller pipe only costs speed
            fcntl(fromWorker[0], F_SETPIPE_SZ, PipeSize);
            Workers[w].Pid = pid;
            Workers[w].In = toWorker[1];
            Workers[w].Out = fromWorker[0];
            fcntl(Workers[w].In, F_SETFL, O_NONBLOCK);
        }
        return true;
    }

    // The worker with the fewest lines still to answer.
    Worker& LeastBusy(int& index) {
        index = 0;
        for (size_t w = 1; w < Workers.size(); ++w) {
            if (Workers[w].Unanswered < Workers[size_t(index)].Unanswered) index = int(w);
        }
        return Workers[size_t(index)];
    }

    void TakeLine(std::string_view line, bool tooLong) {
        if (tooLong) {
            Pending local;
            ErrorJson(LineTooLongProblem, {}, local.Answer);
            local.Answer += '\n';
            Order.push_back(std::move(local));
            return;
        }
        if (IsBlankLine(line)) return;
        int index = 0;
        Worker& worker = LeastBusy(index);
        worker.ToSend.append(line);
        worker.ToSend += '\n';
        ++worker.Outstanding;
        ++worker.Unanswered;
        Order.push_back(Pending{index, {}});
    }

    void TakeInput(const char* data, size_t size) {
        while (size > 0) {
            const char* newline = static_cast<const char*>(std::memchr(data, '\n', size));
            const size_t length = newline ? size_t(newline - data) : size;
            if (!PartialTooLong && Partial.size() + length > LongestBatchLine) {
                PartialTooLong = true;
                Partial.clear();
            } else if (!PartialTooLong) {
                Partial.append(data, length);
            }
            if (!newline) return;
            TakeLine(Partial, PartialTooLong);
            Partial.clear();
            PartialTooLong = false;
            data = newline + 1;
            size -= length + 1;
        }
    }

    void ReadInput() {
        char buffer[ReadSize];
        ssize_t n = ::read(In, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) return;
        if (n > 0) {
            TakeInput(buffer, size_t(n));
            return;
        }
        InputEnded = true;
        if (!Partial.empty() || PartialTooLong) TakeLine(Partial, PartialTooLong);
        Partial.clear();
        for (Worker& worker : Workers) {
            if (worker.ToSend.empty()) close(worker.In), worker.In = -1;
        }
    }

    void Send(Worker& worker) {
        ssize_t n = ::write(worker.In, worker.ToSend.data(), worker.ToSend.size());
        if (n > 0) worker.ToSend.erase(0, size_t(n));
        if (InputEnded && worker.ToSend.empty()) close(worker.In), worker.In = -1;
    }

    void Receive(Worker& worker) {
        char buffer[ReadSize];
        ssize_t n = ::read(worker.Out, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) return;
        if (n <= 0) {
            worker.Ended = true;
            return;
        }
        if (worker.ReceivedFrom > 0) {
            worker.Received.erase(0, worker.ReceivedFrom);
            worker.ReceivedFrom = 0;
        }
        worker.Received.append(buffer, size_t(n));
        worker.Unanswered -= size_t(std::count(buffer, buffer + n, '\n'));
    }

    // Moves every answer that is next in order to Answers.
    void CollectAnswers() {
        while (!Order.empty()) {
            Pending& next = Order.front();
            if (next.Worker < 0) {
                Answers += next.Answer;
            } else {
                Worker& worker = Workers[size_t(next.Worker)];
                const size_t end = worker.Received.find('\n', worker.ReceivedFrom);
                if (end == std::string::npos) return;
                Answers.append(worker.Received, worker.ReceivedFrom, end + 1 - worker.ReceivedFrom);
                worker.ReceivedFrom = end + 1;
                --worker.Outstanding;
            }
            Order.pop_front();
        }
    }

    bool Busy() const {
        size_t inFlight = 0;
        for (const Worker& worker : Workers) inFlight += worker.Outstanding;
        return inFlight >= MostOutstanding * Workers.size();
    }

    // "" when every line was answered, else what went wrong.
    std::string Run() {
        std::vector<pollfd> ready;
        while (!InputEnded || !Order.empty()) {
            ready.clear();
            if (!InputEnded && !Busy()) ready.push_back({In, POLLIN, 0});
            for (const Worker& worker : Workers) {
                if (!worker.ToSend.empty()) ready.push_back({worker.In, POLLOUT, 0});
                if (worker.Outstanding > 0 && !worker.Ended) ready.push_back({worker.Out, POLLIN, 0});
            }
            if (ready.empty()) return "a worker ended before it answered every line";
            // Every answer at hand is written before waiting.
            if (!WriteAll(Out, Answers)) return OutputProblem(errno);
            Answers.clear();
            if (poll(ready.data(), ready.size(), -1) < 0) {
                if (errno == EINTR) continue;
                return std::string("poll: ") + std::strerror(errno);
            }
            for (const pollfd& p : ready) {
                if (p.revents == 0) continue;
                if (p.fd == In) {
                    ReadInput();
                    continue;
                }
                for (Worker& worker : Workers) {
                    if (p.fd == worker.In && !worker.ToSend.empty()) Send(worker);
                    if (p.fd == worker.Out) Receive(worker);
                }
            }
            CollectAnswers();
        }
        return WriteAll(Out, Answers) ? "" : OutputProblem(errno);
    }

    void Stop() {
        for (Worker& worker : Workers) {
            if (worker.In >= 0) close(worker.In);
            if (worker.Out >= 0) close(worker.Out);
            if (worker.Pid > 0) waitpid(worker.Pid, nullptr, 0);
        }
    }
};

}  // namespace

int UsableCores() {
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return CPU_COUNT(&cores);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? int(online) : 1;
}

int RunBatchJobs(int in, int out, int jobs) {
    Dispatcher dispatcher{in, out};
    std::string problem = dispatcher.Start(jobs) ? dispatcher.Run() : "the workers could not be started";
    dispatcher.Stop();
    if (problem.empty()) return 0;
    std::fprintf(stderr, "kestryn-calc: %s\n", problem.c_str());
    return 2;
}

}  // namespace kestryn::cli
