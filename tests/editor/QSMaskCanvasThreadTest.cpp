/*
 * Checks what a mask canvas does off the calling thread: pushes to the engine, previews that wait
 * for them, and automatic refinement. The fake engine can hold its pushes back, which lets strokes
 * pile up before the first is taken in; waiting for idle then drains them. Refinement reports
 * through a callback that a test receives by pumping the main queue. Its result replaces the
 * visible mask but stays out of the undo history.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "tests/editor/MaskCanvasFixture.h"
#include "tests/support/MainQueuePump.h"

using namespace mask_test;

namespace {

TEST(MaskCanvasPush, ArrivesInOrderWithTheStateOfEachStrokeWhenStrokesOutrunTheEngine) {
    CanvasRig rig;
    // With the engine held, all 12 strokes and the undo are requested before it continues. Pushes
    // that read the live buffer late would then all show the final state instead of their own.
    rig.engine.holdPushes();
    std::vector<Bytes> afterEachRequest;
    for (int i = 0; i < 12; ++i) {
        const double y = 8 + i * 5;
        const bool erase = i % 4 == 3;
        // Each erase line cuts across the stroke before it: for i = 3 it runs from y = 15 to 23
        // over the line at y = 18, so its snapshot differs from the previous one.
        rig.stroke(erase ? line({20, y - 8}, {44, y}) : line({4, y}, {60, y}), erase);
        afterEachRequest.push_back(rig.buffer());
    }
    rig.canvas->maskUndo();
    afterEachRequest.push_back(rig.buffer());
    rig.engine.releasePushes();
    rig.canvas->waitUntilIdle();

    const auto pushes = rig.engine.pushes();
    // Twelve strokes and one undo make 13 pushes, none merged or dropped. The assertion also keeps
    // the index below within both lists.
    ASSERT_EQ(pushes.size(), afterEachRequest.size());
    for (size_t i = 0; i < pushes.size(); ++i) {
        EXPECT_EQ(pushes[i].slot, 1);
        EXPECT_EQ(pushes[i].bytes, afterEachRequest[i]) << "push " << i;
    }
    EXPECT_EQ(rig.engine.engineCopy(1), rig.buffer());
}

TEST(MaskCanvasPush, PreviewWaitsForEveryPushRequestedBeforeIt) {
    CanvasRig rig;
    rig.engine.holdPushes();
    for (int i = 0; i < 5; ++i) rig.stroke(line({4, 10.0 + 10 * i}, {60, 10.0 + 10 * i}));
    // The preview blocks this thread until the held pushes are through, so the release has to come
    // from another one. Either may run first; five pushes give width 6 in both orders.
    std::thread release([&] { rig.engine.releasePushes(); });
    const platform::Image preview = rig.canvas->getPreview();
    release.join();
    // The fake engine's picture is one pixel wider than the pushes it had taken in.
    EXPECT_EQ(preview.pixels().width(), 6);
}

TEST(MaskCanvasPush, SettingTogglesRepushEverySlotThenRecompose) {
    CanvasRig rig;
    rig.stroke(line({4, 10}, {60, 10}));
    // The stroke's own push must be in before the count is taken, or it would be mistaken for one
    // of the six that follow.
    rig.canvas->waitUntilIdle();
    const size_t before = rig.engine.pushes().size();
    rig.canvas->reProcessMask(3);
    rig.canvas->reProcessAutoFit(3);
    rig.canvas->waitUntilIdle();
    const auto pushes = rig.engine.pushes();
    ASSERT_EQ(pushes.size(), before + 6);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(pushes[before + i].slot, static_cast<int>(i % 3));
    EXPECT_TRUE(pushes[before].bytes.empty()) << "slot 0 has no buffer: the engine drops its copy";
    // Each of the two calls pushes slots 0, 1 and 2 and then leaves one entry here.
    EXPECT_EQ(rig.engine.prepared(), (std::vector<int>{1, 1}));
}

// A bright disc on a dark, slightly textured background, as R, G, B.
Bytes discPicture(int width, int height, QPointF centre, double radius) {
    Bytes rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inside = std::hypot(x - centre.x(), y - centre.y()) <= radius;
            // The grain runs from 0 to 15 and never makes disc and background overlap: red is 215
            // to 230 inside and 20 to 35 outside. Pixel (1, 1) gets (7 + 13) % 16 = 4.
            const uint8_t grain = static_cast<uint8_t>((x * 7 + y * 13) % 16);
            uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = inside ? 230 - grain : 20 + grain;
            p[1] = inside ? 200 - grain : 30 + grain;
            p[2] = inside ? 40 + grain : 60 + grain;
        }
    return rgb;
}

TEST(MaskCanvasRefinement, FollowsTheSubjectIsPushedAndUndoDiscardsIt) {
    CanvasRig rig(96, 120, 6);
    rig.engine.setPreviewImage(discPicture(96, 120, {48, 60}, 20));
    rig.stroke(line({6, 6}, {12, 6}, 2));      // a kept stroke far away
    const Bytes beforeRing = rig.buffer();
    rig.stroke(ring({48, 60}, 30, 32));         // rough loop round the disc, filled
    bool done = false;
    rig.canvas->autoRefinement([&] { done = true; });
    // Pumping the main queue lets the callback run; merely waiting on this thread would not
    // deliver it.
    ASSERT_TRUE(testing_support::pumpUntil([&] { return done; }));
    const Bytes refined = rig.buffer();
    EXPECT_EQ(refined[60 * 96 + 48], 254);
    // x = 48 + 27 = 75 is 27 pixels from the centre: inside the filled loop of radius 30 but
    // outside the disc of radius 20.
    EXPECT_EQ(refined[60 * 96 + 48 + 27], 0) << "the loop's edge, outside the disc, is dropped";
    for (uint8_t v : refined) ASSERT_EQ(v & 1, 0);
    rig.canvas->waitUntilIdle();
    EXPECT_EQ(rig.engine.engineCopy(1), refined);

    rig.canvas->maskUndo();
    // One undo removes the loop together with its refinement, because the refinement has no entry
    // of its own.
    EXPECT_EQ(rig.buffer(), beforeRing);
}

TEST(MaskCanvasRefinement, StrokesAfterARefinementNeverBringItBackThroughUndo) {
    CanvasRig rig(96, 120, 6);
    CanvasRig reference(96, 120, 6);
    rig.engine.setPreviewImage(discPicture(96, 120, {48, 60}, 20));
    // One stroke short of a checkpoint, so that the next entry falls on it while the refined
    // pixels are in the buffer.
    const size_t beforeRefinement = QSMaskCanvas::kCheckpointEvery - 1;
    for (size_t i = 0; i < beforeRefinement; ++i) {
        rig.stroke(ring({48, 60}, 24.0 + i, 32));
        reference.stroke(ring({48, 60}, 24.0 + i, 32));
    }
    bool done = false;
    rig.canvas->autoRefinement([&] { done = true; });
    ASSERT_TRUE(testing_support::pumpUntil([&] { return done; }));
    // Without a visible change by the refinement the final comparison would prove nothing.
    ASSERT_NE(rig.buffer(), reference.buffer());
    rig.stroke(line({4, 4}, {90, 4}));  // the entry a checkpoint would be kept for
    reference.stroke(line({4, 4}, {90, 4}));
    rig.stroke(line({4, 110}, {90, 110}));
    rig.canvas->maskUndo();
    // The undo rebuilds from recorded strokes. A checkpoint taken from the refined buffer would
    // bring its pixels back here, while the reference has only the strokes.
    EXPECT_EQ(rig.buffer(), reference.buffer());
}

TEST(MaskCanvasRefinement, ABlankMaskStaysBlank) {
    CanvasRig rig(96, 120, 6);
    rig.engine.setPreviewImage(discPicture(96, 120, {48, 60}, 20));
    bool done = false;
    rig.canvas->autoRefinement([&] { done = true; });
    ASSERT_TRUE(testing_support::pumpUntil([&] { return done; }));
    EXPECT_EQ(rig.buffer(), Bytes(rig.bytes(), 0));
}

}  // namespace
