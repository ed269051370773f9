// A notifier that records what the routines show, English unless told.
#pragma once

#include "compute/CollectingNotifier.h"

class RecordingNotifier : public CCollectingNotifier {
public:
    explicit RecordingNotifier(bool english = true) : CCollectingNotifier(english) {}
};
