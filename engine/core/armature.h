// A skeletal figure: bones are sprites posed by keyframed animations, played by name with a
// blend from the current pose and optional looping. Time runs at 60 animation frames a second.
// The figure moves like any node (its bones are its children); `stop` freezes the pose.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"

namespace engine {

class Sprite;

struct BoneKey {
    int frame = 0;
    std::optional<Vec2> offset;     // added to the rest position
    std::optional<float> rotation;  // degrees added to the rest rotation
    std::optional<Vec2> scale;      // multiplies the rest scale
};

struct BonePose {
    Vec2 offset;
    float rotation = 0;
    Vec2 scale{1, 1};
};

struct ArmatureAnimation {
    int frames = 1;
    std::map<std::string, std::vector<BoneKey>> tracks;  // by bone name, keys sorted by frame
};

struct BoneRest {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
};

class Armature : public Node {
  public:
    explicit Armature(Engine& engine);
    static std::unique_ptr<Armature> create(Engine& engine) {
        return std::make_unique<Armature>(engine);
    }
    NodeKind kind() const override { return NodeKind::armature; }

    // Building (the layout loader does this): bones in parent-before-child order.
    Sprite* add_bone(std::string name, std::string_view parent, std::string_view image,
                     BoneRest rest, Vec2 anchor, int z);
    void add_animation(std::string name, ArmatureAnimation animation);

    // A new figure with the same bones, animations and placement, standing at rest and not
    // playing: the way to take a figure out of a loaded layout into another tree.
    std::unique_ptr<Armature> clone() const;

    bool has_animation(std::string_view name) const;
    // Plays an animation from its first frame; blend_frames > 0 eases in from the current pose
    // over that many frames. Unknown names are ignored (whatever was playing goes on).
    void play(std::string_view name, int blend_frames, bool loop);
    // Freezes the figure in its current pose.
    void stop();
    bool playing() const { return playing_; }
    const std::string& current_animation() const { return current_; }
    float current_frame() const { return frame_; }
    Sprite* bone(std::string_view name) const;

  protected:
    void on_enter() override;

  private:
    struct Bone {
        std::string name;
        std::string parent;
        std::string image;
        Vec2 anchor;
        int z = 0;
        Sprite* sprite;
        BoneRest rest;
        BonePose blend_from;
    };
    void update(float dt);
    BonePose sample(const std::string& bone, float frame) const;
    void apply_pose();

    std::vector<Bone> bones_;
    std::map<std::string, ArmatureAnimation, std::less<>> animations_;
    std::string current_;
    bool playing_ = false;
    bool loop_ = false;
    float frame_ = 0;
    int blend_frames_ = 0;
    float blend_elapsed_ = 0;
    bool scheduled_ = false;
};

}  // namespace engine
