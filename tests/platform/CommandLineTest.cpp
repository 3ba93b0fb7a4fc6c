#include <gtest/gtest.h>

#include <vector>

#include "platform/CommandLine.h"

namespace {

plat::CommandLine sample() {
    return plat::CommandLine("prog", "Does a thing.", {{"--frames", "N", "stop after N frames"}, {"--fever", "", "start the fever"}});
}

plat::CommandLine::Outcome parse(plat::CommandLine& line, std::vector<const char*> args) {
    args.insert(args.begin(), "prog");
    return line.parse(int(args.size()), args.data());
}

TEST(CommandLine, TakesWhatItsTableNamesAndRefusesTheRestInOneLine) {
    using O = plat::CommandLine::Outcome;
    struct Case {
        std::vector<const char*> args;
        O outcome;
        const char* refusal;
    };
    const Case cases[] = {
        {{}, O::Run, ""},
        {{"--frames", "12", "--fever"}, O::Run, ""},
        {{"--help"}, O::Help, ""},
        {{"--fever", "-h"}, O::Help, ""},
        {{"--bogus"}, O::Refused, "prog: unknown option '--bogus' (see prog --help)"},
        {{"--fever", "extra"}, O::Refused, "prog: unknown option 'extra' (see prog --help)"},
        {{"--frames"}, O::Refused, "prog: --frames needs a value (N)"},
    };
    for (const Case& c : cases) {
        plat::CommandLine line = sample();
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        EXPECT_EQ(parse(line, c.args), c.outcome);
        EXPECT_EQ(line.refusal(), c.refusal);
    }
    plat::CommandLine line = sample();
    ASSERT_EQ(parse(line, {"--frames", "12", "--fever"}), O::Run);
    EXPECT_EQ(line.value("--frames"), "12");
    EXPECT_TRUE(line.has("--fever"));
    EXPECT_EQ(line.value("--fever"), "");
}

TEST(CommandLine, HelpListsEveryOptionWithItsValue) {
    const std::string help = sample().helpText();
    EXPECT_NE(help.find("usage: prog [options]\nDoes a thing.\n"), std::string::npos) << help;
    EXPECT_NE(help.find("  --frames N  stop after N frames\n"), std::string::npos) << help;
    EXPECT_NE(help.find("  --fever     start the fever\n"), std::string::npos) << help;
    EXPECT_NE(help.find("  --help      print this help and exit\n"), std::string::npos) << help;
}

}  // namespace
