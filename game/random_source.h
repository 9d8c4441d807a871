// The pseudo-random source behind the draw of secret words.
#pragma once

#include <random>

namespace game {

class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual void seedFromClock() = 0;
    // A uniform integer in 0..n-1; n is at least 1.
    virtual int below(int n) = 0;
};

class ClockSeededRandom final : public RandomSource
{
public:
    void seedFromClock() override;
    int below(int n) override;

private:
    std::mt19937 m_engine;
};

} // namespace game
