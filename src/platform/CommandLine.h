#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A program's options as one table: the parser refuses what the table does not name, and each value its
// option does not take, and writes the help text from it, so the three cannot drift apart.
class CommandLine {
public:
    // What a value must be: empty when the option takes it, else what it takes ("a whole number from 1").
    using Check = std::function<std::string(const std::string& value)>;
    struct Option {
        std::string name;   // "--frames"
        std::string value;  // what follows it ("N"), empty for a switch
        std::string help;
        Check check = nullptr;  // none: any text that is not empty
    };
    enum class Outcome { Run, Help, Refused };

    CommandLine(std::string program, std::string summary, std::vector<Option> options);

    // Reads argv; --help and -h ask for the help text. A refusal keeps its one-line reason. A value that is
    // missing, empty or one of the table's own options counts as not given.
    Outcome parse(int argc, const char* const* argv);
    bool has(const std::string& name) const { return given_.count(name) != 0; }
    std::optional<std::string> value(const std::string& name) const;
    // A checked value read as a number; none when the option was not given.
    std::optional<std::int64_t> whole(const std::string& name) const;
    std::optional<double> real(const std::string& name) const;
    const std::string& refusal() const { return refusal_; }
    std::string helpText() const;

    // Parses argv and answers --help (on stdout) or a refusal (on stderr). Returns the status the program
    // exits with at once, or nothing when it should run.
    std::optional<int> parseOrExit(int argc, const char* const* argv);
    // A value refused after parsing (one that needs more than the command line to judge), as parse()
    // refuses one: the line on stderr; returns USAGE_ERROR.
    int refuse(const std::string& name, const std::string& takes) const;

    // The exit status of a refused command line.
    static constexpr int USAGE_ERROR = 2;

    // Checks: a whole number in [min, max]; a finite number from min (or above it, when `above`).
    static Check wholeNumber(std::int64_t min, std::int64_t max = std::numeric_limits<std::int64_t>::max());
    static Check realNumber(double min, bool above = false);
    // The whole text as a number in decimal digits (a sign only for `parseWhole`), else none.
    static std::optional<std::int64_t> parseWhole(std::string_view text);
    static std::optional<double> parseReal(std::string_view text);

private:
    const Option* find(const std::string& name) const;
    std::string refusalFor(const std::string& name, const std::string& value, const std::string& takes) const;

    std::string program_, summary_;
    std::vector<Option> options_;
    std::map<std::string, std::string> given_;
    std::string refusal_;
};

}  // namespace plat
