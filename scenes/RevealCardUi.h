#pragma once
// The reveal card every prize ends on, built once in each scene that grants prizes (the menu,
// and the match for its reward fish).

namespace engine {
class Engine;
}

namespace deepfin {

class RevealCard;

// The card on a canvas of its own above every panel of the scene, hidden until a prize comes.
RevealCard* BuildRevealCard(engine::Engine& e);

}  // namespace deepfin
