#include "trend/window/loadturn.h"

#include "common/globals.h"

#include <array>

namespace ScrollTM {

namespace {
// Turns held, per window number (index 0 unused).
std::array<int, kWindowCount + 1>& held()
{
    static std::array<int, kWindowCount + 1> h{};
    return h;
}
int windowIndex(int w) { return w >= 1 && w <= kWindowCount ? w : 0; }
int& asked()
{
    static int n = 0;
    return n;
}
} // namespace

LoadTurn::LoadTurn(int w) : w_(windowIndex(w)) { ++held()[size_t(w_)]; }

LoadTurn::~LoadTurn() { --held()[size_t(w_)]; }

bool LoadRunning(int except)
{
    const std::array<int, kWindowCount + 1>& h = held();
    for (int w = 0; w <= kWindowCount; ++w)
        if ((except == 0 || w != except) && h[size_t(w)] > 0)
            return true;
    return false;
}

LoadAsked::LoadAsked() { ++asked(); }

LoadAsked::~LoadAsked() { --asked(); }

bool LoadsUnderway() { return asked() > 0 || LoadRunning(); }

} // namespace ScrollTM
