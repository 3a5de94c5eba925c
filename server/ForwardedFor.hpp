#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillrun::server {

// An address block such as 10.0.0.0/8 or fd00::/8; a bare address is a block of one.
struct AddressBlock {
    bool v6 = false;
    std::array<unsigned char, 16> bytes{};
    int prefix = 0;

    static std::optional<AddressBlock> Parse(std::string_view text);
    bool Contains(std::string_view address) const;
};

// Which peer a request comes from when balancers in front add X-Forwarded-For. Only a request whose
// own peer is a trusted proxy has its header read, so nobody else can choose the address the rate
// limit sees.
class ForwardedFor {
public:
    explicit ForwardedFor(std::vector<AddressBlock> trusted) : trusted_(std::move(trusted)) {}

    // The right-most address of the header that is not a trusted proxy; the left-most when every
    // one is; the peer itself when it is not trusted or sends no usable header.
    std::string ClientAddress(const std::string& peer, std::string_view header) const;
    bool Trusted(std::string_view address) const;

private:
    std::vector<AddressBlock> trusted_;
};

}  // namespace quillrun::server
