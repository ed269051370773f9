/*
 * Runs loops over independent items on worker threads and keeps one pool for the whole process. A
 * lease borrows the shared pool if it is free and otherwise builds a private one. Run publishes
 * the loop under the mutex, raises the generation and wakes the workers, which claim chunks until
 * none remain. The caller waits meanwhile, reporting progress, and returns once the last worker is
 * idle.
 */
#include "compute/WorkerPool.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr auto kTickInterval = std::chrono::milliseconds(50);

int g_threadCount = 0;

struct SharedPool {
    std::mutex busy;
    std::unique_ptr<CWorkerPool> pool;
};

SharedPool& ProcessPool()
{
    static SharedPool shared;
    return shared;
}

} // namespace

void SetTpaThreadCount(int n) { g_threadCount = n > 0 ? n : 0; }

int TpaThreadCount()
{
    if (g_threadCount > 0)
        return g_threadCount;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

CWorkerPoolLease::CWorkerPoolLease(int threads) : m_pShared(nullptr)
{
    SharedPool& shared = ProcessPool();
    if (shared.busy.try_lock()) {
        // The clamp mirrors the pool's constructor, so asking for 0 threads reuses a one-thread
        // pool instead of rebuilding it.
        if (!shared.pool || shared.pool->ThreadCount() != std::max(1, threads))
            shared.pool = std::make_unique<CWorkerPool>(threads);
        m_pShared = shared.pool.get();
    } else {
        m_own = std::make_unique<CWorkerPool>(threads);
    }
}

CWorkerPoolLease::~CWorkerPoolLease()
{
    // A std::mutex must be unlocked by the thread that locked it, so a lease has to end on the
    // thread that made it.
    if (m_pShared)
        ProcessPool().busy.unlock();
}

CWorkerPool::CWorkerPool(int threads) : m_nThreads(std::max(1, threads))
{
    if (m_nThreads > 1)
        for (int worker = 0; worker < m_nThreads; ++worker)
            m_threads.emplace_back(&CWorkerPool::WorkerLoop, this, worker);
}

CWorkerPool::~CWorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bQuit = true;
    }
    m_start.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void CWorkerPool::Run(int count, int chunk, const std::function<void(int, int)>& body,
                      const std::function<void(int)>& tick)
{
    if (count <= 0)
        return;
    chunk = std::max(1, chunk);
    if (m_nThreads == 1) {
        auto lastTick = std::chrono::steady_clock::now();
        for (int item = 0; item < count; ++item) {
            body(item, 0);
            const auto now = std::chrono::steady_clock::now();
            if (tick && now - lastTick >= kTickInterval) {
                tick(item + 1);
                lastTick = now;
            }
        }
        return;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_nCount = count;
    m_nChunk = chunk;
    m_pBody = &body;
    m_nNext = 0;
    m_nDone = 0;
    // Counts even workers that will find no chunk, so none can still be reading this loop's fields
    // when the next Run sets them.
    m_nBusy = m_nThreads;
    ++m_generation;
    m_start.notify_all();
    while (m_nBusy > 0) {
        if (!m_finished.wait_for(lock, kTickInterval, [this] { return m_nBusy == 0; }) && tick) {
            const int done = m_nDone;
            // Workers need the mutex to claim chunks, so a slow tick must not hold it.
            lock.unlock();
            tick(done);
            lock.lock();
        }
    }
    m_pBody = nullptr;
}

void CWorkerPool::WorkerLoop(int worker)
{
    long long seen = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Comparing generations ignores spurious wakeups and catches a loop published before this
        // worker began to wait.
        m_start.wait(lock, [&] { return m_bQuit || m_generation != seen; });
        if (m_bQuit)
            return;
        seen = m_generation;
        lock.unlock();
        RunChunks(worker);
        lock.lock();
        if (--m_nBusy == 0)
            m_finished.notify_one();
    }
}

void CWorkerPool::RunChunks(int worker)
{
    for (;;) {
        int first, last;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            first = m_nNext;
            if (first >= m_nCount)
                return;
            // With 10 items in chunks of 4, the claims are 0-3, 4-7 and 8-9.
            last = std::min(m_nCount, first + m_nChunk);
            m_nNext = last;
        }
        for (int item = first; item < last; ++item)
            (*m_pBody)(item, worker);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nDone += last - first;
    }
}
