#pragma once
// What the program asks of the page it runs in (web/page/vorbel-page.js): the folders it
// keeps and finds things in, copying the player's folder to the browser's storage, the
// text field that raises a phone's keyboard, and the marks the page and its tests read.
namespace vorbel::web {

// The engine's settings, the asset folders the page preloaded, the player's folder the
// page mounted and loaded, and a copy to the browser's storage after every commit.
void PreparePlatform();
// While a text field of the game has the focus, a real text field of the page has it
// too, so a phone shows its keyboard; what is typed there reaches the game's field.
void InstallTextField();
// The first frame is on the canvas (start-up timing).
void FirstFrameShown();
// How long the last frame's work took, for the page's frame statistics.
void RecordFrameTime(double milliseconds);
// A drive script ended with this exit code: the page's title says so.
void DriveFinished(int code);

}  // namespace vorbel::web
