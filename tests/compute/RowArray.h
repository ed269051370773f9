// Row arrays for tests, owned by an object so a failed check leaks nothing.
#pragma once

#include "compute/Matrix.h"

#include <Eigen/Dense>

#include <initializer_list>
#include <vector>

// Sole owner of one matrix from NewMatrix. Copying is disabled because two owners would free the
// same memory.
class Rows {
public:
    Rows(int rows, int cols) : m_rows(rows), m_cols(cols), m_matrix(NewMatrix(rows, cols))
    {
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j)
                m_matrix[i][j] = 0.0;
    }
    // The first row sets the column count, so there must be at least one row and none may be
    // longer than the first.
    Rows(std::initializer_list<std::initializer_list<double>> values)
        : Rows(static_cast<int>(values.size()), static_cast<int>(values.begin()->size()))
    {
        int i = 0;
        for (const auto& row : values) {
            int j = 0;
            for (double v : row)
                m_matrix[i][j++] = v;
            ++i;
        }
    }
    explicit Rows(const Eigen::MatrixXd& m) : Rows(static_cast<int>(m.rows()), static_cast<int>(m.cols()))
    {
        for (int i = 0; i < m_rows; ++i)
            for (int j = 0; j < m_cols; ++j)
                m_matrix[i][j] = m(i, j);
    }
    ~Rows() { FreeMatrix(m_matrix); }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    double** get() const { return m_matrix; }
    // Lets the object be passed straight to routines that take row pointers. Ownership stays here,
    // so the pointer is valid only while the object lives.
    operator double**() const { return m_matrix; }
    double* operator[](int i) const { return m_matrix[i]; }
    // Returns an independent copy, which is how a test keeps the values from before a routine
    // overwrites the matrix.
    Eigen::MatrixXd ToEigen() const
    {
        Eigen::MatrixXd m(m_rows, m_cols);
        for (int i = 0; i < m_rows; ++i)
            for (int j = 0; j < m_cols; ++j)
                m(i, j) = m_matrix[i][j];
        return m;
    }

private:
    int m_rows, m_cols;
    double** m_matrix;
};
