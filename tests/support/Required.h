#pragma once

#include <stdexcept>
#include <string>

namespace mofu::test {

// What a helper hands back by reference: the object a pointer (or optional) holds, or, when there is
// none, an exception that fails the running test alone (a helper that returns a value cannot ASSERT,
// and dereferencing nothing would end the whole test program).
template <class P>
auto& required(P&& p, const std::string& what) {
    if (!p) throw std::runtime_error("missing: " + what);
    return *p;
}

// The last element of a recorded list, on the same terms.
template <class List>
auto& lastOf(List& list, const std::string& what) {
    if (list.empty()) throw std::runtime_error("empty: " + what);
    return list.back();
}

}  // namespace mofu::test
