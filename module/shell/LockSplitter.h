// The static splitter of an analysis frame: control panel in column 0,
// analysis view in column 1. The bar can be dragged; whenever the frame's
// child is activated, the keyboard goes to the view.
#pragma once

#include "afx/wnd.h"

class CLockSplitter : public CSplitterWnd {
public:
    CLockSplitter() = default;
    ~CLockSplitter() override;

    void OnChildActivate();

    DECLARE_MESSAGE_MAP()
};
