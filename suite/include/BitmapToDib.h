// BitmapToDib: turns a device bitmap into a packed device-independent bitmap
// (DIB), the form that bitmap files and the clipboard carry.
//
// A packed DIB is, little-endian and without gaps:
//   BITMAPINFOHEADER (40 bytes): size 40, width, height (positive: rows run
//     bottom-up), planes 1, bit count, compression 0 (uncompressed RGB),
//     image size, 3780 x 3780 pixels per metre (96 dpi), colours used 0,
//     colours important 0;
//   colour table: 2^bit count entries of blue, green, red, 0 for a bit count
//     of 8, none for 24 and 32 -- so the table size always follows from the
//     bit count alone, as bitmap file writers expect;
//   pixel rows, bottom row first, each padded with zeros to a multiple of
//     4 bytes: 8 bits = colour table index; 24 bits = blue, green, red;
//     32 bits = blue, green, red, 0.
//
// A bitmap file is the 14-byte file header of BuildDibFileHeader followed by
// the packed DIB exactly as BitmapToDib returned it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// A device bitmap as plain data. Pixel (x, y), y counted from the top row, is
// pPixels[y * nStride + x], a 0x00RRGGBB value (the top byte is ignored).
struct DeviceBitmapView {
    int nWidth = 0;
    int nHeight = 0;
    const std::uint32_t* pPixels = nullptr;
    int nStride = 0; // pixels from one row to the next, at least nWidth
    // Bit count of the DIB: 8, 24 or 32, or 0 to follow the device: 8 when a
    // palette is given (a palette device), 24 otherwise.
    int nBitCount = 0;
};

// One entry of a logical palette, as the system palette reports it.
struct PaletteColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};

inline constexpr int kDibCompressionRgb = 0;
inline constexpr int kDibInfoHeaderSize = 40;
inline constexpr std::size_t kDibFileHeaderSize = 14;
// Largest width or height accepted; larger sizes are taken as corrupt input.
inline constexpr int kDibMaxDimension = 32768;

// Builds the packed DIB of bitmap. nCompression must be kDibCompressionRgb.
// For 8 bits every pixel is mapped to the nearest palette colour (squared RGB
// distance, the lowest index on a tie); the palette (1 to 256 entries) fills
// the start of the 256-entry colour table and the rest stays black. For 24 and
// 32 bits the palette is not used.
//
// Returns an empty vector on bad input: a width or height below 1 or above
// kDibMaxDimension, a stride below the width, no pixels, a compression other
// than RGB, a bit count other than 0, 8, 24 or 32, 8 bits without a palette,
// or a palette of more than 256 entries.
std::vector<std::uint8_t> BitmapToDib(const DeviceBitmapView& bitmap, int nCompression,
                                      std::span<const PaletteColor> palette);

// Colour table entries that a DIB of nBitCount bits per pixel carries:
// 2^nBitCount for 1, 4 and 8 bits, 0 for every larger bit count.
int DibColorTableEntries(int nBitCount);

// Fills the 14-byte bitmap file header for packedDib: "BM", file size
// (packedDib.size() + 14), two reserved zeros, and the offset of the pixel rows
// (14 + the header's own size field + 4 x DibColorTableEntries of its bit count).
// Returns 1 on success, 0 (header untouched) when packedDib is too short to
// hold its header and colour table.
int BuildDibFileHeader(std::span<const std::uint8_t> packedDib, std::array<std::uint8_t, kDibFileHeaderSize>& header);
