// Black-box tests of the built program: it is started as a process with
// chosen standard input, standard output, arguments and environment, and its
// exact output bytes and exit status are compared with what it must give.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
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

// Long enough for a slow or sanitised build to start up and block in its read;
// the program does nothing that should take a measurable part of it.
constexpr auto kSettle = 300ms;
constexpr auto kTimeout = 20s;

std::string expected_output() {
    std::ifstream file(ARITHDEMO_EXPECTED_OUTPUT, std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << ARITHDEMO_EXPECTED_OUTPUT;
    return {std::istreambuf_iterator<char>(file), {}};
}

// Where the child's standard output goes.
enum class Output { Pipe, Closed, DevFull, PipeWithoutReader };

struct Setup {
    std::vector<std::string> args;               // after argv[0]
    std::optional<std::vector<std::string>> env; // none: inherit ours
    Output output = Output::Pipe;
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

// The program, running, with our ends of its standard input and output.
// Dropping it kills and reaps a child that is still running.
class Child {
  public:
    explicit Child(const Setup &setup) {
        std::array<int, 2> in{-1, -1};
        std::array<int, 2> out{-1, -1};
        const bool out_is_pipe = setup.output == Output::Pipe ||
                                 setup.output == Output::PipeWithoutReader;
        if (::pipe2(in.data(), O_CLOEXEC) != 0 ||
            (out_is_pipe && ::pipe2(out.data(), O_CLOEXEC) != 0)) {
            throw std::runtime_error(std::strerror(errno));
        }
        if (setup.output == Output::PipeWithoutReader) {
            close_fd(out[0]);
        }

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        if (out_is_pipe) {
            posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        } else if (setup.output == Output::DevFull) {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                             "/dev/full", O_WRONLY, 0);
        } else {
            posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
        }

        // The test runner may ignore or block SIGPIPE (some CI shells and
        // language runtimes do), and the child would inherit that: give it
        // the default disposition and an empty mask, as from a plain shell.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t set;
        sigemptyset(&set);
        posix_spawnattr_setsigmask(&attr, &set);
        sigaddset(&set, SIGPIPE);
        posix_spawnattr_setsigdefault(&attr, &set);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK |
                                            POSIX_SPAWN_SETSIGDEF);

        std::vector<std::string> args{ARITHDEMO_BINARY};
        args.insert(args.end(), setup.args.begin(), setup.args.end());
        std::vector<std::string> env =
            setup.env.value_or(std::vector<std::string>{});
        const std::vector<char *> argv = pointers_to(args);
        const std::vector<char *> envp = pointers_to(env);

        const int rc =
            posix_spawn(&pid_, ARITHDEMO_BINARY, &actions, &attr, argv.data(),
                        setup.env ? envp.data() : environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        close_fd(in[0]);
        close_fd(out[1]);
        in_ = in[1];
        out_ = out[0];
        if (rc != 0) {
            close_fd(in_);
            close_fd(out_);
            throw std::runtime_error(std::strerror(rc));
        }
    }

    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;
    Child(Child &&) = delete;
    Child &operator=(Child &&) = delete;

    ~Child() {
        close_fd(in_);
        close_fd(out_);
        if (!status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    void type(const std::string &text) const {
        ASSERT_EQ(::write(in_, text.data(), text.size()),
                  static_cast<ssize_t>(text.size()));
    }

    void end_input() { close_fd(in_); }

    // Reads standard output until it holds `size` bytes, or until end of
    // file when `size` is not given, or until the time runs out.
    [[nodiscard]] std::string
    read_output(std::optional<size_t> size = std::nullopt) const {
        std::string text;
        const auto deadline = Clock::now() + kTimeout;
        std::array<char, 256> buf{};
        while (out_ >= 0 && (!size || text.size() < *size)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - Clock::now());
            pollfd ready{out_, POLLIN, 0};
            if (left.count() <= 0 ||
                ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
                break;
            }
            const ssize_t n = ::read(out_, buf.data(), buf.size());
            if (n <= 0) {
                break;
            }
            text.append(buf.data(), static_cast<size_t>(n));
        }
        return text;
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

    bool still_waiting() { return !wait_for(kSettle); }

  private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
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

// Runs the program to its end with `input` as the whole of standard input.
void expect_complete_run(const Setup &setup, const std::string &input) {
    Child child(setup);
    child.type(input);
    child.end_input();
    EXPECT_EQ(child.read_output(), expected_output());
    EXPECT_TRUE(exited_with_zero(child.wait_for(kTimeout)));
}

TEST(ExpectedOutput, IsTheFourFormattedTexts) {
    // Guards the reference itself: an editor that adds a final line break
    // or a CR would otherwise make every comparison below wrong.
    const std::string text = expected_output();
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

class StandardInput : public testing::TestWithParam<InputCase> {};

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

struct InvocationCase {
    const char *name;
    std::vector<std::string> args;
    std::optional<std::vector<std::string>> env;
};

void PrintTo(const InvocationCase &c, std::ostream *os) { *os << c.name; }

class Invocation : public testing::TestWithParam<InvocationCase> {};

TEST_P(Invocation, ChangesNothing) {
    expect_complete_run({GetParam().args, GetParam().env, Output::Pipe}, "");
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

TEST(Invocation, LocaleInEnvironmentChangesNothing) {
    // A locale with a decimal comma shows a program that takes its locale
    // from the environment; one that is not installed would show nothing.
    const char *locale = "de_DE.UTF-8";
    locale_t probe = ::newlocale(LC_ALL_MASK, locale, nullptr);
    if (probe == nullptr) {
        GTEST_SKIP() << locale << " is not installed on this machine";
    }
    ::freelocale(probe);
    expect_complete_run(
        {{},
         std::vector<std::string>{std::string("LC_ALL=") + locale,
                                  std::string("LANG=") + locale},
         Output::Pipe},
        "1\n");
}

TEST(Terminal, LinesStandWhileWaitingAndOnlyANonBlankLineEndsIt) {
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
}

class FailingOutput : public testing::TestWithParam<Output> {};

TEST_P(FailingOutput, StillWaitsForTheReadAndExitsWithZero) {
    Child child({{}, std::nullopt, GetParam()});
    EXPECT_TRUE(child.still_waiting())
        << "did not wait for input: "
        << exited_with_zero(child.wait_for(0s)).message();
    child.type("7\n");
    EXPECT_TRUE(exited_with_zero(child.wait_for(kTimeout)));
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingOutput,
                         testing::Values(Output::Closed, Output::DevFull,
                                         Output::PipeWithoutReader),
                         [](const auto &info) {
                             switch (info.param) {
                             case Output::Closed:
                                 return "Closed";
                             case Output::DevFull:
                                 return "DeviceFull";
                             default:
                                 return "PipeWithoutReader";
                             }
                         });

} // namespace
