#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// A certificate authority made at test time and a server certificate it signs for
// 127.0.0.1 and localhost, written as PEM files into a folder.
struct TestCertificates {
    std::string caFile;
    std::string certFile;
    std::string keyFile;

    // `name` tells authorities apart (a second one is "unknown" to a client trusting the first).
    static TestCertificates Make(const std::filesystem::path& folder, const std::string& name);
};

}  // namespace testsupport
