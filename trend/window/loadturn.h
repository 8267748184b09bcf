#pragma once
// Loads of trend windows take turns. A load lets events run while it works, and the loads share
// what belongs to the program and not to one window: the open-file list a hand-off, a drop or
// the open command fills, the marker rows of the load in progress, the file read ahead at the
// start. A load asked for while another window's load runs (a hand-off taken, a window's first
// activation, a drop, another window's open command) therefore waits until that load has ended.
#include "common/openfiles.h"

#include <cstdint>
#include <memory>
#include <vector>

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

// True while a load runs or one is asked for: what waits for the loads to end (a notice that
// must not stand beside a load's own boxes) waits for this.
bool LoadsUnderway();

// The files a window was given to load (its list, with the open-file list's sampling interval),
// held from the moment it takes them until their load has ended, opened or not: the program's
// end meanwhile keeps them for the next start, as it keeps the hand-offs not opened yet.
struct GivenFiles {
    WindowFileList files;
    int32_t interval = 0;
    int window = 0; // the window given them (filled in by FilesGivenToLoads)
};
class LoadGiven {
public:
    LoadGiven(int w, GivenFiles given);
    ~LoadGiven();
    LoadGiven(const LoadGiven&) = delete;
    LoadGiven& operator=(const LoadGiven&) = delete;

private:
    uint64_t id_;
};
// The files of every window's loads asked for or under way: each window's first given, in the
// order they were given.
std::vector<GivenFiles> FilesGivenToLoads();

// A load asked for and not begun yet: a window's pending files wait for the event loop or for
// another window's turn. Held from the ask until the load begins or is given up; `w` and
// `given`: the files the window took for it.
class LoadAsked {
public:
    LoadAsked();
    LoadAsked(int w, GivenFiles given);
    ~LoadAsked();
    LoadAsked(const LoadAsked&) = delete;
    LoadAsked& operator=(const LoadAsked&) = delete;

private:
    std::unique_ptr<LoadGiven> given_;
};

// How long a load that waits for its turn waits before it asks again, in milliseconds.
constexpr int kLoadTurnRetryMs = 50;

} // namespace ScrollTM
