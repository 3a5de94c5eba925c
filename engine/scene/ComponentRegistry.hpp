#pragma once

#include "engine/core/Current.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.hpp"

namespace engine {

// Maps the component type names of scene files to factories. Each library registers its
// components once at start-up (explicitly: static self-registration is lost when linking).
class ComponentRegistry : public Current<ComponentRegistry> {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentRegistry& Current() { return Get(); }

    static bool HasCurrent() { return Exists(); }
    ComponentRegistry();
    ~ComponentRegistry();
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    template <typename T>
    void Register(std::string name) {
        Register(std::move(name), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    void Register(std::string name, Factory factory);
    bool Has(const std::string& name) const { return factories_.contains(name); }
    // Null for a name nobody registered.
    std::unique_ptr<Component> Create(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory> factories_;
};

}  // namespace engine
