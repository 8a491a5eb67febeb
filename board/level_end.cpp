// The end of a level: the first level-end test that finds it over clears the level in play,
// pauses the music and switches input on; then either the fail panel, or the win with its
// bonus, unlock, line blasters, win panel, best score and stars.
#include "board/board_scene.h"

#include "app/host_calls.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/label.h"
#include "engine/core/sprite.h"
#include "engine/io/key_value_store.h"
#include "progress/hello_world.h"
#include "progress/progress_record.h"

namespace orbelune {

using engine::Vec2;

void BoardScene::level_complete() {
    before_end_test();
    // Every refilled piece calls this in the same frame: only the first call may act.
    if (!HelloWorld::level_cmplt || !level_over())
        return;
    HelloWorld::level_cmplt = false;
    if (HelloWorld::audio)
        HelloWorld::audio->pause_background_music();
    enable_input(true);
    if (level_won())
        start_win();
    else
        show_fail_panel();
}

void BoardScene::show_fail_panel() {
    if (settings().fail_sound_first)
        play_effect("levelfail.ogg");
    fail_panel = slide_in_panel(settings().fail_layout, 5000);
    if (fail_panel)
        add_level_number(*fail_panel, settings().fail_level_number_at);
    if (!settings().fail_sound_first)
        play_effect("levelfail.ogg");
    if (fail_panel) {
        bind_button(*fail_panel, settings().fail_button, &BoardScene::pageCahnge);
        decorate_fail_panel(*fail_panel);
    }
    orbelune::call_host(engine(), "fullPageAd");
}

void BoardScene::start_win() {
    on_win();
    unlock_after_win(engine().store());
    score += win_bonus();
    // The score is final now (blasts score nothing): what the panel will show 4 s later is
    // stored at once.
    record_win(engine().store(), HelloWorld::current_level, score,
               stars_for_score(score, HelloWorld::score_divident));
    using namespace engine;
    background->run_action(sequence(delay(1), call_func([this] { col_eleminator(); }), delay(1.5f),
                                    call_func([this] { row_eleminator(); }), delay(1.5f),
                                    call_func([this] { build_win_panel(); }), call_func([this] {
                                        orbelune::call_host(engine(), "fullPageAd");
                                    })));
}

void BoardScene::build_win_panel() {
    play_effect("win.ogg");
    win_panel = slide_in_panel("Layer3.csb", 5000);
    if (!win_panel)
        return;
    bind_button(*win_panel, {}, &BoardScene::pageCahnge);
    bind_button(*win_panel, {nullptr, "Button_2"}, &BoardScene::pageCahnge1);
    const int c = HelloWorld::current_level;
    const int best = record_best_score(engine().store(), c, score);

    add_level_number(*win_panel, {300, 600});
    add_number(*win_panel, "fonts/target.fnt", score, {300, 327}, 0.6f, 5001);
    if (settings().win_shows_hud_score)
        show_number(score_label, score);
    add_number(*win_panel, "fonts/target.fnt", best, {300, 257}, 0.6f, 5001);

    const int stars = stars_for_score(score, HelloWorld::score_divident);
    if (c >= 0 && c < level_count)
        HelloWorld::no_of_stars[size_t(c)] = stars;
    if (stars < 1)
        return;

    struct Mark {
        const char* picture;
        Vec2 at;
    };
    static constexpr Mark marks[3] = {{"image1/star1.png", {130, 450}},
                                      {"image1/star2.png", {240, 480}},
                                      {"image1/star3.png", {350, 450}}};
    // Growth times by star count; the marks come one after another.
    static constexpr float growth[3][3] = {{0.7f}, {0.4f, 0.8f}, {0.3f, 0.6f, 0.9f}};
    static constexpr const char* sounds[3] = {"star1.ogg", "star2.ogg", "star3.ogg"};
    const float size = stars == 3 ? 1.0f : settings().partial_star_scale;
    using namespace engine;
    for (int i = 0; i < stars; ++i) {
        auto picture = Sprite::create(engine(), marks[i].picture);
        picture->set_position(marks[i].at);
        picture->set_scale(0);
        Sprite* mark = win_panel->add(std::move(picture), 6000);
        mark->run_action(scale_to(growth[stars - 1][i], size));
        if (i == 0)
            mark->run_action(sequence(
                delay(0.5f), call_func([this, stars] { play_effect(sounds[stars - 1]); })));
    }
}

}  // namespace orbelune
