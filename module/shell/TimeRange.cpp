/*
 * Compares the two time edits as parsed numbers and answers with replacement text, or with nothing
 * when the edit may stay; it keeps no state and touches no control.
 */
#include "shell/TimeRange.h"

#include "DecimalText.h"

std::optional<double> RecordLength(int nSamples, double dSampleFreq)
{
    // Written as a negation so that a NaN frequency is turned away too.
    if (nSamples <= 0 || !(dSampleFreq > 0.0))
        return std::nullopt;
    return nSamples / dSampleFreq;
}

std::optional<std::string> CorrectStartTime(std::string_view startText, std::string_view endText)
{
    if (ParseDecimal(endText) < ParseDecimal(startText))
        return std::string("0");
    return std::nullopt;
}

std::optional<std::string> CorrectEndTime(std::string_view startText, std::string_view endText,
                                          std::optional<double> recordLength)
{
    const double start = ParseDecimal(startText);
    const double end = ParseDecimal(endText);
    if (!recordLength)
        return end < start ? std::optional<std::string>(startText) : std::nullopt;
    // With a record of 2 s, an end of "5" becomes "2.00", and so does an end of "0.5" after a
    // start of "1"; an end equal to the start stays.
    if (end < start || end > *recordLength)
        return FormatDecimal(*recordLength, 2);
    return std::nullopt;
}
