#pragma once

namespace Skater {

class Crown;

// The leader's crown: a golden band with points, a pearl on every point and a gem under it,
// sitting over a skater's hat. Made at the rink's centre at head height, where it waits for
// the first leader.
Crown* BuildCrown();

} // namespace Skater
