#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// A program's options as one table: the parser refuses what the table does not name and writes the
// help text from it, so the two cannot drift apart.
class CommandLine {
public:
    struct Option {
        std::string name;   // "--frames"
        std::string value;  // what follows it ("N"), empty for a switch
        std::string help;
    };
    enum class Outcome { Run, Help, Refused };

    CommandLine(std::string program, std::string summary, std::vector<Option> options);

    // Reads argv; --help and -h ask for the help text. A refusal keeps its one-line reason.
    Outcome parse(int argc, const char* const* argv);
    bool has(const std::string& name) const { return given_.count(name) != 0; }
    std::optional<std::string> value(const std::string& name) const;
    const std::string& refusal() const { return refusal_; }
    std::string helpText() const;

    // Parses argv and answers --help (on stdout) or a refusal (on stderr). Returns the status the program
    // exits with at once, or nothing when it should run.
    std::optional<int> parseOrExit(int argc, const char* const* argv);

    // The exit status of a refused command line.
    static constexpr int USAGE_ERROR = 2;

private:
    const Option* find(const std::string& name) const;

    std::string program_, summary_;
    std::vector<Option> options_;
    std::map<std::string, std::string> given_;
    std::string refusal_;
};

}  // namespace plat
