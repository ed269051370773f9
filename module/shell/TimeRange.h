// Rules for the analysis time range edits of the control panel (seconds
// from the start of the response waves), applied when an edit loses the
// focus. Each returns the edit's new text, or nothing when it stays.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Length of the loaded response waves in seconds; none while no wave is
// loaded (no samples or no sampling frequency).
std::optional<double> RecordLength(int nSamples, double dSampleFreq);

// Start edit left: an end before the start resets the start to "0".
std::optional<std::string> CorrectStartTime(std::string_view startText, std::string_view endText);

// End edit left: an end before the start, or past the record, becomes the
// record length ("%.2f"). Without a record length only the first rule can
// apply, and the end then takes the start's text, so that the range is
// empty rather than reversed; an end past nothing known is left alone.
std::optional<std::string> CorrectEndTime(std::string_view startText, std::string_view endText,
                                          std::optional<double> recordLength);
