// The transfer path analysis document. It holds nothing: the measurement
// data and results live in the analysis view, and nothing marks the
// document modified, so closing never asks to save.
#pragma once

#include "afx/doc.h"

class CTPADoc : public CDocument {
    DECLARE_DYNCREATE(CTPADoc)
protected:
    CTPADoc() = default;

public:
    ~CTPADoc() override;
    BOOL OnNewDocument() override;

    DECLARE_MESSAGE_MAP()
};
