#pragma once
// How many threads a clip's video decoder gets, from the pixels a second it must decode.

namespace tp::video {

// Threads for a video of width x height pixels at fps frames a second on a machine with
// `cores` cores (0 when unknown). Any header's values are accepted: sizes past int's range
// of pixels, negative or zero ones and rates of no meaning give a count from 1 to a small most.
int VideoThreadsFor(int width, int height, double fps, unsigned cores);

}  // namespace tp::video
