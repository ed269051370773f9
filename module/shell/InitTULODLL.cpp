/*
 * Registers the document template that ties document, frame and view classes together; the frame
 * itself adds the panel pane.
 */
#include "shell/InitTULODLL.h"

#include "display/TULOView.h"
#include "resources/resource.h"
#include "shell/HostApp.h"
#include "shell/TPADoc.h"
#include "shell/TULOFRM.h"

AFX_EXPORT void InitTULODLL()
{
    CHostApp* app = GetHostApp();
    if (!app)
        return;
    const UINT resourceId = app->m_bEnglish ? IDR_TULOTYPE_EN : IDR_TULOTYPE;
    auto* docTemplate =
        new CMultiDocTemplate(resourceId, RUNTIME_CLASS(CTPADoc), RUNTIME_CLASS(CTULOFRM), RUNTIME_CLASS(CTULOView));
    // A borrowed pointer: the frame's destructor nulls the slot without deleting the template.
    app->m_pTpaTemplate = docTemplate;
    app->AddDocTemplate(docTemplate); // the host's document manager owns it from here
}
