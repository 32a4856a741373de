#include "host/session.h"

#include "engine/engine.h"
#include "game/app/game_application.h"
#include "host/host_activity.h"

namespace fretbloom::host {

void launchGame(engine::Engine& engine, GameApplication& app, const HostOptions& options,
                engine::Size window) {
    registerHostActivity(engine);
    applyBannerOption(engine, options);
    engine.director().setFrameSize(window);
    engine.launch(app);
}

// Once the game has ended it hears nothing more, however long its host stays up.
void enterBackground(engine::Engine& engine, GameApplication& app) {
    if (engine.director().hasEnded()) return;
    engine.trace().line("app", "background");
    app.applicationDidEnterBackground();
}

void enterForeground(engine::Engine& engine, GameApplication& app) {
    if (engine.director().hasEnded()) return;
    engine.trace().line("app", "foreground");
    app.applicationWillEnterForeground();
}

}  // namespace fretbloom::host
