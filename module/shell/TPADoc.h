// The transfer path analysis document. It owns the analysis model (the
// measurement data and results its views draw); nothing marks it modified,
// so closing never asks to save.
#pragma once

#include "afx/doc.h"
#include "analysis/TpaModel.h"

class CTPADoc : public CDocument {
    DECLARE_DYNCREATE(CTPADoc)
protected:
    CTPADoc() = default;

public:
    ~CTPADoc() override;
    BOOL OnNewDocument() override;

    TpaModel& Model() { return m_model; }
    const TpaModel& Model() const { return m_model; }

private:
    TpaModel m_model;

    DECLARE_MESSAGE_MAP()
};
