/*
 * Place shows a waiting piece of the right template or builds and records a new one, and Return
 * lists an eaten piece as waiting again. Both lists are kept per engine. The waiting list holds
 * indices into pieces, so a record may be overwritten in place but must not be removed or moved.
 */
#include "arena/MeatPool.h"

#include <algorithm>

#include "arena/DormantCopies.h"

namespace deepfin {

void MeatPool::Keep(engine::GameObject& piece, bool waiting) {
  auto& [pieces_, waiting_] = kept_.Of(piece.engine());
  // A place left by a piece gone with its scene is taken first.
  auto gone = std::find_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return !p.root; });
  Piece kept{KeptCopy(piece)};
  std::size_t place = 0;
  if (gone != pieces_.end()) {
    place = static_cast<std::size_t>(gone - pieces_.begin());
    // The lost piece's index may still be listed as waiting; left there, the new piece would
    // inherit it and could be listed twice.
    std::erase(waiting_, place);
    *gone = std::move(kept);
  } else {
    place = pieces_.size();
    pieces_.push_back(std::move(kept));
  }
  // Room to list every piece as waiting, so a return never grows the list.
  if (waiting_.capacity() < pieces_.size()) waiting_.reserve(2 * pieces_.size());
  if (waiting) waiting_.push_back(place);
}

void MeatPool::ShowAgain(Piece& p, engine::Engine& /*e*/, engine::Vec3 position,
                         engine::Quat rotation) {
  engine::GameObject& o = *p.root.get();
  p.root.Refresh();
  // A copy's hooks run after its pose is set, at the end of its build.
  o.transform().SetPosition(position);
  o.transform().SetRotation(rotation);
  o.SetActive(true);
}

engine::GameObject* MeatPool::Place(engine::Engine& e, const engine::Template& t,
                                    engine::Vec3 position, engine::Quat rotation) {
  auto& [pieces_, waiting_] = kept_.Of(e);
  while (!waiting_.empty()) {
    // Taken from the back: the piece returned last is tried first, and no other entry has to move.
    Piece& p = pieces_[waiting_.back()];
    waiting_.pop_back();
    engine::GameObject* o = p.root.get();
    if (!o || &o->engine() != &e || o->activeSelf() || !(o->sourceTemplate() == t)) continue;
    ShowAgain(p, e, position, rotation);
    return o;
  }
  engine::GameObject* piece = e.Instantiate(t, position, rotation);
  if (piece) Keep(*piece, false);
  return piece;
}

bool MeatPool::Return(engine::GameObject& piece) {
  // An active piece is refused, which is why FoodDetector switches the meat off before it calls
  // this.
  if (piece.destroyed() || piece.activeSelf()) return false;
  auto& [pieces_, waiting_] = kept_.Of(piece.engine());
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    if (pieces_[i].root.get() != &piece) continue;
    // Listing each index once keeps the waiting list no longer than pieces, within the room Keep
    // reserved.
    if (std::find(waiting_.begin(), waiting_.end(), i) == waiting_.end()) waiting_.push_back(i);
    return true;
  }
  return false;
}

void MeatPool::Reserve(engine::Engine& e, const engine::Template& t, int n) {
  if (!t || n <= 0) return;
  auto& pieces_ = kept_.Of(e).pieces;
  pieces_.reserve(pieces_.size() + static_cast<std::size_t>(n));
  BuildDormantCopies(e, t, n, [](engine::GameObject& piece) {
    Keep(piece, true);
    return true;
  });
}

}  // namespace deepfin
