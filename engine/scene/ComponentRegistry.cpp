/*
 * Stores a factory under each component type name and calls it to build a fresh component whenever
 * that name is requested.
 */
#include "engine/scene/ComponentRegistry.hpp"

#include "engine/core/Assert.hpp"

namespace engine {
ComponentRegistry::ComponentRegistry() = default;
ComponentRegistry::~ComponentRegistry() = default;

void ComponentRegistry::Register(std::string name, Factory factory) {
    // Checked first because emplace would silently keep the earlier factory.
    ENGINE_ASSERT(!factories_.contains(name), "component type registered twice: register each type once");
    factories_.emplace(std::move(name), std::move(factory));
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

// The names come out sorted, as the map is ordered.
std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : factories_) names.push_back(name);
    return names;
}

}  // namespace engine
