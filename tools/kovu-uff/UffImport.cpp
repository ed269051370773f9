#include "UffImport.h"

UffImportResult ImportUffProject(const UffImportOptions& options)
{
    UffImportResult result;
    result.error = "importing universal files is not available yet";
    return result;
}
