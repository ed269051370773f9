#include "TerminalProgress.h"
#include "TpaTexts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Everything waiting to be read on fd, without blocking.
std::string Pending(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    fcntl(fd, F_SETFL, flags);
    return text;
}

void RunPhases(TerminalProgress& progress)
{
    progress.Begin(TpaTexts::kTpaProgressFrames, 8);
    for (int done = 1; done <= 8; ++done)
        progress.Update(done);
    progress.Begin(TpaTexts::kTpaProgressLines, 513);
    progress.Update(100);
    progress.End();
}

TEST(TerminalProgress, APipeGetsNothing)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    {
        TerminalProgress progress(true, ends[1]);
        EXPECT_FALSE(progress.Drawing());
        RunPhases(progress);
        progress.Begin(TpaTexts::kTpaProgressFrames, 3); // left open: the destructor ends it
    }
    EXPECT_EQ(Pending(ends[0]), "");
    close(ends[0]);
    close(ends[1]);
}

TEST(TerminalProgress, AFileGetsNothing)
{
    char name[] = "/tmp/kovu-progress-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    {
        TerminalProgress progress(false, fd);
        RunPhases(progress);
    }
    EXPECT_EQ(lseek(fd, 0, SEEK_END), 0);
    close(fd);
    unlink(name);
}

TEST(TerminalProgress, ATerminalGetsABarPerPhaseInItsLanguage)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    {
        TerminalProgress progress(false, terminal);
        EXPECT_TRUE(progress.Drawing());
        RunPhases(progress);
    }
    const std::string drawn = Pending(master);
    EXPECT_NE(drawn.find("\r" + ProgressLine("帧", 0, 8)), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("\r" + ProgressLine("帧", 8, 8)), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("\r" + ProgressLine("谱线", 100, 513)), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("\r" + ProgressLine("谱线", 513, 513)), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("Frames"), std::string::npos);
    // Two phases, each ended on a line of its own (the terminal writes "\r\n").
    EXPECT_EQ(drawn.find('\n'), drawn.find(ProgressLine("帧", 8, 8)) + ProgressLine("帧", 8, 8).size() + 1);
    close(terminal);
    close(master);
}

TEST(TerminalProgress, TheLineShowsTheBarThePercentageAndTheCount)
{
    struct Case {
        long long done, total;
        const char* line;
    };
    const Case cases[] = {
        {0, 8, "Frames [------------------------------]   0% 0/8"},
        {4, 8, "Frames [###############---------------]  50% 4/8"},
        {1, 3, "Frames [#########---------------------]  33% 1/3"},
        {8, 8, "Frames [##############################] 100% 8/8"},
        {9, 8, "Frames [##############################] 100% 8/8"},
        {0, 0, "Frames [##############################] 100% 0/0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressLine("Frames", c.done, c.total), c.line) << c.done << "/" << c.total;
}

} // namespace
