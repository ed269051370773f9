/*
 * Checks that the progress bar is drawn on a terminal and nowhere else, and what it looks like
 * there. The tests drive a TerminalProgress through phases on a pipe, a file or a pseudo-terminal,
 * then read back what arrived. The object lives in an inner scope where its destructor has to
 * finish the line before the reading starts. ProgressLine, which builds the text of one bar,
 * supplies the expected output and is also checked against literal lines.
 */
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
    // A plain read would wait for ever on an empty pipe whose write end is still open. With
    // O_NONBLOCK it returns -1 instead, which ends the loop just as an end of file does. The old
    // flags are put back afterwards.
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    fcntl(fd, F_SETFL, flags);
    return text;
}

// The phases as the computation reports them: frames 1 .. A, then lines
// 0 .. L twice; the last phase stops short.
void RunPhases(CTpaProgress& progress)
{
    progress.BeginPhase(TpaPhase::Frames, 1, 8);
    for (int frame = 1; frame <= 8; ++frame)
        progress.SetPosition(frame);
    progress.BeginPhase(TpaPhase::Decomposition, 0, 512);
    progress.SetPosition(512);
    progress.BeginPhase(TpaPhase::Components, 0, 512);
    // Stopping at 100 of 512 leaves the bar unfinished, so ending its line is left to End or the
    // destructor.
    progress.SetPosition(100);
}

// A terminal of the test's own: the bar goes to `terminal` and is read
// back from `master`.
struct PseudoTerminal : ::testing::Test {
    // -1 means not opened. SetUp can stop at any of its assertions, and TearDown still runs and
    // closes just what was opened.
    int master = -1, terminal = -1;
    void SetUp() override
    {
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // process. grantpt and unlockpt must come before the other end is opened by its name.
        master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
        ASSERT_GE(terminal, 0);
    }
    void TearDown() override
    {
        if (terminal >= 0)
            close(terminal);
        if (master >= 0)
            close(master);
    }
};

TEST(TerminalProgress, APipeGetsNothing)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    {
        TerminalProgress progress(true, ends[1]);
        // A pipe is no terminal, so nothing may be drawn, even though phases are still reported to
        // the object.
        EXPECT_FALSE(progress.Drawing());
        RunPhases(progress);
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
        progress.End();
    }
    // The offset of the file's end is its size, so 0 shows that neither the phases nor End wrote a
    // byte.
    EXPECT_EQ(lseek(fd, 0, SEEK_END), 0);
    close(fd);
    unlink(name);
}

TEST_F(PseudoTerminal, GetsABarPerPhaseInItsLanguage)
{
    {
        TerminalProgress progress(false, terminal);
        EXPECT_TRUE(progress.Drawing());
        RunPhases(progress);
    }
    const std::string drawn = Pending(master);
    const std::string frames = TpaTexts::kTpaProgressFrames.chinese;
    const std::string decomposition = TpaTexts::kTpaProgressDecomposition.chinese;
    const std::string components = TpaTexts::kTpaProgressComponents.chinese;
    // The terminal turns each "\n" into "\r\n".
    const std::string expected = "\r" + ProgressLine(frames, 1, 1, 8) + "\r" + ProgressLine(frames, 2, 1, 8) + "\r" +
                                 ProgressLine(frames, 3, 1, 8) + "\r" + ProgressLine(frames, 4, 1, 8) + "\r" +
                                 ProgressLine(frames, 5, 1, 8) + "\r" + ProgressLine(frames, 6, 1, 8) + "\r" +
                                 ProgressLine(frames, 7, 1, 8) + "\r" + ProgressLine(frames, 8, 1, 8) + "\r\n" +
                                 "\r" + ProgressLine(decomposition, 0, 0, 512) + "\r" +
                                 ProgressLine(decomposition, 512, 0, 512) + "\r\n" + "\r" +
                                 ProgressLine(components, 0, 0, 512) + "\r" + ProgressLine(components, 100, 0, 512) +
                                 "\r\n";
    // Frame 1 occurs once although both BeginPhase and SetPosition report it, because its
    // percentage did not change. The final line end after 100 of 512 comes from the destructor.
    EXPECT_EQ(drawn, expected);
}

TEST_F(PseudoTerminal, IsRedrawnOnlyWhenThePercentageChanges)
{
    {
        TerminalProgress progress(true, terminal);
        progress.BeginPhase(TpaPhase::Decomposition, 0, 4);
        // Over 0 to 4 each step is 25 %, so the repeated positions change nothing and must not
        // draw.
        for (const int line : {0, 0, 1, 1, 1, 2, 3, 3, 4, 4})
            progress.SetPosition(line);
    }
    const std::string drawn = Pending(master);
    std::size_t redraws = 0;
    // Each drawing begins with one "\r", so counting them counts the drawings. The terminal puts
    // one more before the closing "\n".
    for (const char c : drawn)
        redraws += c == '\r' ? 1 : 0;
    EXPECT_EQ(redraws, 5u + 1u) << drawn; // 0, 25, 50, 75, 100 %, and the end of the line
}

TEST(TerminalProgress, TheLineShowsTheBarThePercentageAndTheCount)
{
    struct Case {
        int position, lower, upper;
        const char* line;
    };
    // The percentage runs from lower to upper, so 5 in 1 to 9 is 4 / 8 = 50 %, while the count
    // shows the position itself. The 30 cells follow the whole percentage: 33 % fills 9, where a
    // true third would fill 10. Positions outside the range are held at its ends, and a range of
    // one position counts as complete instead of dividing by zero.
    const Case cases[] = {
        {1, 1, 9, "Frames [------------------------------]   0% 1/9"},
        {5, 1, 9, "Frames [###############---------------]  50% 5/9"},
        {0, 0, 3, "Frames [------------------------------]   0% 0/3"},
        {1, 0, 3, "Frames [#########---------------------]  33% 1/3"},
        {9, 1, 9, "Frames [##############################] 100% 9/9"},
        {12, 1, 9, "Frames [##############################] 100% 9/9"},
        {-4, 0, 9, "Frames [------------------------------]   0% 0/9"},
        {1, 1, 1, "Frames [##############################] 100% 1/1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressLine("Frames", c.position, c.lower, c.upper), c.line) << c.position << " of " << c.lower
                                                                                 << " .. " << c.upper;
}

} // namespace
