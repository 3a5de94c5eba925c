#pragma once

namespace quillrun {

struct BuildType {
    // Whether this is a development build: any build type but Release and MinSizeRel. Testers'
    // switches act only there, and attribution goes to its sandbox.
    static bool Development();
};

}  // namespace quillrun
