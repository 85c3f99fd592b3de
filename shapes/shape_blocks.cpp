/*
 * Manages the life of the blocks that shapes are placed in, by one count of holders per block. The
 * filling ShapeBlocks starts with a hold for each possible piece and hands back the unused ones in
 * filled().
 */
#include "vellum/shapes/shape_blocks.h"

#include <new>
#include <utility>

namespace vellum {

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

void ShapeBlocks::start_block()
{
    // Created before the old block is let go: if the allocation throws, current_ still holds its
    // block.
    Block& fresh = Block::created();
    if (current_ != nullptr) {
        current_->filled();
    }
    current_ = &fresh;
}

ShapeBlocks::Block& ShapeBlocks::Block::created()
{
    static_assert(sizeof(Block) <= header_size);
    Block* block = new (::operator new(total_size)) Block;
    mark_free(block->begin(), room);
    return *block;
}

ShapeBlocks::Block::Block() : holders_(1 + most_pieces) {}

std::byte* ShapeBlocks::Block::end() noexcept { return reinterpret_cast<std::byte*>(this) + total_size; }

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

// After 300 pieces this drops 1 + most_pieces - 300 holds, leaving one for each piece not yet
// given back.
void ShapeBlocks::Block::filled() noexcept { release(1 + most_pieces - pieces_); }

void ShapeBlocks::Block::release(std::size_t count) noexcept
{
    // fetch_sub returns the count before the subtraction, so equality means none are left.
    if (holders_.fetch_sub(count, std::memory_order_acq_rel) == count) {
        mark_in_use(begin(), room);
        this->~Block();
        ::operator delete(this);
    }
}

} // namespace vellum
