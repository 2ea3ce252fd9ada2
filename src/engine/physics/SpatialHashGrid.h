#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/physics/Bounds.h"

namespace engine {

// Uniform grid of square columns over the ground plane (x, z), unbounded, stored as a hash table of
// the occupied cells. The road is flat, so heights are left to the bounds test. An item (a small
// integer id) is listed, with its bounds, in every cell its bounds touch. Cells and list entries
// are recycled, so moving items around a region already visited allocates nothing. An item's
// entries are chained together, and each cell's list runs both ways, so removing or moving an
// item reads its own entries and their neighbours, not every entry of the cells it is in.
class SpatialHashGrid {
public:
    // Cell coordinates: x along world x, y along world z.
    struct CellRange {
        glm::ivec2 min{0};
        glm::ivec2 max{0};
    };

    explicit SpatialHashGrid(float cellSize);

    CellRange cellsOf(const Bounds& bounds) const {
        return {cellOf(bounds.min), cellOf(bounds.max)};
    }
    // How many cells the bounds touch; a double, since far-flung bounds overflow any integer.
    double cellsTouched(const Bounds& bounds) const { return count(cellsOf(bounds)); }
    static double count(const CellRange& cells);

    void insert(std::int32_t item, const Bounds& bounds);
    // `bounds` must be the ones the item was inserted with.
    void remove(std::int32_t item, const Bounds& bounds);
    // Moves an item from the bounds it was inserted with to new ones; within the same cells only
    // its entries' bounds change.
    void move(std::int32_t item, const Bounds& from, const Bounds& to);

    // Calls visit(item) once for every item whose bounds overlap `query`, which touches `range`.
    // `visit` must not change the grid.
    template <class Visit>
    void forEachOverlapping(const Bounds& query, const CellRange& range, Visit&& visit) const {
        for (int z = range.min.y; z <= range.max.y; ++z) {
            for (int x = range.min.x; x <= range.max.x; ++x) {
                const glm::ivec2 cell(x, z);
                const std::int32_t bucket = findBucket(cell);
                if (bucket < 0) continue;
                for (std::int32_t n = buckets_[bucket].head; n >= 0; n = nodes_[n].next) {
                    const Node& node = nodes_[n];
                    if (node.bounds.overlaps(query) &&
                        firstSharedCell(range.min, node.firstCell) == cell)
                        visit(node.item);
                }
            }
        }
    }

private:
    struct Bucket {
        glm::ivec2 cell{0};
        std::int32_t head = -1;
        bool used = false;
    };
    struct Node {
        Bounds bounds;
        glm::ivec2 firstCell{0};  // the cell of bounds.min
        std::int32_t item = -1;
        std::int32_t next = -1;  // in the cell's list, newest first; in the free list
    };
    // Beside each entry, apart from what a query reads: what a removal or a move follows.
    struct Links {
        std::int32_t previous = -1;  // in the cell's list; none at its head
        std::int32_t itemNext = -1;  // the item's entry in its next cell, in the order of cellsOf
    };

    // Far beyond any level, yet every cell coordinate and span still fits an int.
    static constexpr float kCellLimit = float(1 << 28);

    glm::ivec2 cellOf(const Vec3& point) const {
        return {floorToCell(point.x), floorToCell(point.z)};
    }
    // floor() is a library call on baseline x86-64; clamping first keeps the conversion defined.
    int floorToCell(float v) const {
        const float scaled = std::clamp(v * inverseCellSize_, -kCellLimit, kCellLimit);
        const int truncated = static_cast<int>(scaled);
        return static_cast<float>(truncated) > scaled ? truncated - 1 : truncated;
    }
    // Two overlapping items both list the cell holding the low corner of their overlap; only
    // there is the pair reported, so that it comes once however many cells they share. Cells
    // grow with position, so that cell is the larger of the cells of their low corners.
    static glm::ivec2 firstSharedCell(const glm::ivec2& a, const glm::ivec2& b) {
        return glm::max(a, b);
    }
    std::size_t slotOf(const glm::ivec2& cell) const;
    std::int32_t findBucket(const glm::ivec2& cell) const;
    std::int32_t findOrAddBucket(const glm::ivec2& cell);
    void growTable();
    std::int32_t newNode(std::int32_t item, const Bounds& bounds, const glm::ivec2& firstCell,
                         std::int32_t next);
    // Takes the entry out of the list of `cell`, which holds it.
    void unlink(std::int32_t node, const glm::ivec2& cell);

    float inverseCellSize_;
    std::vector<Bucket> buckets_;
    std::size_t usedBuckets_ = 0;
    std::vector<Node> nodes_;
    std::vector<Links> links_;  // entry for entry beside `nodes_`
    std::int32_t freeNodes_ = -1;
    std::vector<std::int32_t> firstNodeOf_;  // by item: its entry in its first cell, or -1
};

}  // namespace engine
