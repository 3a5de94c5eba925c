/*
 * Finds the client address behind trusted proxies. Addresses are reduced to a family flag and
 * bytes, blocks compare their leading bits, and ClientAddress walks the header from right to left
 * until a hop lies outside the trusted blocks.
 */
#include "server/ForwardedFor.hpp"

#include <arpa/inet.h>

#include <charconv>

namespace quillrun::server {
namespace {

// The 16 bytes of an address; IPv4 (also written ::ffff:a.b.c.d) as its 4 bytes.
std::optional<std::pair<bool, std::array<unsigned char, 16>>> ParseAddress(std::string_view text) {
    std::string s(text);
    std::array<unsigned char, 16> bytes{};
    if (inet_pton(AF_INET, s.c_str(), bytes.data()) == 1) {
        return std::pair{false, bytes};
    }
    if (inet_pton(AF_INET6, s.c_str(), bytes.data()) == 1) {
        // A dual-stack socket reports IPv4 peers in this mapped form; reducing them to 4 bytes
        // lets an IPv4 block match them.
        static constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        if (std::equal(std::begin(kMapped), std::end(kMapped), bytes.begin())) {
            std::array<unsigned char, 16> v4{};
            std::copy(bytes.begin() + 12, bytes.end(), v4.begin());
            return std::pair{false, v4};
        }
        return std::pair{true, bytes};
    }
    return std::nullopt;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace

// Bits beyond the prefix are kept as written, since Contains never looks at them. Without a slash
// the prefix covers the whole address.
std::optional<AddressBlock> AddressBlock::Parse(std::string_view text) {
    auto slash = text.find('/');
    auto address = ParseAddress(text.substr(0, slash));
    if (!address) {
        return std::nullopt;
    }
    AddressBlock block;
    block.v6 = address->first;
    block.bytes = address->second;
    const int bits = block.v6 ? 128 : 32;
    block.prefix = bits;
    if (slash != std::string_view::npos) {
        std::string_view digits = text.substr(slash + 1);
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), block.prefix);
        // The number must use up the rest of the text and fit the family: for IPv4 "/8" passes,
        // while "/", "/8x" and "/33" give nullopt.
        if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() || block.prefix < 0 ||
            block.prefix > bits) {
            return std::nullopt;
        }
    }
    return block;
}

bool AddressBlock::Contains(std::string_view address) const {
    auto parsed = ParseAddress(address);
    if (!parsed || parsed->first != v6) {
        return false;
    }
    // Compares bit by bit from the top. A /12 covers byte 0 and the upper half of byte 1: its last
    // bit, 11, has mask 0x80 >> 3 = 0x10. A prefix of 0 matches every address of the same family.
    for (int bit = 0; bit < prefix; ++bit) {
        unsigned char mask = static_cast<unsigned char>(0x80 >> (bit % 8));
        if ((bytes[static_cast<std::size_t>(bit / 8)] & mask) !=
            (parsed->second[static_cast<std::size_t>(bit / 8)] & mask)) {
            return false;
        }
    }
    return true;
}

bool ForwardedFor::Trusted(std::string_view address) const {
    for (const AddressBlock& block : trusted_) {
        if (block.Contains(address)) {
            return true;
        }
    }
    return false;
}

std::string ForwardedFor::ClientAddress(const std::string& peer, std::string_view header) const {
    if (header.empty() || !Trusted(peer)) {
        return peer;
    }
    std::string leftMost;
    // Each proxy appends the peer it saw: walk from the right past our own proxies.
    std::size_t end = header.size();
    // With "forged, client, proxy" and only the proxy trusted, the walk passes the proxy and
    // returns the client; the forged entry is never read.
    while (true) {
        // After a leading comma end is 0, and end - 1 would wrap and search the whole header
        // again; the guard yields an empty hop, which ends the walk.
        std::size_t comma = end == 0 ? std::string_view::npos : header.rfind(',', end - 1);
        std::size_t begin = comma == std::string_view::npos ? 0 : comma + 1;
        std::string_view hop = Trim(header.substr(begin, end - begin));
        if (!ParseAddress(hop)) {
            // A hop that is no address was written by the client: stop at what our proxies vouch for.
            return leftMost.empty() ? peer : leftMost;
        }
        if (!Trusted(hop)) {
            return std::string(hop);
        }
        leftMost = std::string(hop);
        if (comma == std::string_view::npos) {
            return leftMost;
        }
        end = comma;
    }
}

}  // namespace quillrun::server
