// The game in a web page, for seneschal serve: the seat is the socket the
// server gave the process, and the page that comes back after a closed tab
// or a restart is the same house's, so a turn cut off goes on from its
// journal without asking (unless --fresh says otherwise).
#pragma once

#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Seat.h"
#include "frontend/served/ServedFrontEnd.h"
#include "platform/Presenter.h"

namespace seneschal {

class ServedSeat final : public Seat {
  public:
    explicit ServedSeat(const Options& options) : options_(options) {}

    bool available(std::string& error) override;
    bool askToResume(size_t keyCount) override;
    bool open(const TextDisplay& display, std::string& error) override;
    [[nodiscard]] bool isOpen() const override { return page_ != nullptr; }
    LiveFrontEnd& screen() override { return *page_; }
    Speaker& speaker() override { return *speaker_; }
    void close() override;

  private:
    // The page the speaker shows before it waits.
    class PagePresenter final : public Presenter {
      public:
        void present() override {
            if (page != nullptr) page->present();
        }
        ServedFrontEnd* page = nullptr;
    };

    const Options& options_;
    PagePresenter presenter_;
    std::unique_ptr<ServedFrontEnd> page_;
    std::unique_ptr<Speaker> speaker_;
};

}  // namespace seneschal
