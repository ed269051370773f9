// What the analysis view asks of its document: the analysis model it draws
// and runs, which the document owns.
#pragma once

#include "afx/doc.h"
#include "analysis/TpaModel.h"

class ModelDocument : public CDocument {
public:
    virtual TpaModel& Model() = 0;
    virtual const TpaModel& Model() const = 0;
};
