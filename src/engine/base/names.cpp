/*
 * Demangles a type's run-time name and falls back to the raw one when that fails; the demangled
 * text is allocated with malloc, hence std::free.
 */
#include "engine/base/names.hpp"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace velmora {

std::string RuntimeTypeName(std::type_index type) {
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace velmora
