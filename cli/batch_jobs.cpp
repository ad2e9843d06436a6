#include "cli/batch_jobs.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/calc_output.h"
#include "platform/retrying_io.h"

namespace kestryn::cli {

namespace {

// The dispatcher passes each worker frames: a length, then that many bytes of whole lines. The
// worker answers with one frame per frame: a length, then the answers to those lines. Knowing the
// length, the dispatcher moves the answers on to the output inside the kernel, unread.
using FrameLength = uint32_t;

constexpr size_t ReadSize = 65536;
// A line that lies whole in one read is never too long, so such lines go to a worker unlooked-at.
static_assert(ReadSize <= LongestBatchLine);
// Bytes of input in frames not yet answered, per worker, before more input is read: enough to keep
// every worker busy while an earlier slow frame holds the answers back, little enough to keep
// memory flat.
constexpr size_t MostOutstanding = 1 << 18;
// Deep pipes keep a worker from running dry and giving up its core on a loaded machine.
constexpr int PipeSize = 1 << 20;

// All of size bytes into data; false at the end of the input or on an error.
bool ReadAll(int fd, char* data, size_t size) {
    size_t total = 0;
    return platform::ReadFully(fd, data, size, total) && total == size;
}

// A worker process: answers frame after frame until its input ends. 0 then, 2 when the frames
// could not be read or answered.
int RunWorker(int in, int out, const calc::CalendarDate& today) {
    LineAnswerer answerer{today, {}};
    std::string lines, answers;
    FrameLength length = 0;
    while (ReadAll(in, reinterpret_cast<char*>(&length), sizeof length)) {
        lines.resize(length);
        if (!ReadAll(in, lines.data(), length)) return 2;
        answers.assign(sizeof length, '\0');
        std::string_view rest = lines;
        while (!rest.empty()) {
            const size_t end = std::min(rest.find('\n'), rest.size());
            answerer.Answer(rest.substr(0, end), false, answers);
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        length = FrameLength(answers.size() - sizeof length);
        std::memcpy(answers.data(), &length, sizeof length);
        if (!WriteAll(out, answers)) return 2;
    }
    return 0;
}

// One worker process: the frames not yet sent to it, and how much input waits for its answers.
struct Worker {
    pid_t Pid = -1;
    int In = -1, Out = -1;
    std::string ToSend;
    size_t Outstanding = 0;  // bytes of input in frames whose answers are not yet passed on
};

// A frame of input whose answers are due from a worker, or the answer made here to a line too long
// to pass on.
struct Pending {
    int Worker = -1;
    size_t Length = 0;
    std::string Answer;
};

// How far the answers of the frame next in order have been passed on. They are passed on only
// once all of them have come, so that a worker that ends part way through a frame leaves no
// answer cut: a frame that lies whole in the pipe moves on from there, any other is gathered here.
struct FrontFrame {
    FrameLength Length = 0;
    size_t LengthRead = 0;  // bytes of Length read so far
    size_t Left = 0;        // bytes of answers still to pass on, once Length is read
    bool Whole = false;     // all Left bytes are in the worker's pipe
    std::string Gathered;   // the answers read so far of a frame that was not whole
};

struct Dispatcher {
    Dispatcher(int in, int out) : In(in), Out(out) {}
    int In, Out;
    std::vector<Worker> Workers;
    std::deque<Pending> Order;
    FrontFrame Front;
    std::string Partial;  // the start of a line not yet ended
    bool PartialTooLong = false;
    bool InputEnded = false;
    int InputError = 0;    // errno of the read of input that failed, which ends the input too
    bool Spliced = true;   // false once the output has refused splice
    int OutputError = 0;   // errno of the write of answers that failed
    bool WorkerEnded = false;

    bool Start(int jobs, const calc::CalendarDate& today) {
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
                _exit(RunWorker(toWorker[0], fromWorker[1], today));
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

    // The worker with the least input waiting for its answers.
    int LeastBusy() const {
        int index = 0;
        for (size_t w = 1; w < Workers.size(); ++w) {
            if (Workers[w].Outstanding < Workers[size_t(index)].Outstanding) index = int(w);
        }
        return index;
    }

    // Whole lines, each ended by a line end, to the least busy worker as one frame.
    void SendFrame(const char* data, size_t size) {
        const int index = LeastBusy();
        Worker& worker = Workers[size_t(index)];
        const FrameLength length = FrameLength(size);
        worker.ToSend.append(reinterpret_cast<const char*>(&length), sizeof length);
        worker.ToSend.append(data, size);
        worker.Outstanding += size;
        Order.push_back(Pending{index, size, {}});
        Send(worker);
    }

    void TakeLine(std::string& line, bool tooLong) {
        if (tooLong) {
            Pending local;
            ErrorJson(LineTooLongProblem, {}, local.Answer);
            local.Answer += '\n';
            Order.push_back(std::move(local));
            return;
        }
        line += '\n';
        SendFrame(line.data(), line.size());
    }

    // Adds input to the line begun before; true when that line ended, and then data and size are
    // what follows its line end.
    bool EndPartial(const char*& data, size_t& size) {
        const char* newline = static_cast<const char*>(std::memchr(data, '\n', size));
        const size_t length = newline ? size_t(newline - data) : size;
        if (!PartialTooLong && Partial.size() + length > LongestBatchLine) {
            PartialTooLong = true;
            Partial.clear();
        } else if (!PartialTooLong) {
            Partial.append(data, length);
        }
        if (!newline) return false;
        TakeLine(Partial, PartialTooLong);
        Partial.clear();
        PartialTooLong = false;
        data = newline + 1;
        size -= length + 1;
        return true;
    }

    // A read of input: the line begun before, then every whole line in one frame, then the start
    // of the next line.
    void TakeInput(const char* data, size_t size) {
        if ((!Partial.empty() || PartialTooLong) && !EndPartial(data, size)) return;
        const char* last = static_cast<const char*>(memrchr(data, '\n', size));
        if (last) {
            const size_t whole = size_t(last - data) + 1;
            SendFrame(data, whole);
            data += whole;
            size -= whole;
        }
        if (size > 0) EndPartial(data, size);
    }

    void ReadInput() {
        char buffer[ReadSize];
        const ssize_t n = platform::ReadRetrying(In, buffer, sizeof buffer);
        if (n > 0) {
            TakeInput(buffer, size_t(n));
            return;
        }
        if (n < 0) InputError = errno;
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
        if (n < 0 && errno == EPIPE) WorkerEnded = true;
        if (InputEnded && worker.ToSend.empty()) close(worker.In), worker.In = -1;
    }

    // Moves up to Front.Left bytes of answers, all in the worker's pipe, to the output.
    void PassBytes(int from) {
        if (Spliced) {
            const ssize_t n = splice(from, nullptr, Out, nullptr, Front.Left, SPLICE_F_MOVE);
            if (n > 0) Front.Left -= size_t(n);
            if (n >= 0 || errno == EINTR) return;
            if (errno != EINVAL) {
                OutputError = errno;
                return;
            }
            Spliced = false;  // a terminal, say: read and written instead
        }
        char buffer[ReadSize];
        const ssize_t n = platform::ReadRetrying(from, buffer, std::min(sizeof buffer, Front.Left));
        if (n <= 0) return;
        Front.Left -= size_t(n);
        if (!WriteAll(Out, std::string_view(buffer, size_t(n)))) OutputError = errno;
    }

    // Reads answers of a frame that was not whole in the pipe, and writes them once all have come;
    // false when the worker had none left to give.
    bool GatherBytes(int from) {
        char buffer[ReadSize];
        const ssize_t n = platform::ReadRetrying(from, buffer, std::min(sizeof buffer, Front.Left));
        if (n <= 0) return false;
        Front.Gathered.append(buffer, size_t(n));
        Front.Left -= size_t(n);
        if (Front.Left == 0 && !WriteAll(Out, Front.Gathered)) OutputError = errno;
        return true;
    }

    // Whether the answers still due of the front frame are all in the worker's pipe.
    static bool InPipe(int from, size_t size) {
        int ready = 0;
        return ioctl(from, FIONREAD, &ready) == 0 && size_t(ready) >= size;
    }

    // Passes on what has come of the answers to the frame next in order.
    void Receive(Worker& worker) {
        Pending& next = Order.front();
        if (Front.LengthRead < sizeof Front.Length) {
            const ssize_t n = platform::ReadRetrying(worker.Out,
                                                     reinterpret_cast<char*>(&Front.Length) + Front.LengthRead,
                                                     sizeof Front.Length - Front.LengthRead);
            if (n <= 0) {
                WorkerEnded = true;
                return;
            }
            Front.LengthRead += size_t(n);
            Front.Left = Front.Length;
        } else {
            if (Front.Gathered.empty() && !Front.Whole) Front.Whole = InPipe(worker.Out, Front.Left);
            if (Front.Whole) {
                PassBytes(worker.Out);
            } else if (!GatherBytes(worker.Out)) {
                WorkerEnded = true;
                return;
            }
        }
        if (Front.LengthRead < sizeof Front.Length || Front.Left > 0) return;
        worker.Outstanding -= next.Length;
        Order.pop_front();
        Front = FrontFrame{};
    }

    // Writes the answers made here that are next in order.
    void WriteLocalAnswers() {
        while (!Order.empty() && Order.front().Worker < 0 && OutputError == 0) {
            if (!WriteAll(Out, Order.front().Answer)) OutputError = errno;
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
        for (;;) {
            WriteLocalAnswers();
            if (OutputError != 0) return OutputProblem(OutputError);
            // Once a worker has ended, only a frame already whole in its pipe (perhaps part written)
            // is passed on, so that the answers stop at the end of a line.
            if (WorkerEnded && !Front.Whole) return "a worker ended before it answered every line";
            if (InputEnded && Order.empty()) return InputError == 0 ? "" : InputProblem(InputError);
            ready.clear();
            if (!InputEnded && !Busy() && !WorkerEnded) ready.push_back({In, POLLIN, 0});
            for (const Worker& worker : Workers) {
                if (!worker.ToSend.empty() && !WorkerEnded) ready.push_back({worker.In, POLLOUT, 0});
            }
            // Only the worker whose answers are next is read: the others' wait in their pipes.
            if (!Order.empty()) ready.push_back({Workers[size_t(Order.front().Worker)].Out, POLLIN, 0});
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
        }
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

int RunBatchJobs(int in, int out, int jobs, const calc::CalendarDate& today) {
    Dispatcher dispatcher{in, out};
    const bool started = dispatcher.Start(jobs, today);
    // A worker that ends early must be reported, not end the dispatcher silently as it writes.
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &before);
    std::string problem = started ? dispatcher.Run() : "the workers could not be started";
    dispatcher.Stop();
    sigaction(SIGPIPE, &before, nullptr);
    // A reader of the answers that went away ends the run as it ends one process: by the signal.
    if (dispatcher.OutputError == EPIPE) raise(SIGPIPE);
    if (problem.empty()) return 0;
    std::fprintf(stderr, "kestryn-calc: %s\n", problem.c_str());
    return 2;
}

}  // namespace kestryn::cli
