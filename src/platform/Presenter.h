// A front end that shows the display: asked to bring what the player sees up to
// date before the program waits (for a key, a tone or a pause).
#pragma once

namespace seneschal {

class Presenter {
  public:
    virtual ~Presenter() = default;
    virtual void present() = 0;
};

}  // namespace seneschal
