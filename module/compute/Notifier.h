// Where a numeric routine reports a failure. The routines know nothing of
// windows; the caller decides how the text reaches the user and in which
// language it is wanted.
#pragma once

class CNotifier {
public:
    virtual ~CNotifier() = default;
    virtual bool IsEnglish() const = 0;
    // Shows (or keeps, for later showing) one message.
    virtual void Show(const char* text) = 0;
};
