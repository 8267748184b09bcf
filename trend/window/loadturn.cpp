/*
 * Counts the loads that run and the loads still waiting, and keeps the file lists given to them.
 * Guard objects do the bookkeeping: constructors add an entry and destructors take it away, so an
 * early return leaves nothing behind. The state is shared by all windows.
 */
#include "trend/window/loadturn.h"

#include "common/globals.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ScrollTM {

namespace {
// Turns held, per window number (index 0 unused).
std::array<int, kWindowCount + 1>& held()
{
    static std::array<int, kWindowCount + 1> h{};
    return h;
}
// Numbers outside 1..kWindowCount share slot 0, which stays within the array and is still seen by
// LoadRunning.
int windowIndex(int w) { return w >= 1 && w <= kWindowCount ? w : 0; }
int& asked()
{
    static int n = 0;
    return n;
}
struct Given {
    uint64_t id;
    int w;
    GivenFiles files;
};
// In the order given (ids rise).
std::vector<Given>& given()
{
    static std::vector<Given> g;
    return g;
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

// The files are registered before the count rises, so an exception while registering leaves the
// count as it was.
LoadAsked::LoadAsked(int w, GivenFiles files) : given_(std::make_unique<LoadGiven>(w, std::move(files))) { ++asked(); }

LoadAsked::~LoadAsked() { --asked(); }

bool LoadsUnderway() { return asked() > 0 || LoadRunning(); }

LoadGiven::LoadGiven(int w, GivenFiles files)
{
    static uint64_t next = 0;
    // An id finds the entry again after earlier ones are erased; a stored index would shift.
    id_ = ++next;
    given().push_back({id_, w, std::move(files)});
}

LoadGiven::~LoadGiven()
{
    std::vector<Given>& g = given();
    g.erase(std::remove_if(g.begin(), g.end(), [this](const Given& e) { return e.id == id_; }), g.end());
}

std::vector<GivenFiles> FilesGivenToLoads()
{
    std::vector<GivenFiles> out;
    std::vector<int> windows;
    for (const Given& e : given()) {
        // A load that hands its files on to another loader holds them again: they are one.
        if (std::find(windows.begin(), windows.end(), e.w) != windows.end())
            continue;
        // Noted even when the list is empty, so a later entry of the same window is skipped too.
        windows.push_back(e.w);
        if (e.files.files.FileListCount > 0) {
            out.push_back(e.files);
            out.back().window = e.w;
        }
    }
    return out;
}

} // namespace ScrollTM
