#include "shapes/shape_blocks.h"

#include <new>
#include <utility>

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

namespace {

// Some three hundred shapes; small enough that a few shapes a host keeps
// pin little memory.
constexpr std::size_t block_size = 32 * 1024;

// Every piece starts on this boundary, and AddressSanitizer marks memory
// in pieces of eight bytes.
constexpr std::size_t granule = 8;

constexpr std::size_t rounded_up(std::size_t size, std::size_t alignment)
{
    return (size + alignment - 1) / alignment * alignment;
}

// Memory of the block that no live shape owns is marked unaddressable, so
// that AddressSanitizer still catches a use of a shape after its end.
void mark_free([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t size)
{
#if VELLUM_ADDRESS_SANITIZER
    ASAN_POISON_MEMORY_REGION(memory, size);
#endif
}

void mark_in_use([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t size)
{
#if VELLUM_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(memory, size);
#endif
}

// The block's own fields, before the shapes' memory.
constexpr std::size_t header_size =
    rounded_up(sizeof(std::atomic<std::size_t>) + 2 * sizeof(std::size_t), alignof(std::max_align_t));

// A piece takes a granule at least: no block hands out more.
constexpr std::size_t most_pieces = (block_size - header_size) / granule;

} // namespace

ShapeBlocks::~ShapeBlocks()
{
    if (current_ != nullptr) {
        current_->filled();
    }
}

ShapeBlocks::ShapeBlocks(ShapeBlocks&& other) noexcept : current_(std::exchange(other.current_, nullptr)) {}

ShapeBlocks& ShapeBlocks::operator=(ShapeBlocks&& other) noexcept
{
    if (this != &other) {
        if (current_ != nullptr) {
            current_->filled();
        }
        current_ = std::exchange(other.current_, nullptr);
    }
    return *this;
}

ShapeBlocks::Block& ShapeBlocks::block_with_room(std::size_t size)
{
    if (current_ == nullptr || !current_->has_room(size)) {
        Block& fresh = Block::created();
        if (current_ != nullptr) {
            current_->filled();
        }
        current_ = &fresh;
    }
    return *current_;
}

ShapeBlocks::Block& ShapeBlocks::Block::created()
{
    static_assert(sizeof(Block) <= header_size);
    Block* block = new (::operator new(block_size)) Block;
    mark_free(block->begin(), block_size - header_size);
    return *block;
}

ShapeBlocks::Block::Block() : holders_(1 + most_pieces) {}

std::byte* ShapeBlocks::Block::begin() noexcept { return reinterpret_cast<std::byte*>(this) + header_size; }

std::byte* ShapeBlocks::Block::end() noexcept { return reinterpret_cast<std::byte*>(this) + block_size; }

bool ShapeBlocks::Block::has_room(std::size_t size) const noexcept { return used_ + size <= block_size - header_size; }

void* ShapeBlocks::Block::taken(std::size_t size, std::size_t alignment)
{
    const std::size_t start = rounded_up(used_, alignment < granule ? granule : alignment);
    const std::size_t taken_size = rounded_up(size, granule);
    if (start + taken_size > block_size - header_size) {
        return ::operator new(size);
    }
    used_ = start + taken_size;
    ++pieces_;
    std::byte* const memory = begin() + start;
    mark_in_use(memory, taken_size);
    return memory;
}

void ShapeBlocks::Block::given_back(void* memory, std::size_t size) noexcept
{
    auto* const piece = static_cast<std::byte*>(memory);
    if (piece < begin() || piece >= end()) {
        ::operator delete(memory);
        return;
    }
    mark_free(piece, rounded_up(size, granule));
    release(1);
}

void ShapeBlocks::Block::filled() noexcept { release(1 + most_pieces - pieces_); }

void ShapeBlocks::Block::release(std::size_t count) noexcept
{
    if (holders_.fetch_sub(count, std::memory_order_acq_rel) == count) {
        mark_in_use(begin(), block_size - header_size);
        this->~Block();
        ::operator delete(this);
    }
}

} // namespace vellum
