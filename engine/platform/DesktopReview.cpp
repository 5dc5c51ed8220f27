/*
 * Runs the rating prompt in two steps: a client requests a ticket, then launches with it, and each
 * call returns a shared object whose done flag tells when that step has ended. A launch that opens
 * the panel passes through Rate and perhaps OfferStorePage, and ends in Finish. The shown flag and
 * the rating are written to the record as soon as they change.
 */
#include "engine/platform/DesktopReview.h"
#include "engine/platform/ReviewRecord.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

constexpr int kStars = 5;
constexpr int kStorePageFrom = 4;  // stars from which the store page is offered

}  // namespace

// Holds the service weakly, so a client may outlive it; both calls then return an object that is
// already done and carries an error.
class DesktopReviewClient : public ReviewClient {
 public:
  DesktopReviewClient(Engine& engine, std::weak_ptr<DesktopReview> owner)
      : engine_(engine), owner_(std::move(owner)) {}
  std::shared_ptr<ReviewRequest> RequestReviewFlow() override {
    if (auto owner = owner_.lock()) return owner->Request(engine_);
    auto r = std::make_shared<ReviewRequest>();
    r->error = ReviewErrorCode::ErrorRequestingFlow;
    r->done = true;
    return r;
  }
  std::shared_ptr<ReviewLaunch> LaunchReviewFlow(const ReviewTicket& ticket) override {
    if (auto owner = owner_.lock()) return owner->Launch(engine_, ticket);
    auto l = std::make_shared<ReviewLaunch>();
    l->error = ReviewErrorCode::ErrorLaunchingFlow;
    l->done = true;
    return l;
  }

 private:
  Engine& engine_;
  std::weak_ptr<DesktopReview> owner_;
};

DesktopReview::DesktopReview(std::filesystem::path recordFile, std::string storePage)
    : file_(std::move(recordFile)), storePage_(std::move(storePage)) {
  const ReviewRecord record = ReadReviewRecord(file_);
  shown_ = record.shown;
  rating_ = record.rating;
}

// The service must be owned by a shared_ptr: otherwise weak_from_this is empty and every call of
// the client fails.
std::shared_ptr<ReviewClient> DesktopReview::CreateClient(Engine& engine) {
  return std::make_shared<DesktopReviewClient>(engine, weak_from_this());
}

std::shared_ptr<ReviewRequest> DesktopReview::Request(Engine& engine) {
  auto request = std::make_shared<ReviewRequest>();
  const std::uint64_t ticket = ++lastTicket_;
  // Completion goes through the engine's queue, so the caller gets the request before its ticket
  // is filled in.
  engine.queue().Post([request, ticket] {
    request->ticket = ReviewTicket{ticket};
    request->done = true;
  });
  return request;
}

std::shared_ptr<ReviewLaunch> DesktopReview::Launch(Engine& engine, const ReviewTicket& ticket) {
  auto launch = std::make_shared<ReviewLaunch>();
  // Tickets count up from 1, so 0 was never issued. With lastTicket_ at 2, tickets 1 and 2 pass,
  // also repeatedly, while 0 and 3 fail at once.
  if (ticket.id == 0 || ticket.id > lastTicket_) {
    launch->error = ReviewErrorCode::ErrorLaunchingFlow;
    launch->done = true;
    return launch;
  }
  if (shown_ || (panel_ && panel_->open())) {
    // Once is all: the launch goes through and nothing appears.
    engine.queue().Post([launch] { launch->done = true; });
    return launch;
  }
  // Recorded before the panel is built, so leaving the game with the prompt unanswered still uses
  // up the one showing.
  shown_ = true;
  Save();
  panel_ = std::make_unique<ServicePanel>(engine, "RatingPanel", Vec2{440, 220});
  ServicePanel& p = *panel_;
  // It comes up by itself over the menu, maybe just after a match.
  p.GuardFromPlay();
  p.AddText("Title", {0, 74}, 26, "Enjoying deepfin?");
  p.AddText("Hint", {0, 38}, 17,
            engine.input().phoneControls() ? "Tap a star to rate it." : "Click a star to rate it.",
            {0.3f, 0.33f, 0.4f, 1});
  for (int i = 1; i <= kStars; ++i) {
    // Centres the row on the third star: x runs -124, -62, 0, 62, 124, which leaves 8 units
    // between buttons 54 wide.
    const float x = static_cast<float>(i - 3) * 62;
    // The callback holds the service weakly because the service owns the panel; a shared pointer
    // kept there would form a cycle.
    Button* star =
        p.AddButton("Star" + std::to_string(i), {x, -12}, {54, 54}, "\u2605",
                    Color::FromRgba8(222, 226, 234), [weak = weak_from_this(), &engine, i, launch] {
                      if (auto self = weak.lock()) self->Rate(engine, i, launch);
                    });
    if (Text* mark = star ? star->GetComponentInChildren<Text>() : nullptr) {
      mark->fontSize = 40;
      mark->color = Color::FromRgba8(215, 145, 10);
    }
  }
  auto notNow = [weak = weak_from_this(), launch] {
    if (auto self = weak.lock()) self->Finish(launch);
  };
  p.AddButton("NotNow", {0, -78}, {150, 38}, "Not now", Color::FromRgba8(110, 118, 130), notNow);
  p.SetEscape(notNow);
  return launch;
}

// Saves the rating before any follow-up, so it is kept whatever the player answers next. With a
// store page set, 3 stars finish the launch and 4 lead to the offer.
void DesktopReview::Rate(Engine& engine, int stars, const std::shared_ptr<ReviewLaunch>& launch) {
  rating_ = stars;
  Save();
  if (stars < kStorePageFrom || storePage_.empty()) {
    Finish(launch);
    return;
  }
  OfferStorePage(engine, launch);
}

// Reuses the open panel; the launch stays unfinished until one of the new buttons is pressed.
void DesktopReview::OfferStorePage(Engine& engine, const std::shared_ptr<ReviewLaunch>& launch) {
  ServicePanel& p = *panel_;
  p.Clear();
  p.AddText("Title", {0, 70}, 26, "Thank you!");
  p.AddText("Line1", {0, 30}, 17, "Would you say so on the store page as well?");
  p.AddButton("OpenStorePage", {-95, -50}, {170, 44}, "Open store page",
              Color::FromRgba8(30, 130, 70), [weak = weak_from_this(), &engine, launch] {
                auto self = weak.lock();
                if (!self) return;
                if (auto& urls = engine.platform().urls) urls->Open(self->storePage_);
                self->Finish(launch);
              });
  p.AddButton("NoThanks", {95, -50}, {170, 44}, "No thanks", Color::FromRgba8(110, 118, 130),
              [weak = weak_from_this(), launch] {
                if (auto self = weak.lock()) self->Finish(launch);
              });
}

// Every way out of the panel ends here with the error untouched, so the launch doesn't tell a
// rating from a refusal. The panel is closed but not destroyed, since this runs inside its own
// callbacks.
void DesktopReview::Finish(const std::shared_ptr<ReviewLaunch>& launch) {
  if (panel_) panel_->Close();
  launch->done = true;
}

void DesktopReview::Save() {
  std::string error;
  if (!WriteReviewRecord(file_, {shown_, rating_}, error))
    spdlog::warn("review: {}; the prompt is remembered for this run only", error);
}

}  // namespace engine
