// The pieces of the view's bitmap export that are tested on their own: the
// file name rules, the packing of a picture, and the bitmap file writer.
#pragma once

#include "afx/gdi.h"
#include "afx/string.h"

#include <cstdint>
#include <vector>

// "%sTPA.bmp" of the test name.
CString ProposedBitmapName(const CString& testName);
// The chosen path with its last character replaced by "p" (so plot.bmx is
// saved as plot.bmp); an empty path stays empty.
CString BitmapSavePath(const CString& chosenPath);
// The packed device-independent bitmap of picture, at the colour depth of
// the screen DC it was made for: 8 bits on a palette device with the given
// palette, 32 otherwise. Empty on failure.
std::vector<std::uint8_t> PackBitmap(const CBitmap& picture, const CPalette& palette, int screenBitsPerPixel);
// Writes the 14-byte file header and the packed bitmap, whole or not at all
// (the old file is left as it was on failure); false when the block is too
// short to be a bitmap or the file cannot be written, and then in *why
// (when given) the failure.
bool WriteDibFile(const std::vector<std::uint8_t>& packedDib, const CString& path, WriteFailure* why = nullptr);
