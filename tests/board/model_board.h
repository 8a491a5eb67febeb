// A board of pieces without pictures, written as text: rows top (row 8) first; '0'..'4'
// colours, '.' empty, '6'..'9' mode pieces, 'R' row blaster, 'C' column blaster.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_rules.h"

namespace testing_support {

// Characters other than the three named ones are taken as digits without a check, so '7' gives
// kind 7 and a stray letter gives a meaningless number.
inline int kind_of(char ch) {
    switch (ch) {
        case '.':
            return orbelune::board::empty_kind;
        case 'R':
            return orbelune::board::row_blaster;
        case 'C':
            return orbelune::board::column_blaster;
        default:
            return ch - '0';
    }
}

// The reverse of kind_of for the kinds that the board text can express, so a board written as text
// reads back as the same text.
inline char char_of(int kind) {
    switch (kind) {
        case orbelune::board::empty_kind:
            return '.';
        case orbelune::board::row_blaster:
            return 'R';
        case orbelune::board::column_blaster:
            return 'C';
        default:
            return char('0' + kind);
    }
}

// Owns its pieces and points to them from the grid. Moving a board keeps the grid valid, because
// the pieces stay where they are on the heap; the grid must not be used after the board is gone.
struct ModelBoard {
    explicit ModelBoard(const std::array<std::string_view, 9>& rows_top_first) {
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                const char ch = rows_top_first[size_t(8 - r)][size_t(c)];
                pieces.push_back(std::make_unique<Balloon>(kind_of(ch), r, c));
                grid[size_t(r)][size_t(c)] = pieces.back().get();
            }
    }
    // A board whose column 0 reads `bottom_to_top` and whose other columns are full.
    static ModelBoard with_column(std::string_view bottom_to_top) {
        // The strings only have to last until the constructor returns, since it reads the views
        // and keeps none of them.
        std::array<std::string, 9> rows;
        for (int r = 0; r < 9; ++r)
            rows[size_t(8 - r)] = std::string(1, bottom_to_top[size_t(r)]) + "01230123";
        return ModelBoard(
            {rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6], rows[7], rows[8]});
    }

    int kind(int row, int col) const { return grid[size_t(row)][size_t(col)]->kind; }
    // Bottom to top, the same order with_column takes, so a test can compare the two strings
    // directly.
    std::string column(int col) const {
        std::string s;
        for (int r = 0; r < 9; ++r)
            s += char_of(kind(r, col));
        return s;
    }
    // Ends each row with a line break, the last one included.
    std::string rows_top_first() const {
        std::string s;
        for (int r = 8; r >= 0; --r) {
            for (int c = 0; c < 9; ++c)
                s += char_of(kind(r, c));
            s += '\n';
        }
        return s;
    }

    std::vector<std::unique_ptr<Balloon>> pieces;
    orbelune::board::Grid grid{};
};

}  // namespace testing_support
