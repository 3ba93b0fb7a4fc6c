/*
 * Checks the command line parser against a small option table: which arguments it takes, which it
 * refuses and with what exact message, and what the help text looks like. sample() builds the
 * table and parse() feeds it arguments in the form main() receives. The values are then read back
 * through the typed getters. A missing last value is tried in a child process, because a parser
 * that reads too far could bring down the test program.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/CommandLine.h"

namespace {

using plat::CommandLine;

// One option of each kind: a whole number with a range, a real number above 0, free text without a
// check, and a flag, marked by its empty value name.
CommandLine sample() {
    return CommandLine("prog", "Does a thing.",
                       {{"--frames", "N", "stop after N frames", CommandLine::wholeNumber(1, 1000)},
                        {"--rate", "R", "taps a second", CommandLine::realNumber(0, true)},
                        {"--out", "FILE", "where to write"},
                        {"--fever", "", "start the fever"}});
}

// The arguments as main() gets them, program name first; exactly argc entries, so that a parser reading
// at argc or past it reads outside the array.
CommandLine::Outcome parse(CommandLine& line, std::vector<const char*> args) {
    // The vector is a copy that dies when this returns. The strings it points to are literals in
    // these tests, so they outlive the call.
    args.insert(args.begin(), "prog");
    return line.parse(int(args.size()), args.data());
}

TEST(CommandLine, TakesWhatItsTableNamesAndRefusesTheRestInOneLine) {
    using O = CommandLine::Outcome;
    struct Case {
        std::vector<const char*> args;
        O outcome;
        const char* refusal;
    };
    // "--out --help" is refused for its missing value and does not show the help, while "-5" is
    // taken as a value and then fails the range. Numbers must fill the whole argument, so " 7" and
    // "7x" fail, and 1e999 fails because it is beyond the range of a double.
    const Case cases[] = {
        {{}, O::Run, ""},
        {{"--frames", "12", "--fever", "--rate", "0.25", "--out", "a b.csv"}, O::Run, ""},
        {{"--frames", "1000", "--rate", "1e-3"}, O::Run, ""},
        {{"--help"}, O::Help, ""},
        {{"--fever", "-h"}, O::Help, ""},
        {{"--bogus"}, O::Refused, "prog: unknown option '--bogus' (see prog --help)"},
        {{"--fever", "extra"}, O::Refused, "prog: unknown option 'extra' (see prog --help)"},
        // A value that is empty or another option is missing, wherever it stands.
        {{"--frames", "--fever"}, O::Refused, "prog: --frames needs a value (N)"},
        {{"--out", "--help"}, O::Refused, "prog: --out needs a value (FILE)"},
        {{"--out", "", "--fever"}, O::Refused, "prog: --out needs a value (FILE)"},
        {{"--frames", "abc"}, O::Refused, "prog: --frames takes a whole number from 1 to 1000, not 'abc'"},
        {{"--frames", "-5"}, O::Refused, "prog: --frames takes a whole number from 1 to 1000, not '-5'"},
        {{"--frames", "0"}, O::Refused, "prog: --frames takes a whole number from 1 to 1000, not '0'"},
        {{"--frames", "1001"}, O::Refused, "prog: --frames takes a whole number from 1 to 1000, not '1001'"},
        {{"--frames", "99999999999999999999"}, O::Refused,
         "prog: --frames takes a whole number from 1 to 1000, not '99999999999999999999'"},
        {{"--frames", "2.5"}, O::Refused, "prog: --frames takes a whole number from 1 to 1000, not '2.5'"},
        {{"--frames", " 7"}, O::Refused, "prog: --frames takes a whole number from 1 to 1000, not ' 7'"},
        {{"--frames", "7x"}, O::Refused, "prog: --frames takes a whole number from 1 to 1000, not '7x'"},
        {{"--rate", "x"}, O::Refused, "prog: --rate takes a number above 0, not 'x'"},
        {{"--rate", "0"}, O::Refused, "prog: --rate takes a number above 0, not '0'"},
        {{"--rate", "inf"}, O::Refused, "prog: --rate takes a number above 0, not 'inf'"},
        {{"--rate", "nan"}, O::Refused, "prog: --rate takes a number above 0, not 'nan'"},
        {{"--rate", "1e999"}, O::Refused, "prog: --rate takes a number above 0, not '1e999'"},
    };
    for (const Case& c : cases) {
        // A new parser for each row, so no value or refusal carries over from the row before.
        CommandLine line = sample();
        std::string args;
        for (const char* a : c.args) args += std::string(a) + " ";
        // Puts the arguments into the failure message, since the rows share the same two checks.
        SCOPED_TRACE(args);
        EXPECT_EQ(parse(line, c.args), c.outcome);
        EXPECT_EQ(line.refusal(), c.refusal);
    }
    CommandLine line = sample();
    ASSERT_EQ(parse(line, {"--frames", "12", "--fever", "--rate", "0.25"}), O::Run);
    EXPECT_EQ(line.value("--frames"), "12");
    EXPECT_EQ(line.whole("--frames"), 12);
    EXPECT_EQ(line.real("--rate"), 0.25);
    EXPECT_TRUE(line.has("--fever"));
    // A flag's value is the empty string, so has() is the way to ask whether it was given.
    EXPECT_EQ(line.value("--fever"), "");
    // An option that was not given reads as nullopt and not as 0.
    EXPECT_EQ(line.whole("--out"), std::nullopt);
}

// An option that wants its value as the last argument is refused like any other, through the step both
// programs take. Each runs in a child process, so that a parser reading past the arguments fails this
// test and not the whole program.
TEST(CommandLineDeathTest, AValueMissingAtTheEndIsRefusedWithStatus2) {
    // This style starts the test program anew for the child and does not carry on from a fork,
    // which matters once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* last : {"--frames", "--out"}) {
        SCOPED_TRACE(last);
        const auto run = [last] {
            CommandLine line = sample();
            // No null pointer follows the last entry, unlike the argv of a real main(), so a read
            // at argc leaves the array.
            const std::vector<const char*> args = {"prog", "--fever", last};
            // No value from parseOrExit() means that the program should go on. That would exit
            // with 0 here, so a wrongly accepted line fails the status check below.
            std::exit(line.parseOrExit(int(args.size()), args.data()).value_or(0));
        };
        // Both the exit status and the start of the error output must match.
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(CommandLine::USAGE_ERROR),
                    std::string("^prog: ") + last + " needs a value");
    }
}

TEST(CommandLine, AValueJudgedAfterParsingIsRefusedAsParsingWould) {
    CommandLine line = sample();
    ASSERT_EQ(parse(line, {"--out", "x.png"}), CommandLine::Outcome::Run);
    ::testing::internal::CaptureStderr();
    // The message quotes the value stored by the parse, so the caller passes just the option and
    // what it expected. The text goes to the error stream, and the status to exit with is
    // returned.
    EXPECT_EQ(line.refuse("--out", "a file name ending in .csv"), CommandLine::USAGE_ERROR);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "prog: --out takes a file name ending in .csv, not 'x.png'\n");
}

TEST(CommandLine, HelpListsEveryOptionWithItsValue) {
    const std::string help = sample().helpText();
    EXPECT_NE(help.find("usage: prog [options]\nDoes a thing.\n"), std::string::npos) << help;
    // The widest entry, "--frames N", has ten characters; shorter ones are filled up to it and two
    // spaces follow. "--help" is listed although the table does not name it.
    EXPECT_NE(help.find("  --frames N  stop after N frames\n"), std::string::npos) << help;
    EXPECT_NE(help.find("  --fever     start the fever\n"), std::string::npos) << help;
    EXPECT_NE(help.find("  --help      print this help and exit\n"), std::string::npos) << help;
}

}  // namespace
