// The behaviour of the built program, as a person or a script sees it: it
// is started as a process with chosen standard input, standard output,
// arguments and environment, and its exact output bytes, standard error,
// exit status and what it took of its input are compared with what it must
// give. How a process is started and watched is in process.hpp.
//
// By default the program is the build this suite belongs to, started
// directly. Any other build, for any platform, goes through the same cases
// when these variables say how to start it:
//   ARITHDEMO_TEST_PROGRAM    the program to test
//   ARITHDEMO_TEST_RUNNER     the command that starts it, split on spaces
//                             (tools/run-on PLATFORM starts any platform's)
//   ARITHDEMO_TEST_EXPECTED   the file of its exact output (with CR LF, say)
//   ARITHDEMO_TEST_SETTLE_MS  how long it may take to start and reach its
//                             read (default 300)
// Cases that a runner cannot give are left out with --gtest_filter.

#include "process.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using process::Child;
using process::exited_with_zero;
using process::Input;
using process::Launch;
using process::Output;

constexpr auto kTimeout = Child::kTimeout;

std::string variable(const char *name, std::string otherwise = {}) {
    const char *value = std::getenv(name); // NOLINT: read before any thread
    return value != nullptr ? std::string(value) : std::move(otherwise);
}

std::string contents_of(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << path;
    return {std::istreambuf_iterator<char>(file), {}};
}

const process::Runner &runner() {
    // Long enough for a slow, emulated or sanitised build to start up and
    // block in its read; the program does nothing that should take a
    // measurable part of it.
    static const process::Runner instance{
        process::words(variable("ARITHDEMO_TEST_RUNNER")),
        variable("ARITHDEMO_TEST_PROGRAM", ARITHDEMO_BINARY),
        std::chrono::milliseconds(
            std::stoi(variable("ARITHDEMO_TEST_SETTLE_MS", "300")))};
    return instance;
}

std::string expected_output() {
    return contents_of(
        variable("ARITHDEMO_TEST_EXPECTED", ARITHDEMO_EXPECTED_OUTPUT));
}

// The program under test, started as the runner says.
struct Program : Child {
    explicit Program(const Launch &launch = {}) : Child(runner(), launch) {}
};

// Runs the program to its end with `input` as the whole of standard input.
void expect_complete_run(const Launch &launch, const std::string &input) {
    Program child(launch);
    child.type(input);
    child.end_input();
    EXPECT_EQ(child.read_output(), expected_output());
    EXPECT_TRUE(exited_with_zero(child.wait_for(kTimeout)));
    EXPECT_EQ(child.read_error(), "");
}

TEST(ExpectedOutput, IsTheFourFormattedTexts) {
    // Guards the reference itself: an editor that adds a final line break
    // or a CR would otherwise make every comparison below wrong.
    const std::string text = contents_of(ARITHDEMO_EXPECTED_OUTPUT);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '\n');
    EXPECT_EQ(text.back(), '5');
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(ExpectedOutput, WithCrLfIsTheSameWithEveryLineBreakACrLf) {
    std::string converted;
    for (const char ch : contents_of(ARITHDEMO_EXPECTED_OUTPUT)) {
        converted += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    }
    EXPECT_EQ(contents_of(ARITHDEMO_EXPECTED_OUTPUT_CRLF), converted);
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

class InputTaken : public testing::TestWithParam<TakenCase> {};

TEST_P(InputTaken, IsTheNumberAndNothingAfterIt) {
    Launch launch;
    launch.input = Input::File;
    launch.file_contents = GetParam().input;
    Program child(launch);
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

class Invocation : public testing::TestWithParam<InvocationCase> {};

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

TEST(Locale, InEnvironmentChangesNothing) {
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

TEST(Terminal, LinesStandWhileWaitingAndOnlyANonBlankLineEndsIt) {
    Program child;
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
class UnreadableInput : public testing::TestWithParam<Input> {};

TEST_P(UnreadableInput, EndsTheProgramWithZero) {
    Launch launch;
    launch.input = GetParam();
    Program child(launch);
    EXPECT_EQ(child.read_output(), expected_output());
    EXPECT_TRUE(exited_with_zero(child.wait_for(kTimeout)));
    EXPECT_EQ(child.read_error(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableInput,
                         testing::Values(Input::Closed, Input::Directory),
                         [](const auto &info) {
                             return std::string(process::name_of(info.param));
                         });

class FailingOutput : public testing::TestWithParam<Output> {};

TEST_P(FailingOutput, StillWaitsForTheReadAndExitsWithZero) {
    Launch launch;
    launch.output = GetParam();
    Program child(launch);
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
                             return std::string(process::name_of(info.param));
                         });

} // namespace
