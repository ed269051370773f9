// The scanf-like text scanner and the response number of a response entry:
// the first byte picks the conversions, the rest is the text. Every
// conversion must move forward or fail, and never past the end.
#include "FuzzInput.h"

#include "analysis/TextScan.h"
#include "shell/HostApp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned choice = data[0];
    TextScanner scan(InputText(data + 1, size - 1));
    ResponseNumberOfEntry(InputText(data + 1, size - 1));
    for (int step = 0; step < 64 && !scan.AtEnd(); ++step) {
        const std::size_t before = scan.Rest().size();
        double d = 0.0;
        int i = 0;
        std::string token;
        bool ok = false;
        switch ((choice >> (step % 4 * 2)) & 3) {
        case 0: ok = scan.ScanDouble(d); break;
        case 1: ok = scan.ScanInt(i); break;
        case 2: ok = scan.ScanToken(token, 99) && token.size() <= 99; break;
        case 3: ok = scan.ScanLiteral(','); break;
        }
        if (scan.Rest().size() > before)
            __builtin_trap();
        if (!ok)
            scan.SkipSpace(), ok = scan.ScanLiteral(scan.AtEnd() ? ' ' : scan.Rest().front());
    }
    return 0;
}
