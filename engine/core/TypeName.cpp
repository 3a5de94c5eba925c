/*
 * Demangles a type's name through the C++ ABI and strips the qualification in front.
 */
#include "engine/core/TypeName.hpp"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine {

std::string UnqualifiedTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Only the leading qualification goes; template arguments stay as written.
    auto angle = name.find('<');
    // Searching back from '<' leaves the arguments alone: "ns::Box<ns::Item>" gives
    // "Box<ns::Item>".
    auto colon = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
