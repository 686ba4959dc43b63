#pragma once

#include <cstddef>
#include <memory_resource>

namespace wrenfold::testing {

// A memory resource that counts the blocks it hands out and takes back: how many are held, how many freed.
struct CountingMemory : std::pmr::memory_resource {
    int held = 0;
    int freed = 0;
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        ++held;
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override {
        --held;
        ++freed;
        std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

} // namespace wrenfold::testing
