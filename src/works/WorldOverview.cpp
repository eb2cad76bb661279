#include "works/WorldOverview.h"

namespace seneschal {

void showWorldOverview(Phase&) {}

}  // namespace seneschal
