/*
 * Exercises the conversion of a 32-bit pixel view into a device-independent bitmap block, and the
 * building of the 14-byte file header that goes before such a block. Picture supplies pixels with
 * predictable values, BitmapToDib turns its view into bytes, and Field reads header numbers back
 * from them. A block consists of a 40-byte header, a colour table at 8 bits, and then the padded
 * rows. The tests cover header fields, row order, padding, palette matching and refused input, and
 * finally check that the file header agrees with the block it describes.
 */
#include "BitmapToDib.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Assembles a little-endian number: byte i is shifted left by 8 * i, so the bytes 0x36, 0x04 give
// 0x0436. Using at() makes a block that is too short throw instead of being read past its end.
std::uint32_t Field(const std::vector<std::uint8_t>& dib, std::size_t offset, int nBytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < nBytes; ++i)
        value |= static_cast<std::uint32_t>(dib.at(offset + i)) << (8 * i);
    return value;
}

// A small picture whose every pixel differs: red = column, green = row, blue = 0x80 + x.
struct Picture {
    int width;
    int height;
    // Counted in pixels, not bytes. It must stay declared before pixels, whose initialiser uses
    // it.
    int stride;
    std::vector<std::uint32_t> pixels;

    // A stride of 0 means the rows are as wide as the picture. Pixels beyond the width keep
    // 0xFFFFFFFF, so copying them by mistake would show up as 0xFF bytes.
    Picture(int w, int h, int s = 0) : width(w), height(h), stride(s ? s : w), pixels(stride * h, 0xFFFFFFFFu)
    {
        // For example, x = 1, y = 0 gives 0x00020181: red 2, green 1, blue 0x81. Adding 1 keeps
        // red and green from being zero, which tells them apart from padding.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[y * stride + x] = (static_cast<std::uint32_t>(x + 1) << 16) | ((y + 1) << 8) | (0x80 + x);
    }
    // The view only points at the pixels, so the Picture must outlive it. A bit count of 0 leaves
    // the choice to BitmapToDib: 24 without a palette, 8 with one.
    DeviceBitmapView View(int nBitCount = 0) const { return {width, height, pixels.data(), stride, nBitCount}; }
};

TEST(BitmapToDibTest, InfoHeaderFieldsOf24BitPicture)
{
    const Picture picture(3, 2);
    const std::vector<std::uint8_t> dib = BitmapToDib(picture.View(), kDibCompressionRgb, {});
    // Three pixels take 9 bytes, padded to 12 per row; two rows and the header make 64.
    ASSERT_EQ(dib.size(), 40u + 2 * 12);
    EXPECT_EQ(Field(dib, 0, 4), 40u);  // header size
    EXPECT_EQ(Field(dib, 4, 4), 3u);   // width
    EXPECT_EQ(Field(dib, 8, 4), 2u);   // height, positive: bottom-up
    EXPECT_EQ(Field(dib, 12, 2), 1u);  // planes
    EXPECT_EQ(Field(dib, 14, 2), 24u); // bit count
    EXPECT_EQ(Field(dib, 16, 4), 0u);  // uncompressed
    EXPECT_EQ(Field(dib, 20, 4), 24u); // image size
    EXPECT_EQ(Field(dib, 32, 4), 0u);  // colours used
}

TEST(BitmapToDibTest, RowsRunBottomUpInBlueGreenRedWithZeroPadding)
{
    const Picture picture(3, 2, 5); // stride wider than the picture: the extra pixels are not copied
    const std::vector<std::uint8_t> dib = BitmapToDib(picture.View(24), kDibCompressionRgb, {});
    ASSERT_EQ(dib.size(), 40u + 2 * 12);
    // The first pixel of source row 1 is 0x00010280, stored low byte first as 0x80, 2, 1. The last
    // three bytes of each row are padding from 9 to 12.
    const std::vector<std::uint8_t> bottomRowFirst = {
        0x80, 2, 1, 0x81, 2, 2, 0x82, 2, 3, 0, 0, 0, // source row 1
        0x80, 1, 1, 0x81, 1, 2, 0x82, 1, 3, 0, 0, 0, // source row 0
    };
    EXPECT_EQ(std::vector<std::uint8_t>(dib.begin() + 40, dib.end()), bottomRowFirst);
}

TEST(BitmapToDibTest, ThirtyTwoBitRowsNeedNoPadding)
{
    const Picture picture(1, 2);
    const std::vector<std::uint8_t> dib = BitmapToDib(picture.View(32), kDibCompressionRgb, {});
    ASSERT_EQ(dib.size(), 40u + 8);
    EXPECT_EQ(Field(dib, 14, 2), 32u);
    const std::vector<std::uint8_t> rows = {0x80, 2, 1, 0, 0x80, 1, 1, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(dib.begin() + 40, dib.end()), rows);
}

TEST(BitmapToDibTest, RowLengthIsPaddedToFourBytes)
{
    struct Case {
        int width;
        int bitCount;
        std::size_t rowBytes;
    };
    // The same one-colour palette goes to every case. Only the 8-bit ones need it; an explicit 24
    // or 32 must win over it and produce no colour table.
    const std::vector<PaletteColor> palette = {{0, 0, 0, 0}};
    for (const Case c : {Case{1, 24, 4}, Case{2, 24, 8}, Case{3, 24, 12}, Case{4, 24, 12}, Case{5, 24, 16},
                         Case{1, 8, 4}, Case{4, 8, 4}, Case{5, 8, 8}, Case{3, 32, 12}}) {
        const Picture picture(c.width, 3);
        const std::vector<std::uint8_t> dib = BitmapToDib(picture.View(c.bitCount), kDibCompressionRgb, palette);
        // The table has its full 256 entries of 4 bytes even though the palette holds one colour.
        // Row sizes round up to whole 4-byte units: 5 pixels at 24 bits are 15 bytes, stored as
        // 16.
        const std::size_t table = c.bitCount == 8 ? 1024 : 0;
        EXPECT_EQ(dib.size(), 40 + table + 3 * c.rowBytes) << c.width << " x " << c.bitCount;
        EXPECT_EQ(Field(dib, 20, 4), 3 * c.rowBytes) << c.width << " x " << c.bitCount;
    }
}

TEST(BitmapToDibTest, PaletteGivesEightBitsWithFullColourTableAndNearestIndex)
{
    const std::vector<PaletteColor> palette = {
        {0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {250, 250, 250, 0}};
    // Palette entries list red first, while pixels are 0x00RRGGBB. None of the first four pixels
    // matches an entry exactly: white, for instance, lies 5 per channel from entry 4 and so
    // becomes index 4.
    const std::uint32_t pixels[] = {0x00F00A0A, 0x000000F0, 0x00FFFFFF, 0x00101010, 0x0000FF00};
    const DeviceBitmapView view{5, 1, pixels, 5, 0};
    const std::vector<std::uint8_t> dib = BitmapToDib(view, kDibCompressionRgb, palette);
    ASSERT_EQ(dib.size(), 40u + 1024 + 8);
    EXPECT_EQ(Field(dib, 14, 2), 8u);
    // Entry 1 (red) as blue, green, red, 0; entries past the palette stay black.
    EXPECT_EQ(Field(dib, 40 + 4, 4), 0x00FF0000u);
    EXPECT_EQ(Field(dib, 40 + 16, 4), 0x00FAFAFAu);
    EXPECT_EQ(Field(dib, 40 + 20, 4), 0u);
    // Five indices followed by three padding bytes.
    const std::vector<std::uint8_t> row = {1, 3, 4, 0, 2, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(dib.begin() + 40 + 1024, dib.end()), row);
}

TEST(BitmapToDibTest, BadInputGivesEmptyResult)
{
    const Picture picture(4, 4);
    const std::vector<PaletteColor> palette(3);
    // An 8-bit index reaches at most 256 colours, so 257 is the first size that must be refused.
    const std::vector<PaletteColor> tooLarge(257);
    struct Case {
        std::string what;
        DeviceBitmapView view;
        int compression;
        std::span<const PaletteColor> palette;
    };
    // The buffer holds just 16 pixels, far fewer than the absurd views claim, so those must be
    // refused before any pixel is read.
    const std::uint32_t* p = picture.pixels.data();
    const Case cases[] = {
        {"zero width", {0, 4, p, 4, 0}, 0, {}},
        {"negative width", {-1, 4, p, 4, 0}, 0, {}},
        {"zero height", {4, 0, p, 4, 0}, 0, {}},
        {"negative height", {4, -4, p, 4, 0}, 0, {}},
        {"absurd width", {kDibMaxDimension + 1, 1, p, kDibMaxDimension + 1, 0}, 0, {}},
        {"absurd height", {1, kDibMaxDimension + 1, p, 1, 0}, 0, {}},
        {"absurd area", {kDibMaxDimension, kDibMaxDimension, p, kDibMaxDimension, 32}, 0, {}},
        {"stride below width", {4, 4, p, 3, 0}, 0, {}},
        {"no pixels", {4, 4, nullptr, 4, 0}, 0, {}},
        {"compressed", {4, 4, p, 4, 0}, 1, {}},
        {"16 bits", {4, 4, p, 4, 16}, 0, {}},
        {"8 bits without palette", {4, 4, p, 4, 8}, 0, {}},
        {"palette of 257", {4, 4, p, 4, 0}, 0, tooLarge},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(BitmapToDib(c.view, c.compression, c.palette).empty()) << c.what;
    // The same picture with a valid palette is accepted, which shows that the refusals above come
    // from the altered values.
    EXPECT_FALSE(BitmapToDib(picture.View(), 0, palette).empty());
}

TEST(DibFileHeaderTest, PointsAtPixelRowsAfterHeaderAndColourTable)
{
    const Picture picture(1280, 2);
    struct Case {
        int bitCount;
        std::uint32_t pixelOffset;
    };
    // With 255 colours the table still takes 1024 bytes, so the 8-bit offset is 14 + 40 + 1024 =
    // 1078. Without a table it is 14 + 40 = 54.
    const std::vector<PaletteColor> palette(255);
    for (const Case c : {Case{24, 54}, Case{32, 54}, Case{8, 1078}}) {
        const std::vector<std::uint8_t> dib = BitmapToDib(picture.View(c.bitCount), 0, palette);
        std::array<std::uint8_t, kDibFileHeaderSize> header{};
        ASSERT_EQ(BuildDibFileHeader(dib, header), 1);
        const std::vector<std::uint8_t> bytes(header.begin(), header.end());
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(Field(bytes, 2, 4), dib.size() + 14);
        EXPECT_EQ(Field(bytes, 6, 4), 0u);
        EXPECT_EQ(Field(bytes, 10, 4), c.pixelOffset) << c.bitCount;
        // The offset and the block agree on where the rows start.
        EXPECT_EQ(dib.size() + 14 - c.pixelOffset, Field(dib, 20, 4));
    }
    EXPECT_EQ(DibColorTableEntries(1), 2);
    EXPECT_EQ(DibColorTableEntries(4), 16);
    EXPECT_EQ(DibColorTableEntries(16), 0);
}

TEST(DibFileHeaderTest, RefusesBlocksTooShortForTheirHeader)
{
    std::array<std::uint8_t, kDibFileHeaderSize> header{};
    // The fill pattern reveals whether a refused call wrote to the output.
    header.fill(0xAB);
    std::vector<std::uint8_t> shortBlock(39, 0);
    EXPECT_EQ(BuildDibFileHeader(shortBlock, header), 0);

    // A 40-byte header claiming 8 bits but carrying no colour table.
    std::vector<std::uint8_t> missingTable(40, 0);
    // Byte 0 is the low byte of the header size and byte 14 that of the bit count. Such a header
    // calls for 1024 more bytes, which the block lacks.
    missingTable[0] = 40;
    missingTable[14] = 8;
    EXPECT_EQ(BuildDibFileHeader(missingTable, header), 0);
    EXPECT_EQ(header[0], 0xAB);
}

} // namespace
