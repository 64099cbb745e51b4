#pragma once

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

// A thread costs tens of microseconds to start, so large jobs only are split between threads,
// and into no more pieces than a desktop has cores to spare for one comparison.
constexpr std::size_t kMaxPieces = 4;

// Work over lines (hashing, cutting, normalising, restoring) is split in pieces of at least this
// many lines; below that a thread costs more than it saves.
constexpr std::size_t kLinesPerPiece = 8192;

// Work over a file's bytes or a text's characters (reading, decoding, breaking into lines) is
// split in pieces of at least this many. Each split costs thread starts and passes of its own
// (cuts, counts), and the two sides of a compare already run at once: measured, a 4 MB side
// reads and decodes faster whole on one thread than in 1 MiB pieces.
constexpr std::size_t kBytesPerPiece = std::size_t(4) << 20;

// Starts `thread` on `function`; false when the system has no thread to give, in which case
// the caller does the work itself.
template <typename Function>
bool startThread(std::thread& thread, const Function& function)
{
    try {
        thread = std::thread(function);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// Runs `first` on a thread of its own and `second` on the calling thread, and returns when both
// are done; with `parallel` false, runs them one after the other. For two independent halves of
// a large job, such as the two sides of a comparison.
template <typename First, typename Second>
void runConcurrently(bool parallel, First&& first, Second&& second)
{
    if (!parallel) {
        first();
        second();
        return;
    }
    std::thread thread;
    if (!startThread(thread, first)) {
        first();
        second();
        return;
    }
    second();
    thread.join();
}

// How many pieces runInPieces cuts `count` items into, with at least `minPiece` in each.
inline std::size_t pieceCountFor(std::size_t count, std::size_t minPiece)
{
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::max<std::size_t>(1, std::min({kMaxPieces, cores, count / std::max<std::size_t>(1, minPiece)}));
}

// Cuts [0, count) into consecutive pieces of at least `minPiece` items and runs
// `work(piece, begin, end)` for all of them at once, the last one on the calling thread; the
// pieces are numbered from 0 in order, below kMaxPieces. They must not depend on each other.
template <typename Work>
void runInPieces(std::size_t count, std::size_t minPiece, const Work& work)
{
    const std::size_t pieces = pieceCountFor(count, minPiece);
    if (pieces <= 1) {
        work(std::size_t(0), std::size_t(0), count);
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(pieces - 1);
    for (std::size_t piece = 0; piece + 1 < pieces; ++piece) {
        const auto run = [&work, piece, pieces, count] {
            work(piece, count * piece / pieces, count * (piece + 1) / pieces);
        };
        std::thread thread;
        if (startThread(thread, run))
            threads.push_back(std::move(thread));
        else
            run();
    }
    work(pieces - 1, count * (pieces - 1) / pieces, count);
    for (std::thread& thread : threads)
        thread.join();
}
