/*
 * Checks how a Balloon turns its kind into a picture and how it keeps its sprite in the scene. The
 * first two tests use pieces built without a scene and look only at the names getSprite returns;
 * the last one builds a piece in a running scene and then swaps its picture with repicture.
 */
#include "board/balloon.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "engine/core/sprite.h"
#include "engine/io/resources.h"
#include "support/test_engine.h"

namespace {

TEST(Balloon, GetSpriteGivesTheKnownPicturesOfTheRules) {
    // Colour and picture numbers differ by one, colour 4 wrapping to picture 0.
    const std::pair<int, const char*> known[] = {{0, "image/1.png"},
                                                 {4, "image/0.png"},
                                                 {5, "image/blank.png"},
                                                 {12, "image/501.png"},
                                                 {13, "image/502.png"}};
    Balloon piece(0, 0, 0);
    for (const auto& [kind, picture] : known)
        EXPECT_EQ(piece.getSprite(kind), picture) << "kind " << kind;
}

TEST(Balloon, EveryKindHasAPictureOfItsOwnAmongTheAssets) {
    testing_support::TestEngine e(ORBELUNE_SOURCE_ASSETS);
    Balloon piece(0, 0, 0);
    std::set<std::string> pictures;
    for (int kind = 0; kind < 14; ++kind) {
        // Emptied before each call, so the prefix seen below must come from this getSprite and not
        // from the one before.
        piece.path_prefix.clear();
        const std::string picture = piece.getSprite(kind);
        EXPECT_EQ(piece.path_prefix, "image/") << "set again on every call; kind " << kind;
        EXPECT_TRUE(picture.starts_with("image/")) << picture;
        EXPECT_TRUE(e->resources().image_size(picture)) << "kind " << kind << ": " << picture;
        // insert() reports false for a name already in the set, which exposes two kinds sharing
        // one picture.
        EXPECT_TRUE(pictures.insert(picture).second)
            << "kind " << kind << " shares " << picture << " with another kind";
    }
}

TEST(Balloon, ConstructionPlacesItsPictureAtTheStartPoint) {
    testing_support::TestEngine e(ORBELUNE_SOURCE_ASSETS);
    engine::Scene* scene = e.run_scene();
    Balloon piece(2, {190, 950}, scene, 1.0f, 0, 3, 4);
    ASSERT_NE(piece.sprite, nullptr);
    EXPECT_EQ(piece.sprite->parent(), scene);
    // Kind 2 shows picture 3, by the same shift of one as in the first test.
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
    // Only the piece's own position changes here, so the new sprite has to take its place from
    // that field and not from the old sprite at (190, 950).
    piece.position = {240, 250};
    engine::Sprite* fresh = piece.repicture(5, 0);
    // The old pointer is still read here, so repicture must mark the sprite as removed without
    // freeing it at once.
    EXPECT_TRUE(old->is_removed());
    ASSERT_EQ(fresh, piece.sprite);
    EXPECT_EQ(piece.kind, 5);
    EXPECT_EQ(fresh->texture(), "image/blank.png");
    EXPECT_EQ(fresh->position(), (engine::Vec2{240, 250}));
    EXPECT_EQ(fresh->z_order(), 0);
    EXPECT_EQ(fresh->parent(), scene);
}

}  // namespace
