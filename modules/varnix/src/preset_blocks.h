// Memory for the presets of a large load. Past its first 16 MiB of presets, a load
// places them in 2 MiB blocks on 2 MiB boundaries instead of one allocation each:
// Linux backs such a block with one huge page, so the records cost one page fault
// per block instead of one per 4 KiB. Smaller loads keep one allocation per preset:
// the heap reuses what the last load freed without faults, while fresh huge pages
// would be cleared on every load. A block counts the presets in it and frees itself
// once they and the loader are done with it, so a preset can outlive its collection.
#pragma once

#include <cstddef>

namespace Varnix {

class PresetBlock;

class PresetPlacer {
public:
    explicit PresetPlacer(std::size_t slotSize) noexcept : slotSize(slotSize) {}
    ~PresetPlacer();
    PresetPlacer(const PresetPlacer&) = delete;
    PresetPlacer& operator=(const PresetPlacer&) = delete;

    // Room for the next preset in `block`, or null when it is to be allocated on its
    // own; throws std::bad_alloc when no block can be had.
    void* nextSlot(PresetBlock*& block);

private:
    const std::size_t slotSize;
    std::size_t placed = 0;
    PresetBlock* current = nullptr;
};

// For each preset constructed in a block, and when it goes.
void holdPresetBlock(PresetBlock* block) noexcept;
void releasePresetBlock(PresetBlock* block) noexcept;

}  // namespace Varnix
