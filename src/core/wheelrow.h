#pragma once

// One row of a wheel formula: k ordinal positions (1-based, 1..v), 1 <= k <= 6.
//
// Most formulas play rows of six, one ticket a row; a 胆拖 formula plays rows
// of 6 - d positions over its 拖, and the d 胆 fill every ticket. A row keeps
// its positions in place (no heap), so a list of rows stays one block of
// memory like the plain arrays it replaces, and `row[i]`, range-for and brace
// initialisation read as they did for those.
//
// A row made without saying its size has six positions (all 0 until set):
// k = 6 when nothing says otherwise. `WheelRow { 1, 2, 3, 4 }` has four;
// `WheelRow::ofSize(k)` has k zeros. The positions past the size are kept 0,
// so rows compare and sort by their positions, then by size.

#include <algorithm>
#include <array>
#include <compare>
#include <initializer_list>

class WheelRow final
{
public:
    static constexpr int kMaxSize = 6;

    constexpr WheelRow() = default;
    constexpr WheelRow(std::initializer_list<int> positions)
        : m_size(int(std::min<std::size_t>(positions.size(), kMaxSize)))
    {
        std::copy_n(positions.begin(), m_size, m_positions.begin());
    }

    // k positions, all 0; k is clamped to 0..6.
    static constexpr WheelRow ofSize(int k)
    {
        WheelRow row;
        row.resize(k);
        return row;
    }

    constexpr int size() const { return m_size; }
    constexpr bool isEmpty() const { return m_size == 0; }

    // Keeps the first k positions (k clamped to 0..6); new ones are 0.
    constexpr void resize(int k)
    {
        k = std::clamp(k, 0, kMaxSize);
        for (int i = k; i < kMaxSize; ++i)
            m_positions[std::size_t(i)] = 0;
        m_size = k;
    }

    constexpr int &operator[](int i) { return m_positions[std::size_t(i)]; }
    constexpr int operator[](int i) const { return m_positions[std::size_t(i)]; }
    // Puts the positions in ascending order. (A plain insertion sort: std::sort
    // over at most six makes GCC see a sixteen-element run past the array.)
    constexpr void sort()
    {
        for (int i = 1; i < m_size; ++i) {
            const int value = m_positions[std::size_t(i)];
            int j = i;
            for (; j > 0 && m_positions[std::size_t(j - 1)] > value; --j)
                m_positions[std::size_t(j)] = m_positions[std::size_t(j - 1)];
            m_positions[std::size_t(j)] = value;
        }
    }

    // The first and the last position; a row has at least one where these are asked.
    constexpr int front() const { return m_positions[0]; }
    constexpr int back() const { return m_positions[std::size_t(m_size > 0 ? m_size - 1 : 0)]; }

    constexpr int *begin() { return m_positions.data(); }
    constexpr int *end() { return m_positions.data() + m_size; }
    constexpr const int *begin() const { return m_positions.data(); }
    constexpr const int *end() const { return m_positions.data() + m_size; }
    constexpr const int *cbegin() const { return begin(); }
    constexpr const int *cend() const { return end(); }

    friend constexpr bool operator==(const WheelRow &, const WheelRow &) = default;
    friend constexpr auto operator<=>(const WheelRow &, const WheelRow &) = default;

private:
    std::array<int, kMaxSize> m_positions {};
    int m_size = kMaxSize;
};
