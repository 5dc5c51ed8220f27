#pragma once
// Frame clocks. Game code reads time only from here, never from the wall clock.

namespace engine {

struct Time {
  float deltaTime =
      0;  // seconds of game time this frame (scaled); the fixed step inside FixedUpdate
  float unscaledDeltaTime = 0;     // seconds of real time this frame
  float fixedDeltaTime = 0.02f;    // seconds per physics step
  float timeScale = 1;             // 0 pauses game time; real time runs on
                                   // (out of focus no game time passes, whatever it says)
  double time = 0;                 // game seconds since start (scaled)
  double unscaledTime = 0;         // real seconds since start
  long frameCount = 0;             // frames completed
  float maximumDeltaTime = 0.25f;  // longest real frame counted, so a stall does not jump the game
};

}  // namespace engine
