#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/SlotPool.hpp"

namespace engine {
namespace {

struct Block {
    unsigned char* bytes;
    std::size_t size;
    unsigned char mark;
};

// Fills blocks of many sizes (and frees every other one so slots are used again), then
// checks no block was written over by another: slots of a size never overlap, whatever
// thread took them.
void FillAndCheck(unsigned char seed, std::vector<Block>& kept) {
    std::vector<Block> blocks;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t size : {1, 8, 16, 17, 48, 100, 256, 1000, 1024, 1025, 5000}) {
            for (int i = 0; i < 50; ++i) {
                auto* bytes = static_cast<unsigned char*>(SlotPool::Allocate(size));
                ASSERT_NE(bytes, nullptr);
                ASSERT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % alignof(std::max_align_t), 0u) << size;
                const auto mark = static_cast<unsigned char>(seed + blocks.size());
                std::memset(bytes, mark, size);
                blocks.push_back({bytes, size, mark});
            }
        }
        for (std::size_t i = 0; i < blocks.size(); i += 2)
            SlotPool::Free(blocks[i].bytes, blocks[i].size);
        std::vector<Block> left;
        for (std::size_t i = 1; i < blocks.size(); i += 2)
            left.push_back(blocks[i]);
        blocks = std::move(left);
    }
    for (const auto& block : blocks) {
        for (std::size_t i = 0; i < block.size; ++i)
            ASSERT_EQ(block.bytes[i], block.mark) << "a block of " << block.size << " was written over";
    }
    kept.insert(kept.end(), blocks.begin(), blocks.end());
}

TEST(SlotPoolTest, BlocksOfEverySizeStayApartAcrossThreads) {
    std::vector<Block> mainBlocks, workerBlocks;
    std::thread worker([&] { FillAndCheck(101, workerBlocks); });
    FillAndCheck(7, mainBlocks);
    worker.join();
    // Freed on another thread than the one that took them.
    for (const auto& block : workerBlocks)
        SlotPool::Free(block.bytes, block.size);
    for (const auto& block : mainBlocks) {
        for (std::size_t i = 0; i < block.size; ++i)
            ASSERT_EQ(block.bytes[i], block.mark);
        SlotPool::Free(block.bytes, block.size);
    }
}

}  // namespace
}  // namespace engine
