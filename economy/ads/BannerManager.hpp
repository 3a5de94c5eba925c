#pragma once

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"

namespace quillrun {

// Keeps the interface clear of the banner: every frame the banner strip takes the banner's
// height. Also hides the banner for a player who removed adverts.
class BannerManager : public engine::Component {
public:
    // False until the network reports a loaded banner.
    static bool bannerIsShown;
    static void Reset() { bannerIsShown = false; }

    std::string TypeName() const override { return "BannerManager"; }

protected:
    // Before any start step: the network may load its banner at the advert manager's start.
    void OnCreate() override;
    void Update() override;

private:
    engine::ScopedConnection loaded_;
};

}  // namespace quillrun
