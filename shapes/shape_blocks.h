#pragma once

#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "vellum/conversions/api.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELLUM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELLUM_ADDRESS_SANITIZER 1
#endif
#endif
#if VELLUM_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace vellum {

// Hands out shapes from blocks of memory in the order they are made, so
// that the shapes of a load, or of a run of factory calls, lie one after
// another and a walk over the picture's list walks memory in order. Every
// shape keeps its own counted lifetime: it is destroyed when its last
// reference goes, wherever the others are. A block is freed once all its
// shapes are gone and no ShapeBlocks is filling it any more, so a shape
// that a host keeps after its picture is gone keeps its block's memory
// with it, and nothing else. The same blocks hand out plain pieces for
// objects that end themselves, such as the server's object of each shape.
class VELLUM_API ShapeBlocks {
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

    // size bytes on an eight-byte boundary, in the current block or a new
    // one, for an object that ends itself (as a COM object deletes itself)
    // rather than through a shared_ptr. Throws std::bad_alloc.
    inline void* piece(std::size_t size);
    // Gives back size bytes that piece handed out, wherever the ShapeBlocks
    // that did so is now.
    static inline void piece_given_back(void* memory, std::size_t size) noexcept;

private:
    class Block;
    template <typename T>
    class Allocator;

    // What std::allocate_shared keeps beside the shape (its counts and the
    // allocator) takes less than this.
    static constexpr std::size_t count_room = 64;

    // The current block, first replaced by a new one when it has less than
    // size bytes left. Inline: it runs for every shape made.
    inline Block& block_with_room(std::size_t size);
    // Puts a new block in place of the current one.
    void start_block();

    Block* current_ = nullptr;
};

// One block: a header and then the shapes' memory, taken front to back.
class VELLUM_API ShapeBlocks::Block {
public:
    // A new, empty block, held once, by the ShapeBlocks that fills it.
    static Block& created();

    bool has_room(std::size_t size) const noexcept { return used_ + size <= room; }
    // size bytes for one shape and its counts, held by it until it gives
    // them back. From the heap instead when the block is full, which
    // block_with_room's margin keeps from happening. Inline, as it runs for
    // every shape made.
    void* taken(std::size_t size, std::size_t alignment)
    {
        const std::size_t start = rounded_up(used_, alignment < granule ? granule : alignment);
        const std::size_t taken_size = rounded_up(size, granule);
        if (start + taken_size > room) [[unlikely]] {
            return ::operator new(size);
        }
        used_ = start + taken_size;
        ++pieces_;
        std::byte* const memory = begin() + start;
        mark_in_use(memory, taken_size);
        return memory;
    }
    void given_back(void* memory, std::size_t size) noexcept;

    // What a piece of size bytes takes with the note of its block before
    // it, which fills a granule so that the piece starts on one.
    static constexpr std::size_t with_owner(std::size_t size) { return granule + rounded_up(size, granule); }
    // size bytes after a note of this block, which given_back_with_owner
    // reads; has_room(with_owner(size)) first.
    void* taken_with_owner(std::size_t size)
    {
        static_assert(sizeof(Block*) <= granule);
        auto* const start = static_cast<std::byte*>(taken(with_owner(size), granule));
        Block* const owner = this;
        std::memcpy(start, &owner, sizeof owner);
        return start + granule;
    }
    static void given_back_with_owner(void* memory, std::size_t size) noexcept
    {
        std::byte* const start = static_cast<std::byte*>(memory) - granule;
        Block* owner = nullptr;
        std::memcpy(&owner, start, sizeof owner);
        owner->given_back(start, with_owner(size));
    }
    // The ShapeBlocks filling the block lets go of it.
    void filled() noexcept;

private:
    // Some three hundred shapes; small enough that a few shapes a host
    // keeps pin little memory.
    static constexpr std::size_t total_size = 32 * 1024;
    // Every piece starts on this boundary, and AddressSanitizer marks
    // memory in pieces of eight bytes.
    static constexpr std::size_t granule = 8;
    // The block's own fields, before the shapes' memory.
    static constexpr std::size_t header_size =
        (sizeof(std::atomic<std::size_t>) + 2 * sizeof(std::size_t) + alignof(std::max_align_t) - 1) /
        alignof(std::max_align_t) * alignof(std::max_align_t);
    static constexpr std::size_t room = total_size - header_size;
    // A piece takes a granule at least: no block hands out more.
    static constexpr std::size_t most_pieces = room / granule;

    Block();

    static constexpr std::size_t rounded_up(std::size_t size, std::size_t alignment)
    {
        return (size + alignment - 1) / alignment * alignment;
    }
    // Memory of the block that no live shape owns is marked unaddressable,
    // so that AddressSanitizer still catches a use of a shape after its end.
    static void mark_in_use([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t size)
    {
#if VELLUM_ADDRESS_SANITIZER
        ASAN_UNPOISON_MEMORY_REGION(memory, size);
#endif
    }
    static void mark_free([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t size)
    {
#if VELLUM_ADDRESS_SANITIZER
        ASAN_POISON_MEMORY_REGION(memory, size);
#endif
    }

    std::byte* begin() noexcept { return reinterpret_cast<std::byte*>(this) + header_size; }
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

inline ShapeBlocks::Block& ShapeBlocks::block_with_room(std::size_t size)
{
    if (current_ == nullptr || !current_->has_room(size)) [[unlikely]] {
        start_block();
    }
    return *current_;
}

inline void* ShapeBlocks::piece(std::size_t size)
{
    return block_with_room(Block::with_owner(size)).taken_with_owner(size);
}

inline void ShapeBlocks::piece_given_back(void* memory, std::size_t size) noexcept
{
    Block::given_back_with_owner(memory, size);
}

template <typename Shape>
std::shared_ptr<Shape> ShapeBlocks::made()
{
    static_assert(alignof(Shape) <= alignof(std::max_align_t), "blocks align to max_align_t at most");
    return std::allocate_shared<Shape>(Allocator<Shape>(block_with_room(sizeof(Shape) + count_room)));
}

} // namespace vellum
