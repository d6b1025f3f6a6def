// Texts made at random of given pieces, for the tests that edit texts at random.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace VarnixTests {

class RandomText {
public:
    RandomText(std::vector<std::string> textPieces, unsigned seed) : pieces(std::move(textPieces)), random(seed) {}

    // A number from 0 to bound - 1.
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(random() % bound); }
    // Up to `most` pieces, one after another.
    std::string text(std::size_t most) {
        std::string made;
        for (std::size_t count = below(most + 1); count > 0; --count) made += pieces[below(pieces.size())];
        return made;
    }

private:
    std::vector<std::string> pieces;
    std::mt19937 random;
};

}  // namespace VarnixTests
