#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "kilnkit/utility/Random.h"

namespace mofu {

class ArrayUtil {
public:
    static constexpr std::string_view VERSION = "1.0.0";

    // A deep copy; values of this codebase copy deeply already.
    template <class T>
    static T clone(const T& value) {
        return value;
    }

    // Fisher-Yates from the last element down, element i swapped with one drawn from 0 to i. Shuffles
    // `array` itself and returns it, or with `cloneFirst` leaves it and returns a shuffled copy.
    template <class T>
    static std::vector<T> shuffle(std::vector<T>& array, bool cloneFirst = false) {
        if (cloneFirst) {
            std::vector<T> copy = clone(array);
            shuffleInPlace(copy);
            return copy;
        }
        shuffleInPlace(array);
        return array;
    }

private:
    template <class T>
    static void shuffleInPlace(std::vector<T>& a) {
        for (std::size_t i = a.size(); i-- > 1;) {
            const auto j = static_cast<std::size_t>(Random::range(0, static_cast<int>(i)));
            if (j != i && j < a.size()) std::swap(a[i], a[j]);
        }
    }
};

}  // namespace mofu
