/*
 * Ties a board piece to the picture that shows it. The kind picks a file from a table, the layer
 * owns the resulting sprite, and the piece keeps a plain pointer to it. Without a layer only the
 * kind changes and no picture is made.
 */
#include "board/balloon.h"

#include <array>

#include "engine/core/sprite.h"

namespace {
// Indexed by kind, so the order matters: kind 5, the empty cell, is "blank.png", and 12 and 13 are
// the blasters.
constexpr std::array<const char*, 14> picture_files = {
    "1.png", "2.png", "3.png", "4.png",  "0.png",  "blank.png", "6.png",
    "7.png", "8.png", "9.png", "10.png", "11.png", "501.png",   "502.png"};
}  // namespace

Balloon::Balloon(int kind, engine::Vec2 start, engine::Node* layer, float scale, int rotation,
                 int row, int col)
    : kind(kind),
      row(row),
      col(col),
      scale(scale),
      rotation(rotation),
      position(start),
      layer_(layer) {
    if (!layer_)
        return;
    auto picture = engine::Sprite::create(layer_->engine(), getSprite(kind));
    picture->set_anchor({0.5f, 0.5f});
    picture->set_scale(scale);
    picture->set_rotation(float(rotation));
    picture->set_position(start);
    sprite = layer_->add(std::move(picture), 2);
}

Balloon::Balloon(int kind, int row, int col) : kind(kind), row(row), col(col) {}

std::string Balloon::getSprite(int kind) {
    path_prefix = "image/";
    // Kinds outside the table never occur; an empty picture keeps a stray one harmless.
    const bool known = kind >= 0 && kind < int(picture_files.size());
    return path_prefix + (known ? picture_files[size_t(kind)] : "blank.png");
}

engine::Sprite* Balloon::repicture(int new_kind, int z_order) {
    if (sprite)
        sprite->remove_from_parent();
    sprite = nullptr;
    kind = new_kind;
    if (!layer_)
        return nullptr;
    auto picture = engine::Sprite::create(layer_->engine(), getSprite(kind));
    // Only the position carries over; the constructor's scale and rotation are not applied to a
    // new picture.
    picture->set_position(position);
    sprite = layer_->add(std::move(picture), z_order);
    return sprite;
}
