/*
 * Keeps items in an open-addressed hash table of cells, each heading a doubly linked list of
 * entries drawn from one pool. Inserting lists the item in its cells row by row and chains those
 * entries in that order; removal walks the same cells in step with the chain, so it depends on the
 * bounds matching those inserted. A move rewrites bounds in place when the cell range is
 * unchanged, and otherwise removes and inserts again. Entries refer to each other by index,
 * because the vectors holding them may reallocate.
 */
#include "engine/physics/SpatialHashGrid.h"

namespace engine {

namespace {
// Must be a power of two, since slotOf() masks with the size minus one; doubling in growTable()
// keeps it so.
constexpr std::size_t kInitialBuckets = 1024;
}  // namespace

SpatialHashGrid::SpatialHashGrid(float cellSize)
    : inverseCellSize_(1.0f / cellSize), buckets_(kInitialBuckets) {}

double SpatialHashGrid::count(const CellRange& cells) {
    // Both ends belong to the range, hence the 1: cells 2 to 4 span 3.
    const glm::dvec2 span = glm::dvec2(cells.max - cells.min) + 1.0;
    return span.x * span.y;
}

void SpatialHashGrid::insert(std::int32_t item, const Bounds& bounds) {
    const CellRange range = cellsOf(bounds);
    const auto slot = static_cast<std::size_t>(item);
    if (slot >= firstNodeOf_.size()) firstNodeOf_.resize(slot + 1, -1);
    std::int32_t last = -1;
    for (int z = range.min.y; z <= range.max.y; ++z) {
        for (int x = range.min.x; x <= range.max.x; ++x) {
            // Valid through newNode(), which grows only the entry vectors, but not through the
            // next findOrAddBucket(), which may replace the table; so it is fetched anew for each
            // cell.
            std::int32_t& head = buckets_[findOrAddBucket({x, z})].head;
            const std::int32_t node = newNode(item, bounds, range.min, head);
            if (head >= 0) links_[head].previous = node;
            head = node;
            (last < 0 ? firstNodeOf_[slot] : links_[last].itemNext) = node;
            last = node;
        }
    }
}

void SpatialHashGrid::remove(std::int32_t item, const Bounds& bounds) {
    const auto slot = static_cast<std::size_t>(item);
    if (slot >= firstNodeOf_.size()) return;
    const CellRange range = cellsOf(bounds);
    std::int32_t node = firstNodeOf_[slot];
    firstNodeOf_[slot] = -1;
    // The item's entries follow its cells in the order they were listed.
    for (int z = range.min.y; z <= range.max.y; ++z) {
        for (int x = range.min.x; x <= range.max.x && node >= 0; ++x) {
            const std::int32_t following = links_[node].itemNext;
            unlink(node, {x, z});
            // The free list reuses `next`, so the entry has to be unlinked from its cell first.
            nodes_[node].next = freeNodes_;
            freeNodes_ = node;
            node = following;
        }
    }
}

void SpatialHashGrid::move(std::int32_t item, const Bounds& from, const Bounds& to) {
    const CellRange range = cellsOf(to);
    const CellRange before = cellsOf(from);
    // With cells of 10, going from 12..18 to 13..19 on an axis stays in cell 1, so the lists and
    // each entry's firstCell still hold.
    if (range.min != before.min || range.max != before.max) {
        remove(item, from);
        insert(item, to);
        return;
    }
    const auto slot = static_cast<std::size_t>(item);
    if (slot >= firstNodeOf_.size()) return;
    for (std::int32_t n = firstNodeOf_[slot]; n >= 0; n = links_[n].itemNext) nodes_[n].bounds = to;
}

void SpatialHashGrid::unlink(std::int32_t node, const glm::ivec2& cell) {
    const std::int32_t next = nodes_[node].next;
    const std::int32_t previous = links_[node].previous;
    // An entry with no previous one heads its cell's list, so the bucket is repointed instead.
    if (previous >= 0) {
        nodes_[previous].next = next;
    } else if (const std::int32_t bucket = findBucket(cell); bucket >= 0) {
        buckets_[bucket].head = next;
    }
    if (next >= 0) links_[next].previous = previous;
}

std::size_t SpatialHashGrid::slotOf(const glm::ivec2& cell) const {
    // Unsigned arithmetic: wrapping is the point and must not be undefined.
    std::uint64_t h = static_cast<std::uint32_t>(cell.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint32_t>(cell.y) * 0xC2B2AE3D27D4EB4Full;
    // Folds the high half into the low bits, which are the ones the mask keeps.
    h ^= h >> 32;
    return static_cast<std::size_t>(h) & (buckets_.size() - 1);
}

std::int32_t SpatialHashGrid::findBucket(const glm::ivec2& cell) const {
    const std::size_t mask = buckets_.size() - 1;
    // Ends because the table is kept at most half full, so an unused slot is always met. Buckets
    // are not marked unused again, so meeting one proves the cell absent.
    for (std::size_t slot = slotOf(cell);; slot = (slot + 1) & mask) {
        const Bucket& b = buckets_[slot];
        if (!b.used) return -1;
        if (b.cell == cell) return static_cast<std::int32_t>(slot);
    }
}

std::int32_t SpatialHashGrid::findOrAddBucket(const glm::ivec2& cell) {
    if (const std::int32_t found = findBucket(cell); found >= 0) return found;
    // Emptied cells keep their bucket, so the table only grows with the area ever occupied.
    if ((usedBuckets_ + 1) * 2 > buckets_.size()) growTable();
    // Worked out after any growth, as both depend on the table size. With 1024 buckets, the 513th
    // cell is the first to make it grow.
    const std::size_t mask = buckets_.size() - 1;
    std::size_t slot = slotOf(cell);
    while (buckets_[slot].used) slot = (slot + 1) & mask;
    buckets_[slot] = {cell, -1, true};
    ++usedBuckets_;
    return static_cast<std::int32_t>(slot);
}

void SpatialHashGrid::growTable() {
    std::vector<Bucket> old(buckets_.size() * 2);
    // Makes the doubled, empty table current before rehashing, so that slotOf() uses the new size.
    // The entries stay where they are; only the list heads are copied.
    old.swap(buckets_);
    const std::size_t mask = buckets_.size() - 1;
    for (const Bucket& b : old) {
        if (!b.used) continue;
        std::size_t slot = slotOf(b.cell);
        while (buckets_[slot].used) slot = (slot + 1) & mask;
        buckets_[slot] = b;
    }
}

std::int32_t SpatialHashGrid::newNode(std::int32_t item, const Bounds& bounds,
                                      const glm::ivec2& firstCell, std::int32_t next) {
    const Node node{bounds, firstCell, item, next};
    if (freeNodes_ < 0) {
        nodes_.push_back(node);
        links_.emplace_back();
        return static_cast<std::int32_t>(nodes_.size() - 1);
    }
    const std::int32_t index = freeNodes_;
    freeNodes_ = nodes_[index].next;
    nodes_[index] = node;
    // insert() sets these links only where there is a neighbour, so leftovers would chain a reused
    // entry to unrelated ones.
    links_[index] = Links{};
    return index;
}

}  // namespace engine
