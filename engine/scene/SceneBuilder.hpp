#pragma once

#include <string>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/SceneDescription.hpp"

namespace engine {

// Creates objects from descriptions through the component registry. Everything is built
// and every reference resolved before anything is activated; on an error, what was built
// is destroyed again and the message names the file, the object path and the field.
class SceneBuilder {
public:
    static Result<std::vector<Ref<GameObject>>> Build(const std::vector<ObjectDescription>& objects,
                                                      const std::string& source, GameObject* parent);
};

}  // namespace engine
