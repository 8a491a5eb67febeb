// The launchers behind the hundred level buttons: a locked level only records the choice; an
// open one writes its row into the statics and replaces the screen with its mode's scene.
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "progress/hello_world.h"
#include "progress/level_catalogue.h"
#include "progress/navigation.h"

void HelloWorld::launch(int level) {
    const orbelune::LevelRow* row = orbelune::find_level(level);
    if (!row)
        return;
    current_level = level - 1;
    if (unlock_level < level - 1)
        return;
    level_cmplt = true;
    score_divident = row->divisor;
    orbelune::set_mode_parameters(*row);
    engine().replace_scene(orbelune::make_mode_scene(engine(), row->mode));
}
