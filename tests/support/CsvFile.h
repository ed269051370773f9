// The exported CSV files as the tests read them: rows of cells as text.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using CsvTable = std::vector<std::vector<std::string>>;

inline CsvTable ReadCsv(const std::filesystem::path& file)
{
    CsvTable rows;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::stringstream cellsIn(line);
        for (std::string cell; std::getline(cellsIn, cell, ',');)
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}
