#include "shell/TULOFORM.h"

void CTULOFORM::UpdateCursorReadout() {}
