/*
 * Checks a command line against a table of options and keeps the accepted values as text. Parsing
 * fills the given values or a one-line refusal, and the getters look values up afterwards,
 * converting them to numbers on each call. The number checks and the numeric getters use the same
 * two parsers, so a value that passed a number check also converts later. The help text is built
 * from the same table.
 */
#include "platform/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace plat {

namespace {

// Numbers in refusals as a reader writes them: 0.5, 1, 2147483647.
std::string shortNumber(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

CommandLine::CommandLine(std::string program, std::string summary, std::vector<Option> options)
    : program_(std::move(program)), summary_(std::move(summary)), options_(std::move(options)) {}

const CommandLine::Option* CommandLine::find(const std::string& name) const {
    auto it = std::find_if(options_.begin(), options_.end(), [&](const Option& o) { return o.name == name; });
    return it == options_.end() ? nullptr : &*it;
}

// Shared by parse and refuse, so both word a refusal alike: "prog: --frames takes a whole number
// from 1, not '0'".
std::string CommandLine::refusalFor(const std::string& name, const std::string& value, const std::string& takes) const {
    return program_ + ": " + name + " takes " + takes + ", not '" + value + "'";
}

CommandLine::Outcome CommandLine::parse(int argc, const char* const* argv) {
    // Clearing both lets one object parse again without values or a refusal from the previous run.
    given_.clear();
    refusal_.clear();
    // argv is read only below argc: a caller's array need not end in a null entry.
    const auto at = [&](int i) { return std::string(i < argc && argv[i] ? argv[i] : ""); };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = at(i);
        // Arguments are judged left to right, so a refusal before --help wins, and nothing after
        // --help is looked at.
        if (arg == "--help" || arg == "-h") return Outcome::Help;
        const Option* o = find(arg);
        if (!o) {
            refusal_ = program_ + ": unknown option '" + arg + "' (see " + program_ + " --help)";
            return Outcome::Refused;
        }
        if (o->value.empty()) {
            // Creates an empty entry: has() becomes true for the switch, and value() gives an
            // empty text rather than none.
            given_[arg];
            continue;
        }
        const std::string value = at(i + 1);
        // With "--out --frames 5", where the table names both, --out is refused instead of taking
        // "--frames" as its value. Text such as "-5" is accepted here unless it is an option's
        // name.
        if (i + 1 >= argc || value.empty() || find(value) || value == "--help" || value == "-h") {
            refusal_ = program_ + ": " + arg + " needs a value (" + o->value + ")";
            return Outcome::Refused;
        }
        if (o->check)
            if (const std::string takes = o->check(value); !takes.empty()) {
                refusal_ = refusalFor(arg, value, takes);
                return Outcome::Refused;
            }
        // An option given twice keeps its last value.
        given_[arg] = value;
        // Steps over the value, which would otherwise be read as the next option.
        ++i;
    }
    return Outcome::Run;
}

std::optional<std::string> CommandLine::value(const std::string& name) const {
    auto it = given_.find(name);
    if (it == given_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::int64_t> CommandLine::whole(const std::string& name) const {
    const auto v = value(name);
    // None also comes back when the option was given with text that does not parse, possible if
    // its check let that through.
    return v ? parseWhole(*v) : std::nullopt;
}

std::optional<double> CommandLine::real(const std::string& name) const {
    const auto v = value(name);
    return v ? parseReal(*v) : std::nullopt;
}

std::string CommandLine::helpText() const {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& o : options_) rows.emplace_back(o.value.empty() ? o.name : o.name + " " + o.value, o.help);
    rows.emplace_back("--help", "print this help and exit");
    std::size_t width = 0;
    for (const auto& r : rows) width = std::max(width, r.first.size());
    std::string out = "usage: " + program_ + " [options]\n" + summary_ + "\n\noptions:\n";
    // Pads the left column to the widest entry plus two blanks: with "--frames N" (10) as the
    // widest, "--help" (6) gets 6 blanks.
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

int CommandLine::refuse(const std::string& name, const std::string& takes) const {
    std::fprintf(stderr, "%s\n", refusalFor(name, value(name).value_or(""), takes).c_str());
    return USAGE_ERROR;
}

CommandLine::Check CommandLine::wholeNumber(std::int64_t min, std::int64_t max) {
    std::string takes = "a whole number from " + std::to_string(min);
    if (max != std::numeric_limits<std::int64_t>::max()) takes += " to " + std::to_string(max);
    // The limits and the text are captured by value because the check outlives this call.
    return [min, max, takes](const std::string& value) {
        const auto n = parseWhole(value);
        return n && *n >= min && *n <= max ? std::string() : takes;
    };
}

CommandLine::Check CommandLine::realNumber(double min, bool above) {
    const std::string takes = std::string("a number ") + (above ? "above " : "from ") + shortNumber(min);
    return [min, above, takes](const std::string& value) {
        const auto n = parseReal(value);
        // With min 0, "0" passes the plain form and is refused when `above` is set.
        return n && (above ? *n > min : *n >= min) ? std::string() : takes;
    };
}

std::optional<std::int64_t> CommandLine::parseWhole(std::string_view text) {
    std::int64_t n = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    // Requiring ptr to reach the end refuses trailing text such as "12x"; a number beyond 64 bits
    // sets ec. A leading "+" is not accepted by from_chars.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return n;
}

std::optional<double> CommandLine::parseReal(std::string_view text) {
    double n = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    // from_chars also reads "inf" and "nan", so the finite test is what keeps them out.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(n)) return std::nullopt;
    return n;
}

}  // namespace plat
