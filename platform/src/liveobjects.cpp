#include "afx/liveobjects.h"

#include <QObject>

#include <atomic>
#include <malloc.h>

// Qt's hook table for tools that follow object lifetimes (see qhooks_p.h):
// entry 3 is called from every QObject constructor, entry 4 from every
// destructor.
extern Q_DECL_IMPORT quintptr qtHookData[];

namespace {

constexpr int kAddObjectHook = 3;
constexpr int kRemoveObjectHook = 4;

std::atomic<long> g_liveObjects{0};

void ObjectAdded(QObject*) { ++g_liveObjects; }
void ObjectRemoved(QObject*) { --g_liveObjects; }

} // namespace

void AfxStartLiveObjectCount()
{
    qtHookData[kAddObjectHook] = reinterpret_cast<quintptr>(&ObjectAdded);
    qtHookData[kRemoveObjectHook] = reinterpret_cast<quintptr>(&ObjectRemoved);
}

long AfxLiveObjectCount() { return g_liveObjects.load(); }

std::size_t AfxHeapBytesInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return 0;
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}
