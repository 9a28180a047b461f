// The program under test as a child process: started with chosen standard
// streams, arguments and environment, typed at, read from and waited for.
// Each piece does one thing; arithdemo_test.cpp holds only the cases.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ; // NOLINT: POSIX declares it only this way

namespace process {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Where the child's standard input comes from and its standard output goes.
enum class Input { Pipe, File, Closed, Directory };
enum class Output { Pipe, Closed, DevFull, PipeWithoutReader };

inline const char *name_of(Input input) {
    switch (input) {
    case Input::Pipe:
        return "Pipe";
    case Input::File:
        return "File";
    case Input::Closed:
        return "Closed";
    case Input::Directory:
        return "Directory";
    }
    return "?";
}

inline const char *name_of(Output output) {
    switch (output) {
    case Output::Pipe:
        return "Pipe";
    case Output::Closed:
        return "Closed";
    case Output::DevFull:
        return "DeviceFull";
    case Output::PipeWithoutReader:
        return "PipeWithoutReader";
    }
    return "?";
}

inline void PrintTo(Input input, std::ostream *os) { *os << name_of(input); }
inline void PrintTo(Output output, std::ostream *os) { *os << name_of(output); }

// How a case starts the program.
struct Launch {
    std::vector<std::string> args;               // after argv[0]
    std::optional<std::vector<std::string>> env; // none: inherit ours
    Output output = Output::Pipe;
    Input input = Input::Pipe;
    std::string file_contents; // for Input::File
};

// How every case starts it: a command before the program (a platform's
// runner), and how long it may take to start and reach its read.
struct Runner {
    std::vector<std::string> command;
    std::string program;
    std::chrono::milliseconds settle;
};

// A file descriptor that is closed when dropped.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd(Fd &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd &operator=(Fd &&other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~Fd() { reset(); }

    [[nodiscard]] int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) {
            static_cast<void>(::close(fd_));
            fd_ = -1;
        }
    }

  private:
    int fd_ = -1;
};

struct Pipe {
    Fd read;
    Fd write;
};

inline std::runtime_error system_error(const std::string &what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

inline Pipe make_pipe() {
    std::array<int, 2> ends{-1, -1};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        throw system_error("pipe2");
    }
    return {Fd(ends[0]), Fd(ends[1])};
}

// A regular file, already unlinked, that holds `contents`, open for reading
// at its start.
inline Fd file_holding(const std::string &contents) {
    std::string path = testing::TempDir() + "arithdemo-input-XXXXXX";
    Fd fd(::mkstemp(path.data()));
    if (fd.get() < 0) {
        throw system_error("mkstemp");
    }
    static_cast<void>(::unlink(path.c_str()));
    if (::write(fd.get(), contents.data(), contents.size()) !=
            static_cast<ssize_t>(contents.size()) ||
        ::lseek(fd.get(), 0, SEEK_SET) != 0) {
        throw system_error("writing the input file");
    }
    return fd;
}

// Words split on white space, as the runner variable gives a command.
inline std::vector<std::string> words(const std::string &text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), {}};
}

// The null-terminated array of pointers that exec-style calls take.
inline std::vector<char *> pointers_to(std::vector<std::string> &strings) {
    std::vector<char *> result;
    result.reserve(strings.size() + 1);
    std::transform(strings.begin(), strings.end(), std::back_inserter(result),
                   [](std::string &s) { return s.data(); });
    result.push_back(nullptr);
    return result;
}

// Reads what `fd` holds, until end of file or, once `limit` is reached,
// until nothing more is ready; and at most `size` bytes when given.
inline std::string read_from(int fd, Clock::time_point limit,
                             std::optional<size_t> size = std::nullopt) {
    std::string text;
    std::array<char, 256> buf{};
    while (fd >= 0 && (!size || text.size() < *size)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            limit - Clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1,
                   static_cast<int>(std::max<int64_t>(left.count(), 0))) <= 0) {
            break;
        }
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n <= 0) {
            break;
        }
        text.append(buf.data(), static_cast<size_t>(n));
    }
    return text;
}

// The file actions that give the child its standard streams.
class Streams {
  public:
    Streams() { posix_spawn_file_actions_init(&actions_); }
    Streams(const Streams &) = delete;
    Streams &operator=(const Streams &) = delete;
    Streams(Streams &&) = delete;
    Streams &operator=(Streams &&) = delete;
    ~Streams() { posix_spawn_file_actions_destroy(&actions_); }

    void dup(const Fd &fd, int target) {
        posix_spawn_file_actions_adddup2(&actions_, fd.get(), target);
    }
    void open(int target, const char *path, int flags) {
        posix_spawn_file_actions_addopen(&actions_, target, path, flags, 0);
    }
    void close(int target) {
        posix_spawn_file_actions_addclose(&actions_, target);
    }
    [[nodiscard]] const posix_spawn_file_actions_t *get() const {
        return &actions_;
    }

  private:
    posix_spawn_file_actions_t actions_{};
};

// The test runner may ignore or block SIGPIPE (this suite does, and so do
// some CI shells and language runtimes), and the child would inherit that:
// give it the default disposition and an empty mask, as from a plain shell.
class SignalsAsFromAShell {
  public:
    SignalsAsFromAShell() {
        posix_spawnattr_init(&attr_);
        sigset_t set;
        sigemptyset(&set);
        posix_spawnattr_setsigmask(&attr_, &set);
        sigaddset(&set, SIGPIPE);
        posix_spawnattr_setsigdefault(&attr_, &set);
        posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK |
                                             POSIX_SPAWN_SETSIGDEF);
    }
    SignalsAsFromAShell(const SignalsAsFromAShell &) = delete;
    SignalsAsFromAShell &operator=(const SignalsAsFromAShell &) = delete;
    SignalsAsFromAShell(SignalsAsFromAShell &&) = delete;
    SignalsAsFromAShell &operator=(SignalsAsFromAShell &&) = delete;
    ~SignalsAsFromAShell() { posix_spawnattr_destroy(&attr_); }

    [[nodiscard]] const posix_spawnattr_t *get() const { return &attr_; }

  private:
    posix_spawnattr_t attr_{};
};

// Our ends of the child's streams, and the file its input is, if any.
struct Ends {
    Fd input;
    Fd output;
    Fd error;
    Fd file;
};

// Sets up the child's standard input as the launch asks; keeps our end.
inline void redirect_input(const Launch &launch, Streams &streams, Ends &ours,
                           std::vector<Fd> &theirs) {
    switch (launch.input) {
    case Input::Pipe: {
        Pipe pipe = make_pipe();
        streams.dup(pipe.read, STDIN_FILENO);
        ours.input = std::move(pipe.write);
        theirs.push_back(std::move(pipe.read));
        break;
    }
    case Input::File:
        ours.file = file_holding(launch.file_contents);
        streams.dup(ours.file, STDIN_FILENO);
        break;
    case Input::Directory:
        streams.open(STDIN_FILENO, "/", O_RDONLY | O_DIRECTORY);
        break;
    case Input::Closed:
        streams.close(STDIN_FILENO);
        break;
    }
}

// Sets up the child's standard output as the launch asks; keeps our end.
inline void redirect_output(const Launch &launch, Streams &streams, Ends &ours,
                            std::vector<Fd> &theirs) {
    switch (launch.output) {
    case Output::Pipe:
    case Output::PipeWithoutReader: {
        Pipe pipe = make_pipe();
        streams.dup(pipe.write, STDOUT_FILENO);
        if (launch.output == Output::Pipe) {
            ours.output = std::move(pipe.read);
        }
        theirs.push_back(std::move(pipe.write));
        break;
    }
    case Output::DevFull:
        streams.open(STDOUT_FILENO, "/dev/full", O_WRONLY);
        break;
    case Output::Closed:
        streams.close(STDOUT_FILENO);
        break;
    }
}

// The runner's command, the program and the case's arguments.
inline std::vector<std::string> command_line(const Runner &runner,
                                             const Launch &launch) {
    std::vector<std::string> args = runner.command;
    args.push_back(runner.program);
    args.insert(args.end(), launch.args.begin(), launch.args.end());
    return args;
}

// Starts the program; its ends of the pipes are closed here once it has
// them.
inline pid_t spawn(const Runner &runner, const Launch &launch, Ends &ours) {
    Streams streams;
    std::vector<Fd> theirs;
    redirect_input(launch, streams, ours, theirs);
    redirect_output(launch, streams, ours, theirs);
    Pipe error = make_pipe();
    streams.dup(error.write, STDERR_FILENO);
    ours.error = std::move(error.read);
    theirs.push_back(std::move(error.write));

    std::vector<std::string> args = command_line(runner, launch);
    std::vector<std::string> env =
        launch.env.value_or(std::vector<std::string>{});
    const std::vector<char *> argv = pointers_to(args);
    const std::vector<char *> envp = pointers_to(env);
    const SignalsAsFromAShell signals;
    pid_t pid = -1;
    const int rc =
        posix_spawnp(&pid, args.front().c_str(), streams.get(), signals.get(),
                     argv.data(), launch.env ? envp.data() : environ);
    if (rc != 0) {
        throw std::runtime_error(args.front() + ": " + std::strerror(rc));
    }
    return pid;
}

// The program, running, with our ends of its standard input, output and
// error. Dropping it kills and reaps a child that is still running.
class Child {
  public:
    Child(const Runner &runner, const Launch &launch)
        : settle_(runner.settle), pid_(start(runner, launch, ends_)) {}

    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;
    Child(Child &&) = delete;
    Child &operator=(Child &&) = delete;

    ~Child() {
        if (!status_) {
            static_cast<void>(::kill(pid_, SIGKILL));
            static_cast<void>(::waitpid(pid_, nullptr, 0));
        }
    }

    void type(const std::string &text) const {
        ASSERT_EQ(::write(ends_.input.get(), text.data(), text.size()),
                  static_cast<ssize_t>(text.size()))
            << "could not type " << testing::PrintToString(text) << ": "
            << std::strerror(errno);
    }

    void end_input() { ends_.input.reset(); }

    // Standard output until it holds `size` bytes, or until end of file when
    // `size` is not given, or until the time runs out.
    [[nodiscard]] std::string
    read_output(std::optional<size_t> size = std::nullopt) const {
        return read_from(ends_.output.get(), Clock::now() + kTimeout, size);
    }

    // What the child has written to standard error so far; once it has
    // ended, all of it. A runner's helper (a Wine server, say) may hold the
    // pipe open, so this does not wait for its end.
    [[nodiscard]] std::string read_error() const {
        return read_from(ends_.error.get(), Clock::now());
    }

    // Where the read left the offset of a regular-file standard input.
    [[nodiscard]] off_t input_offset() const {
        return ::lseek(ends_.file.get(), 0, SEEK_CUR);
    }

    // The wait status once the child has ended, if it ends within `limit`.
    std::optional<int> wait_for(Clock::duration limit) {
        const auto deadline = Clock::now() + limit;
        while (!status_) {
            int status = 0;
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                status_ = status;
            } else if (r < 0 || Clock::now() >= deadline) {
                break;
            } else {
                std::this_thread::sleep_for(5ms);
            }
        }
        return status_;
    }

    bool still_waiting() { return !wait_for(settle_); }

    static constexpr auto kTimeout = 20s;

  private:
    static pid_t start(const Runner &runner, const Launch &launch, Ends &ends) {
        // A program that ends before it has read what a test types must fail
        // that test's write, not kill the whole suite with SIGPIPE.
        static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
        return spawn(runner, launch, ends);
    }

    std::chrono::milliseconds settle_;
    Ends ends_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

inline testing::AssertionResult exited_with_zero(std::optional<int> status) {
    if (!status) {
        return testing::AssertionFailure() << "still running after the wait";
    }
    if (WIFSIGNALED(*status)) {
        return testing::AssertionFailure()
               << "killed by signal " << WTERMSIG(*status) << " ("
               << strsignal(WTERMSIG(*status)) << ")";
    }
    if (WEXITSTATUS(*status) != 0) {
        return testing::AssertionFailure()
               << "exit status " << WEXITSTATUS(*status);
    }
    return testing::AssertionSuccess();
}

} // namespace process
