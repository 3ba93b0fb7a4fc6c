#include "platform/CommandLine.h"

#include <algorithm>
#include <cstdio>

namespace plat {

CommandLine::CommandLine(std::string program, std::string summary, std::vector<Option> options)
    : program_(std::move(program)), summary_(std::move(summary)), options_(std::move(options)) {}

const CommandLine::Option* CommandLine::find(const std::string& name) const {
    auto it = std::find_if(options_.begin(), options_.end(), [&](const Option& o) { return o.name == name; });
    return it == options_.end() ? nullptr : &*it;
}

CommandLine::Outcome CommandLine::parse(int argc, const char* const* argv) {
    given_.clear();
    refusal_.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        if (arg == "--help" || arg == "-h") return Outcome::Help;
        const Option* o = find(arg);
        if (!o) {
            refusal_ = program_ + ": unknown option '" + arg + "' (see " + program_ + " --help)";
            return Outcome::Refused;
        }
        if (o->value.empty()) {
            given_[arg];
            continue;
        }
        if (i + 1 >= argc) {
            refusal_ = program_ + ": " + arg + " needs a value (" + o->value + ")";
            return Outcome::Refused;
        }
        given_[arg] = argv[++i];
    }
    return Outcome::Run;
}

std::optional<std::string> CommandLine::value(const std::string& name) const {
    auto it = given_.find(name);
    if (it == given_.end()) return std::nullopt;
    return it->second;
}

std::string CommandLine::helpText() const {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& o : options_) rows.emplace_back(o.value.empty() ? o.name : o.name + " " + o.value, o.help);
    rows.emplace_back("--help", "print this help and exit");
    std::size_t width = 0;
    for (const auto& r : rows) width = std::max(width, r.first.size());
    std::string out = "usage: " + program_ + " [options]\n" + summary_ + "\n\noptions:\n";
    for (const auto& [left, help] : rows) out += "  " + left + std::string(width - left.size() + 2, ' ') + help + "\n";
    return out;
}

std::optional<int> CommandLine::parseOrExit(int argc, const char* const* argv) {
    switch (parse(argc, argv)) {
        case Outcome::Help: std::fputs(helpText().c_str(), stdout); return 0;
        case Outcome::Refused: std::fprintf(stderr, "%s\n", refusal().c_str()); return USAGE_ERROR;
        case Outcome::Run: break;
    }
    return std::nullopt;
}

}  // namespace plat
