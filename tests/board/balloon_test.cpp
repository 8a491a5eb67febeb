#include "board/balloon.h"

#include <gtest/gtest.h>

#include "engine/core/sprite.h"
#include "support/test_engine.h"

namespace {

TEST(Balloon, GetSpriteMapsEveryKindToItsPicture) {
    const char* expected[14] = {"image/1.png",   "image/2.png",     "image/3.png",  "image/4.png",
                                "image/0.png",   "image/blank.png", "image/6.png",  "image/7.png",
                                "image/8.png",   "image/9.png",     "image/10.png", "image/11.png",
                                "image/501.png", "image/502.png"};
    Balloon piece(0, 0, 0);
    for (int kind = 0; kind < 14; ++kind) {
        EXPECT_EQ(piece.getSprite(kind), expected[kind]) << "kind " << kind;
        EXPECT_EQ(piece.path_prefix, "image/");
    }
}

TEST(Balloon, ConstructionPlacesItsPictureAtTheStartPoint) {
    testing_support::TestEngine e(ORBELUNE_SOURCE_ASSETS);
    engine::Scene* scene = e.run_scene();
    Balloon piece(2, {190, 950}, scene, 1.0f, 0, 3, 4);
    ASSERT_NE(piece.sprite, nullptr);
    EXPECT_EQ(piece.sprite->parent(), scene);
    EXPECT_EQ(piece.sprite->texture(), "image/3.png");
    EXPECT_EQ(piece.sprite->position(), (engine::Vec2{190, 950}));
    EXPECT_EQ(piece.sprite->z_order(), 2);
    EXPECT_EQ(piece.sprite->anchor(), (engine::Vec2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(piece.sprite->scale(), 1);
    EXPECT_FLOAT_EQ(piece.sprite->rotation(), 0);
    EXPECT_EQ(piece.position, (engine::Vec2{190, 950}));
    EXPECT_EQ(piece.row, 3);
    EXPECT_EQ(piece.col, 4);

    // Re-picturing drops the old picture and stands the new one where the piece rests.
    engine::Sprite* old = piece.sprite;
    piece.position = {240, 250};
    engine::Sprite* fresh = piece.repicture(5, 0);
    EXPECT_TRUE(old->is_removed());
    ASSERT_EQ(fresh, piece.sprite);
    EXPECT_EQ(piece.kind, 5);
    EXPECT_EQ(fresh->texture(), "image/blank.png");
    EXPECT_EQ(fresh->position(), (engine::Vec2{240, 250}));
    EXPECT_EQ(fresh->z_order(), 0);
    EXPECT_EQ(fresh->parent(), scene);
}

}  // namespace
