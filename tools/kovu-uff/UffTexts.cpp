/*
 * Turns record numbers and header values into the phrases shown to the user, in English or Chinese
 * as the flag passed to each call says. Two fixed tables hold the names, and In picks the language
 * of an entry. The smaller texts nest in the larger ones: NotImportedText wraps FunctionTypeText,
 * and NoFunctionNote joins the DatasetText of what it counted. No state is kept between calls, and
 * a number that a table does not hold still gives a text with that number in it.
 */
#include "UffTexts.h"

#include <algorithm>
#include <utility>

namespace {

struct Name {
    const char* english;
    const char* chinese;
};

// Function types 0 to 28 of dataset 58, record 6 field 1.
constexpr Name kFunctionTypes[] = {
    {"general or unknown", "一般或未知"},
    {"time response", "时间响应"},
    {"auto spectrum", "自谱"},
    {"cross spectrum", "互谱"},
    {"frequency response function", "频响函数"},
    {"transmissibility", "传递率"},
    {"coherence", "相干函数"},
    {"auto correlation", "自相关"},
    {"cross correlation", "互相关"},
    {"power spectral density", "功率谱密度"},
    {"energy spectral density", "能量谱密度"},
    {"probability density function", "概率密度函数"},
    {"spectrum", "频谱"},
    {"cumulative frequency distribution", "累积频率分布"},
    {"peaks valley", "峰谷"},
    {"stress/cycles", "应力/循环"},
    {"strain/cycles", "应变/循环"},
    {"orbit", "轨迹"},
    {"mode indicator function", "模态指示函数"},
    {"force pattern", "力模式"},
    {"partial power", "偏功率"},
    {"partial coherence", "偏相干"},
    {"eigenvalue", "特征值"},
    {"eigenvector", "特征向量"},
    {"shock response spectrum", "冲击响应谱"},
    {"finite impulse response filter", "有限冲激响应滤波器"},
    {"multiple coherence", "多重相干"},
    {"order function", "阶次函数"},
    {"phase compensation", "相位补偿"},
};

// The other datasets files from measurement and model software hold most.
constexpr std::pair<int, Name> kDatasets[] = {
    {15, {"nodes", "节点"}},
    {18, {"coordinate systems", "坐标系"}},
    {55, {"data at nodes", "节点数据"}},
    {82, {"trace lines", "连线"}},
    {151, {"header", "文件头"}},
    {164, {"units", "单位"}},
    {1858, {"dataset 58 qualifiers", "数据集 58 的限定信息"}},
    {2411, {"nodes, double precision", "节点, 双精度"}},
    {2412, {"elements", "单元"}},
    {2414, {"analysis data", "分析数据"}},
    {2420, {"coordinate systems", "坐标系"}},
};

const char* In(const Name& name, bool english) { return english ? name.english : name.chinese; }

} // namespace

// The same test decides what the info listing marks as not supported, so a type added here changes
// that listing too.
bool IsImportedFunctionType(int type) { return type == 1 || type == 4; }

std::string FunctionTypeText(int type, bool english)
{
    // The type is itself the index into the table, so entries must keep their order and new ones
    // go at the end. Type 28 is the last with a name; 29 or -1 fails this test and is never used
    // as an index.
    const bool known = type >= 0 && type < static_cast<int>(std::size(kFunctionTypes));
    const std::string name = known ? In(kFunctionTypes[type], english) : english ? "unknown" : "未知";
    return (english ? "function type " : "函数类型 ") + std::to_string(type) + " (" + name + ")";
}

std::string NotImportedText(int type, bool english)
{
    // The Chinese prefix has no colon or space because the function type text follows it directly
    // as the object of the verb.
    return (english ? "not supported by the import: " : "导入不支持") + FunctionTypeText(type, english);
}

std::string DatasetText(int dataset, bool english)
{
    std::string text = (english ? "dataset " : "数据集 ") + std::to_string(dataset);
    // Datasets are found by a search on their number, not by position, so entries can be added in
    // any order.
    const auto* const known = std::find_if(std::begin(kDatasets), std::end(kDatasets),
                                           [&](const auto& entry) { return entry.first == dataset; });
    if (known != std::end(kDatasets))
        text += std::string(" (") + In(known->second, english) + ")";
    return text;
}

std::string RecordName(const std::string& file, std::size_t index, const uff::Record58* header, bool english)
{
    // The index counts from 0 and the text from 1: index 2 gives "record 3".
    std::string name = file + (english ? " record " : " 记录 ") + std::to_string(index + 1);
    // A null header is allowed and leaves the name at file and record number.
    if (header)
        name += (english ? " (response " : " (响应 ") + uff::DofText(header->responseNode, header->responseDirection) +
                (english ? ", reference " : ", 参考 ") +
                uff::DofText(header->referenceNode, header->referenceDirection) + ")";
    return name;
}

std::string ByteCountNote(const uff::RecordInfo& info, bool english)
{
    const std::string given = std::to_string(info.byteCount);
    const std::string taken = std::to_string(info.dataBytes);
    const std::string points = std::to_string(info.points);
    std::string note = english
                           ? "the 58b header gives " + given + " bytes of data where its " + points + " points take " +
                                 taken + "; they are all there before the record's end and are read"
                           : "58b 头给出 " + given + " 字节的数据, 而其 " + points + " 个数据点占 " + taken +
                                 " 字节; 这些数据在记录结束之前都在, 已全部读入";
    // Only a count that is too large leaves bytes to report: 4096 given and 4000 taken adds a note
    // on the 96 bytes after them. With a count of 0 or one too small the note ends before this.
    // The test for a positive count comes first so that the cast cannot turn a negative one into a
    // huge unsigned number.
    if (info.byteCount > 0 && static_cast<std::uint64_t>(info.byteCount) > info.dataBytes) {
        const std::string after = std::to_string(static_cast<std::uint64_t>(info.byteCount) - info.dataBytes);
        note += english ? ", the " + after + " bytes after them are not" : ", 其后的 " + after + " 个字节不读";
    }
    return note;
}

std::string NoFunctionNote(const std::string& file, const std::vector<uff::RecordInfo>& listing, bool english)
{
    // A vector searched linearly keeps the order in which datasets first appear, which a map
    // sorted by number would lose.
    std::vector<std::pair<int, int>> counts; // dataset, blocks, in file order
    for (const uff::RecordInfo& info : listing) {
        // One dataset 58 block anywhere, even one with an error, makes the note empty, so callers
        // can test for an empty text.
        if (info.dataset == 58)
            return {};
        const auto it =
            std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == info.dataset; });
        if (it == counts.end())
            counts.emplace_back(info.dataset, 1);
        else
            ++it->second;
    }
    std::string list;
    // Blocks numbered 151, 2411, 2411 become "dataset 151 (header), dataset 2411 (nodes, double
    // precision) ×2"; the two escaped bytes are the UTF-8 multiplication sign.
    for (const auto& [dataset, blocks] : counts)
        list += (list.empty() ? "" : ", ") + DatasetText(dataset, english) +
                (blocks > 1 ? " \xC3\x97" + std::to_string(blocks) : std::string());
    return english ? file + " holds no function at nodal DOF (dataset 58), only " + list
                   : file + " 中没有节点自由度上的函数 (数据集 58), 只有 " + list;
}
