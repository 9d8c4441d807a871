// A Mersenne Twister seeded from the clock: the game needs variety, not secrecy.
#include "game/random_source.h"

#include <chrono>
#include <stdexcept>

namespace game {

void ClockSeededRandom::seedFromClock()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seed{static_cast<unsigned>(ticks), static_cast<unsigned>(ticks >> 32)};
    m_engine.seed(seed);
}

int ClockSeededRandom::below(int n)
{
    if (n < 1)
        throw std::invalid_argument("random range must not be empty");
    return std::uniform_int_distribution<int>(0, n - 1)(m_engine);
}

} // namespace game
