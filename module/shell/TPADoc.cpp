/*
 * Supplies a document class without data, which the template can create through its runtime class.
 */
#include "shell/TPADoc.h"

IMPLEMENT_DYNCREATE(CTPADoc, CDocument)

BEGIN_MESSAGE_MAP(CTPADoc, CDocument)
END_MESSAGE_MAP()

CTPADoc::~CTPADoc() = default;

BOOL CTPADoc::OnNewDocument() { return CDocument::OnNewDocument() ? TRUE : FALSE; }
