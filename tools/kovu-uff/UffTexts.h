// Texts that the import and the info listing share, in English or Chinese:
// what a record is, where it is, and why the import leaves it.
#pragma once

#include "uff/Uff.h"

#include <cstddef>
#include <string>
#include <vector>

// The function types the import takes: 1 (time response) and 4 (FRF).
bool IsImportedFunctionType(int type);

// "function type 9 (power spectral density)"; "(unknown)" beyond the 28 known.
std::string FunctionTypeText(int type, bool english);

// "not supported by the import: function type 9 (power spectral density)"
std::string NotImportedText(int type, bool english);

// "dataset 2411 (nodes, double precision)"; the number alone when unknown.
std::string DatasetText(int dataset, bool english);

// "FILE record 3 (response 12+Z, reference 5-Y)": the record counted from 1
// (index is 0-based), the DOFs as its header gives them (none without one).
std::string RecordName(const std::string& file, std::size_t index, const uff::Record58* header, bool english);

// For a 58b record whose byte count disagrees with its numbers: what it gave
// and what was read.
std::string ByteCountNote(const uff::RecordInfo& info, bool english);

// For a file that holds no dataset 58: "FILE holds no function at nodal DOF
// (dataset 58), only ..."; empty when it holds one.
std::string NoFunctionNote(const std::string& file, const std::vector<uff::RecordInfo>& listing, bool english);
