// TEST HOOK: how many objects of the layer's toolkit and how many heap bytes
// are alive, so a test can see that a document leaves nothing behind.
#pragma once

#include <cstddef>

// Starts counting toolkit objects made and destroyed (idempotent).
void AfxStartLiveObjectCount();
// Objects made since the count started minus those destroyed since.
long AfxLiveObjectCount();
// Heap bytes in use now, as malloc reports them; 0 under AddressSanitizer,
// whose byte counter drifts with every thread made (its leak checker covers
// what is lost there).
std::size_t AfxHeapBytesInUse();
