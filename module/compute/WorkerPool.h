// Worker threads for loops whose items are independent. The calling thread
// does none of the items: it waits and calls a tick about every 50 ms so
// the user interface can show progress. With one thread the items run on
// the calling thread, in order.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CWorkerPool {
public:
    // threads < 1 means one.
    explicit CWorkerPool(int threads);
    ~CWorkerPool();
    CWorkerPool(const CWorkerPool&) = delete;
    CWorkerPool& operator=(const CWorkerPool&) = delete;

    int ThreadCount() const { return m_nThreads; }

    // Runs body(item, worker) for every item in 0 .. count - 1, handing out
    // runs of `chunk` neighbouring items; worker is 0 .. ThreadCount() - 1
    // and tells which scratch space the body may use. tick(done) is called
    // on the calling thread while the items run, with the number done.
    void Run(int count, int chunk, const std::function<void(int item, int worker)>& body,
             const std::function<void(int done)>& tick);

private:
    void WorkerLoop(int worker);
    void RunChunks(int worker);

    int m_nThreads;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_start, m_finished;
    long long m_generation = 0;
    bool m_bQuit = false;
    int m_nBusy = 0;
    // The loop being run (guarded by m_mutex for its set-up).
    int m_nCount = 0, m_nChunk = 1;
    const std::function<void(int, int)>* m_pBody = nullptr;
    int m_nNext = 0, m_nDone = 0; // guarded by m_mutex
};

// The threads of every parallel loop of the module (computation, export,
// loading): n >= 1, or 0 for one per core.
void SetTpaThreadCount(int n);
int TpaThreadCount();

// The process's pool, kept for its life so that a computation or an export
// does not start and join threads of its own, lent to one user at a time;
// a second user at the same time (two documents busy at once) gets a pool
// of its own for the lease.
class CWorkerPoolLease {
public:
    // With TpaThreadCount() threads: the one way the module's loops get theirs.
    CWorkerPoolLease() : CWorkerPoolLease(TpaThreadCount()) {}
    explicit CWorkerPoolLease(int threads);
    ~CWorkerPoolLease();
    CWorkerPoolLease(const CWorkerPoolLease&) = delete;
    CWorkerPoolLease& operator=(const CWorkerPoolLease&) = delete;
    CWorkerPool& Pool() { return m_pShared ? *m_pShared : *m_own; }

private:
    CWorkerPool* m_pShared;
    std::unique_ptr<CWorkerPool> m_own;
};
