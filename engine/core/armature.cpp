/*
 * Poses a tree of bone sprites from keyframe tracks. Bones are registered first, each hung under
 * its parent's sprite with its rest placement kept beside it; animations are stored by name.
 * Starting one records the pose on screen and resets the clocks, then the per-frame update
 * advances the clocks, samples each bone's track and writes rest plus sampled offset to the
 * sprite. Tracks hold differences from rest, so a bone without keys simply stands at rest. Updates
 * begin once the figure has entered a tree.
 */
#include "engine/core/armature.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/sprite.h"

namespace engine {

namespace {
constexpr float frames_per_second = 60;

// Rotation is mixed as a plain number, so going from 0 to 720 turns the bone twice.
BonePose mix(const BonePose& a, const BonePose& b, float t) {
    return {a.offset + (b.offset - a.offset) * t, a.rotation + (b.rotation - a.rotation) * t,
            a.scale + (b.scale - a.scale) * t};
}
}  // namespace

Armature::Armature(Engine& engine) : Node(engine) {}

void Armature::on_enter() {
    // Entering a tree again must not register a second callback, which would advance the clocks
    // twice a frame.
    if (scheduled_)
        return;
    scheduled_ = true;
    schedule_update([this](float dt) { update(dt); });
}

Sprite* Armature::add_bone(std::string name, std::string_view parent, std::string_view image,
                           BoneRest rest, Vec2 anchor, int z) {
    Node* holder = this;
    // An unknown parent falls back to the figure itself, so a child added before its parent is not
    // attached to it.
    if (!parent.empty())
        if (Sprite* p = bone(parent))
            holder = p;
    auto sprite = Sprite::create(engine(), image);
    sprite->set_name(name);
    sprite->set_anchor(anchor);
    sprite->set_position(rest.position);
    sprite->set_rotation(rest.rotation);
    sprite->set_scale(rest.scale.x, rest.scale.y);
    Sprite* raw = holder->add(std::move(sprite), z);
    // The sprite is owned by its holder in the node tree; the bone record only borrows the
    // pointer.
    bones_.push_back(
        {std::move(name), std::string(parent), std::string(image), anchor, z, raw, rest, {}});
    return raw;
}

std::unique_ptr<Armature> Armature::clone() const {
    auto copy = create(engine());
    copy->set_name(name());
    copy->set_position(position());
    copy->set_anchor(anchor());
    copy->set_scale(scale_x(), scale_y());
    copy->set_rotation(rotation());
    copy->set_content_size(content_size());
    copy->set_opacity(opacity());
    copy->set_color(color());
    copy->set_visible(visible());
    copy->set_tag(tag());
    // Bones are rebuilt from their stored descriptions, not from the live sprites, so the current
    // pose is left behind. Going in list order keeps parents ahead of children.
    for (const Bone& b : bones_)
        copy->add_bone(b.name, b.parent, b.image, b.rest, b.anchor, b.z);
    for (const auto& [animation_name, animation] : animations_)
        copy->add_animation(animation_name, animation);
    return copy;
}

void Armature::add_animation(std::string name, ArmatureAnimation animation) {
    // A name already in use gets the new animation. If it is the one playing, the next update
    // picks it up, since the lookup is by name on each frame.
    animations_[std::move(name)] = std::move(animation);
}

bool Armature::has_animation(std::string_view name) const {
    return animations_.find(name) != animations_.end();
}

Sprite* Armature::bone(std::string_view name) const {
    for (const auto& b : bones_)
        if (b.name == name)
            return b.sprite;
    return nullptr;
}

void Armature::play(std::string_view name, int blend_frames, bool loop) {
    if (!has_animation(name))
        return;
    // Remember the pose we leave so the new animation can ease in from it.
    for (auto& b : bones_) {
        const Sprite* s = b.sprite;
        // Taken from the sprites, so an animation started in mid-blend leaves from what is on
        // screen. Scale is stored as a factor of rest: rest 2 and current 3 give 1.5, which
        // apply_pose multiplies back to 3. A zero rest scale gives 1 to avoid the division.
        b.blend_from = {s->position() - b.rest.position,
                        s->rotation() - b.rest.rotation,
                        {b.rest.scale.x != 0 ? s->scale_x() / b.rest.scale.x : 1,
                         b.rest.scale.y != 0 ? s->scale_y() / b.rest.scale.y : 1}};
    }
    current_ = std::string(name);
    playing_ = true;
    loop_ = loop;
    frame_ = 0;
    blend_frames_ = blend_frames;
    blend_elapsed_ = 0;
    // Applied at once, so without a blend the first frame shows before the next update.
    apply_pose();
}

void Armature::stop() {
    playing_ = false;
}

BonePose Armature::sample(const std::string& bone_name, float frame) const {
    BonePose pose;
    auto anim = animations_.find(current_);
    if (anim == animations_.end())
        return pose;
    auto track = anim->second.tracks.find(bone_name);
    if (track == anim->second.tracks.end() || track->second.empty())
        return pose;
    const auto& keys = track->second;
    // Each channel interpolates between the nearest keys that set it.
    auto channel = [&](auto get, auto fallback) {
        const BoneKey* before = nullptr;
        const BoneKey* after = nullptr;
        for (const auto& k : keys) {
            if (!get(k))
                continue;
            // Keys are sorted, so the last match is the nearest key at or before the frame; below,
            // the first match is the nearest at or after it.
            if (k.frame <= frame)
                before = &k;
            if (k.frame >= frame && !after)
                after = &k;
        }
        if (!before && !after)
            return fallback;
        // Outside the keyed range the nearest key's value is held.
        if (!before)
            return *get(*after);
        // A frame exactly on a key finds that key both ways; returning here avoids dividing by
        // zero.
        if (!after || after->frame == before->frame)
            return *get(*before);
        // With rotation 0 at frame 10 and 30 at frame 20, frame 14 gives t = 0.4 and a rotation of
        // 12.
        const float t = (frame - float(before->frame)) / float(after->frame - before->frame);
        return *get(*before) + (*get(*after) - *get(*before)) * t;
    };
    pose.offset = channel([](const BoneKey& k) { return k.offset; }, Vec2{});
    pose.rotation = channel([](const BoneKey& k) { return k.rotation; }, 0.0f);
    pose.scale = channel([](const BoneKey& k) { return k.scale; }, Vec2{1, 1});
    return pose;
}

void Armature::apply_pose() {
    const float blend =
        blend_frames_ > 0 ? std::min(1.0f, blend_elapsed_ / float(blend_frames_)) : 1;
    for (auto& b : bones_) {
        BonePose pose = sample(b.name, frame_);
        if (blend < 1)
            pose = mix(b.blend_from, pose, blend);
        b.sprite->set_position(b.rest.position + pose.offset);
        b.sprite->set_rotation(b.rest.rotation + pose.rotation);
        b.sprite->set_scale(b.rest.scale.x * pose.scale.x, b.rest.scale.y * pose.scale.y);
    }
}

void Armature::update(float dt) {
    if (!playing_)
        return;
    auto anim = animations_.find(current_);
    if (anim == animations_.end())
        return;
    // At least one frame, so that fmod never divides by zero.
    const float frames = float(std::max(1, anim->second.frames));
    frame_ += dt * frames_per_second;
    blend_elapsed_ += dt * frames_per_second;
    if (frame_ >= frames) {
        if (loop_) {
            // Keeps the overshoot: in a 30-frame loop, 30.5 becomes 0.5.
            frame_ = std::fmod(frame_, frames);
        } else {
            // No early return here: the final pose is still applied below.
            frame_ = frames;
            playing_ = false;
        }
    }
    apply_pose();
}

}  // namespace engine
