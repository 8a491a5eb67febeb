// The level select screen and the progress record that outlives every scene: the unlocked
// level, the level in play, stars, best scores and the star divisor. The statics are
// thread-local so that tools can play many games side by side, one per thread.
#pragma once

#include <array>
#include <memory>

#include "engine/core/layer.h"

namespace engine {
class Audio;
class Button;
class Scene;
}  // namespace engine

class HelloWorld : public engine::Layer {
  public:
    // Defined in progress_record.cpp. constinit: every file then reads them directly, with no
    // thread-local initialisation hook to call (and none for the sanitizers to trip over).
    // Initialised in place, like every game static: no thread-local init guard on any access.
    static inline thread_local int unlock_level = 0;
    static inline thread_local int current_level = 0;
    static inline thread_local std::array<int, 100> no_of_stars{};
    static inline thread_local std::array<int, 100> best_score{};
    static inline thread_local int score_divident = 0;
    static inline thread_local bool level_cmplt = false;
    static inline thread_local engine::Audio* audio = nullptr;

    explicit HelloWorld(engine::Engine& engine) : engine::Layer(engine) {}
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine);
    bool init();

    // Entry i is the button of level index i.
    std::array<engine::Button*, 100> level_buttons{};

    // The hundred launchers, one per level button.
    void level1() { launch(1); }
    void level2() { launch(2); }
    void level3() { launch(3); }
    void level4() { launch(4); }
    void level5() { launch(5); }
    void level6() { launch(6); }
    void level7() { launch(7); }
    void level8() { launch(8); }
    void level9() { launch(9); }
    void level10() { launch(10); }
    void level11() { launch(11); }
    void level12() { launch(12); }
    void level13() { launch(13); }
    void level14() { launch(14); }
    void level15() { launch(15); }
    void level16() { launch(16); }
    void level17() { launch(17); }
    void level18() { launch(18); }
    void level19() { launch(19); }
    void level20() { launch(20); }
    void level21() { launch(21); }
    void level22() { launch(22); }
    void level23() { launch(23); }
    void level24() { launch(24); }
    void level25() { launch(25); }
    void level26() { launch(26); }
    void level27() { launch(27); }
    void level28() { launch(28); }
    void level29() { launch(29); }
    void level30() { launch(30); }
    void level31() { launch(31); }
    void level32() { launch(32); }
    void level33() { launch(33); }
    void level34() { launch(34); }
    void level35() { launch(35); }
    void level36() { launch(36); }
    void level37() { launch(37); }
    void level38() { launch(38); }
    void level39() { launch(39); }
    void level40() { launch(40); }
    void level41() { launch(41); }
    void level42() { launch(42); }
    void level43() { launch(43); }
    void level44() { launch(44); }
    void level45() { launch(45); }
    void level46() { launch(46); }
    void level47() { launch(47); }
    void level48() { launch(48); }
    void level49() { launch(49); }
    void level50() { launch(50); }
    void level51() { launch(51); }
    void level52() { launch(52); }
    void level53() { launch(53); }
    void level54() { launch(54); }
    void level55() { launch(55); }
    void level56() { launch(56); }
    void level57() { launch(57); }
    void level58() { launch(58); }
    void level59() { launch(59); }
    void level60() { launch(60); }
    void level61() { launch(61); }
    void level62() { launch(62); }
    void level63() { launch(63); }
    void level64() { launch(64); }
    void level65() { launch(65); }
    void level66() { launch(66); }
    void level67() { launch(67); }
    void level68() { launch(68); }
    void level69() { launch(69); }
    void level70() { launch(70); }
    void level71() { launch(71); }
    void level72() { launch(72); }
    void level73() { launch(73); }
    void level74() { launch(74); }
    void level75() { launch(75); }
    void level76() { launch(76); }
    void level77() { launch(77); }
    void level78() { launch(78); }
    void level79() { launch(79); }
    void level80() { launch(80); }
    void level81() { launch(81); }
    void level82() { launch(82); }
    void level83() { launch(83); }
    void level84() { launch(84); }
    void level85() { launch(85); }
    void level86() { launch(86); }
    void level87() { launch(87); }
    void level88() { launch(88); }
    void level89() { launch(89); }
    void level90() { launch(90); }
    void level91() { launch(91); }
    void level92() { launch(92); }
    void level93() { launch(93); }
    void level94() { launch(94); }
    void level95() { launch(95); }
    void level96() { launch(96); }
    void level97() { launch(97); }
    void level98() { launch(98); }
    void level99() { launch(99); }
    void level100() { launch(100); }

    // Level N's launcher: sets the level in play, and starts the level when it is unlocked.
    void launch(int level);

  private:
    void on_key_released(int code);
};
