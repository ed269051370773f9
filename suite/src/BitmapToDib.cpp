/*
 * Turns a picture of 32-bit pixels, stored top row first, into a packed DIB: info header, colour
 * table and pixel rows in one byte vector. BitmapToDib settles the bit count, checks the input,
 * sizes the buffer once and lets the writers fill their parts in place; an empty vector means
 * refusal. BuildDibFileHeader needs just such a block, not the bitmap, because it reads the header
 * size and bit count back from the bytes. Numbers go in and out low byte first, whatever the
 * host's byte order.
 */
#include "BitmapToDib.h"

#include <limits>
#include <unordered_map>

namespace {

// 96 dots per inch / 0.0254 metres per inch = 3779.5, rounded up.
constexpr int kPixelsPerMetre96Dpi = 3780;
constexpr int kPaletteBitCount = 8;
constexpr int kMaxPaletteEntries = 256;

// Bytes above nBytes are dropped, and p must have room for nBytes. 3780 is 0x0EC4, so four bytes
// come out as C4 0E 00 00.
void PutLittleEndian(std::uint8_t* p, std::uint32_t value, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetLittleEndian(const std::uint8_t* p, int nBytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < nBytes; ++i)
        value |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return value;
}

// A bit count of 0 leaves the choice to the palette: 8 bits with one, 24 without. Other values
// pass through unchanged and are judged by IsValidInput.
int ChooseBitCount(const DeviceBitmapView& bitmap, std::size_t paletteSize)
{
    if (bitmap.nBitCount == 0)
        return paletteSize > 0 ? kPaletteBitCount : 24;
    return bitmap.nBitCount;
}

bool IsValidInput(const DeviceBitmapView& bitmap, int nCompression, int nBitCount, std::size_t paletteSize)
{
    if (nCompression != kDibCompressionRgb || !bitmap.pPixels)
        return false;
    // The stride counts pixels, not bytes, so it may not be less than the width. Dimensions of at
    // least 1 also keep the later casts to unsigned types from wrapping.
    if (bitmap.nWidth < 1 || bitmap.nHeight < 1 || bitmap.nWidth > kDibMaxDimension ||
        bitmap.nHeight > kDibMaxDimension || bitmap.nStride < bitmap.nWidth)
        return false;
    if (paletteSize > kMaxPaletteEntries)
        return false;
    // 8-bit pixels are palette indices and need a palette to point into. At 24 or 32 bits a
    // palette is accepted but has no effect on the result.
    if (nBitCount == kPaletteBitCount)
        return paletteSize > 0;
    return nBitCount == 24 || nBitCount == 32;
}

// Rows are padded to a multiple of 4 bytes. Three pixels at 24 bits: (72 + 31) / 32 = 3, times 4
// gives 12 bytes, 9 of pixels and 3 of padding.
std::size_t RowBytes(int nWidth, int nBitCount)
{
    return (static_cast<std::size_t>(nWidth) * static_cast<std::size_t>(nBitCount) + 31) / 32 * 4;
}

void WriteInfoHeader(std::uint8_t* p, int nWidth, int nHeight, int nBitCount, std::size_t imageSize)
{
    PutLittleEndian(p + 0, kDibInfoHeaderSize, 4);
    PutLittleEndian(p + 4, static_cast<std::uint32_t>(nWidth), 4);
    // A positive height declares the rows bottom-up, so it has to agree with the order in
    // WritePixelRows.
    PutLittleEndian(p + 8, static_cast<std::uint32_t>(nHeight), 4);
    PutLittleEndian(p + 12, 1, 2); // planes
    PutLittleEndian(p + 14, static_cast<std::uint32_t>(nBitCount), 2);
    PutLittleEndian(p + 16, kDibCompressionRgb, 4);
    PutLittleEndian(p + 20, static_cast<std::uint32_t>(imageSize), 4);
    PutLittleEndian(p + 24, kPixelsPerMetre96Dpi, 4);
    PutLittleEndian(p + 28, kPixelsPerMetre96Dpi, 4);
    PutLittleEndian(p + 32, 0, 4); // colours used: all of the table
    PutLittleEndian(p + 36, 0, 4); // colours important: all
}

// The palette may be shorter than the table: 16 colours fill 64 of the 1024 bytes, and the
// remaining entries stay black from the zeroed buffer.
void WriteColorTable(std::uint8_t* p, std::span<const PaletteColor> palette)
{
    for (const PaletteColor& colour : palette) {
        p[0] = colour.blue;
        p[1] = colour.green;
        p[2] = colour.red;
        p[3] = 0;
        p += 4;
    }
}

// Maps colours to their nearest palette index; a picture has few distinct
// colours, so each is searched for once.
class NearestPaletteIndex {
public:
    explicit NearestPaletteIndex(std::span<const PaletteColor> palette) : m_palette(palette) {}

    std::uint8_t operator()(std::uint32_t rgb)
    {
        const auto found = m_cache.find(rgb);
        if (found != m_cache.end())
            return found->second;
        const std::uint8_t index = Search(rgb);
        m_cache.emplace(rgb, index);
        return index;
    }

private:
    // Compares squared distances, which order colours as the distances themselves would without a
    // square root. The strict comparison gives a tie, or a duplicate palette entry, to the lowest
    // index. The index fits a byte because IsValidInput limits the palette to 256 entries.
    std::uint8_t Search(std::uint32_t rgb) const
    {
        const int red = static_cast<int>((rgb >> 16) & 0xFF);
        const int green = static_cast<int>((rgb >> 8) & 0xFF);
        const int blue = static_cast<int>(rgb & 0xFF);
        int bestIndex = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < m_palette.size(); ++i) {
            const int dr = red - m_palette[i].red;
            const int dg = green - m_palette[i].green;
            const int db = blue - m_palette[i].blue;
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                bestIndex = static_cast<int>(i);
            }
        }
        return static_cast<std::uint8_t>(bestIndex);
    }

    // A view, not a copy: the palette must outlive this object.
    std::span<const PaletteColor> m_palette;
    std::unordered_map<std::uint32_t, std::uint8_t> m_cache;
};

void WritePixelRows(std::uint8_t* p, const DeviceBitmapView& bitmap, int nBitCount,
                    std::span<const PaletteColor> palette)
{
    const std::size_t rowBytes = RowBytes(bitmap.nWidth, nBitCount);
    NearestPaletteIndex nearest(palette);
    for (int dibRow = 0; dibRow < bitmap.nHeight; ++dibRow) {
        // DIB rows run bottom-up.
        const int sourceRow = bitmap.nHeight - 1 - dibRow;
        const std::uint32_t* source = bitmap.pPixels + static_cast<std::size_t>(sourceRow) * bitmap.nStride;
        std::uint8_t* out = p + static_cast<std::size_t>(dibRow) * rowBytes;
        for (int x = 0; x < bitmap.nWidth; ++x) {
            // Clearing the top byte makes pixels that differ just there share one cache entry.
            const std::uint32_t rgb = source[x] & 0x00FFFFFFu;
            if (nBitCount == kPaletteBitCount) {
                *out++ = nearest(rgb);
                continue;
            }
            *out++ = static_cast<std::uint8_t>(rgb);       // blue
            *out++ = static_cast<std::uint8_t>(rgb >> 8);  // green
            *out++ = static_cast<std::uint8_t>(rgb >> 16); // red
            if (nBitCount == 32)
                *out++ = 0;
        }
        // The padding bytes stay as the vector was created: zero.
    }
}

} // namespace

// BitmapToDib refuses 1 and 4 bits, but a block passed to BuildDibFileHeader may carry them.
// Deeper formats have no table here and give 0.
int DibColorTableEntries(int nBitCount)
{
    if (nBitCount == 1 || nBitCount == 4 || nBitCount == 8)
        return 1 << nBitCount;
    return 0;
}

std::vector<std::uint8_t> BitmapToDib(const DeviceBitmapView& bitmap, int nCompression,
                                      std::span<const PaletteColor> palette)
{
    const int bitCount = ChooseBitCount(bitmap, palette.size());
    if (!IsValidInput(bitmap, nCompression, bitCount, palette.size()))
        return {};

    const std::size_t tableBytes = 4 * static_cast<std::size_t>(DibColorTableEntries(bitCount));
    const std::size_t imageBytes = RowBytes(bitmap.nWidth, bitCount) * static_cast<std::size_t>(bitmap.nHeight);
    // The file header stores the total size in 32 bits, so room for that header is kept here too.
    // Subtracting from the limit avoids a sum that could itself overflow.
    if (imageBytes > std::numeric_limits<std::uint32_t>::max() - kDibInfoHeaderSize - tableBytes - kDibFileHeaderSize)
        return {};

    // The zero fill is relied on for unused table entries and row padding.
    std::vector<std::uint8_t> dib(kDibInfoHeaderSize + tableBytes + imageBytes, 0);
    WriteInfoHeader(dib.data(), bitmap.nWidth, bitmap.nHeight, bitCount, imageBytes);
    if (tableBytes > 0)
        WriteColorTable(dib.data() + kDibInfoHeaderSize, palette);
    WritePixelRows(dib.data() + kDibInfoHeaderSize + tableBytes, bitmap, bitCount, palette);
    return dib;
}

int BuildDibFileHeader(std::span<const std::uint8_t> packedDib, std::array<std::uint8_t, kDibFileHeaderSize>& header)
{
    // The size is checked before the reads at offsets 0 and 14. On a return of 0 the caller's
    // header is left as it was.
    if (packedDib.size() < kDibInfoHeaderSize ||
        packedDib.size() > std::numeric_limits<std::uint32_t>::max() - kDibFileHeaderSize)
        return 0;
    const std::uint32_t headerSize = GetLittleEndian(packedDib.data(), 4);
    const int bitCount = static_cast<int>(GetLittleEndian(packedDib.data() + 14, 2));
    // Summed in 64 bits because headerSize comes from the data and may be close to the 32-bit
    // limit. An 8-bit block adds 4 * 256 = 1024 bytes of table to the two headers.
    const std::uint64_t pixelOffset = kDibFileHeaderSize + static_cast<std::uint64_t>(headerSize) +
                                      4ull * static_cast<std::uint64_t>(DibColorTableEntries(bitCount));
    if (headerSize < kDibInfoHeaderSize || pixelOffset > packedDib.size() + kDibFileHeaderSize)
        return 0;

    // Leaves the reserved bytes 6 to 9 zero.
    header.fill(0);
    header[0] = 'B';
    header[1] = 'M';
    PutLittleEndian(header.data() + 2, static_cast<std::uint32_t>(packedDib.size() + kDibFileHeaderSize), 4);
    PutLittleEndian(header.data() + 10, static_cast<std::uint32_t>(pixelOffset), 4);
    return 1;
}
