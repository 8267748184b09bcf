#pragma once
// Loads of trend windows take turns. A load lets events run while it works, and the loads share
// what belongs to the program and not to one window: the open-file list a hand-off, a drop or
// the open command fills, the marker rows of the load in progress, the file read ahead at the
// start. A load asked for while another window's load runs (a hand-off taken, a window's first
// activation, a drop, another window's open command) therefore waits until that load has ended.
namespace ScrollTM {

// Held by window w for the whole of one of its loads; a window may hold it more than once (a
// load that hands its files on to another loader).
class LoadTurn {
public:
    explicit LoadTurn(int w);
    ~LoadTurn();
    LoadTurn(const LoadTurn&) = delete;
    LoadTurn& operator=(const LoadTurn&) = delete;

private:
    int w_;
};

// True while a window other than `except` (0: any window) holds the turn.
bool LoadRunning(int except = 0);

// How long a load that waits for its turn waits before it asks again, in milliseconds.
constexpr int kLoadTurnRetryMs = 50;

} // namespace ScrollTM
