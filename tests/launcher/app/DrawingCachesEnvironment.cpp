// Releases the font caches cairo and fontconfig keep once every test of the suite has drawn.
#include "launcher/app/DrawingCaches.h"

#include <gtest/gtest.h>

namespace {

class DrawingCachesEnvironment : public ::testing::Environment {
public:
    void TearDown() override { launcher::ReleaseDrawingCaches(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DrawingCachesEnvironment);

} // namespace
