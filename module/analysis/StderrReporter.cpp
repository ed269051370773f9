/*
 * Writes a message as one flushed line; a null text gives an empty line.
 */
#include "analysis/StderrReporter.h"

void StderrReporter::Show(const char* text)
{
    std::fputs(text ? text : "", m_stream);
    std::fputc('\n', m_stream);
    std::fflush(m_stream);
}
