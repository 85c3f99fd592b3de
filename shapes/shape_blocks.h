#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace vellum {

// Hands out shapes from blocks of memory in the order they are made, so
// that the shapes of a load, or of a run of factory calls, lie one after
// another and a walk over the picture's list walks memory in order. Every
// shape keeps its own counted lifetime: it is destroyed when its last
// reference goes, wherever the others are. A block is freed once all its
// shapes are gone and no ShapeBlocks is filling it any more, so a shape
// that a host keeps after its picture is gone keeps its block's memory
// with it, and nothing else.
class ShapeBlocks {
public:
    ShapeBlocks() = default;
    ~ShapeBlocks();
    ShapeBlocks(ShapeBlocks&& other) noexcept;
    ShapeBlocks& operator=(ShapeBlocks&& other) noexcept;
    ShapeBlocks(const ShapeBlocks&) = delete;
    ShapeBlocks& operator=(const ShapeBlocks&) = delete;

    // A new Shape, made by its default constructor, with its count beside
    // it in the current block, or a new block when that one is full.
    // Throws std::bad_alloc.
    template <typename Shape>
    std::shared_ptr<Shape> made();

private:
    class Block;
    template <typename T>
    class Allocator;

    // What std::allocate_shared keeps beside the shape (its counts and the
    // allocator) takes less than this.
    static constexpr std::size_t count_room = 64;

    // The current block, first replaced by a new one when it has less than
    // size bytes left.
    Block& block_with_room(std::size_t size);

    Block* current_ = nullptr;
};

// One block: a header and then the shapes' memory, taken front to back.
class ShapeBlocks::Block {
public:
    // A new, empty block, held once, by the ShapeBlocks that fills it.
    static Block& created();

    bool has_room(std::size_t size) const noexcept;
    // size bytes for one shape and its counts, held by it until it gives
    // them back. From the heap instead when the block is full, which
    // block_with_room's margin keeps from happening.
    void* taken(std::size_t size, std::size_t alignment);
    void given_back(void* memory, std::size_t size) noexcept;
    // The ShapeBlocks filling the block lets go of it.
    void filled() noexcept;

private:
    Block();

    std::byte* begin() noexcept;
    std::byte* end() noexcept;
    // count holders let go; the last frees the block.
    void release(std::size_t count) noexcept;

    // Each shape not yet given back, and the ShapeBlocks filling the block
    // with a hold for every piece it may still hand out, so that handing
    // one out is no atomic step; atomic, since a host may drop a shape on
    // another thread.
    std::atomic<std::size_t> holders_;
    std::size_t used_ = 0;
    std::size_t pieces_ = 0;
};

template <typename T>
class ShapeBlocks::Allocator {
public:
    using value_type = T;

    explicit Allocator(Block& block) noexcept : block_(&block) {}
    template <typename U>
    Allocator(const Allocator<U>& other) noexcept : block_(other.block_)
    {
    }

    T* allocate(std::size_t n) { return static_cast<T*>(block_->taken(n * sizeof(T), alignof(T))); }
    void deallocate(T* memory, std::size_t n) noexcept { block_->given_back(memory, n * sizeof(T)); }

    template <typename U>
    bool operator==(const Allocator<U>& other) const noexcept
    {
        return block_ == other.block_;
    }

private:
    template <typename U>
    friend class Allocator;

    Block* block_;
};

template <typename Shape>
std::shared_ptr<Shape> ShapeBlocks::made()
{
    static_assert(alignof(Shape) <= alignof(std::max_align_t), "blocks align to max_align_t at most");
    return std::allocate_shared<Shape>(Allocator<Shape>(block_with_room(sizeof(Shape) + count_room)));
}

} // namespace vellum
