// The layer's own files, a printed page to a PDF file and PNG pictures, are
// written whole or not at all: a write that fails leaves what was there,
// reports why and leaves no temporary file; a link or FIFO in the target's
// place is replaced, never written through.
#include "afx/clipboard.h"
#include "afx/doc.h"
#include "afx/gdi.h"
#include "afx/wnd.h"

#include "../support/FaultInjection.h"
#include "../support/PlantedTarget.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace {

// A page of text, as a view prints it.
class PageView : public CView {
public:
    void OnDraw(CDC* dc) override
    {
        for (int line = 0; line < 40; ++line)
            dc->TextOut(100, 100 + 100 * line, CString("页 page line ") + CString(std::to_string(line).c_str()));
    }
};

// Noise does not compress: the file is far larger than the limits below.
QImage NoisePicture()
{
    QImage image(64, 64, QImage::Format_RGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, state >> 8);
        }
    return image;
}

HGDIOBJ NoiseBitmap()
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&dc, 64, 64);
    {
        CSelectGuard select(dc, picture);
        const QImage noise = NoisePicture();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const QRgb rgb = noise.pixel(x, y);
                dc.SetPixel(x, y, RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)));
            }
    }
    return picture.Detach();
}

QByteArray Contents(const std::filesystem::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IsWholePdf(const std::filesystem::path& path)
{
    const QByteArray pdf = Contents(path);
    return pdf.startsWith("%PDF") && pdf.trimmed().endsWith("%%EOF");
}

bool IsPng(const std::filesystem::path& path) { return !QImage(QString::fromStdString(path.string()), "PNG").isNull(); }

// One output kind: writes its file, true when it says it did; whether a
// file is one it writes whole; whether the layer itself tells the user of
// a failure (the print command does, the PNG writers leave it to their caller).
struct OutputKind {
    const char* name;
    const char* fileName;
    std::function<bool(const std::string& path)> write;
    std::function<bool(const std::filesystem::path&)> isWhole;
    bool showsFailure;
};

struct TargetCase {
    Planted planted;
    std::uint64_t sizeLimit; // 0: none; else every write beyond it fails
};

void PrintTo(const TargetCase& c, std::ostream* os)
{
    *os << PlantedName(c.planted) << (c.sizeLimit > 0 ? ", disk full" : "");
}

class SafeOutputTest : public testing::TestWithParam<std::tuple<int, TargetCase>> {
protected:
    void SetUp() override
    {
        AfxSetMessageBoxHandler([this](const char* text, UINT) {
            m_messages.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override { AfxSetMessageBoxHandler(nullptr); }

    std::vector<std::string> m_messages;
};

const OutputKind kOutputs[] = {
    {"printed page", "page.pdf",
     [](const std::string& path) {
         PageView view;
         AfxSetPrintToFile(path.c_str());
         view.OnFilePrint();
         AfxSetPrintToFile(nullptr);
         EXPECT_EQ(AfxGetLastPrintDestination().str(), path) << "the target, not the temporary file";
         EXPECT_EQ(AfxGetLastPrintedPageCount() == 1, !AfxGetLastPrintFailure());
         return AfxGetLastPrintedPageCount() == 1;
     },
     IsWholePdf, true},
    {"bitmap PNG", "picture.png",
     [](const std::string& path) {
         CBitmap bitmap;
         bitmap.Attach(NoiseBitmap());
         WriteFailure failure;
         const bool written = AfxSaveBitmapPng(bitmap, path.c_str(), &failure);
         EXPECT_EQ(written, !failure);
         return written;
     },
     IsPng, false},
    {"clipboard PNG", "copy.png",
     [](const std::string& path) {
         OpenClipboard(nullptr);
         EmptyClipboard();
         SetClipboardData(CF_BITMAP, NoiseBitmap());
         CloseClipboard();
         WriteFailure failure;
         const bool written = AfxSaveClipboardBitmap(path.c_str(), &failure);
         EXPECT_EQ(written, !failure);
         return written;
     },
     IsPng, false},
};

TEST_P(SafeOutputTest, LeavesTheTargetAsItWasOrReplacesItWhole)
{
    const OutputKind& output = kOutputs[std::get<0>(GetParam())];
    const TargetCase& target = std::get<1>(GetParam());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const PlantedTarget planted(std::filesystem::path(dir.path().toStdString()) / "out", output.fileName,
                                target.planted);
    bool written = false;
    {
        std::optional<FileSizeLimit> limit;
        if (target.sizeLimit > 0)
            limit.emplace(target.sizeLimit);
        written = output.write(planted.Path().string());
    }
    EXPECT_EQ(m_messages.size(), !written && output.showsFailure ? 1u : 0u);
    EXPECT_TRUE(planted.NothingElseTouched());
    EXPECT_TRUE(planted.AloneInFolder()) << "no temporary file is left";
    if (target.sizeLimit > 0) {
        EXPECT_FALSE(written);
        EXPECT_TRUE(planted.AsPlanted());
    } else {
        EXPECT_TRUE(written);
        // Read only once replaced: a FIFO still there would block the reading.
        EXPECT_TRUE(planted.Replaced() && output.isWhole(planted.Path()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeOutputTest,
    testing::Combine(testing::Range(0, static_cast<int>(std::size(kOutputs))),
                     testing::Values(TargetCase{Planted::kOldFile, 0}, TargetCase{Planted::kOldFile, 2000},
                                     TargetCase{Planted::kLink, 0}, TargetCase{Planted::kFifo, 0})),
    [](const auto& info) {
        const TargetCase& target = std::get<1>(info.param);
        std::string name = std::string(kOutputs[std::get<0>(info.param)].name) + " " + PlantedName(target.planted) +
                           (target.sizeLimit > 0 ? " disk full" : "");
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// A print to a file that could not be written says so in a message naming
// the file and why, in the application's language.
TEST(PrintToFileTest, AFailedPrintIsAMessageNamingTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("page.pdf").toStdString();
    for (const bool english : {true, false}) {
        struct App : CWinApp {
            bool english = true;
            bool MessagesInEnglish() const override { return english; }
        } app;
        app.english = english;
        std::vector<std::string> messages;
        AfxSetMessageBoxHandler([&](const char* text, UINT) {
            messages.push_back(text);
            return IDOK;
        });
        PageView view;
        AfxSetPrintToFile(path.c_str());
        {
            FileSizeLimit limit(2000);
            view.OnFilePrint();
        }
        AfxSetPrintToFile(nullptr);
        AfxSetMessageBoxHandler(nullptr);
        EXPECT_EQ(AfxGetLastPrintedPageCount(), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], WriteFailureText(AfxGetLastPrintFailure(), path, english));
        EXPECT_EQ(messages[0].rfind(path, 0), 0u) << messages[0];
        EXPECT_EQ(AfxGetLastPrintFailure().error, EFBIG) << "the disk's own reason, not the writer's";
    }
}

} // namespace
