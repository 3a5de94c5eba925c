#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The unqualified class name of a type ("quillrun::Navigator" gives "Navigator").
std::string UnqualifiedTypeName(const std::type_info& type);

template <typename T>
const std::string& TypeNameOf() {
    static const std::string name = UnqualifiedTypeName(typeid(T));
    return name;
}

}  // namespace engine
