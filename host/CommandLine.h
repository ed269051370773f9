// The command line: kovu [--project FILE] [--english|--chinese] [--batch] [ACTION ...]
// Everything is parsed before any window exists, so a bad argument ends the
// program before anything is shown.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class BatchActionKind {
    Size,
    Response,
    Style,
    Components,
    Time,
    DumpPanel,
    Screenshot, // the panel and the window
    Key,
    Click,
    Cursor,
    Print, // the analysis view
    Compute,
    Export,
    Report,
    ExportUff,
    SaveBitmap,
    CopyBitmap,      // results and output
    Reopen,          // the document itself
    SaveDiagnostics, // the inversion-quality page
    PrintBlack,      // the File menu's "Print in Black", on
};

enum class ArrowKey { Left, Right, Up, Down };

// How often one --key may press its key.
constexpr int kMaxKeyPresses = 100000;
// How often one --reopen may close and open the document.
constexpr int kMaxReopenCount = 1000;

struct BatchAction {
    BatchActionKind kind = BatchActionKind::DumpPanel;
    std::string text;              // the action as written, for messages: "--response 3"
    int width = 0, height = 0;     // --size
    int responseNumber = 0;        // --response
    int style = 0;                 // --style: index into panel::kDisplayStyles
    bool on = false;               // --components
    std::string start, end;        // --time: typed as given, the panel converts them
    std::string file;              // --screenshot, --print, --export and --report (a folder), --export-uff,
                                   // --save-bitmap, --copy-bitmap, --save-diagnostics: as given,
                                   // relative to the current folder
    ArrowKey key = ArrowKey::Left; // --key
    int presses = 1;               // --key: 1 to kMaxKeyPresses
    long long x = 0;               // --click: client x, anywhere (the view clamps)
    int line = 0;                  // --cursor: 0 or more
    int count = 1;                 // --reopen: 1 to kMaxReopenCount
};

struct CommandLine {
    std::string projectFile;     // empty: none given
    std::optional<bool> english; // --english / --chinese
    bool batch = false;
    bool help = false;
    std::vector<BatchAction> actions; // in the order given
};

struct CommandLineResult {
    std::optional<CommandLine> commandLine;
    std::string error; // when commandLine is empty
};

// args: the arguments after the program name.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
// The language of the messages about the command line itself.
bool CommandLineWantsEnglish(const std::vector<std::string>& args);
std::string UsageText(bool english);
// The batch actions' options ("--size", ...) in the order the usage text
// lists them; README.md's table of actions lists the same.
std::vector<std::string_view> BatchActionNames();
