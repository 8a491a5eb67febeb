// A piece: the occupant of one board cell for the whole life of a game scene. Only its kind
// and its picture ever change; re-picturing is the one way its look changes.
#pragma once

#include <string>

#include "engine/core/geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class Balloon {
  public:
    // A piece on the stage: its picture for `kind` stands at `start` in `layer`, z-order 2.
    Balloon(int kind, engine::Vec2 start, engine::Node* layer, float scale, int rotation, int row,
            int col);
    // A piece without a picture, for the board rules on their own (tests, benchmarks, tools).
    Balloon(int kind, int row, int col);

    // "image/" and the picture file of a kind (kind 4 is "0.png", kind k < 4 is "k+1.png").
    std::string getSprite(int kind);

    // The old picture leaves the scene (its actions go with it) and a new one for `new_kind`
    // is added at `position`. Returns the new picture (null for a piece without a stage).
    engine::Sprite* repicture(int new_kind, int z_order = 0);

    int kind;
    int row;
    int col;
    float scale = 1;
    int rotation = 0;
    std::string path_prefix;
    engine::Sprite* sprite = nullptr;
    engine::Vec2 position;

  private:
    engine::Node* layer_ = nullptr;
};
