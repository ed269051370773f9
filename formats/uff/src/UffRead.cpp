#include "uff/Uff.h"

namespace uff {

FileContents ReadFile(const std::string& path)
{
    FileContents contents;
    contents.error = path + ": reading universal files is not available yet";
    return contents;
}

} // namespace uff
