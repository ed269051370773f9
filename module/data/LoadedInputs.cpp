/*
 * Joins the three lists of left-out inputs into one text: waves first, then unlisted responses,
 * then FRFs.
 */
#include "data/LoadedInputs.h"

#include <initializer_list>

std::string LoadedInputs::LeftOutText() const
{
    std::string text;
    for (const auto* lines : {&leftOutWaves, &leftOutUnlisted, &leftOutFrfs})
        for (const std::string& line : *lines)
            text += (text.empty() ? "" : "\n") + line;
    return text;
}
