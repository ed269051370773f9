#include "uff/Uff.h"

namespace uff {

bool WriteRecord(std::ostream& out, const Record58& record, Encoding encoding)
{
    return false;
}

std::string WriteFile(const std::string& path, const std::vector<Record58>& records, Encoding encoding)
{
    return path + ": writing universal files is not available yet";
}

} // namespace uff
