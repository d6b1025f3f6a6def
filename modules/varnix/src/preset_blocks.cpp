#include "preset_blocks.h"

#include <atomic>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Varnix {
namespace {

constexpr std::size_t kBlockSize = std::size_t{2} << 20;
constexpr std::align_val_t kBlockAlignment{kBlockSize};
constexpr std::size_t kPlacedOnTheirOwn = std::size_t{16} << 20;  // bytes of presets

}  // namespace

// The first slot of a block holds this header.
class PresetBlock {
public:
    std::atomic<int> holders{1};  // the placer's, and one for each preset
    std::size_t used = 1;         // slots
};

PresetPlacer::~PresetPlacer() {
    if (current) releasePresetBlock(current);
}

void* PresetPlacer::nextSlot(PresetBlock*& block) {
    block = nullptr;
    if (slotSize < sizeof(PresetBlock) || ++placed * slotSize <= kPlacedOnTheirOwn) return nullptr;
    if (!current || (current->used + 1) * slotSize > kBlockSize) {
        void* memory = ::operator new(kBlockSize, kBlockAlignment);
#if defined(__linux__)
        madvise(memory, kBlockSize, MADV_HUGEPAGE);  // a hint: without it the block works the same
#endif
        PresetBlock* fresh = new (memory) PresetBlock;
        if (current) releasePresetBlock(current);
        current = fresh;
    }
    block = current;
    return reinterpret_cast<unsigned char*>(current) + slotSize * current->used++;
}

void holdPresetBlock(PresetBlock* block) noexcept {
    block->holders.fetch_add(1, std::memory_order_relaxed);
}

void releasePresetBlock(PresetBlock* block) noexcept {
    if (block->holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    block->~PresetBlock();
    ::operator delete(block, kBlockAlignment);
}

}  // namespace Varnix
