// Library entry of the module: joins the host as a framework extension
// module, so that its runtime classes and resources are found through the
// host's search chain. (The extension-module pre-initialisation that Windows
// needs before static constructors has no counterpart here.)
#include "afx/doc.h"

static AFX_EXTENSION_MODULE extensionModule;

AFX_EXPORT BOOL DllMain(HINSTANCE hInstance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(extensionModule, hInstance))
            return FALSE;
        // Lives until the module ends; the framework releases it with the
        // extension module.
        new CDynLinkLibrary(extensionModule);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(extensionModule);
    }
    return TRUE;
}
