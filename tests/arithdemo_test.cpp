// Black-box tests of the built program: it is started as a process with
// chosen standard input, standard output, arguments and environment, and its
// exact output bytes, standard error, exit status and what it took of its
// input are compared with what it must give.
//
// By default the program is the build this suite belongs to, started
// directly. Any other build, for any platform, goes through the same cases
// when these variables say how to start it:
//   ARITHDEMO_TEST_PROGRAM    the program to test
//   ARITHDEMO_TEST_RUNNER     the command that starts it, split on spaces
//                             (qemu-aarch64, wine, node tools/wasi-run, ...)
//   ARITHDEMO_TEST_KEEP_ENV   names of variables that the runner itself needs,
//                             kept in every environment that a case gives
//   ARITHDEMO_TEST_CRLF       1 where lines end in CR LF (Windows)
//   ARITHDEMO_TEST_SETTLE_MS  how long the program may take to start and
//                             reach its read (default 300)
//   ARITHDEMO_TEST_LEAVE_OUT  cases the runner cannot give, as
//                             "NAME: reason; NAME: reason", NAME being part
//                             of the test's full name; each is skipped, and
//                             its reason shown

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kTimeout = 20s;

std::string variable(const char *name, std::string otherwise = {}) {
    const char *value = std::getenv(name); // NOLINT: read before any thread
    return value != nullptr ? std::string(value) : std::move(otherwise);
}

std::vector<std::string> words(const std::string &text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), {}};
}

std::string trimmed(const std::string &text) {
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? ""
                                      : text.substr(first, last - first + 1);
}

// How the program under test is started; see the top of this file.
struct Runner {
    std::string program = variable("ARITHDEMO_TEST_PROGRAM", ARITHDEMO_BINARY);
    std::vector<std::string> command = words(variable("ARITHDEMO_TEST_RUNNER"));
    std::vector<std::string> keep_env =
        words(variable("ARITHDEMO_TEST_KEEP_ENV"));
    bool crlf = variable("ARITHDEMO_TEST_CRLF") == "1";
    // Long enough for a slow, emulated or sanitised build to start up and
    // block in its read; the program does nothing that should take a
    // measurable part of it.
    std::chrono::milliseconds settle{
        std::stoi(variable("ARITHDEMO_TEST_SETTLE_MS", "300"))};
    std::vector<std::pair<std::string, std::string>> leave_out = [] {
        std::vector<std::pair<std::string, std::string>> result;
        std::istringstream in(variable("ARITHDEMO_TEST_LEAVE_OUT"));
        for (std::string entry; std::getline(in, entry, ';');) {
            const auto colon = entry.find(':');
            if (!trimmed(entry).empty()) {
                result.emplace_back(trimmed(entry.substr(0, colon)),
                                    colon == std::string::npos
                                        ? "no reason given"
                                        : trimmed(entry.substr(colon + 1)));
            }
        }
        return result;
    }();
};

const Runner &runner() {
    static const Runner instance;
    return instance;
}

std::string expected_output() {
    std::ifstream file(ARITHDEMO_EXPECTED_OUTPUT, std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << ARITHDEMO_EXPECTED_OUTPUT;
    std::string text{std::istreambuf_iterator<char>(file), {}};
    if (runner().crlf) {
        std::string converted;
        for (const char ch : text) {
            converted += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        }
        text = converted;
    }
    return text;
}

// Where the child's standard input comes from and its standard output goes.
enum class Input { Pipe, File, Closed, Directory };
enum class Output { Pipe, Closed, DevFull, PipeWithoutReader };

const char *name_of(Input input) {
    switch (input) {
    case Input::Pipe:
        return "Pipe";
    case Input::File:
        return "File";
    case Input::Closed:
        return "Closed";
    default:
        return "Directory";
    }
}

const char *name_of(Output output) {
    switch (output) {
    case Output::Pipe:
        return "Pipe";
    case Output::Closed:
        return "Closed";
    case Output::DevFull:
        return "DeviceFull";
    default:
        return "PipeWithoutReader";
    }
}

void PrintTo(Input input, std::ostream *os) { *os << name_of(input); }
void PrintTo(Output output, std::ostream *os) { *os << name_of(output); }

struct Launch {
    std::vector<std::string> args;               // after argv[0]
    std::optional<std::vector<std::string>> env; // none: inherit ours
    Output output = Output::Pipe;
    Input input = Input::Pipe;
    std::string file_contents; // for Input::File
};

void close_fd(int &fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// The null-terminated array of pointers that exec-style calls take.
std::vector<char *> pointers_to(std::vector<std::string> &strings) {
    std::vector<char *> result;
    result.reserve(strings.size() + 1);
    std::transform(strings.begin(), strings.end(), std::back_inserter(result),
                   [](std::string &s) { return s.data(); });
    result.push_back(nullptr);
    return result;
}

// A case's environment, with what the runner needs from ours added.
std::vector<std::string> environment_for(std::vector<std::string> env) {
    for (const std::string &name : runner().keep_env) {
        std::string entry = name;
        entry += '=';
        entry += variable(name.c_str());
        env.push_back(entry);
    }
    return env;
}

// A regular file that holds `contents`, open for reading at its start.
int file_holding(const std::string &contents) {
    std::string path = testing::TempDir() + "arithdemo-input-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) {
        throw std::runtime_error(std::strerror(errno));
    }
    ::unlink(path.c_str());
    if (::write(fd, contents.data(), contents.size()) !=
            static_cast<ssize_t>(contents.size()) ||
        ::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        throw std::runtime_error(std::strerror(errno));
    }
    return fd;
}

// Reads what `fd` holds, until end of file or, once `limit` is reached,
// until nothing more is ready; and at most `size` bytes when given.
std::string read_from(int fd, Clock::time_point limit,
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

// The program, running, with our ends of its standard input, output and
// error. Dropping it kills and reaps a child that is still running.
class Child {
  public:
    explicit Child(const Launch &launch) {
        // A program that ends before it has read what a test types must fail
        // that test's write, not kill the whole suite with SIGPIPE.
        static_cast<void>(std::signal(SIGPIPE, SIG_IGN));

        std::array<int, 2> in{-1, -1};
        std::array<int, 2> out{-1, -1};
        std::array<int, 2> err{-1, -1};
        const bool out_is_pipe = launch.output == Output::Pipe ||
                                 launch.output == Output::PipeWithoutReader;
        if ((launch.input == Input::Pipe &&
             ::pipe2(in.data(), O_CLOEXEC) != 0) ||
            (out_is_pipe && ::pipe2(out.data(), O_CLOEXEC) != 0) ||
            ::pipe2(err.data(), O_CLOEXEC) != 0) {
            throw std::runtime_error(std::strerror(errno));
        }
        if (launch.input == Input::File) {
            file_ = file_holding(launch.file_contents);
        }
        if (launch.output == Output::PipeWithoutReader) {
            close_fd(out[0]);
        }

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        switch (launch.input) {
        case Input::Pipe:
            posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
            break;
        case Input::File:
            posix_spawn_file_actions_adddup2(&actions, file_, STDIN_FILENO);
            break;
        case Input::Directory:
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/",
                                             O_RDONLY | O_DIRECTORY, 0);
            break;
        case Input::Closed:
            posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
            break;
        }
        if (out_is_pipe) {
            posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        } else if (launch.output == Output::DevFull) {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                             "/dev/full", O_WRONLY, 0);
        } else {
            posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
        }
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

        // The test runner may ignore or block SIGPIPE (this suite does, and
        // so do some CI shells and language runtimes), and the child would
        // inherit that: give it the default disposition and an empty mask,
        // as from a plain shell.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t set;
        sigemptyset(&set);
        posix_spawnattr_setsigmask(&attr, &set);
        sigaddset(&set, SIGPIPE);
        posix_spawnattr_setsigdefault(&attr, &set);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK |
                                            POSIX_SPAWN_SETSIGDEF);

        std::vector<std::string> args = runner().command;
        args.push_back(runner().program);
        args.insert(args.end(), launch.args.begin(), launch.args.end());
        std::vector<std::string> env =
            environment_for(launch.env.value_or(std::vector<std::string>{}));
        const std::vector<char *> argv = pointers_to(args);
        const std::vector<char *> envp = pointers_to(env);

        const int rc =
            posix_spawnp(&pid_, args.front().c_str(), &actions, &attr,
                         argv.data(), launch.env ? envp.data() : environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        close_fd(in[0]);
        close_fd(out[1]);
        close_fd(err[1]);
        in_ = in[1];
        out_ = out[0];
        err_ = err[0];
        if (rc != 0) {
            close_fd(in_);
            close_fd(out_);
            close_fd(err_);
            close_fd(file_);
            throw std::runtime_error(args.front() + ": " + std::strerror(rc));
        }
    }

    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;
    Child(Child &&) = delete;
    Child &operator=(Child &&) = delete;

    ~Child() {
        close_fd(in_);
        close_fd(out_);
        close_fd(err_);
        close_fd(file_);
        if (!status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    void type(const std::string &text) const {
        ASSERT_EQ(::write(in_, text.data(), text.size()),
                  static_cast<ssize_t>(text.size()))
            << "could not type " << testing::PrintToString(text) << ": "
            << std::strerror(errno);
    }

    void end_input() { close_fd(in_); }

    // Standard output until it holds `size` bytes, or until end of file when
    // `size` is not given, or until the time runs out.
    [[nodiscard]] std::string
    read_output(std::optional<size_t> size = std::nullopt) const {
        return read_from(out_, Clock::now() + kTimeout, size);
    }

    // What the child has written to standard error so far; once it has
    // ended, all of it. A runner's helper (a Wine server, say) may hold the
    // pipe open, so this does not wait for its end.
    [[nodiscard]] std::string read_error() const {
        return read_from(err_, Clock::now());
    }

    // Where the read left the offset of a regular-file standard input.
    [[nodiscard]] off_t input_offset() const {
        return ::lseek(file_, 0, SEEK_CUR);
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

    bool still_waiting() { return !wait_for(runner().settle); }

  private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    int file_ = -1;
    std::optional<int> status_;
};

testing::AssertionResult exited_with_zero(std::optional<int> status) {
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

// Every case runs through this, so that a case the runner cannot give is
// left out, visibly and with the runner's reason, and only then.
class Behaviour : public testing::Test {
  protected:
    void SetUp() override {
        const testing::TestInfo *info =
            testing::UnitTest::GetInstance()->current_test_info();
        const std::string name =
            std::string(info->test_suite_name()) + "." + info->name();
        for (const auto &[part, reason] : runner().leave_out) {
            if (name.find(part) != std::string::npos) {
                GTEST_SKIP() << "left out for this runner: " << reason;
            }
        }
    }
};

template <typename T>
class BehaviourWith : public Behaviour,
                      public testing::WithParamInterface<T> {};

// Runs the program to its end with `input` as the whole of standard input.
void expect_complete_run(const Launch &launch, const std::string &input) {
    Child child(launch);
    child.type(input);
    child.end_input();
    EXPECT_EQ(child.read_output(), expected_output());
    EXPECT_TRUE(exited_with_zero(child.wait_for(kTimeout)));
    EXPECT_EQ(child.read_error(), "");
}

TEST(ExpectedOutput, IsTheFourFormattedTexts) {
    // Guards the reference itself: an editor that adds a final line break
    // or a CR would otherwise make every comparison below wrong.
    std::ifstream file(ARITHDEMO_EXPECTED_OUTPUT, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '\n');
    EXPECT_EQ(text.back(), '5');
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

struct InputCase {
    const char *name;
    std::string input;
};

void PrintTo(const InputCase &c, std::ostream *os) { *os << c.name; }

using StandardInput = BehaviourWith<InputCase>;

TEST_P(StandardInput, PrintsTheFourLinesAndExitsWithZero) {
    expect_complete_run({}, GetParam().input);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StandardInput,
    testing::Values(
        InputCase{"Empty", ""}, InputCase{"Number", "42\n"},
        InputCase{"NumberWithoutLineBreak", "42"},
        InputCase{"Negative", "-2147483648\n"}, InputCase{"PlusSign", "+7\n"},
        InputCase{"AfterBlankLines", "\n  \t\n\n 9\n"},
        InputCase{"TooLargeFor32Bits", "99999999999999999999999999999\n"},
        InputCase{"TooSmallFor32Bits", "-2147483649\n"},
        InputCase{"Letters", "abc\n"}, InputCase{"SignWithoutDigits", "-\n"},
        InputCase{"SignThenLetters", "+x\n"}, InputCase{"Punctuation", ".5\n"},
        InputCase{"MoreThanOneNumber", "1 2 3\n4\n"},
        InputCase{"NulByte", std::string("\0\n", 2)}),
    [](const auto &info) { return std::string(info.param.name); });

// With standard input a regular file, the C library leaves the file offset
// where the read stopped, so what the read took can be seen: the white space
// before a number and the whole number, however long, and nothing after it;
// of anything else, nothing but the white space before it.
struct TakenCase {
    const char *name;
    std::string input;
    off_t taken;
};

void PrintTo(const TakenCase &c, std::ostream *os) { *os << c.name; }

using InputTaken = BehaviourWith<TakenCase>;

TEST_P(InputTaken, IsTheNumberAndNothingAfterIt) {
    Launch launch;
    launch.input = Input::File;
    launch.file_contents = GetParam().input;
    Child child(launch);
    EXPECT_EQ(child.read_output(), expected_output());
    EXPECT_TRUE(exited_with_zero(child.wait_for(kTimeout)));
    EXPECT_EQ(child.input_offset(), GetParam().taken)
        << "of " << testing::PrintToString(GetParam().input);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputTaken,
    testing::Values(TakenCase{"Number", "42 43\n", 2},
                    TakenCase{"NumberThenLetters", "42abc\n", 2},
                    TakenCase{"LongNumber", "123456789012345678901234 5\n", 24},
                    TakenCase{"SignedAfterBlankLines", "\n \n\t-2147483649;\n",
                              15},
                    TakenCase{"LeadingZeros", "+0000000000007x\n", 14},
                    TakenCase{"Letters", "  abc 42\n", 2},
                    TakenCase{"Punctuation", ".5\n", 0}),
    [](const auto &info) { return std::string(info.param.name); });

struct InvocationCase {
    const char *name;
    std::vector<std::string> args;
    std::optional<std::vector<std::string>> env;
};

void PrintTo(const InvocationCase &c, std::ostream *os) { *os << c.name; }

using Invocation = BehaviourWith<InvocationCase>;

TEST_P(Invocation, ChangesNothing) {
    Launch launch;
    launch.args = GetParam().args;
    launch.env = GetParam().env;
    expect_complete_run(launch, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Invocation,
    testing::Values(
        InvocationCase{"Options", {"--help", "-v", "--version"}, std::nullopt},
        InvocationCase{"Operands", {"1", "2", "x y", ""}, std::nullopt},
        InvocationCase{"EmptyEnvironment", {}, std::vector<std::string>{}},
        InvocationCase{"OddEnvironment",
                       {},
                       std::vector<std::string>{"POSIXLY_CORRECT=1", "TERM=",
                                                "COLUMNS=5", "=", "X"}}),
    [](const auto &info) { return std::string(info.param.name); });

using Locale = Behaviour;

TEST_F(Locale, InEnvironmentChangesNothing) {
    // A locale with a decimal comma shows a program that takes its locale
    // from the environment; one that is not installed would show nothing.
    const char *locale = "de_DE.UTF-8";
    locale_t probe = ::newlocale(LC_ALL_MASK, locale, nullptr);
    if (probe == nullptr) {
        GTEST_SKIP() << locale << " is not installed on this machine";
    }
    ::freelocale(probe);
    Launch launch;
    launch.env = std::vector<std::string>{std::string("LC_ALL=") + locale,
                                          std::string("LANG=") + locale};
    expect_complete_run(launch, "1\n");
}

using Terminal = Behaviour;

TEST_F(Terminal, LinesStandWhileWaitingAndOnlyANonBlankLineEndsIt) {
    Child child({});
    const std::string expected = expected_output();
    EXPECT_EQ(child.read_output(expected.size()), expected);
    EXPECT_TRUE(child.still_waiting()) << "ended with no input";

    child.type("\n");
    child.type("   \t \n\n\v\f\r\n");
    EXPECT_TRUE(child.still_waiting()) << "ended on blank lines";

    child.type("  oops\n");
    EXPECT_TRUE(exited_with_zero(child.wait_for(kTimeout)));
    EXPECT_EQ(child.read_output(), "") << "wrote more after the read";
    EXPECT_EQ(child.read_error(), "");
}

// Standard input that holds nothing to read, for want of a file or because
// it is a directory: the read fails at once, and that ends the program.
using UnreadableInput = BehaviourWith<Input>;

TEST_P(UnreadableInput, EndsTheProgramWithZero) {
    Launch launch;
    launch.input = GetParam();
    Child child(launch);
    EXPECT_EQ(child.read_output(), expected_output());
    EXPECT_TRUE(exited_with_zero(child.wait_for(kTimeout)));
    EXPECT_EQ(child.read_error(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableInput,
                         testing::Values(Input::Closed, Input::Directory),
                         [](const auto &info) {
                             return std::string(name_of(info.param));
                         });

using FailingOutput = BehaviourWith<Output>;

TEST_P(FailingOutput, StillWaitsForTheReadAndExitsWithZero) {
    Launch launch;
    launch.output = GetParam();
    Child child(launch);
    EXPECT_TRUE(child.still_waiting())
        << "did not wait for input: "
        << exited_with_zero(child.wait_for(0s)).message();
    child.type("7\n");
    EXPECT_TRUE(exited_with_zero(child.wait_for(kTimeout)));
    EXPECT_EQ(child.read_error(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingOutput,
                         testing::Values(Output::Closed, Output::DevFull,
                                         Output::PipeWithoutReader),
                         [](const auto &info) {
                             return std::string(name_of(info.param));
                         });

} // namespace
