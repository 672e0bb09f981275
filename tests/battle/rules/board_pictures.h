// Boards drawn as text for the rule tests. A picture lists the rows from the top (the highest y) down, one
// token per tile separated by spaces, x from 0:
//   .  an empty tile        @  the acting stack's tile (an empty tile; the search starts there)
//   S  a stack              #  an obstacle (not to stand on, not to walk through)
//   C  a chest: cannot be stood on or walked through, activated from beside
//   T  a trap shown as a target: cannot be stood on, can be walked through, activated by stepping on it
//   -  no tile
// Value pictures use the same layout with numbers.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "battle/rules/action_map.h"
#include "battle/rules/board_view.h"

namespace rulestest {

using Kestrava::BoardGrid;
using VoTech::IntVector2;

inline std::vector<std::vector<std::string>> Tokens(const std::vector<std::string>& rows) {
    std::vector<std::vector<std::string>> out;
    for (const std::string& row : rows) {
        std::istringstream in(row);
        std::vector<std::string> tokens;
        for (std::string t; in >> t;) tokens.push_back(t);
        out.push_back(tokens);
    }
    return out;
}

struct Picture {
    BoardGrid board;
    IntVector2 acting{-1, -1};
};

inline Picture Draw(const std::vector<std::string>& rows) {
    const auto tokens = Tokens(rows);
    const int height = static_cast<int>(tokens.size());
    const int width = height ? static_cast<int>(tokens.front().size()) : 0;
    Picture p{BoardGrid(width, height)};
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x) {
            const IntVector2 at{x, height - 1 - r};
            const std::string& t = tokens[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
            if (t == "-") p.board.SetOnBoard(at, false);
            else if (t == "@") p.acting = at;
            else if (t == "S") p.board.PutStack(at);
            else if (t == "#") p.board.PutObstacle(at);
            else if (t == "C") p.board.PutObject(at, false, false, Kestrava::TileActivation::FromBeside);
            else if (t == "T") p.board.PutObject(at, false, true, Kestrava::TileActivation::StepOn);
        }
    return p;
}

// The map's values in the picture's layout.
inline std::vector<std::string> Values(const Kestrava::ActionMap& map) {
    std::vector<std::string> rows;
    for (int y = map.height() - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < map.width(); ++x) row += (x ? " " : "") + std::to_string(map.at({x, y}).value);
        rows.push_back(row);
    }
    return rows;
}

// The map's types in the picture's layout: . none, @ self, M move, L move last, A activate, V step on to
// activate.
inline std::vector<std::string> Types(const Kestrava::ActionMap& map) {
    static constexpr char letters[] = {'.', '@', 'M', 'L', '?', 'A', 'V'};
    std::vector<std::string> rows;
    for (int y = map.height() - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < map.width(); ++x) {
            if (x) row += ' ';
            row += letters[static_cast<int>(map.at({x, y}).type)];
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace rulestest
