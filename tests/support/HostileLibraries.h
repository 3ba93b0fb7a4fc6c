#pragma once

#include <cstdio>
#include <string>

// Symbol library files built to cost a naive loader quadratic time or memory. The tests load them to
// see them refused or taken; the hostile-input tool loads the same files to measure what they cost.
namespace mofu::test::hostile {

inline std::string numbered(const char* prefix, int i) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%05d", prefix, i);
    return buffer;
}

// A template chain written so that each step's template is already built when the step is read
// (names sort from the top down), each step adding one child: `first` likes `base`.
inline std::string likeChain(const char* prefix, int first, int count, const std::string& base) {
    std::string json = "{";
    for (int i = first; i < first + count; ++i) {
        const std::string like = i == first ? base : numbered(prefix, i - 1);
        if (i > first) json += ",";
        json += "\"" + numbered(prefix, i) + "\": { \"like\": \"" + like + "\", \"children\": [ { \"name\": \"" +
                numbered("c", i) + "\", \"shape\": { \"rect\": [0, 0, 1, 1], \"fill\": \"#000000\" } } ] }";
    }
    return json + "}";
}

// One template of `children` children and `copies` symbols like it.
inline std::string fanOut(int children, int copies) {
    std::string json = "{ \"Big\": { \"children\": [";
    for (int i = 0; i < children; ++i)
        json += std::string(i ? "," : "") + "{ \"name\": \"" + numbered("c", i) +
                "\", \"shape\": { \"rect\": [0, 0, 1, 1], \"fill\": \"#000000\" } }";
    json += "] }";
    for (int i = 0; i < copies; ++i) json += ", \"" + numbered("Copy", i) + "\": { \"like\": \"Big\" }";
    return json + "}";
}

// A template of `children` children and one symbol like it that lays a child over each of them.
inline std::string wideOverlay(int children) {
    std::string base = "{ \"Base\": { \"children\": [", own = "\"Over\": { \"like\": \"Base\", \"children\": [";
    for (int i = 0; i < children; ++i) {
        const char* sep = i ? "," : "";
        base += std::string(sep) + "{ \"name\": \"" + numbered("c", i) + "\", \"shape\": { \"rect\": [0, 0, 1, 1], \"fill\": \"#000000\" } }";
        own += std::string(sep) + "{ \"name\": \"" + numbered("c", i) + "\", \"x\": " + std::to_string(i) + " }";
    }
    return base + "] }, " + own + "] } }";
}

// `objects` objects of `keys` keys each, every one under the per-object key cap.
inline std::string manyKeys(int objects, int keys) {
    std::string json = "{";
    for (int o = 0; o < objects; ++o) {
        json += std::string(o ? "," : "") + "\"" + numbered("S", o) + "\": { \"labels\": {";
        for (int k = 0; k < keys; ++k) json += std::string(k ? "," : "") + "\"" + numbered("k", k) + "\": 1";
        json += "} }";
    }
    return json + "}";
}

// One list of `count` numbers.
inline std::string manyValues(int count) {
    std::string json = "{ \"A\": { \"comment\": [";
    for (int i = 0; i < count; ++i) json += i ? ",0" : "0";
    return json + "] } }";
}

}  // namespace mofu::test::hostile
