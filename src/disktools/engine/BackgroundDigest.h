#pragma once

#include "folder/StreamHash.h"

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <thread>

// Takes blocks into a digest on a thread of its own, one block at a time, so that reading and
// comparing the next block goes on meanwhile: MD5 is the slowest part and cannot be split within
// a file. Without a thread to spare the blocks are taken in at once.
class BackgroundDigest
{
public:
    explicit BackgroundDigest(StreamHash* hash);
    ~BackgroundDigest();
    BackgroundDigest(const BackgroundDigest&) = delete;
    BackgroundDigest& operator=(const BackgroundDigest&) = delete;

    // The block must stay as it is until wait() returns.
    void add(const char* data, qint64 count);
    // Returns once the digest holds every block added.
    void wait();

private:
    void run();

    StreamHash* m_hash;
    std::thread m_thread;
    bool m_running = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    const char* m_data = nullptr;
    qint64 m_count = 0;
    bool m_busy = false;
    bool m_stop = false;
};
