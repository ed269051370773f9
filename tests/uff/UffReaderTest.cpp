/*
 * Checks reading and writing of universal files (dataset 58 as text, 58b as binary) by building
 * small files byte by byte and comparing what comes back. Record7 formats the one header line that
 * most cases vary; HeaderLines sets it among the other header records, and AsciiBlock or
 * BinaryBlock wraps header and data into a block. The bytes go to a file in a TempDir, and
 * uff::ReadFile returns decoded records, a listing with one entry per dataset, and a file-level
 * error. The writer tests go the other way: they fill a Record58, write it with uff::WriteFile and
 * read it back. Tests share no files, since each one makes its own TempDir under its own name.
 */
#include "UffTestFiles.h"

#include "uff/Uff.h"

#include <cmath>

using namespace ufftest;

namespace {

// Record 7 in its columns (3I10, 3E13.5).
std::string Record7(int type, long long points, int even, double min, double step)
{
    // Three fields of 10 and three of 13 make 69 characters, so 96 bytes leave room. The widths
    // are minimums: a ten-digit count such as 2000000000 fills its field and touches the type
    // before it, so the line has to be split by columns and not at blanks.
    char line[96];
    // 13.5E prints six significant digits. A step of 1.52588e-05 survives this unchanged, which is
    // why a test may compare it exactly; a step with more digits would come back rounded.
    std::snprintf(line, sizeof line, "%10d%10lld%10d%13.5E%13.5E%13.5E", type, points, even, min, step, 0.0);
    return line;
}

// Writes the bytes and reads them with default options. Two calls on the same dir with the same
// name use the same path, so a test that needs two files at once passes its own names.
const uff::FileContents Read(const TempDir& dir, const std::string& bytes, const std::string& name = "in.uff")
{
    return uff::ReadFile(dir.Write(name, bytes));
}

TEST(UffReaderTest, AsciiDoubleTimeRecordWithShortLastLine)
{
    TempDir dir("ascii_double");
    // Five points at four numbers per line leave one number on the second line. The reader has to
    // stop at the promised count and not expect a full last line.
    const std::string data = "  1.000000000000E+00 -2.500000000000E-01  3.000000000000E+00  4.000000000000E-03\n"
                             " -5.125000000000E+02\n";
    const auto contents = Read(dir, AsciiBlock(HeaderLines(kTimeDof, Record7(4, 5, 1, 0.0, 1.52588e-05)), data));
    ASSERT_EQ(contents.error, "");
    ASSERT_EQ(contents.records.size(), 1u);
    const uff::Record58& r = contents.records[0];
    EXPECT_EQ(r.idLines[0], "Seat accel");
    EXPECT_EQ(r.functionType, 1);
    EXPECT_EQ(r.responseName, "Seat");
    EXPECT_EQ(r.responseNode, 12);
    // Direction 3 is the +Z that the error messages in later tests print as "12+Z"; a reference of
    // node 5 and direction -2 is printed there as "5-Y".
    EXPECT_EQ(r.responseDirection, 3);
    EXPECT_EQ(r.referenceName, "NONE");
    EXPECT_EQ(r.ordinateType, 4);
    EXPECT_TRUE(r.evenAbscissa);
    EXPECT_DOUBLE_EQ(r.abscissaStep, 1.52588e-05);
    EXPECT_EQ(r.abscissa.specificDataType, 17);
    EXPECT_EQ(r.abscissa.unitLabel, "s");
    EXPECT_EQ(r.ordinate.label, "Acceleration");
    EXPECT_EQ(r.ordinate.unitLabel, "m/s^2");
    EXPECT_EQ(r.ordinate.lengthExponent, 1);
    EXPECT_EQ(r.denominator.unitLabel, "NONE");
    EXPECT_EQ(r.values, (std::vector<double>{1.0, -0.25, 3.0, 0.004, -512.5}));
}

// Every ordinate type in text: single precision 6E13.5, double 4E20.12,
// complex as (re, im) pairs; numbers that fill their field run together.
TEST(UffReaderTest, AsciiOrdinateTypes)
{
    struct Case {
        const char* name;
        int type;
        int points;
        std::string data;
        std::vector<double> values;
    };
    // Points and numbers differ for the complex types: 3 points give 6 entries in values. The "run
    // together" numbers are 11, 12 and 13 characters long, so cutting at every 13th column would
    // give "1.00000E+00-2" first; the reader has to find where each number ends. "free format"
    // adds an explicit plus sign, a lower-case exponent and fields of no fixed width.
    const std::vector<Case> cases = {
        {"real single",
         2,
         7,
         "  1.00000E+00 -2.50000E-01  3.00000E+00  4.00000E+00  5.00000E+00  6.00000E+00\n  7.00000E+00\n",
         {1, -0.25, 3, 4, 5, 6, 7}},
        {"run together", 2, 3, "1.00000E+00-2.50000E-01-3.00000E+100\n", {1, -0.25, -3e100}},
        {"complex single",
         5,
         3,
         "  1.00000E+00 -1.00000E+00  2.00000E+00 -2.00000E+00  3.00000E+00 -3.00000E+00\n",
         {1, -1, 2, -2, 3, -3}},
        {"complex double",
         6,
         3,
         "  1.000000000000E+00  5.000000000000E-01 -1.000000000000E+00  1.250000000000E-01\n"
         "  0.000000000000E+00 -7.500000000000E-01\n",
         {1, 0.5, -1, 0.125, 0, -0.75}},
        {"free format", 4, 3, "1.5 +2 -3e-3\n", {1.5, 2, -3e-3}},
    };
    TempDir dir("ascii_types");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto contents = Read(dir, AsciiBlock(HeaderLines(kFrfDof, Record7(c.type, c.points, 1, 0, 2.5)), c.data));
        // The message is evaluated only when the assertion fails. It uses at(0), so an empty
        // listing throws and fails the test instead of reading past the end.
        ASSERT_EQ(contents.records.size(), 1u) << contents.listing.at(0).error;
        EXPECT_EQ(contents.records[0].ordinateType, c.type);
        EXPECT_EQ(contents.records[0].Points(), static_cast<std::size_t>(c.points));
        EXPECT_EQ(contents.records[0].values, c.values);
        EXPECT_EQ(contents.records[0].referenceName, "Mount L");
        EXPECT_EQ(contents.records[0].referenceNode, 5);
        EXPECT_EQ(contents.records[0].referenceDirection, -2);
    }
}

// Lines may end in CR LF and may carry blanks beyond their last field. Neither may leak into
// labels or numbers, and a line longer than its record must not shift the lines after it.
TEST(UffReaderTest, CrLfLineEndsAndOverlongLines)
{
    TempDir dir("crlf");
    // Record 7 is 69 characters long and grows to 77 here, with nothing but blanks after the last
    // number.
    std::string text = AsciiBlock(HeaderLines(kTimeDof, Record7(2, 2, 1, 0, 0.5) + "        "),
                                  "  1.00000E+00  2.00000E+00                            \n");
    // ID line 2 runs past column 80 with blanks only.
    text.replace(text.find("NONE"), 4, "Line two" + std::string(90, ' '));
    // The conversion comes after all other edits so that it reaches each line of the block,
    // including the "-1" delimiters and the dataset number. A carriage return left on a line would
    // show up in the ID line or the unit label compared below.
    std::string crlf;
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const auto contents = Read(dir, crlf);
    ASSERT_EQ(contents.records.size(), 1u) << contents.listing.at(0).error;
    EXPECT_EQ(contents.records[0].idLines[1], "Line two");
    EXPECT_EQ(contents.records[0].ordinate.unitLabel, "m/s^2");
    EXPECT_EQ(contents.records[0].values, (std::vector<double>{1, 2}));
}

// The same header is written once in Latin-1 and once in UTF-8. The Latin-1 bytes have to be
// converted, while text that is already UTF-8 has to pass through without being encoded a second
// time.
TEST(UffReaderTest, NonAsciiLabelsBecomeUtf8)
{
    TempDir dir("latin1");
    std::string latin1 = AsciiBlock(HeaderLines(kTimeDof, Record7(2, 1, 1, 0, 1)), "  1.00000E+00\n");
    // The replacement keeps the five bytes of "m/s^2", the trailing blank included, so the fields
    // after it stay in their columns. Byte B2 is the superscript two in Latin-1 and becomes C2 B2
    // in UTF-8.
    latin1.replace(latin1.find("m/s^2"), 5, "m/s\xB2 ");
    // The literal is split because a hex escape takes all hex digits that follow it: written in
    // one piece, the "be" of "ber" would be read as part of the escape. The new text is one byte
    // shorter, which does no harm in an ID line, as it has no field after it.
    latin1.replace(latin1.find("Seat accel"), 10,
                   "Sitz \xFC"
                   "ber");
    std::string utf8 = AsciiBlock(HeaderLines(kTimeDof, Record7(2, 1, 1, 0, 1)), "  1.00000E+00\n");
    utf8.replace(utf8.find("m/s^2"), 5, "m/s\xC2\xB2");
    const auto a = Read(dir, latin1, "latin1.uff");
    const auto b = Read(dir, utf8, "utf8.uff");
    ASSERT_EQ(a.records.size(), 1u);
    ASSERT_EQ(b.records.size(), 1u);
    EXPECT_EQ(a.records[0].ordinate.unitLabel, "m/s\xC2\xB2");
    EXPECT_EQ(a.records[0].idLines[0], "Sitz \xC3\xBC"
                                       "ber");
    EXPECT_EQ(b.records[0].ordinate.unitLabel, "m/s\xC2\xB2");
}

TEST(UffReaderTest, BinaryOrdinateTypesAndByteOrders)
{
    // Since these values fit a float exactly, widening them back to double gives the same numbers,
    // and one expected list serves both the float and the double types with plain equality.
    const std::vector<double> real = {1.0, -0.25, 3.5, 0.375}; // exact in single precision
    const std::vector<double> complex = {1.0, -1.0, 0.5, 2.0};
    TempDir dir("binary");
    // Byte order 1 is little endian and 2 is big endian, both in the block's first line and in the
    // raw bytes made for it. With four types each, eight files are read.
    for (int byteOrder : {1, 2}) {
        const bool big = byteOrder == 2;
        struct Case {
            int type;
            std::string raw;
            // Refers to the vectors declared at the top of the test, which outlive the cases. The
            // four complex numbers are two points, hence the separate point count.
            const std::vector<double>& values;
            std::size_t points;
        };
        const Case cases[] = {
            {2, RawBytes<float>(real, big), real, 4},
            {4, RawBytes<double>(real, big), real, 4},
            {5, RawBytes<float>(complex, big), complex, 2},
            {6, RawBytes<double>(complex, big), complex, 2},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE("type " + std::to_string(c.type) + " byte order " + std::to_string(byteOrder));
            const auto header = HeaderLines(kFrfDof, Record7(c.type, static_cast<long long>(c.points), 1, 0, 2.5));
            const auto contents = Read(dir, BinaryBlock(byteOrder, header, c.raw));
            ASSERT_EQ(contents.records.size(), 1u) << contents.listing.at(0).error;
            EXPECT_TRUE(contents.listing[0].binary);
            EXPECT_EQ(contents.records[0].values, c.values);
            EXPECT_EQ(contents.records[0].Points(), c.points);
        }
    }
}

// Numbers left in the file: where they lie, and read back later as the reader
// would have decoded them; text and unevenly spaced records are decoded anyway.
TEST(UffReaderTest, DataLeftInTheFileReadsBackTheSameNumbers)
{
    const std::vector<double> real = {1.0, -0.25, 3.5, 0.375};
    const std::vector<double> complex = {1.0, -1.0, 0.5, 2.0};
    uff::ReadOptions leave;
    // Asked per record with its header already parsed. Function type 4 picks the records made with
    // kFrfDof and leaves out the time record in front of them, so one file shows both outcomes.
    leave.leaveDataInFile = [](const uff::Record58& header) { return header.functionType == 4; };
    TempDir dir("left_in_file");
    // Standing in front of the binary block, this record makes sure that offset is counted from
    // the start of the file and not from the start of the block.
    const std::string before = AsciiBlock(HeaderLines(kTimeDof, Record7(4, 1, 1, 0, 1e-3)), "  1.0\n");
    for (int byteOrder : {1, 2}) {
        const bool big = byteOrder == 2;
        struct Case {
            int type;
            std::string raw;
            const std::vector<double>& values;
            std::size_t points;
            // Bytes per single number, not per point: type 5 with 2 points has 4 numbers of 4
            // bytes, 16 bytes in all.
            int width;
        };
        const Case cases[] = {
            {2, RawBytes<float>(real, big), real, 4, 4},
            {4, RawBytes<double>(real, big), real, 4, 8},
            {5, RawBytes<float>(complex, big), complex, 2, 4},
            {6, RawBytes<double>(complex, big), complex, 2, 8},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE("type " + std::to_string(c.type) + " byte order " + std::to_string(byteOrder));
            const auto header = HeaderLines(kFrfDof, Record7(c.type, static_cast<long long>(c.points), 1, 0, 2.5));
            const std::string bytes = before + BinaryBlock(byteOrder, header, c.raw);
            const std::string path = dir.Write("in.uff", bytes);
            const auto contents = uff::ReadFile(path, leave);
            ASSERT_EQ(contents.records.size(), 2u) << contents.listing.at(1).error;
            EXPECT_FALSE(contents.records[0].dataInFile); // function type 1: not asked for
            EXPECT_EQ(contents.records[0].values, (std::vector<double>{1.0}));
            const uff::Record58& r = contents.records[1];
            ASSERT_TRUE(r.dataInFile);
            EXPECT_TRUE(r.values.empty());
            EXPECT_EQ(r.Points(), c.points);
            EXPECT_EQ(r.dataInFile->numbers, c.values.size());
            EXPECT_EQ(r.dataInFile->width, c.width);
            EXPECT_EQ(r.dataInFile->bigEndian, big);
            // Compares the described range with the raw bytes themselves, so an offset wrong by
            // one byte fails here even before any number is decoded.
            EXPECT_EQ(bytes.substr(r.dataInFile->offset, r.dataInFile->Bytes()), c.raw);
            // The leftover 99.0 shows that ReadData replaces the contents of the vector and does
            // not append to them.
            std::vector<double> values{99.0};
            EXPECT_EQ(uff::ReadData(path, *r.dataInFile, values), "");
            EXPECT_EQ(values, c.values);

            // The file changed since: cut short in the data.
            dir.Write("in.uff", bytes.substr(0, r.dataInFile->offset + r.dataInFile->Bytes() - 1));
            // The description in r was made before the file lost its last data byte, so ReadData
            // has to notice the change by itself. It returns an error and empties the vector,
            // which still held the good numbers from the call above; a caller cannot mistake old
            // or partial data for a result.
            const std::string error = uff::ReadData(path, *r.dataInFile, values);
            EXPECT_NE(error.find(path), std::string::npos) << error;
            EXPECT_NE(error.find("shorter than when it was read"), std::string::npos) << error;
            EXPECT_TRUE(values.empty());
        }
    }
    // The predicate says yes to this record too, but text has no fixed width per number that could
    // be described by offset and width, so the values are decoded at once.
    const auto text = uff::ReadFile(
        dir.Write("text.uff", AsciiBlock(HeaderLines(kFrfDof, Record7(4, 2, 1, 0, 2.5)), "1 2\n")), leave);
    ASSERT_EQ(text.records.size(), 1u);
    EXPECT_FALSE(text.records[0].dataInFile);
    EXPECT_EQ(text.records[0].values, (std::vector<double>{1, 2}));
    // An uneven record stores abscissa and ordinate in turn: 0, 1, 0.5, 2 means the points (0, 1)
    // and (0.5, 2). The ordinates do not lie in one unbroken run, so they are decoded at once
    // although the predicate asks to leave them.
    const auto uneven =
        uff::ReadFile(dir.Write("uneven.uff", BinaryBlock(1, HeaderLines(kFrfDof, Record7(4, 2, 0, 0, 0)),
                                                          RawBytes<double>({0, 1, 0.5, 2}, false))),
                      leave);
    ASSERT_EQ(uneven.records.size(), 1u) << uneven.listing.at(0).error;
    EXPECT_FALSE(uneven.records[0].dataInFile);
    EXPECT_EQ(uneven.records[0].values, (std::vector<double>{1, 2}));
    EXPECT_EQ(uneven.records[0].abscissaValues, (std::vector<double>{0, 0.5}));
    std::vector<double> values;
    EXPECT_NE(uff::ReadData(dir.Sub("missing.uff"), uff::DataInFile{}, values).find("cannot be read"),
              std::string::npos);
}

// The raw bytes of a 58b block may hold "-1" lines; the byte count skips them.
TEST(UffReaderTest, BinaryDataThatLooksLikeADelimiter)
{
    TempDir dir("binary_delim");
    // One line feed, four blanks, "-1" and another line feed. Searching the data for a delimiter
    // line would end the block here; the second record reads correctly only if the reader steps
    // over these bytes by count.
    std::string raw = "\n    -1\n"; // 8 bytes: one double
    const auto contents = Read(dir, BinaryBlock(1, HeaderLines(kTimeDof, Record7(4, 1, 1, 0, 1)), raw) +
                                        AsciiBlock(HeaderLines(kTimeDof, Record7(2, 1, 1, 0, 1)), "  2.00000E+00\n"));
    // The first record's value is not compared, as its bytes were chosen for how they look as
    // text. What counts is that two datasets are found and the second one is decoded.
    ASSERT_EQ(contents.listing.size(), 2u);
    ASSERT_EQ(contents.records.size(), 2u);
    EXPECT_EQ(contents.records[1].values, (std::vector<double>{2.0}));
}

// A 58b byte count that disagrees with the points (the most used Python
// writer counts a complex double as one 8-byte number) does not decide: the
// numbers are read when they are there before the record's closing "-1"
// line, and the listing tells the count apart; a record whose data really
// is short is refused. The record after it reads either way.
TEST(UffReaderTest, BinaryByteCountThatDisagreesWithThePoints)
{
    const std::vector<double> complex = {1.0, -1.0, 0.5, 2.0, -0.25, 4.0, 8.0, -16.0, 3.0, 0.125}; // 5 points
    const std::string header = HeaderLines(kFrfDof, Record7(6, 5, 1, 0, 2.5));
    // 5 points x 2 numbers x 8 bytes = 80. This is the size that follows from the header, whatever
    // count the block's first line gives.
    const std::string raw = RawBytes<double>(complex, false); // 80 bytes
    const std::string next = AsciiBlock(HeaderLines(kTimeDof, Record7(2, 1, 1, 0, 1)), "  2.00000E+00\n");
    struct Case {
        const char* name;
        std::string data;
        long long count;
        std::vector<std::string> inError; // empty: read whole
    };
    // In the first five cases 80 bytes of numbers are there and the record is read whole, even
    // with 16 filler bytes behind them. In the last two just 40 bytes are there: one count agrees
    // with the short data and one is 0, and the messages differ accordingly.
    const std::vector<Case> cases = {
        {"right count", raw, 80, {}},
        {"count of the Python writer (5 x 2 numbers of 8 bytes counted as 5)", raw, 40, {}},
        {"no count", raw, 0, {}},
        {"count too large", raw, 160, {}},
        {"count with bytes after the numbers", raw + std::string(16, '\x7f'), 96, {}},
        {"data as short as its count", raw.substr(0, 40), 40, {"record 1", "ends after 40 bytes of data", "need 80"}},
        {"data short, count 0", raw.substr(0, 40), 0, {"record 1", "gives 0 bytes", "need 80", "after either"}},
    };
    TempDir dir("byte_count");
    for (const Case& c : cases) {
        // Both modes have to judge the data in the same way. A short record is refused by ReadFile
        // itself, even if its numbers would have been left in the file for later.
        for (const bool leave : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (leave ? ", numbers left in the file" : ""));
            uff::ReadOptions options;
            if (leave)
                options.leaveDataInFile = [](const uff::Record58&) { return true; };
            const std::string path = dir.Write("in.uff", BinaryBlock(1, header, c.data, c.count) + next);
            const auto contents = uff::ReadFile(path, options);
            ASSERT_EQ(contents.listing.size(), 2u);
            const uff::RecordInfo& info = contents.listing[0];
            EXPECT_EQ(info.byteCount, c.count);
            ASSERT_FALSE(contents.records.empty());
            // Works for both outcomes: the text record is the last one whether or not the binary
            // record before it was accepted. It is decoded in both modes because text is not left
            // in the file.
            EXPECT_EQ(contents.records.back().values, (std::vector<double>{2.0})) << "the record after it";
            EXPECT_EQ(contents.listing[1].error, "");
            if (!c.inError.empty()) {
                EXPECT_EQ(contents.records.size(), 1u);
                for (const std::string& part : c.inError)
                    EXPECT_NE(info.error.find(part), std::string::npos) << info.error << " lacks " << part;
                EXPECT_NE(info.error.find(path + ": record 1 (dataset 58b, response 12+Z, reference 5-Y): "),
                          std::string::npos)
                    << info.error;
                continue;
            }
            ASSERT_EQ(contents.records.size(), 2u) << info.error;
            EXPECT_EQ(info.error, "");
            // dataBytes is the size the points call for, also when the block's count is 40, 0, 160
            // or 96; byteCount keeps the number as the file gives it. The two differ in each of
            // those cases, and that is what ByteCountDisagrees reports.
            EXPECT_EQ(info.dataBytes, 80u);
            EXPECT_EQ(info.ByteCountDisagrees(), c.count != 80);
            const uff::Record58& r = contents.records[0];
            EXPECT_EQ(r.Points(), 5u);
            // A copy, because contents is const. With numbers left in the file, ReadData fills it,
            // and both modes then end in the same comparison.
            std::vector<double> values = r.values;
            if (leave) {
                ASSERT_TRUE(r.dataInFile);
                EXPECT_EQ(uff::ReadData(path, *r.dataInFile, values), "");
            }
            EXPECT_EQ(values, complex);
        }
    }
}

TEST(UffReaderTest, OtherDatasetsAreSkippedAndListed)
{
    TempDir dir("others");
    const std::string units = "    -1\n   164\n         1  SI - mks (Newton)  2\n    1.0    1.0    1.0\n    -1\n";
    const std::string nodes = "    -1\n  2411\n         1         1         1        11\n   0.0   0.0   0.0\n    -1\n";
    const std::string frf =
        AsciiBlock(HeaderLines(kFrfDof, Record7(6, 1, 1, 0, 2.5)), "  1.000000000000E+00  0.000000000000E+00\n");
    const std::string time = AsciiBlock(HeaderLines(kTimeDof, Record7(2, 1, 1, 0, 1)), "  2.00000E+00\n");
    // Text before the first "-1" line belongs to no dataset and gets no listing entry. The two
    // foreign datasets are listed by number but have no header and no record.
    const auto contents = Read(dir, "leading text\n" + units + frf + nodes + time);
    ASSERT_EQ(contents.error, "");
    ASSERT_EQ(contents.listing.size(), 4u);
    EXPECT_EQ(contents.listing[0].dataset, 164);
    EXPECT_EQ(contents.listing[1].dataset, 58);
    EXPECT_EQ(contents.listing[2].dataset, 2411);
    EXPECT_EQ(contents.listing[3].dataset, 58);
    EXPECT_FALSE(contents.listing[0].header.has_value());
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(contents.listing[i].index, i);
    ASSERT_EQ(contents.records.size(), 2u);
    // recordIndex leads from a record to its listing entry: records[0] came from listing[1] and
    // records[1] from listing[3]. These indexes count from 0, while error messages count records
    // from 1.
    EXPECT_EQ(contents.recordIndex, (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(contents.records[0].functionType, 4);
    EXPECT_EQ(contents.records[1].functionType, 1);
}

TEST(UffReaderTest, UnevenAbscissaIsRead)
{
    TempDir dir("uneven");
    // The lines mix two widths: each abscissa takes 13 columns and each double ordinate 20, two
    // pairs to a line. Three points therefore mean six numbers in the text, which are sorted into
    // values and abscissaValues.
    const auto contents = Read(dir, AsciiBlock(HeaderLines(kTimeDof, Record7(4, 3, 0, 0, 0)),
                                               "  0.00000E+00  1.000000000000E+00  1.00000E-01  2.000000000000E+00\n"
                                               "  3.00000E-01  3.000000000000E+00\n"));
    ASSERT_EQ(contents.records.size(), 1u) << contents.listing.at(0).error;
    EXPECT_FALSE(contents.records[0].evenAbscissa);
    EXPECT_EQ(contents.records[0].values, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(contents.records[0].abscissaValues, (std::vector<double>{0, 0.1, 0.3}));
}

// Records that cannot be read whole: listed with their header (where it was
// read) and an error naming the file, the record (from 1), its DOFs (once
// record 6 is read) and both counts.
TEST(UffReaderTest, BrokenRecordsAreErrorsNamingFileRecordAndCounts)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> inError;
        // False where reading stops before the header is complete or, for the unknown ordinate
        // type, where the header itself is refused. In the other cases the header is intact and
        // the fault lies in the data or its count.
        bool headerListed;
    };
    const std::string header5 = HeaderLines(kTimeDof, Record7(4, 5, 1, 0, 1));
    const std::string threeValues = "  1.000000000000E+00  2.000000000000E+00  3.000000000000E+00\n";
    // A good record goes first in each case, so the broken one is "record 2" and the test also
    // shows that a fault does not take earlier records with it.
    const std::string first = AsciiBlock(HeaderLines(kTimeDof, Record7(2, 1, 1, 0, 1)), "  1.00000E+00\n");
    // Counts to compare: header5 promises 5 doubles, which is 40 bytes in binary; 24 or 32 bytes
    // are too few. In "huge binary count" 1999999999 x 8 = 15999999992, so points and byte count
    // agree and only the 8 bytes really present give the record away. Too many numbers are an
    // error as well and are not cut off silently.
    const std::vector<Case> cases = {
        {"ascii cut in the data",
         first + "    -1\n    58\n" + header5 + threeValues,
         {"bad.uff", "record 2", "promises 5", "holds 3"},
         true},
        {"ascii block closed early", first + AsciiBlock(header5, threeValues), {"record 2", "5", "3"}, true},
        {"binary cut in the data",
         first + "    -1\n" + BinaryLine(1, 40) + header5 + std::string(24, '\0'),
         {"bad.uff", "record 2", "40", "24"},
         true},
        {"cut in the header",
         first + "    -1\n    58\nSeat accel\nNONE\nNONE\nNONE\nNONE\n" + kTimeDof + "\n",
         {"bad.uff", "record 2", "ends in the header", "record 7 of 11"},
         false},
        {"58b data really short",
         first + BinaryBlock(1, header5, std::string(32, '\0'), 32),
         {"record 2", "ends after 32 bytes of data", "need 40"},
         true},
        {"cut before record 6",
         first + "    -1\n    58\nSeat accel\nNONE\nNONE\nNONE\nNONE\n",
         {"bad.uff: record 2 (dataset 58): ", "record 6 of 11"},
         false},
        {"huge ascii count",
         first + AsciiBlock(HeaderLines(kTimeDof, Record7(4, 2000000000, 1, 0, 1)), threeValues),
         {"record 2", "2000000000"},
         true},
        {"huge binary count",
         first + BinaryBlock(1, HeaderLines(kTimeDof, Record7(4, 1999999999, 1, 0, 1)), std::string(8, '\0'),
                             15999999992LL),
         {"record 2", "1999999999"},
         true},
        {"negative count",
         first + AsciiBlock(HeaderLines(kTimeDof, Record7(4, -5, 1, 0, 1)), threeValues),
         {"record 2", "-5"},
         true},
        {"more values than promised",
         first + AsciiBlock(HeaderLines(kTimeDof, Record7(4, 2, 1, 0, 1)), threeValues),
         {"record 2", "more numbers than the 2"},
         true},
        {"not a number",
         first + AsciiBlock(HeaderLines(kTimeDof, Record7(4, 2, 1, 0, 1)), "  1.0 x.5\n"),
         {"record 2", "\"x.5\""},
         true},
        {"unknown ordinate type",
         first + AsciiBlock(HeaderLines(kTimeDof, Record7(3, 1, 1, 0, 1)), "1\n"),
         {"record 2", "ordinate data type 3"},
         false},
    };
    TempDir dir("broken");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto contents = Read(dir, c.bytes, "bad.uff");
        // A broken record is reported in its own listing entry. The file-level error stays empty,
        // because the file as a whole could still be walked.
        ASSERT_EQ(contents.error, "");
        ASSERT_EQ(contents.listing.size(), 2u);
        ASSERT_EQ(contents.records.size(), 1u); // the good first record only
        EXPECT_EQ(contents.listing[0].error, "");
        const uff::RecordInfo& bad = contents.listing[1];
        EXPECT_EQ(bad.dataset, 58);
        EXPECT_EQ(bad.header.has_value(), c.headerListed);
        for (const std::string& part : c.inError)
            EXPECT_NE(bad.error.find(part), std::string::npos) << bad.error << " lacks " << part;
        // The name is compared as a std::string, since comparing two char pointers would compare
        // addresses. In this case the file ends before the DOF line, so the message goes straight
        // from the dataset number to the colon.
        const bool dofsRead = c.name != std::string("cut before record 6");
        EXPECT_EQ(bad.error.find(", response 12+Z, reference 0): ") != std::string::npos, dofsRead) << bad.error;
    }
}

// Failures that concern the whole file go into contents.error: a path that does not exist, a file
// without content and a folder in place of a file. Each has to come back as a message, not as an
// empty result without explanation.
TEST(UffReaderTest, FilesThatCannotBeRead)
{
    TempDir dir("missing");
    const auto missing = uff::ReadFile(dir.Sub("nothing.uff"));
    EXPECT_NE(missing.error.find("nothing.uff"), std::string::npos);
    const auto empty = Read(dir, "", "empty.uff");
    EXPECT_NE(empty.error.find("empty.uff"), std::string::npos);
    EXPECT_NE(empty.error.find("not a universal file"), std::string::npos);
    const auto folder = uff::ReadFile(dir.Path().string());
    EXPECT_NE(folder.error, "");
}

TEST(UffReaderTest, NeverChangesItsInput)
{
    TempDir dir("unchanged");
    const std::string bytes = AsciiBlock(HeaderLines(kTimeDof, Record7(2, 1, 1, 0, 1)), "  1.00000E+00\n");
    const std::string path = dir.Write("in.uff", bytes);
    // Taken after the file is written, so that nothing but ReadFile lies between the two time
    // stamps.
    const auto before = fs::last_write_time(path);
    uff::ReadFile(path);
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(fs::last_write_time(path), before);
}

// Writer -> reader: binary is exact; text keeps 13 (double) or 6 (single)
// significant digits, so it is compared to half a unit of the last digit.
TEST(UffWriterTest, RoundTripsEveryOrdinateTypeBothEncodings)
{
    TempDir dir("roundtrip");
    for (const uff::Encoding encoding : {uff::Encoding::Ascii, uff::Encoding::Binary}) {
        for (const int type : {2, 4, 5, 6}) {
            for (const bool even : {true, false}) {
                SCOPED_TRACE("type " + std::to_string(type) + (even ? " even " : " uneven ") +
                             (encoding == uff::Encoding::Ascii ? "ascii" : "binary"));
                uff::Record58 r;
                r.idLines[0] = "Fahrersitz \xC3\xBC"
                               "ber Schiene";
                r.idLines[2] = "27-Jan-24 10:00:00";
                r.functionType = type >= 5 ? 4 : 1;
                r.functionId = 7;
                r.responseName = "Seat";
                r.responseNode = 120034;
                r.responseDirection = -3;
                r.referenceName = "Mount L";
                r.referenceNode = 5;
                r.referenceDirection = 6;
                r.ordinateType = type;
                r.evenAbscissa = even;
                // 2.5 and 0.125 can be written exactly in both decimal and binary, so the axis
                // start and step can be compared for equality even after a trip through text.
                r.abscissaMin = even ? 2.5 : 0.0;
                r.abscissaStep = even ? 0.125 : 0.0;
                // The order of the members matters here: the first number is read back as
                // specificDataType and, in the denominator, the third as forceExponent. zAxis is
                // left unset and has to come back with the label "NONE".
                r.abscissa = {18, 0, 0, 0, "Frequency", "Hz"};
                r.ordinate = {12, 1, 0, 0, "Acceleration", "m/s\xC2\xB2"};
                r.denominator = {13, 0, 1, 0, "Force", "N"};
                const std::size_t points = 13;
                // Powers of -1.7 divided by 3 alternate in sign, grow over several orders of
                // magnitude and mostly need more digits than text keeps, so rounding shows. The
                // exponent is a whole number, as pow with a negative base requires. 13 points, or
                // 26 numbers if complex, also leave a short last line at 6 or 4 numbers per line.
                for (std::size_t i = 0; i < points * (r.IsComplex() ? 2 : 1); ++i)
                    r.values.push_back(std::pow(-1.7, static_cast<double>(i)) / 3.0);
                // Single precision types store floats. Rounding the input to float first makes the
                // exact comparison after a binary trip valid; without it, the loss in the writer
                // would look like an error.
                if (type == 2 || type == 5)
                    for (double& v : r.values)
                        v = static_cast<float>(v);
                if (!even)
                    for (std::size_t i = 0; i < points; ++i)
                        r.abscissaValues.push_back(0.5 * static_cast<double>(i * i));
                const std::string path = dir.Sub("rt.uff");
                // The record is written twice and the second copy is checked, so a first block
                // that is closed wrongly or has a wrong length spoils the result.
                ASSERT_EQ(uff::WriteFile(path, {r, r}, encoding), "");
                const auto contents = uff::ReadFile(path);
                ASSERT_EQ(contents.records.size(), 2u) << contents.listing.at(0).error;
                const uff::Record58& b = contents.records[1];
                EXPECT_EQ(contents.listing[1].binary, encoding == uff::Encoding::Binary);
                EXPECT_EQ(b.idLines, r.idLines);
                EXPECT_EQ(b.functionType, r.functionType);
                EXPECT_EQ(b.functionId, 7);
                EXPECT_EQ(b.responseName, "Seat");
                EXPECT_EQ(b.responseNode, 120034);
                EXPECT_EQ(b.responseDirection, -3);
                EXPECT_EQ(b.referenceName, "Mount L");
                EXPECT_EQ(b.referenceNode, 5);
                EXPECT_EQ(b.referenceDirection, 6);
                EXPECT_EQ(b.ordinateType, type);
                EXPECT_EQ(b.evenAbscissa, even);
                EXPECT_EQ(b.abscissaMin, r.abscissaMin);
                EXPECT_EQ(b.abscissaStep, r.abscissaStep);
                EXPECT_EQ(b.abscissa.unitLabel, "Hz");
                EXPECT_EQ(b.ordinate.specificDataType, 12);
                EXPECT_EQ(b.ordinate.label, "Acceleration");
                EXPECT_EQ(b.ordinate.unitLabel, "m/s\xC2\xB2");
                EXPECT_EQ(b.denominator.forceExponent, 1);
                EXPECT_EQ(b.denominator.unitLabel, "N");
                EXPECT_EQ(b.zAxis.label, "NONE");
                ASSERT_EQ(b.values.size(), r.values.size());
                const bool exact = encoding == uff::Encoding::Binary;
                // Relative bounds. With six digits, 1.00000 may be off by 0.000005, which is 5e-6
                // of the value; larger leading digits give a smaller ratio, so the bound covers
                // them too. Thirteen digits give 5e-13 in the same way.
                const double digits = (type == 2 || type == 5) ? 5e-6 : 5e-13;
                for (std::size_t i = 0; i < r.values.size(); ++i) {
                    if (exact)
                        EXPECT_EQ(b.values[i], r.values[i]) << i;
                    else
                        EXPECT_NEAR(b.values[i], r.values[i], digits * std::abs(r.values[i])) << i;
                }
                ASSERT_EQ(b.abscissaValues.size(), r.abscissaValues.size());
                for (std::size_t i = 0; i < r.abscissaValues.size(); ++i)
                    EXPECT_NEAR(b.abscissaValues[i], r.abscissaValues[i], 5e-6 * r.abscissaValues[i]);
            }
        }
    }
}

TEST(UffWriterTest, LongTextsAreCutToTheirFieldsWithoutSplittingCharacters)
{
    TempDir dir("long");
    uff::Record58 r;
    r.functionType = 1;
    r.ordinateType = 4;
    r.abscissaStep = 1;
    // Each text puts a two-byte character across the end of its field: bytes 80 and 81 of an
    // 80-column ID line, 10 and 11 of a 10-column name, 20 and 21 of a 20-column unit label.
    // Cutting at the field width would leave half a character, so the writer has to drop it whole
    // and end one byte early, at 79, 9 and 19.
    r.idLines[0] = std::string(79, 'a') + "\xC3\xBC" + "tail";
    r.responseName = "abcdefghi\xC3\xBC";
    r.ordinate.unitLabel = std::string(19, 'u') + "\xC2\xB2";
    r.values = {1.0};
    const std::string path = dir.Sub("long.uff");
    ASSERT_EQ(uff::WriteFile(path, {r}, uff::Encoding::Ascii), "");
    const auto contents = uff::ReadFile(path);
    ASSERT_EQ(contents.records.size(), 1u) << contents.listing.at(0).error;
    EXPECT_EQ(contents.records[0].idLines[0], std::string(79, 'a'));
    EXPECT_EQ(contents.records[0].responseName, "abcdefghi");
    EXPECT_EQ(contents.records[0].ordinate.unitLabel, std::string(19, 'u'));
}

TEST(UffWriterTest, ReportsAFileItCannotCreate)
{
    TempDir dir("nowrite");
    // The parent folders do not exist, and the writer is expected to fail instead of creating
    // them. The record list is empty because the error has to come from opening the file, not from
    // its contents.
    const std::string path = dir.Sub("no/such/folder/x.uff");
    EXPECT_NE(uff::WriteFile(path, {}, uff::Encoding::Binary).find(path), std::string::npos);
}

} // namespace
