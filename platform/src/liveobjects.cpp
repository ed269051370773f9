#include "afx/liveobjects.h"

#include <QObject>

#include <atomic>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (sanitizer/allocator_interface.h, which GCC does not install).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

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
    return __sanitizer_get_current_allocated_bytes(); // the sanitizer's allocator replaces malloc's
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}
