#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/object/Component.hpp"

namespace quillrun {

// Gathers the labels below it whose ScaleFontSize names a group: each group's labels share
// the smallest size one of them needs to fit. No scene fields.
class FontSizeGroup : public engine::Component {
public:
    // The size of `group` this frame (the labels are measured once a frame at most).
    float SizeOf(const std::string& group);

    std::string TypeName() const override { return "FontSizeGroup"; }

private:
    std::map<std::string, float> sizes_;
    std::uint64_t frame_ = ~std::uint64_t{0};
};

}  // namespace quillrun
