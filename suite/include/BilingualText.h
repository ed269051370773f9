// Every user-visible text of the system exists in English and in Chinese.
// Each layer keeps its texts once, in a catalogue of its own (ComputeTexts.h,
// DataTexts.h, ShellTexts.h, DisplayTexts.h, HostTexts.h; SharedTexts.h for
// those the host and the module both show); the language flag of the project
// picks one half at the moment of use. Plain C++, so that
// every layer, compute/ included, may use it.
#pragma once

struct BilingualText {
    const char* english;
    const char* chinese;

    constexpr const char* In(bool inEnglish) const { return inEnglish ? english : chinese; }
};

// A catalogue entry under its name, so that a test can walk a catalogue.
struct NamedText {
    const char* name;
    BilingualText text;
};

// A catalogue is written once as a list TEXTS(ENTRY) of
// ENTRY(name, english, chinese); these two make of it the named constants
// and the table of every entry.
#define KOVU_TEXT_CONSTANT(name, english, chinese) inline constexpr BilingualText name{english, chinese};
#define KOVU_TEXT_NAMED(name, english, chinese) NamedText{#name, name},
