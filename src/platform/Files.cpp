/*
 * Joins paths, adding a slash only after a non-empty folder that lacks one.
 */
#include "platform/Files.h"

namespace plat {

std::string Files::join(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path.push_back('/');
    path.append(name);
    return path;
}

}  // namespace plat
