// The transfer path analysis document. It owns the analysis model (the
// measurement data and results its views draw); nothing marks it modified,
// so closing never asks to save.
#pragma once

#include "display/ModelDocument.h"

class CTPADoc : public ModelDocument {
    DECLARE_DYNCREATE(CTPADoc)
protected:
    CTPADoc() = default;

public:
    ~CTPADoc() override;
    BOOL OnNewDocument() override;

    TpaModel& Model() override { return m_model; }
    const TpaModel& Model() const override { return m_model; }

private:
    TpaModel m_model;

    DECLARE_MESSAGE_MAP()
};
