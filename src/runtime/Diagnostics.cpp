/*
 * Formats warnings and errors and hands them to the current runtime, falling back to standard
 * error when there is none.
 */
#include "runtime/Diagnostics.h"

#include <iostream>

#include "runtime/Runtime.h"

namespace rt {

std::string formatDiagnostic(Severity severity, std::string_view source, std::string_view text) {
    std::string line = "[" + std::string(source) + "] ";
    line += severity == Severity::Error ? "<ERROR> " : "<WARNING> ";
    line += text;
    return line;
}

namespace {

void emit(Severity severity, std::string_view source, std::string_view text) {
    // The runtime gets the severity, source and text apart, not the formatted line, and nothing is
    // also printed here.
    if (Runtime* r = Runtime::current()) {
        r->report(severity, source, text);
        return;
    }
    std::cerr << formatDiagnostic(severity, source, text) << '\n';
}

}  // namespace

void warn(std::string_view source, std::string_view text) { emit(Severity::Warning, source, text); }

void reportError(std::string_view source, std::string_view text) { emit(Severity::Error, source, text); }

}  // namespace rt
