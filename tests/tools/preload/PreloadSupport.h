#pragma once

// What the preloaded test libraries share: the function they stand in
// front of, and their settings, taken out of the environment so that the
// programs the watched one starts are not watched too.
#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace PreloadSupport {

// The next definition of name after this library's own (the C library's).
template <class Function> Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// The variable's value (empty when unset), removed from the environment.
inline std::string taken(const char* variable) {
    const char* value = std::getenv(variable);
    std::string result = value ? value : "";
    ::unsetenv(variable);
    return result;
}

} // namespace PreloadSupport
