#pragma once

class App;

// Where the desktop has no system tray the program has no Dock tile: a start
// without documents would leave nothing on the screen to act on, and the
// program would stay as an invisible process. It shows the Preferences
// window in its place (whose menus reach About, Change Log and Quit) and
// ends once the user has closed its windows with no run under way; a run
// ends the program itself.
namespace WindowWithoutTray {

// Shows the window when the desktop has no tray and no documents came.
// Returns whether it did.
bool offer(class App& app);

} // namespace WindowWithoutTray
